#include <utility>

#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "framework/ui/windows/window_manager.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/helps_to_reach_second_city.h"
#include "game/campaign/model/region_data.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/level/hud/hint_display.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/campaign_progress.h"
#include "game/menus/tutorials/menu_hints.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/profile/profile.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/subscriptions/popup/time_gate_display.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::menus {
namespace {

using analytics::FTUEAnalytics;
using campaign::LevelType;
using progress::FirstCity;
using progress::TopCity;

// Numbers of the first city's primary missions.
constexpr int FirstUnguidedMission = 4;
constexpr int LastMissionWithoutMultiKill = 20;

/// The top bar's marker by the energy.
Ref<level::HintDisplay> TopBarEnergyViewHint(const Ref<home::TopBarView>& topBar) {
    return topBar ? topBar->EnergyViewHint() : nullptr;
}

void PreselectMissionType() {
    campaign::RegionData& city = TopCity();
    // An empty city (the map's closing one) keeps no selection, and its lists have no missions to select.
    if (city.IsEmpty()) return;
    const int grindFlow = TutorialPopups::GetConfig().GrindFlowType;
    if (progress::ShouldSelectSpecOps()) {
        city.SetSelectedLevelType(LevelType::Special);
    } else if (grindFlow == 1 || grindFlow == 2 ||
               (city.SelectedLevelType() == LevelType::Daily && !App::DailyMission().CanPlayDailyMission())) {
        city.SetSelectedLevelType(LevelType::Normal);
    }
}

void SuggestRepetition(bool isMultiKillOpen) {
    const weapons::WeaponData& weapon = *App::User().SelectedWeapon();
    const campaign::LevelList& levels = TopCity().RepetitionLevels();
    // A city whose content has a single repetition mission has no second one to suit.
    const bool suitsMultiKill = isMultiKillOpen && levels.Count() > 1 &&
                                !levels[1].HasRecommendedWeaponCategory(weapon.WeaponCategory()) &&
                                levels[1].IsWeaponEnough(weapon.UpgradedParams());
    TopCity().SetSelectedLevelType(LevelType::Repetition);
    TopCity().SetSelectedRepetitionIndex(suitsMultiKill ? 1 : 0);
}

void MaximizeFirstTierRifles() {
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon->WeaponCategory() == weapons::Category::DeziveRifle && weapon->MinTier() == 1) {
            weapon->MaximizeSinglePlayerUpgrades();
        }
    }
}

}  // namespace

void TutorialPopups::SetNormalMissionsLocked(Ref<SceneObject> pin) {
    _normalMissionsLocked = std::move(pin);
    ApplyMapPins();
}

void TutorialPopups::SetStarterPackPin(Ref<SceneObject> pin) {
    _starterPackPin = std::move(pin);
    ApplyMapPins();
}

void TutorialPopups::SetStarterPackTimeGate(Ref<subscriptions::TimeGateDisplay> timeGate) {
    _starterPackTimeGate = std::move(timeGate);
    ApplyMapPins();
}

void TutorialPopups::SetDailyMissionsPin(Ref<SceneObject> pin) {
    _dailyMissionsPin = std::move(pin);
    ApplyMapPins();
}

void TutorialPopups::SetSpecialMissionsPin(Ref<SceneObject> pin) {
    _specialMissionsPin = std::move(pin);
    ApplyMapPins();
}

void TutorialPopups::SetRepetitionMissionsPin(Ref<SceneObject> pin) {
    _repetitionMissionsPin = std::move(pin);
    ApplyMapPins();
}

void TutorialPopups::SetMultiKillMissionsPin(Ref<SceneObject> pin) {
    _multiKillMissionsPin = std::move(pin);
    ApplyMapPins();
}

void TutorialPopups::ApplyMapPins() {
    const MapTutorialState& map = MapTutorialState::Current();
    const auto show = [](const Ref<SceneObject>& pin, bool shown) {
        if (pin) pin->SetActive(shown);
    };
    show(_normalMissionsLocked, map.normalMissionsLocked);
    show(_specialMissionsPin, map.specialMissionsPin);
    show(_repetitionMissionsPin, map.repetitionMissionsPin);
    show(_multiKillMissionsPin, map.multiKillMissionsPin);
    show(_dailyMissionsPin, map.dailyMissionsPin);
    // The pin follows its time gate; a page without one leaves the pin off.
    show(_starterPackPin, map.starterPackPin && _starterPackTimeGate && _starterPackTimeGate->IsValid());
}

Ref<level::HintDisplay>& TutorialPopups::MapHint(Hint hint) {
    switch (hint) {
        case Hint::NormalMissions: return _normalMissionsHint;
        case Hint::SpecialMissions: return _specialMissionsHint;
        case Hint::RepetitionMissions: return _repetitionMissionsHint;
        default: return _dailyMissionsHint;
    }
}

void TutorialPopups::SetMapHint(Hint hint, Ref<level::HintDisplay> anchor) {
    Ref<level::HintDisplay>& field = MapHint(hint);
    field = std::move(anchor);
    if (field && _shownMapHints.contains(hint)) field->ShowHint();
}

