// The level controller: the ways out of a mission.

#include <utility>

#include "base/guard.h"
#include "engine/scene/time.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/ui/popups/popup_view.h"
#include "game/ads/finish_level_reward_video_interactor.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/economy/currency/currency_multiplier_config.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/level/controller/level_controller.h"
#include "game/level/screens/game_ui_control.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/records/energy_types.h"
#include "game/offers/offers.h"
#include "game/offers/popups/level_weapon_offer_popups.h"
#include "game/profile/profile.h"
#include "game/profile/tutorial.h"
#include "game/store/popups/one_time_offer_popup.h"
#include "game/support/support.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::level {
namespace {

using analytics::Analytics;
using menus::MenusScreen;

constexpr float SkipDelay = 2;
constexpr float DialogDelay = 1.6F;

}  // namespace

void LevelController::OnRetry() {
    const Ref<campaign::LevelData> level = Data();
    // A scene opened without a level of the campaign has none to play again. A second tap while the scene is already
    // changing would start the level, and pay its energy, a second time.
    if (!level || App::IsChangingScene()) return;
    const bool enoughEnergy =
        level->IsTournament() ? App::TournamentManager().Energy() >= 1 : App::User().Energy() >= level->EnergyCost();
    if (level->IsTournament() && !enoughEnergy) {
        ShowEnergyPopup();
        return;
    }
    if (ShowWeaponOneTimeOffer()) return;
    if (!enoughEnergy) {
        ShowEnergyPopup();
        return;
    }
    if (MissionResult() == MissionResultState::Win &&
        support::AppRater::AskForRating(level->Number(), true, _screenManager->GetPopupFactory())) {
        return;
    }
    // The server hears of the start only once the level does start: it spends a tournament energy for each start it
    // hears of, and a Retry that the offer or the rating prompt above holds back would cost the player one for a level
    // not played. The retry does not wait for the answer.
    if (level->IsTournament()) App::TournamentManager().StartLevel({});
    OnLevelRetry();
    App::PlayLevel(*level);
}

void LevelController::ShowEnergyPopup() {
    _energyBuyPopupController->Setup(metagame::EnergyTypes::CurrentEnergyType(), false);
    _energyBuyPopupController->Show();
}

void LevelController::OnEnergyChanged(int oldValue, int newValue) {
    if (!_buyEnergy || !_buyEnergy->GetSceneObject().ActiveInHierarchy()) return;
    if (newValue > oldValue && _buyEnergy->ShouldAutoStartMission() && newValue >= Data()->EnergyCost()) {
        StartRoutine(core::KarvexUtils::WaitForFramesAndExecutAction(1, Guard(this, &LevelController::OnRetry)));
    }
}

void LevelController::OnNext() {
    // As in Retry: a second tap while the scene is already changing would lead out a second time.
    if (App::IsChangingScene()) return;
    if (ShowWeaponOneTimeOffer()) return;
    if (AskForRating(true)) return;
    // The video's popup asks about this win before the press is recorded: the record is what its next offer reads.
    // Closing it leaves the player on the won screen, whose Next then leads on.
    const bool isArena = Data() && Data()->IsArena();
    if (!isArena && App::FinishLevelRewardVideoInteractor().TryShowPopup(_screenManager->GetPopupFactory())) {
        return;
    }
    LeaveAfterNext();
}

bool LevelController::AskForRating(bool onNext) {
    const Ref<campaign::LevelData> level = Data();
    if (!level) return false;
    ui::PopupFactory& popups = _screenManager->GetPopupFactory();
    return level->LevelType() == campaign::LevelType::Special
               ? support::AppRater::AskForSpecOpsRating(level->Number(), onNext, popups)
               : support::AppRater::AskForRating(level->Number(), onNext, popups);
}

