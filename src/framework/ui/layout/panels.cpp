#include "framework/ui/layout/panels.h"

#include <algorithm>
#include <utility>

#include "engine/device/screen.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/selectable.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::ui {

KARVEX_COMPONENT(UIPanel);
KARVEX_COMPONENT(UiBlocker);

void UIPanel::Describe(Fields& fields) {
    fields.Required("group", _group);
    fields("autoDisableSelectable", _autoDisableSelectable);
    fields("blocksRaycasts", _blocksRaycasts);
    fields("interactable", _interactable);
    fields("ignoreParentGroups", _ignoreParentGroups);
}

void UIPanel::SetAllSelectable(bool enabled) {
    for (const Ref<Selectable>& control : GetComponentsInChildren<Selectable>()) control->SetEnabled(enabled);
}

void UIPanel::OnUpdate() {
    const float alpha = _group->Alpha();
    const float before = std::exchange(_canvasAlpha, alpha);
    if (alpha == before) return;
    _group->SetBlocksRaycasts(alpha > 0 && _blocksRaycasts);
    _group->SetInteractable(alpha > 0 && _interactable);
    _group->SetIgnoresParentGroups(_ignoreParentGroups);
    if (before == 0 || (alpha == 0 && _autoDisableSelectable)) SetAllSelectable(alpha > 0);
    OnPanelAlphaChange(before, alpha);
}

void UiBlocker::Describe(Fields& fields) {
    Widget::Describe(fields);
    fields("canvas", _canvas);
}

void UiBlocker::ChangeSortingOrder() {
    if (!_canvas) return;
    int highest = -999;
    for (const Ref<Panel>& panel : FindObjectsOfType<Panel>()) {
        if (!panel->GetTransform().IsChildOf(_canvas->GetTransform())) highest = std::max(highest, panel->Depth());
    }
    if (_canvas->Depth() != highest - 1) _canvas->SetDepth(highest - 1);
}

void UiBlocker::OnEnable() {
    Widget::OnEnable();
    ChangeSortingOrder();
    Panel::DepthChanged().Subscribe(this, &UiBlocker::ChangeSortingOrder);
}

void UiBlocker::OnDisable() {
    Panel::DepthChanged().UnsubscribeAll(this);
    Widget::OnDisable();
}

int RectTransformExtensions::CountCornersVisible(const RectTransform& rect) {
    if (!rect.GetSceneObject().ActiveInHierarchy()) return 0;
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    const auto isOnScreen = [&](const Vector3& corner) { return screen.Contains(corner.XY()); };
    return static_cast<int>(std::ranges::count_if(rect.WorldCorners(), isOnScreen));
}

bool RectTransformExtensions::IsFullyVisible(const RectTransform& rect) {
    return CountCornersVisible(rect) == 4;
}

bool RectTransformExtensions::IsVisible(const RectTransform& rect) {
    return CountCornersVisible(rect) > 0;
}

void RectTransformExtensions::SetSizeDeltaInParentRate(RectTransform& rect, float width, float height) {
    rect.SetAnchors({0.5F - width / 2, 0.5F - height / 2}, {0.5F + width / 2, 0.5F + height / 2});
}

}  // namespace karvex::ui
