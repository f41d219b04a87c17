/*
 * Describes masks, groups, panels and canvases to content and fits root canvases to the screen.
 * Setters pass through Assign with a WidgetChange that tells a change of look from one of
 * structure. A canvas joins the WidgetTree while it is enabled, and a root one is fitted to the
 * screen right after joining.
 */
#include "engine/widgets/canvas.h"

#include <algorithm>

#include "engine/device/screen.h"
#include "engine/math/scalar.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tree.h"

namespace karvex {
namespace {

Global<Signal<>> depthChanged;

Vector2 ScreenSize() {
    // At least one pixel each way keeps ScaleFactor from becoming 0, by which ScreenSizeInUnits
    // divides.
    return {static_cast<float>(std::max(Screen::Width(), 1)), static_cast<float>(std::max(Screen::Height(), 1))};
}

}  // namespace

KARVEX_COMPONENT(CanvasGroup);
KARVEX_COMPONENT(Mask);
KARVEX_COMPONENT(Panel);
KARVEX_COMPONENT(Canvas);

void Mask::Describe(Fields& fields) {
    fields("circle", _circle);
    fields("clip", _clip);
}

void CanvasGroup::Describe(Fields& fields) {
    fields("alpha", _alpha);
    fields("interactable", _interactable);
    fields("touch", _blocksRaycasts);
    fields("ignoreParentGroups", _ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float alpha) {
    Assign(_alpha, Clamp01(alpha), WidgetChange::Look);
}

void CanvasGroup::SetInteractable(bool interactable) {
    Assign(_interactable, interactable, WidgetChange::Look);
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
    Assign(_blocksRaycasts, blocks, WidgetChange::Look);
}

void CanvasGroup::SetIgnoresParentGroups(bool ignores) {
    Assign(_ignoreParentGroups, ignores, WidgetChange::Look);
}

void Panel::Describe(Fields& fields) {
    CanvasGroup::Describe(fields);
    fields("depth", _depth);
    fields("clip", _clip);
}

int Panel::Depth() const {
    if (_depth) return *_depth;
    // The search starts at the parent, as one from this object would find this panel again. It
    // climbs until a panel has a depth of its own, and ends with 0 if none has.
    const Transform* parent = GetTransform().ParentPointer();
    const Ref<Panel> outer = parent ? parent->GetComponentInParent<Panel>(true) : nullptr;
    return outer ? outer->Depth() : 0;
}

void Panel::SetDepth(int depth) {
    if (Assign(_depth, std::optional(depth), WidgetChange::Structure)) DepthChanged()();
}

void Panel::SetClips(bool clips) {
    Assign(_clip, clips, WidgetChange::Structure);
}

std::optional<int> Panel::HighestDepth() {
    std::optional<int> highest;
    for (const Ref<Panel>& panel : FindObjectsOfType<Panel>()) {
        // An empty optional is less than any depth, so even a negative one replaces it. Without
        // panels the result stays empty.
        highest = std::max(highest, std::optional(panel->Depth()));
    }
    return highest;
}

Signal<>& Panel::DepthChanged() {
    return *depthChanged;
}

Canvas& Canvas::Create(std::string name, int depth) {
    auto& canvas = SceneObject::Create(std::move(name)).AddComponent<Canvas>();
    canvas.SetDepth(depth);
    return canvas;
}

float Canvas::ScaleFactor() {
    // The smaller ratio lets the whole reference area fit: a screen twice as wide and three times
    // as high gives 2, and is then 1.5 reference heights high in units.
    return std::min(ScreenSize().x / ReferenceSize.x, ScreenSize().y / ReferenceSize.y);
}

Vector2 Canvas::ScreenSizeInUnits() {
    return ScreenSize() / ScaleFactor();
}

bool Canvas::IsRoot() const {
    const Transform* parent = GetTransform().ParentPointer();
    return !parent || !parent->GetComponentInParent<Canvas>(true);
}

void Canvas::FitToScreen() {
    Transform& transform = GetTransform();
    const Transform* parent = transform.ParentPointer();
    const Vector3 middle = Vector3::From(ScreenSize() / 2);
    // The slot is given in the parent's space, so the screen's middle is converted first.
    const Vector2 center = (parent ? parent->InverseTransformPoint(middle) : middle).XY();
    const Vector2 half = ScreenSizeInUnits() / 2;
    GetRect().SetSlot(Rect::FromMinMax(center - half, center + half));
    if (transform.LocalScale().x != ScaleFactor()) transform.SetLocalScale(Vector3::One * ScaleFactor());
    GetRect().ApplyLayout();
}

void Canvas::OnEnable() {
    Panel::OnEnable();
    WidgetTree::Instance().AddCanvas(*this);
    if (IsRoot()) FitToScreen();
}

void Canvas::OnTransformParentChanged() {
    // A factor kept from its time as a root would multiply with the outer canvas's own.
    if (!IsRoot()) GetTransform().SetLocalScale(Vector3::One);
}

void Canvas::OnDisable() {
    Panel::OnDisable();
    WidgetTree::Instance().RemoveCanvas(*this);
}

}  // namespace karvex
