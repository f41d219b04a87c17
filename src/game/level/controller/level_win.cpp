// The level controller: a won mission, from the record of the win to the popups over the won screen.

#include "engine/physics/collider.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/analytics/level_analytics.h"
#include "game/app/app.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/popups/daily_mission_weapon_offer.h"
#include "game/campaign/popups/new_city_popup.h"
#include "game/economy/currency/currency_multiplier_config.h"
#include "game/economy/rewards/popups/level_up.h"
#include "game/economy/rewards/popups/new_region_unlocked.h"
#include "game/economy/rewards_data.h"
#include "game/graphics/monitor/teskel_setup_manager.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/win_chooser.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/one_time_offer.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/shooting/killcam/kill_cam.h"
#include "game/shooting/player/character_shooter.h"
#include "game/shooting/weapon/weapon.h"
#include "game/weapons/model/rpg7_availability_checker.h"
#include "game/weapons/model/weapon_data.h"
#include "game/world/people/person.h"

namespace karvex::level {
namespace {

using analytics::Analytics;

constexpr float StatusLogDelay = 0.3F;
constexpr float PopupDelay = 2;
constexpr float OfferDelay = 0.5F;

Routine WaitUntilClosed(Ref<ui::PopupView> popup) {
    co_await While([popup] { return popup && popup->GetSceneObject().ActiveSelf(); });
}

Routine ShowUntilClosed(Ref<ui::PopupView> popup) {
    popup->Show();
    co_await WaitUntilClosed(std::move(popup));
}

}  // namespace

int LevelController::Headshots() const {
    return Data() ? Data()->RecentHeadshots() : 0;
}

std::int64_t LevelController::HeadshotsReward() const {
    return Data() ? Headshots() * App::User().HeadshotReward().Reward().softCurrency : 0;
}

void LevelController::ComputeHeadshot() {
    ++_headshotsPerformed;
    if (Data()) Data()->SetRecentHeadshots(Headshots() + 1);
    if (App::IsValid()) App::User().RegisterHeadShot();
    HeadshotScored();
}

std::string LevelController::GetWinMessage() {
    return UpperMissionText("Win");
}

void LevelController::Win(bool showKillCam) {
    // A win is recorded and paid once: a scene's method call, a skip or a subclass may ask for it again.
    if (std::exchange(_hasWon, true)) return;
    // A win asked for directly, with no level event before it, is recorded too, so that the listeners of the end see
    // it and a fail event that comes later cannot turn the paid win into a fail.
    _result = MissionResultState::Win;

    // A mission's scene opened without the application has no profile whose regions could unlock.
    const bool hasProfile = App::IsValid();
    if (hasProfile) App::User().Regions().RegionUnlocked.Subscribe(this, &LevelController::HandleRegionUnlocked);
    const Ref<campaign::LevelData> level = Data();
    if (level && !level->IsTournament()) Analytics::WinLevel(*level);
    const bool isFirst = level && !level->IsCompleted();
    if (isFirst) Analytics::CompletedLevel(*level);
    if (level) {
        level->Win();
        if (level->LevelType() == campaign::LevelType::Special) App::User().SpecialFinished = level;
    }
    TriggerWinEvent();

    if (showKillCam) {
        ShowKillCam();
    } else {
        OnKillCamFinished();
    }
    if (hasProfile) App::User().Regions().RegionUnlocked.Unsubscribe(this, &LevelController::HandleRegionUnlocked);
    if (isFirst && !level->IsSequential()) StartRoutine(DelayedLogPPSStatus());
}

Routine LevelController::DelayedLogPPSStatus() {
    co_await Seconds(StatusLogDelay);
    Analytics::LogPPStatus(*Data());
}

void LevelController::OnLevelWillWin(campaign::RegionData& /*region*/, campaign::LevelType /*type*/,
                                     campaign::LevelData& level) {
    const std::int64_t amount = level.MissionReward().softCurrency + HeadshotsReward();
    Analytics::CurrencyVariation("Soft", "RewardEndLevel", amount, App::User().SoftCurrency());
    analytics::LevelAnalytics::EconomyTransaction().CurrencyVariation(analytics::Currencies::Soft, amount);
}

void LevelController::HandleRegionUnlocked(campaign::RegionData& region) {
    _unlockedWorld = true;
    // A mission's scene opened without GameUI has no popups to fill; the city is unlocked all the same.
    if (_screenManager) {
        _screenManager->GetPopup<campaign::NewCityPopup>()->SetInfo(region.Title());
        _newRegionUnlockedController =
            std::make_shared<economy::NewRegionUnlockedController>(_screenManager->GetPopupFactory());
        _newRegionUnlockedController->Setup(region);
    }
    if (region.Number() == 1) {
        Analytics::FTUE().AdvancedTutorialStepEvent(analytics::FTUEAnalytics::AdvancedTutorialStep::FirstNewCityPopup);
    }
}

void LevelController::HandleXPLevelChanged(int /*levelOld*/, int newLevel, const economy::RewardInfo& rewards) {
    // A rank won in a scene without GameUI has no popup to fill.
    if (_levelUp) _levelUp->SetInfo(newLevel, rewards.hardCurrency);
    _leveledUp = true;
}

void LevelController::ShowKillCam() {
    if (_player && PlayerWeapon()->DisableKillcam()) {
        StartRoutine(FakeKillCam());
        return;
    }
    // The replay follows the last shot to what it hit first; without a rig, or a shot that hit nothing (a target
    // killed by other means), the mission ends at once.
    if (!_player || !_killCamInstance) return OnKillCamFinished();
    const std::vector<shooting::HitInfo>& hits = _player->LastHits();
    if (hits.empty() || !hits.front().collider) return OnKillCamFinished();

    _hud->ShowKillCam();
    _hud->SetBlockPause(true);
    _killCamInstance->GetSceneObject().SetActive(true);
    for (const shooting::HitInfo& hit : hits) {
        if (hit.person) hit.person->SetIsOnKillCam(true);
    }
    _killCamInstance->Show(_player->Weapon()->Muzzle(), &hits.front().collider->GetTransform(),
                           hits.front().localPoint);
    _player->ShowKillCam();
    SetState(LevelState::KillCam);
    _killCamInstance->Finished.Subscribe(this, &LevelController::OnKillCamFinished);
}

Routine LevelController::FakeKillCam() {
    _player->ShowFeedbacks();
    co_await Seconds(_player->KillDelay());
    OnKillCamFinished();
}

void LevelController::OnKillCamFinished() {
    graphics::GameBenchMarkers::LogStopMarker(graphics::GameBenchMarkers::MarkerType::Gameplay);
    SetState(LevelState::Ended);
    if (_killCamInstance) _killCamInstance->Finished.Unsubscribe(this, &LevelController::OnKillCamFinished);
    EventManager::ThrowEvent(EventType::KillCamEnded);
    if (Data() && Data()->IsTournament()) {
        ShowTournamentEndScreen(true);
    } else {
        ShowWinScreen();
    }
    KillCamFinished();
    TriggerLevelEnded();
    // The saves that the win asked for fell in play, where they are put off; the paid win is kept now.
    if (App::IsValid()) App::SaveGame();
}

void LevelController::ShowWinScreen() {
    // Without GameUI there is no won screen to show the popups over.
    if (_winMission) StartRoutine(ShowEndLevelPopups());
}

Routine LevelController::ShowEndLevelPopups() {
    const auto lock = _winMission->LockButtons();
    co_await OfferDailyWeapon();
    if (_unlockedWorld) {
        co_await Seconds(PopupDelay);
        if (!economy::CurrencyMultiplierRemoteConfig::Get().CelebratoryRegion) {
            co_await ShowUntilClosed(_screenManager->GetPopup<campaign::NewCityPopup>());
        }
        co_await OfferNewRegionWeapon();
    }
    if (_leveledUp) {
        co_await Seconds(PopupDelay);
        _levelUp->Show();
    }
    co_await OfferSpecialWeapon();
    AskForRating(false);
    _winMission->UnlockButtons(lock);
}

Routine LevelController::OfferDailyWeapon() {
    const Ref<weapons::WeaponData> weapon = DailyMissionWeapon();
    if (!weapon || weapon->Owned() || !App::DailyMission().WillOfferWeapon()) co_return;
    co_await Seconds(PopupDelay);

    // The weapon was lent fully upgraded for the mission. Offered so, the popup would show and judge upgrades that the
    // player does not own, and a purchase there would save them as bought; so the lent upgrade is undone first, as
    // the controller's disabling would undo it.
    ResetLentWeapon();
    const campaign::DailyMissionResult result = App::DailyMission().GetDailyMissionResult(weapon, _targetTime, _timer);
    weapon->SetDiscount(result.Discount(), result.Id());
    Analytics::LogOfferPrint(weapon.Get(), Analytics::WeaponOfferSource::DailyMissionOffer);
    const auto offer = _screenManager->GetPopup<campaign::DailyMissionWeaponOffer>();
    offer->SetInfo(*weapon, localization::Localization::Format("DailyMissionEndTitle", Data()->NumberOfWins()), result);
    co_await ShowUntilClosed(offer);
}

Routine LevelController::OfferSpecialWeapon() {
    if (!App::RPG7AvailabilityChecker().ShouldShowOffer()) co_return;
    co_await Seconds(OfferDelay);

    const Ref<weapons::WeaponData> weapon = App::RPG7AvailabilityChecker().Weapon();
    const Ref<store::OneTimeOfferPopup>& offer = _oneTimeOfferPopup;
    offer->SetInfo(*weapon);
    Analytics::LogOfferPrint(weapon.Get(), Analytics::WeaponOfferSource::RPG7);
    offer->OnMoreInfoPressed.Subscribe(this, &LevelController::OnPressedMoreInfoOnRPG7);
    offer->Show();
    App::RPG7AvailabilityChecker().OnPopupShow();
    co_await WaitUntilClosed(offer);
}

Routine LevelController::OfferNewRegionWeapon() {
    const Ref<weapons::WeaponData> weapon = App::Offers().OneTimeOffer().WeaponNewRegionOffer();
    if (!weapon) co_return;
    co_await Seconds(OfferDelay);
    Analytics::LogOfferPrint(weapon.Get(), Analytics::WeaponOfferSource::NewRegionOffer);
    const Ref<store::OneTimeOfferPopup>& offer = _oneTimeOfferPopup;
    offer->SetInfo(*weapon);
    co_await ShowUntilClosed(offer);
}

void LevelController::OnPressedMoreInfoOnRPG7() {
    const Ref<store::OneTimeOfferPopup>& offer = _oneTimeOfferPopup;
    offer->OnMoreInfoPressed.Unsubscribe(this, &LevelController::OnPressedMoreInfoOnRPG7);
    App::Offers().OneTimeOffer().OverrideArsenalOffer = App::RPG7AvailabilityChecker().Weapon();
}

void LevelController::ShowUnlockedCityCelebratoryScreen() {
    // Scene actions may call this by name in a mission that unlocked no city: there is nothing to celebrate then.
    if (_newRegionUnlockedController) _newRegionUnlockedController->Show();
}

}  // namespace karvex::level