void TutorialPopups::ShowHint(Hint hint, bool shown) {
    const bool isMapHint = hint == Hint::NormalMissions || hint == Hint::SpecialMissions ||
                           hint == Hint::RepetitionMissions || hint == Hint::DailyMissions;
    if (!isMapHint) {
        MenuHints::Get().Show(hint, shown);
        return;
    }
    if (shown) {
        _shownMapHints.insert(hint);
    } else {
        _shownMapHints.erase(hint);
    }
    if (const Ref<level::HintDisplay>& anchor = MapHint(hint); anchor && shown) {
        anchor->ShowHint();
    } else if (anchor) {
        anchor->DismissHint();
    }
}

Routine TutorialPopups::LeadTo(LevelType type, std::optional<Hint> pin) {
    while (true) {
        const bool isSelected = FirstCity().SelectedLevelType() == type;
        ShowHint(Hint::StartMission, isSelected);
        if (pin) ShowHint(*pin, !isSelected);
        co_await NextFrame();
    }
}

void TutorialPopups::GuideOnMissions() {
    PreselectMissionType();
    MapTutorialState map;
    Routine tutorial = ChooseMissionsTutorial(map);
    MapTutorialState::SetCurrent(std::move(map));
    _screenTutorial = StartRoutine(std::move(tutorial));
}

Routine TutorialPopups::ChooseMissionsTutorial(MapTutorialState& map) {
    const bool isBeginner = App::User().FirstRegionTopLevel() < FirstUnguidedMission;
    if (isBeginner || !progress::HasWonFirstRepetition()) {
        map.specialMissionsPin = map.multiKillMissionsPin = map.dailyMissionsPin = false;
        map.repetitionMissionsPin = map.normalMissionsLocked = !isBeginner;
        return isBeginner ? NormalMission() : StartRepetitionMissionTutorialProcess();
    }

    map.tip = "MissionScreenText";
    if (App::HelpsToReachSecondCity().ShouldGivePrizesToReachSecondCity()) {
        map.multiKillMissionsPin = false;
        return GivePrizeToPlaySpecialMission();
    }

    profile::Profile& user = App::User();
    if (!progress::HasCompletedFirstSpecOps()) {
        map.multiKillMissionsPin = false;
        if (progress::CanPlayFirstSpecOps()) return SpecialMission();
        map.tip = "MissionScreenText2";
        map.specialMissionsPin = false;
    } else if (!user.MultiKillNotify()) {
        if (FirstCity().SpecialLevels().IsLevelComplete(1) ||
            user.FirstRegionTopLevel() > LastMissionWithoutMultiKill) {
            return Announce(_multiKillDialogText, &profile::Profile::SetMultiKillNotify);
        }
        map.multiKillMissionsPin = false;
    } else if (user.RegionUnlockNotify()) {
        return NotifyRegionUnlocks();
    }

    if (progress::ShouldPlayRepetition()) SuggestRepetition(map.multiKillMissionsPin);
    return ChooseMissionsNotice(map);
}

Routine TutorialPopups::ChooseMissionsNotice(MapTutorialState& map) {
    profile::Profile& user = App::User();
    if (!user.SpecOpsNotify() && progress::HasCompletedFirstSpecOps() && progress::CanPlaySpecOps()) {
        return Announce(_specOpsDialogText, &profile::Profile::SetSpecOpsNotify);
    }
    if (!user.DailyNotify()) {
        if (App::DailyMission().DailyMissionsEnabled()) return DailyMission();
        map.dailyMissionsPin = false;
    }
    return HandleNewPlayerBundle();
}

Routine TutorialPopups::Announce(std::string key, void (profile::Profile::*setAnnounced)(bool)) {
    ShowDialog(key);
    (App::User().*setAnnounced)(true);
    co_return;
}

Routine TutorialPopups::UntilMissionPanelShown() {
    const Ref<campaign::Missions> panel = _control->ViewPresenter().WindowFactory().Get<campaign::Missions>();
    if (panel) co_await _control->WindowManager().WaitWindowShow(panel);
}

Routine TutorialPopups::IntroduceOnce(bool& shown, const std::string& key) {
    co_await UntilMissionPanelShown();
    if (shown) co_return;
    co_await UntilClosed(ShowDialog(key));
    shown = true;
}

Routine TutorialPopups::NormalMission() {
    FirstCity().SetSelectedLevelType(std::nullopt);
    co_await IntroduceOnce(_shownNormalMissionDialog, _missionsDialogText);
    ShowHint(Hint::NormalMissions);
    while (!App::User().Regions().SelectedLevelType()) co_await NextFrame();
    DismissHint(Hint::NormalMissions);
    MenuHints::Get().Show(Hint::StartMission);
    if (const Ref<level::HintDisplay> hint = TopBarEnergyViewHint(_topBarView.Value())) hint->ShowHint();
    // One handler, however often the tutorial has run while the map stayed up.
    _control->ScreenChanged.Unsubscribe(this, &TutorialPopups::DisableEnergyViewHint);
    _control->ScreenChanged.Subscribe(this, &TutorialPopups::DisableEnergyViewHint);
}