void LevelController::LeaveAfterNext() {
    // A level without music has none to fade out.
    if (_gameMusicAudioSource) {
        RunMusicFade(StopAudio(_gameMusicAudioSource, _gameMusic.Clip(), _gameMusicFadeOutDuration));
    }
    App::FinishLevelRewardVideoInteractor().OnNextPressed();

    if (App::Tutorial().IsBlockingMenuAccess()) {
        const Ref<campaign::LevelData> next = App::User().Regions()[0].NormalLevels().Top();
        App::SetSelectedLevel(next);
        App::PlayLevel(*next);
    } else if (!App::User().SelectedWeapon()) {
        App::GotoMenus(MenusScreen::Arsenal);
    } else if (_unlockedWorld && economy::CurrencyMultiplierRemoteConfig::Get().CelebratoryRegion) {
        // Once: a second tap on Next while the celebration opens would show it again and log its showing twice.
        if (!std::exchange(_isCelebratingUnlockedRegion, true)) ShowUnlockedCityCelebratoryScreen();
    } else {
        App::GotoMenus(MenusScreen::Missions);
    }
}

bool LevelController::ShowWeaponOneTimeOffer() {
    const Ref<campaign::LevelData> level = Data();
    if (!level || level->IsDaily()) return false;
    offers::Offers& offers = App::Offers();
    if (level->IsTournament()) {
        const Ref<weapons::WeaponData> weapon = offers.ZivazAruWeaponOneTimeOffer();
        if (!weapon) return false;
        const auto popup = _screenManager->GetPopup<offers::ZivazAruOfferPopup>();
        popup->SetInfo(*weapon);
        Analytics::LogOfferPrint(weapon.Get(), Analytics::WeaponOfferSource::ZivazAruOffer);
        popup->Show();
        return true;
    }
    // The arena's matches are the game's PvP levels, and no level is of the older PvP type: tested by that type alone,
    // an arena match would take the campaign's one-time offer, and the PvP offer would never come.
    if (level->IsPvp() || level->IsArena()) {
        const Ref<weapons::WeaponData> weapon = offers.PvpWeaponOneTimeOffer();
        if (!weapon) return false;
        const auto popup = _screenManager->GetPopup<offers::PvpWeaponOffer>();
        popup->SetInfo(*weapon);
        Analytics::LogOfferPrint(weapon.Get(), Analytics::WeaponOfferSource::PvpOffer);
        popup->Show();
        return true;
    }
    const Ref<weapons::WeaponData> weapon = offers.WeaponOneTimeOffer();
    if (!weapon) return false;
    _oneTimeOfferPopup->SetInfo(*weapon);
    Analytics::LogOfferPrint(weapon.Get(), Analytics::WeaponOfferSource::OneTimeOffer);
    _oneTimeOfferPopup->Show();
    return true;
}

void LevelController::OnQuit() {
    // As in Retry and Next.
    if (App::IsChangingScene()) return;
    OnLevelQuit();
    App::GotoMenus(MenusScreen::Missions);
}

Routine LevelController::SkipLevel() {
    co_await Seconds(SkipDelay);
    // A result that came first stands, and the ending step must not run the win a second time.
    if (_result != MissionResultState::None) co_return;
    _endingCounter = 2;
    Win(false);
}

void LevelController::DisplayDialog(const std::string& textKey) {
    StartRoutine(HoldForDialog(textKey));
}

Routine LevelController::HoldForDialog(std::string textKey) {
    co_await RealSeconds(DialogDelay);
    const Ref<ui::PopupView> dialog = _screenManager->ShowDialog(textKey);
    while (dialog && dialog->IsShowing()) {
        Time::SetTimeScale(0);
        co_await NextFrame();
    }
    Time::SetTimeScale(1);
}

void LevelController::ResetCurrentHUD() {
    const std::optional<MenusScreen> screen = _screenManager->GetActiveScreen();
    if (screen == GetBriefingMenu()) {
        ShowBriefing();
    } else if (screen == MenusScreen::MissionFail) {
        Fail({}, true);
    } else if (screen == MenusScreen::Pause) {
        ShowPause();
    } else if (screen == MenusScreen::MissionWon) {
        // The won screen is shown again rather than the win run again: a second win would record and pay it twice.
        _screenManager->ShowScreen(MenusScreen::MissionWon);
    }
}

}  // namespace karvex::level
