// The missions panel's way to a start: the checks, their popups, and the hand-over to the application.
#include <utility>

#include "base/guard.h"
#include "engine/widgets/controls/button.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/toasts/toast_service.h"
#include "game/app/app.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/banned_levels.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/specops/spec_ops_presentation.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/metagame/records/energy_types.h"
#include "game/profile/profile.h"
#include "game/weapons/screens/recommended/recommended_upgrades_view_controller.h"
#include "game/weapons/screens/upgrades.h"

namespace karvex::campaign {
namespace {

void DismissIfShowing(const Ref<ui::PopupView>& popup) {
    if (popup && popup->IsShowing()) popup->Dismiss();
}

}  // namespace

void Missions::TryStartMission() {
    const Ref<LevelData> level = App::SelectedLevel();
    if (!level || (level->BelongsToRegion() && !_missionStartButton->Interactable())) return;

    const profile::Profile& user = App::User();
    if (user.Energy() < level->EnergyCost()) {
        _energyBuyPopupController->Setup(metagame::EnergyTypes::CurrentEnergyType(), false);
        _energyBuyPopupController->Show();
    } else if (user.IsUpgradeRequired()) {
        ShowUpgradeRequired(true);
    } else if (user.IsUpgradeRecommended()) {
        ShowUpgradeRecommended(true);
    } else {
        StartMission();
    }
}

void Missions::StartMission() {
    const Ref<LevelData> level = App::SelectedLevel();
    if (!level) return;
    if (level->BelongsToRegion() && (!_missionStartButton->Interactable() || !level->Region()->IsUnlocked())) return;
    if (BannedLevels::CheckSkipLevel(*level)) {
        App::ServicesProvider().GetToastService().Toast(localization::Localization::Get("DisabledLevelDescription"));
        return;
    }

    _allowUpdateUI = false;
    DismissWeaponPopups();
    WillStartMission();
    if (level->LevelType() == LevelType::Special && !level->IsCompleted()) {
        SpecOpsStart(*level.As<SpecialLevelData>());
    } else {
        _missionStartButton->SetInteractable(false);
        App::PlayLevel(*level);
    }
}

void Missions::CheckStartMission() {
    if (MissionStartCall.HasSubscribers()) {
        DismissWeaponPopups();
        MissionStartCall();
    } else {
        StartMission();
    }
}

void Missions::SpecOpsStart(SpecialLevelData& level) {
    // The presentation is the popup factory's, taken when the first spec op starts; the panel listens to it once, from
    // then on, so that a second start does not load the mission twice.
    if (!_specOpsPresentation) {
        _specOpsPresentation = Popups().GetPreloaded<SpecOpsPresentation>();
        _specOpsPresentation->Continue.Subscribe(this, &Missions::OnSpecOpsContinue);
    }
    _specOpsPresentation->ShowStart(level);
}

void Missions::OnSpecOpsContinue(const Ref<SpecialLevelData>& level) {
    // A finish's continue names no level.
    if (level) App::PlayLevel(*level);
}

void Missions::ShowUpgradeRequired(bool startMission) {
    DismissIfShowing(_buyEnergyPopup);
    RecommendedUpgrades().Dismiss(true);
    DismissIfShowing(_eventRequirementPopup);
    RequiredParamsPopup().SetStartMissionOnDismiss(startMission);
    RequiredParamsPopup().Show();
}

void Missions::ShowUpgradeRequired(std::function<void()> onSuggestedWeaponEquipped) {
    RequiredParamsPopup().OnSuggestedWeaponEquipped = std::move(onSuggestedWeaponEquipped);
    ShowUpgradeRequired(false);
}

void Missions::ShowUpgradeRecommended(bool startMission) {
    DismissIfShowing(_buyEnergyPopup);
    DismissIfShowing(_requiredParamsPopup);
    DismissIfShowing(_eventRequirementPopup);
    weapons::WeaponRecommendedPopup& popup = RecommendedUpgrades().RecommendedPopup();
    popup.SetStartMissionOnDismiss(startMission);
    // The arena shows the same popup with a start of its own (the overload below); left on it, that start would run
    // in place of this mission's, so it is cleared.
    popup.OnSuggestedWeaponEquipped = nullptr;
    if (auto* list = dynamic_cast<weapons::WeaponInfoRecommendedPopup*>(&popup))
        list->OnPressedStartAnywayCallback.clear();
    RecommendedUpgrades().Show();
}

void Missions::ShowUpgradeRecommended(std::function<void()> startAnyway) {
    ShowUpgradeRecommended(false);
    weapons::WeaponRecommendedPopup& popup = RecommendedUpgrades().RecommendedPopup();
    popup.OnSuggestedWeaponEquipped = startAnyway;
    if (auto* list = dynamic_cast<weapons::WeaponInfoRecommendedPopup*>(&popup)) {
        list->OnPressedStartAnywayCallback = {[startAnyway] {
            if (startAnyway) startAnyway();
            return false;
        }};
    }
}

void Missions::ShowEventRequiredPopup(int tierRequired) {
    DismissIfShowing(_buyEnergyPopup);
    DismissWeaponPopups();
    _eventRequirementPopup = Popups().GetPreloaded<weapons::WeaponInfoEventRequiredPopup>();
    _eventRequirementPopup->Setup(tierRequired);
    _eventRequirementPopup->Show();
}

void Missions::DismissWeaponPopups() {
    RecommendedUpgrades().Dismiss(true);
    DismissIfShowing(_requiredParamsPopup);
}

void Missions::OnEnergyChanged(int oldValue, int newValue) {
    if (!_buyEnergyPopup->IsShowing() || !_buyEnergyPopup->ShouldAutoStartMission()) return;
    // A panel that is not on screen starts nothing: the energy may have come while another screen uses the popup.
    if (oldValue < newValue && App::User().Regions().SelectedLevel() && GetSceneObject().ActiveInHierarchy()) {
        // After running short on the skip, the skip is what goes on.
        const auto next =
            _notEnoughEnergyFromSkipMission ? &Missions::PlayVideoAndSkipMission : &Missions::TryStartMission;
        StartRoutine(core::KarvexUtils::WaitForFramesAndExecutAction(1, Guard(this, next)));
    }
}

// Other screens start their missions through a panel that may never have been shown, and so not yet created.
ui::ScreenViewPresenter& Missions::ViewPresenter() {
    if (!_viewPresenter) _viewPresenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    return *_viewPresenter;
}

ui::PopupFactory& Missions::Popups() {
    if (!_popupFactory) _popupFactory = &ViewPresenter().PopupFactory();
    return *_popupFactory;
}

weapons::Upgrades& Missions::UpgradesWindow() {
    if (!_upgrades) _upgrades = ViewPresenter().WindowFactory().Get<weapons::Upgrades>();
    return *_upgrades;
}

weapons::RecommendedUpgradesViewController& Missions::RecommendedUpgrades() {
    if (!_recommendedUpgradesViewController) {
        _recommendedUpgradesViewController =
            weapons::RecommendedUpgradesFactory::CreateRecommendedUpgradesViewController(Popups(), *this,
                                                                                         ViewPresenter());
    }
    return *_recommendedUpgradesViewController;
}

weapons::WeaponRecommendedPopup& Missions::RequiredParamsPopup() {
    if (!_requiredParamsPopup) {
        // The factory's requirement popup is the one that lists what is missing; made from a template, it cannot point
        // at the panel, so the panel hands itself over.
        const Ref<weapons::WeaponInfoRecommendedPopup> popup =
            Popups().GetPreloaded<weapons::WeaponInfoRecommendedPopup>();
        popup->SetMissions(this);
        _requiredParamsPopup = popup;
    }
    return *_requiredParamsPopup;
}

}  // namespace karvex::campaign
