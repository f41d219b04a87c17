#include "game/campaign/map/map_mission_pin_pvp_locked.h"

#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/campaign/map/region.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::campaign {
namespace {

int SpecOpsProgress() {
    return App::User().Regions()[MapMissionPinPvPLocked::requiredRegion].SpecialLevels().Top()->Number();
}

}  // namespace

KARVEX_COMPONENT(MapMissionPinPvPLocked);

bool MapMissionPinPvPLocked::ShouldShowPin() {
    return !App::PvpManager().CanShow() && App::User().Regions().Top()->Number() == requiredRegion &&
           PinPvPLockAbTestConfig::Get().IsEnabled && SpecOpsProgress() >= requiredSpecOpsProgress;
}

void MapMissionPinPvPLocked::Describe(Fields& fields) {
    fields.Required("region", _region);
    fields.Required("pvPInfoPanel", _pvPInfoPanel);
    fields.Required("pinHint", _pinHint);
    fields.Required("progressCircleSelected", _progressCircleSelected);
    fields.Required("progressCircleUnselected", _progressCircleUnselected);
    fields.Required("selectedPinSprite", _selectedPinSprite);
    fields.Required("pinBackground", _pinBackground);
    fields("iconLockedLight", _iconLockedLight);
    fields("iconLockedDark", _iconLockedDark);
    fields.Method("OnToggle", &MapMissionPinPvPLocked::OnToggle);
}

void MapMissionPinPvPLocked::OnCreate() {
    if (!ShouldShowPin()) DestroyImmediate(GetSceneObject());
}

void MapMissionPinPvPLocked::Setup(SceneObject& missionInfoPanel, menus::DialogPopup& dialogPopup) {
    // A pin made on an inactive page was never created, and the state may have changed since it was.
    if (!ShouldShowPin()) {
        DestroyImmediate(GetSceneObject());
        return;
    }
    _missionInfoPanel = &missionInfoPanel;
    _dialogPopup = &dialogPopup;
    // The panel covers the mission's info wherever the missions panel lays it out.
    if (const Ref<RectTransform> panel = _pvPInfoPanel->GetComponent<RectTransform>()) {
        ui::UIRectExtensions::SetAnchorsWithPadding(*panel, missionInfoPanel.GetTransform(),
                                                    ui::UIRectExtensions::AnchorPadding::Zero);
    }
    const float progress = static_cast<float>(SpecOpsProgress()) / static_cast<float>(numberOfSpecOpsLevels);
    _progressCircleSelected->SetFillAmount(progress);
    _progressCircleUnselected->SetFillAmount(1 - progress);
    _isReady = true;
}

void MapMissionPinPvPLocked::SetSelectState(bool selected) {
    _selectState = selected;
    OnSelectStateChanged();
}

void MapMissionPinPvPLocked::OnSelectStateChanged() {
    // The lock icons are optional parts of the template, and the mission's info is known only once the map set the
    // pin up.
    const auto show = [](const Ref<SceneObject>& part, bool shown) {
        if (part) part->SetActive(shown);
    };
    for (const Ref<SceneObject>& part : {_iconLockedLight, _pvPInfoPanel}) show(part, _selectState);
    for (const Ref<SceneObject>& part : {_iconLockedDark, _missionInfoPanel}) show(part, !_selectState);
    for (const Ref<Image>& sprite : {_selectedPinSprite, _progressCircleSelected}) {
        show(&sprite->GetSceneObject(), _selectState);
    }
    for (const Ref<Image>& sprite : {_pinBackground, _progressCircleUnselected}) {
        show(&sprite->GetSceneObject(), !_selectState);
    }
}

// A tap (see the pin's fields for why there is no toggle): no first call is passed over, and no toggle of its own is
// switched back on after the mission pins are switched off.
void MapMissionPinPvPLocked::OnToggle() {
    _pinHint->SetActive(false);
    if (SelectState()) return;
    SetSelectState(true);
    _region->ToggleAllOff();
}

void MapMissionPinPvPLocked::OnStart() {
    // Only a pin that the map has set up has the map's dialog to explain itself with.
    if (IsReady() && !App::User().HasSeenPvPLockedDialog()) StartRoutine(ExplainAtFirstSight());
}

Routine MapMissionPinPvPLocked::ExplainAtFirstSight() {
    _pinHint->SetActive(true);
    const Ref<menus::DialogPopup> dialog = _dialogPopup;
    dialog->SetInfo("ArenaTitle", "ArenaUnlockDialogDescription").Show();
    co_await While([dialog] { return dialog && dialog->GetSceneObject().ActiveSelf(); });
    App::User().SetHasSeenPvPLockedDialog(true);
}

}  // namespace karvex::campaign
