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
    fields("autoDisableSelectable", _autoDisableSelectable);
    fields("blocksRaycasts", _blocksRaycasts);
    fields("ignoreParentGroups", _ignoreParentGroups);
    fields("interactable", _interactable);
}

void UIPanel::SetAllSelectable(bool enabled) {
    for (const Ref<Selectable>& control : GetComponentsInChildren<Selectable>()) control->SetEnabled(enabled);
}

void UIPanel::Init() {
    _group = GetComponent<CanvasGroup>();
    if (_group) _canvasAlpha = _group->Alpha();
}

// The alpha last seen is replaced only after the listeners have been told of both.
void UIPanel::OnUpdate() {
    if (!_group) return;
    const float alpha = _group->Alpha();
    if (alpha == _canvasAlpha) return;
    _group->SetBlocksRaycasts(alpha > 0 && _blocksRaycasts);
    _group->SetInteractable(alpha > 0 && _interactable);
    _group->SetIgnoresParentGroups(_ignoreParentGroups);
    if (_autoDisableSelectable && alpha == 0) {
        SetAllSelectable(false);
    } else if (alpha > 0 && _canvasAlpha == 0) {
        SetAllSelectable(true);
    }
    OnPanelAlphaChange(_canvasAlpha, alpha);
    _canvasAlpha = alpha;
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
    _canvas->SetDepth(highest - 1);
}

// Each enabled blocker follows the panels, not only the last one enabled, and a disabled one stops: a single
// callback, taken over by the blocker enabled last, would leave an earlier one that is still shown behind a newer
// panel.
void UiBlocker::OnEnable() {
    Panel::DepthChanged().Subscribe(this, &UiBlocker::ChangeSortingOrder);
    ChangeSortingOrder();
    Widget::OnEnable();
}

void UiBlocker::OnDisable() {
    Panel::DepthChanged().UnsubscribeAll(this);
    Widget::OnDisable();
}

}  // namespace karvex::ui
