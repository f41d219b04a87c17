/*
 * Gives widgets and the engine a static front to the one widget tree, and gives widget components
 * their rectangle and their change reports. Changes are only noted by Invalidate; the work is done
 * by UpdateNow, which runs in the layout phase of each frame or earlier on request.
 */
#include "engine/widgets/widget_system.h"

#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tree.h"

namespace karvex {

KARVEX_FRAME_HOOK(phase::Layout, WidgetSystem::UpdateNow);

void WidgetSystem::Invalidate(WidgetChange change) {
    WidgetTree::Instance().Invalidate(change);
}

void WidgetSystem::UpdateNow() {
    WidgetTree::Instance().Update();
}

Signal<>& WidgetSystem::ScreenResized() {
    return WidgetTree::Instance().ScreenResized;
}

WidgetStatistics& WidgetSystem::Statistics() {
    return WidgetTree::Instance().statistics;
}

int WidgetSystem::StructureVersion() {
    return WidgetTree::Instance().StructureVersion();
}

int WidgetSystem::LayoutPass() {
    return WidgetTree::Instance().LayoutPass();
}

RectTransform& WidgetComponent::GetRect() const {
    // Looked up at first use and then kept, which is why the member is mutable.
    if (!_rect) _rect = &GetOrAddComponent<RectTransform>();
    return *_rect;
}

void WidgetComponent::OnEnable() {
    // Called for its effect: the object has a rectangle before the tree is next gathered.
    GetRect();
    WidgetSystem::Invalidate(WidgetChange::Structure);
}

void WidgetComponent::OnDisable() {
    WidgetSystem::Invalidate(WidgetChange::Structure);
}

Ref<SceneObject> WidgetComponent::FindPart(std::string_view name) const {
    const Ref<Transform> part = GetTransform().FindDescendant(name);
    return part ? &part->GetSceneObject() : nullptr;
}

void WidgetComponent::ShowPart(std::string_view name, bool shown) const {
    if (const Ref<Transform> part = GetTransform().Find(name)) part->GetSceneObject().SetActive(shown);
}

}  // namespace karvex