void TutorialPopups::DisableEnergyViewHint(MenusScreen screen) {
    // The map is shown again when the shell closes the screens above it down to it. Then it keeps listening:
    // unsubscribed there, nothing would take the hint down any more, and the top bar would point at the energy on
    // every later screen.
    if (screen == MenusScreen::Missions) return;
    if (const Ref<level::HintDisplay> hint = TopBarEnergyViewHint(_topBarView.Value())) hint->DismissHint();
    _control->ScreenChanged.Unsubscribe(this, &TutorialPopups::DisableEnergyViewHint);
}

Routine TutorialPopups::StartRepetitionMissionTutorialProcess() {
    ShowHint(Hint::RepetitionMissions);
    FirstCity().SetSelectedLevelType(LevelType::Repetition);
    co_await IntroduceOnce(_shownRepetitionMissionDialog, _repetitionDialogText);
    co_await LeadTo(LevelType::Repetition);
}

Routine TutorialPopups::DailyMission() {
    ShowHint(Hint::DailyMissions);
    FirstCity().SetSelectedLevelType(LevelType::Daily);
    const bool introduced = _shownDailyMissionDialog;
    co_await IntroduceOnce(_shownDailyMissionDialog, _dailyDialogText);
    if (!introduced) App::User().SetDailyNotify(true);
    co_await LeadTo(LevelType::Daily);
}

Routine TutorialPopups::SpecialMission() {
    // Spec ops count as introduced once the player has picked them, not when the dialog closes.
    const bool isNew = !_shownSpecialMissionDialog;
    if (isNew) FirstCity().SetSelectedLevelType(LevelType::Normal);
    co_await UntilMissionPanelShown();
    if (isNew) {
        if (FTUEAnalytics::IsFirstTime(FTUEAnalytics::SaveTag::UserUnlockedSpecOps)) {
            analytics::Analytics::FTUE().AdditionalStepEvent(FTUEAnalytics::AdditionalStep::UserUnlockedSpecOps);
        }
        co_await UntilClosed(ShowDialog(_specialDialogText));
        ShowHint(Hint::SpecialMissions);
        while (FirstCity().SelectedLevelType() != LevelType::Special) co_await NextFrame();
        _shownSpecialMissionDialog = true;
    }
    DismissHint(Hint::SpecialMissions);
    co_await LeadTo(LevelType::Special);
}

Routine TutorialPopups::GivePrizeToPlaySpecialMission() {
    const bool givesUpgrades = App::HelpsToReachSecondCity().ShouldGiveFullUpgrades();
    const int coins = App::HelpsToReachSecondCity().CoinsPrizeAmount();
    const Ref<ButtonDialogPopup> dialog = Popups().GetPreloaded<ButtonDialogPopup>();
    if (givesUpgrades) {
        dialog->SetInfoFormat("PopupGivingAllUpgrades", {});
    } else {
        // Grouped as the language groups it, as every amount the game shows.
        dialog->SetInfoFormat("PopupGivingCoinsHelp", {localization::Number(coins)});
    }
    dialog->Show();
    co_await UntilClosed(dialog);

    profile::Profile& user = App::User();
    Ref<store::BuyWeaponThanks> thanks;
    if (givesUpgrades) {
        MaximizeFirstTierRifles();
        // The popup shows the rifle itself; its line says what has been done to it. The prize is marked given at once,
        // while the thanks is still up, so that a player who leaves the game from it has the prize recorded.
        thanks = Popups().GetPreloaded<store::BuyWeaponThanks>();
        thanks->Show(user.FirstWeapon(), localization::Localization::Get("FullyUpgradedOldRifleTitle"));
    } else {
        user.SetSoftCurrency(user.SoftCurrency() + coins);
    }
    App::HelpsToReachSecondCity().SetPrizeGiven(true);
    App::SaveGame();
    // The thanks awaited is the one opened above, the weapon's kind of thank-you popup: the menus' plain one is not
    // opened by the prize, and waiting on it would not wait at all, so the map's hints would start under the prize's
    // popup while it is still open.
    co_await UntilClosed(thanks);
    co_await LeadTo(LevelType::Special, Hint::SpecialMissions);
}

Routine TutorialPopups::NotifyRegionUnlocks() {
    const Ref<campaign::RegionData> region = App::User().RegionUnlockNotify();
    if (const int number = region->Number(); number > 0) {
        App::User().Regions().SetSelected(&App::User().Regions()[number - 1]);
        co_await UntilClosed(ShowDialog(progress::GetUnlockText(number)));
        App::User().Regions().SetSelected(region);
    }
    // Told before the notice is cleared and saved, so that what a listener records goes into the same save.
    RegionUnlockedNotified(*region);
    App::User().ClearUnlockRegion();
    App::SaveGame();
}

}  // namespace karvex::menus
