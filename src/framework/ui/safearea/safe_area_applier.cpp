#include "framework/ui/safearea/safe_area_applier.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/layout/layout_element.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/layout/rect_transform_extensions.h"
#include "framework/ui/safearea/safe_area.h"

namespace karvex::ui {

namespace {

float ScreenWidth() {
    return static_cast<float>(Screen::Width());
}

float ScreenHeight() {
    return static_cast<float>(Screen::Height());
}

/// The root canvas's width, read when it is needed rather than captured once by the first canvas applier: captured,
/// the paddings would be 0 for every component made before such an applier (a widget expander alone never widens
/// anything), and would keep the width of the first orientation after the screen turns.
float CanvasWidth() {
    return Canvas::ScreenSizeInUnits().x;
}

}  // namespace

void SafeAreaProperty::Describe(Fields& fields) {
    fields("rectTransformToResize", rectTransformToResize);
    fields("options", options);
}

void CanvasSafeAreaResizer::Resize() {
    using enum SafeAreaResizeOption;
    const SafeAreaResizeOption options = Property->options;
    RectTransformExtensions::SetAnchors(
        *Property->rectTransformToResize, HasFlag(options, Left) ? GetSafeAreaAnchorLeft() : 0,
        HasFlag(options, Top) ? GetSafeAreaAnchorTop() : 0, HasFlag(options, Right) ? GetSafeAreaAnchorRight() : 1,
        HasFlag(options, Bottom) ? GetSafeAreaAnchorBottom() : 1);
}

float CanvasSafeAreaResizer::GetSafeAreaAnchorLeft() {
    return Screen::SafeArea().x / ScreenWidth();
}

float CanvasSafeAreaResizer::GetSafeAreaAnchorTop() {
    return Screen::SafeArea().y / ScreenHeight();
}

float CanvasSafeAreaResizer::GetSafeAreaAnchorRight() {
    return Screen::SafeArea().Right() / ScreenWidth();
}

float CanvasSafeAreaResizer::GetSafeAreaAnchorBottom() {
    return Screen::SafeArea().Top() / ScreenHeight();
}

Vector2 CanvasSafeAreaResizer::SafeAreaAnchorMin() {
    return Screen::SafeArea().Min();
}

Vector2 CanvasSafeAreaResizer::SafeAreaAnchorMax() {
    return Screen::SafeArea().Max();
}

float CanvasSafeAreaResizer::GetLeftPaddingForCanvas() {
    return std::clamp(GetSafeAreaAnchorLeft() * CanvasWidth(), 0.0F, maxLeftPadding);
}

float CanvasSafeAreaResizer::GetRightPaddingForCanvas() {
    return std::min(maxRightPadding, std::abs((1 - GetSafeAreaAnchorRight()) * CanvasWidth()));
}

RectTransform& SafeAreaCanvasAdapter::CreateSafeAreaRectAndAssignAllParentChildren(Transform& parent) {
    const std::vector<Ref<Transform>> children = parent.Children();
    auto& rect = SceneObject::Create(RectName, parent).AddComponent<RectTransform>();
    rect.Fill();
    rect.GetTransform().SetLocalScale({1, 1, 1});
    // The new rectangle fills its parent exactly, so each child keeps its world place with its local one.
    for (const Ref<Transform>& child : children) child->SetParent(rect.GetTransform(), false);
    return rect;
}

void SafeAreaApplier::Describe(Fields& fields) {
    fields("property", _property);
}

void SafeAreaApplier::Apply(SceneObject& screenParent) {
    if (!SafeAreaProvider::ShouldResize()) return;
    _parent = &screenParent;
    PrepareAndCreateResizer()->Resize();
}

// Every widget here stands on a rectangle, so a window always has one to be resized as a canvas rectangle is.
std::shared_ptr<SafeAreaResizer> SafeAreaApplier::PrepareAndCreateResizer() {
    using enum SafeAreaResizeOption;
    const auto own = _parent->GetComponent<RectTransform>();
    if (!own) return SafeAreaProvider::DummySafeAreaResizer();
    if (!_property.HasRectTransformToResizeAssigned()) {
        // The anchors are shares of the screen, which they are of a window only when it spans the screen: a window
        // narrower than the screen, or one that a layout sizes, would have its content cut by insets that do not lie
        // at its edges.
        if (!own->IsStretched(Axis::Horizontal) || _parent->GetComponent<LayoutElement>())
            return SafeAreaProvider::DummySafeAreaResizer();
        _property.rectTransformToResize =
            &SafeAreaCanvasAdapter::CreateSafeAreaRectAndAssignAllParentChildren(_parent->GetTransform());
        _property.options = Left | Right;
    }
    return std::make_shared<CanvasSafeAreaResizer>(&_property);
}

}  // namespace karvex::ui
