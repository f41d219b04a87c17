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
    fields("group", _group);
    fields("autoDisableSelectable", _autoDisableSelectable);
    fields("blocksRaycasts", _blocksRaycasts);
    fields("interactable", _interactable);
    fields("ignoreParentGroups", _ignoreParentGroups);
}

void UIPanel::SetAllSelectable(bool enabled) {
    for (const Ref<Selectable>& control : GetComponentsInChildren<Selectable>()) control->SetEnabled(enabled);
}

void UIPanel::OnCreate() {
    if (!_group) _group = GetComponent<CanvasGroup>();
    if (_group) _canvasAlpha = _group->Alpha();
}

void UIPanel::OnUpdate() {
    if (!_group) return;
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
    // Its own canvas and what lies under it are left out, or the blocker would go on stepping below itself.
    for (const Ref<Panel>& panel : FindObjectsOfType<Panel>()) {
        if (!panel->GetTransform().IsChildOf(_canvas->GetTransform())) highest = std::max(highest, panel->Depth());
    }
    if (_canvas->Depth() != highest - 1) _canvas->SetDepth(highest - 1);
}

void UiBlocker::OnEnable() {
    Widget::OnEnable();
    ChangeSortingOrder();
    // Each enabled blocker follows the panels, not only the last one enabled, and a disabled one stops.
    Panel::DepthChanged().Subscribe(this, &UiBlocker::ChangeSortingOrder);
}

void UiBlocker::OnDisable() {
    Panel::DepthChanged().UnsubscribeAll(this);
    Widget::OnDisable();
}

}  // namespace karvex::ui
