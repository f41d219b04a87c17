// The level controller: from its creation, through the briefing, to the mission's start; and its end.

#include "base/guard.h"
#include "base/strings.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scenes.h"
#include "engine/scene/time.h"
#include "framework/localization/localization.h"
#include "game/ads/finish_level_reward_video_interactor.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/daily/daily_mission_data.h"
#include "game/campaign/model/banned_levels.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/missions_config.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/popups/daily_mission_weapon_popup.h"
#include "game/challenges/tournament/tournament_reward_view.h"
#include "game/economy/energy/popups/buy_energy.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/economy/rewards/popups/level_up.h"
#include "game/graphics/monitor/teskel_setup_manager.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/game_time.h"
#include "game/level/controller/level_controller.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/briefing.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/level_screen.h"
#include "game/level/screens/limited_time_event_end_screen.h"
#include "game/level/screens/lost_mission.h"
#include "game/level/screens/paused.h"
#include "game/level/screens/tournament_end_screen.h"
#include "game/level/screens/win_chooser.h"
#include "game/level/tracking/gameplay_data_tracker.h"
#include "game/level/tracking/level_analytics_tracker.h"
#include "game/menus/menu_music.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/metagame/guard/connection_required_manager.h"
#include "game/offers/ingame/weapon_in_game_offer.h"
#include "game/offers/offers.h"
#include "game/offers/onetime/one_time_offer.h"
#include "game/offers/onetime/pvp_one_time_offer.h"
#include "game/offers/onetime/zivaz_aru_one_time_offer.h"
#include "game/profile/profile.h"
#include "game/profile/progress_syncer.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/killcam/kill_cam.h"
#include "game/shooting/player/character_focus.h"
#include "game/shooting/player/character_shooter.h"
#include "game/store/popups/one_time_offer_popup.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::level {
namespace {

using analytics::Analytics;
using graphics::GameBenchMarkers;
using localization::Localization;
using shooting::CameraMovement;
using shooting::CharacterFocus;
using shooting::CharacterShooter;

Ref<campaign::LevelData> FindLevel(const std::string& uniqueId) {
    return App::IsValid() && !uniqueId.empty() ? App::User().Regions().FindUniqueIdLevel(uniqueId) : nullptr;
}

}  // namespace

void LevelController::SetUp() {
    // The player and the application come first: the aim helper's rule reads the application's settings and the
    // player's regions, which a mission's scene opened by itself has only once the application is made.
    PreInitLevel();
    DecideAimHelper();
    SetInstance();
    SetState(LevelState::Briefing);
    InitializePlayerWeapon();
    // The kill cam's rig is copied here rather than with the player, so that a scene without the player's rig still
    // has its replay camera.
    if (_killCam) {
        const Ref<SceneObject> rig = Instantiate(_killCam, GetTransform().Position(), GetTransform().Rotation());
        _killCamInstance = rig->GetComponent<shooting::KillCam>();
    }
    GameBenchMarkers::LogStopMarker(GameBenchMarkers::MarkerType::GameplayLoad);
}

void LevelController::PreInitLevel() {
    const Ref<SceneObject> player = SceneObject::FindWithTag("Player");
    // A scene without the player's rig is no mission (a bare scene of the tests): nothing of it is set up, not even
    // the application.
    if (!player) return;
    App::Ensure();
    AdoptLevelOfScene();

    _player = player->GetComponent<CharacterShooter>();
    _player->ShotHit.Subscribe(this, [this] { ShotHit(); });
    _player->ShotMiss.Subscribe(this, [this] { ShotMissed(); });
    _player->ShotCallback.Subscribe(this,
                                    [this](const std::string& weaponId, const std::vector<shooting::HitInfo>& hits) {
                                        PlayerShot(weaponId, hits);
                                    });
    _focus = player->GetComponent<CharacterFocus>();
}

void LevelController::AdoptLevelOfScene() {
    // A mission's scene that was opened by itself has no current level yet, nor its city.
    if (!App::IsValid() || Data()) return;
    for (const Ref<campaign::LevelData>& level : App::User().Regions().AllLevels()) {
        if (level->SceneName() != GetSceneObject().GetScene()->Name()) continue;
        App::SetCurrentLevel(level);
        level->Start();
        return;
    }
}

Ref<campaign::LevelData> LevelController::DistanceTutorialLevel() const {
    return FindLevel(_distanceTutorialLevelId);
}

Ref<campaign::LevelData> LevelController::WindTutorialLevel() const {
    return FindLevel(_windTutorialLevelId);
}

void LevelController::DecideAimHelper() {
    if (!UseBallistics() && Wind() == 0) return;
    const auto wasJustTaught = [this](const Ref<campaign::LevelData>& tutorial) {
        if (!tutorial) return false;
        const int levelsSince = tutorial->Region()->NormalLevels().Top()->Number() - tutorial->Number();
        return levelsSince > 0 && levelsSince <= _showHelperLevelCount;
    };
    const bool isTournament = Data() && Data()->IsTournament();
    _showAimHelper = !isTournament && (wasJustTaught(DistanceTutorialLevel()) || wasJustTaught(WindTutorialLevel()));
}

// The weapon

Ref<weapons::WeaponData> LevelController::PlayerWeapon() const {
    return _playerWeaponOverride ? _playerWeaponOverride : _playerSelectedWeapon;
}

bool LevelController::OverrideAlways() const {
    return Data() && Data()->CurrentMissionInfo().OverrideAlways();
}

void LevelController::SetOverrideAlways(bool always) {
    if (Data()) Data()->CurrentMissionInfo().SetOverrideAlways(always);
}

bool LevelController::OverrideIsUpgraded() const {
    return Data() && Data()->CurrentMissionInfo().OverrideIsUpgraded();
}

void LevelController::SetOverrideIsUpgraded(bool upgraded) {
    if (Data()) Data()->CurrentMissionInfo().SetOverrideIsUpgraded(upgraded);
}

Ref<weapons::WeaponData> LevelController::WeaponOverride() const {
    return Data() ? Data()->CurrentMissionInfo().WeaponOverride() : nullptr;
}

void LevelController::InitializePlayerWeapon() {
    // A scene opened bare, with no player's rig, has no application and no profile to take the weapon from.
    if (!App::IsValid()) return;
    _playerSelectedWeapon = App::User().SelectedWeapon();

    if (Data()) {
        _playerWeaponOverride = DailyMissionWeapon();
        if (_playerWeaponOverride) {
            SetOverrideIsUpgraded(true);
        } else if (OverrideAlways() || !_playerSelectedWeapon) {
            _playerWeaponOverride = WeaponOverride();
        }
        _upgraded = _playerWeaponOverride && !_playerWeaponOverride->Owned() && OverrideIsUpgraded();
        if (_upgraded) _playerWeaponOverride->MaximizeUpgrades();
    }
    // A profile without a selected weapon, on a mission that imposes none, would leave the shooter without a rifle.
    if (!PlayerWeapon()) _playerSelectedWeapon = &App::User().FirstWeapon();
}

Ref<weapons::WeaponData> LevelController::DailyMissionWeapon() {
    const Ref<campaign::LevelData> level = Data();
    if (!level || !level->IsDaily() || !App::IsValid()) return nullptr;
    if (!_dailyMissionWeapon) _dailyMissionWeapon = App::DailyMission().CurrentDailyWeapon();
    return *_dailyMissionWeapon;
}

void LevelController::ResetLentWeapon() {
    // The lent upgrade is undone once: the disable and the quit that may follow it find nothing more to reset. The
    // inventory is a part of the profile, so a profile that is still there has one.
    if (std::exchange(_upgraded, false) && App::IsValid() && app::Holdings::Find<profile::Profile>() &&
        _playerWeaponOverride) {
        _playerWeaponOverride->ResetParts();
    }
}

void LevelController::OnWeaponChanged(Ref<weapons::WeaponData> /*previous*/, Ref<weapons::WeaponData> selected) {
    if (!selected || _playerWeaponOverride || selected == _playerSelectedWeapon) return;
    const Ref<weapons::WeaponData> old = std::exchange(_playerSelectedWeapon, selected);
    UpdateClipSize();
    MissionWeaponChanged(old, selected);
}

void LevelController::UpdateClipSize() {
    if (_hud && PlayerWeapon()) _hud->SetClipSize(PlayerWeapon()->UpgradedParams().ClipSize());
}

// The briefing

void LevelController::StartUp() {
    StartRoutine(Init());
}

Routine LevelController::Init() {
    // The screens are wired to the player's rig; a scene without it has none to show.
    if (_player) {
        // A mission whose scenery is its city's own scene loads that city first, unless it already stands.
        const std::string city = Data() && !Data()->SceneryDetached() ? Data()->ScenerySceneName() : "";
        if (!city.empty() && !Scenes::Find(city)) co_await App::LoadSceneAdditiveAsync(city);
        co_await App::LoadSceneAdditiveAsync("GameUI");
        co_await NextFrame();
    }
    GameTime::Resume();
    GameTime::SetTimeScale(1);
    EventManager::InstanceReady(this, Guard(this, &LevelController::OnEventManagerInstanceReady));
    if (!_screenManager) _screenManager = FindObjectOfType<GameUiControl>();

    _targetsKilled = 0;
    _headshotsPerformed = 0;
    _lvCode = Data() ? Data()->MissionCode() : std::string();
    // Without the screens of GameUI there is no briefing to show and nothing to wire.
    if (_screenManager) {
        ShowBriefing();
        ConnectEvents();
        UpdateClipSize();
    }
    if (App::IsValid()) FollowProfile();
    if (Data()) _isLevelBanned = campaign::BannedLevels::IsLevelBanned(*Data());
    SetIsLoaded(true);
    if (App::IsValid()) App::MenuMusic().Stop();
    LevelLoaded();
    // A scene opened without any level of the campaign (only a bare scene does that) has no run to follow.
    if (Data()) BeginRun();
}

void LevelController::FollowProfile() {
    profile::Profile& user = App::User();
    user.SelectedWeaponChanged.Subscribe(this, &LevelController::OnWeaponChanged);
    user.XPLevelChanged.Subscribe(this, &LevelController::HandleXPLevelChanged);
    user.Regions().RegionLevelWillWin.Subscribe(this, &LevelController::OnLevelWillWin);
    user.EnergyChanged.Subscribe(this, &LevelController::OnEnergyChanged);
}

void LevelController::BeginRun() {
    campaign::LevelData& level = *Data();
    if (level.IsDaily()) DailyMissionInit();
    if (!level.IsTournament()) Analytics::StartLevel(level);
    App::MenuMusic().Stop();
    _levelControllerSinglePlayerGameplayDataTracker = LevelControllerSinglePlayerGameplayDataTrackerFactory::Get(*this);
    _levelControllerAnalyticsTracker = LevelControllerAnalyticsTrackerFactory::Get(*this);
    _singlePlayerProgressSyncer = std::make_unique<profile::SinglePlayerProgressSyncer>(*this);
}

void LevelController::DailyMissionInit() {
    auto* daily = dynamic_cast<campaign::DailyMissionData*>(Data().Get());
    // A daily level that is not daily mission data (only a hand-made test level is) has no mission to tell of, and a
    // scene without GameUI no popup to tell it in.
    if (!daily || !_screenManager) return;
    _dailyMissionPopup = _screenManager->GetPopup<campaign::DailyMissionWeaponPopup>();
    _dailyMissionPopup->SetInfo(*daily, DailyMissionWeapon());
    _dailyMissionPopup->Show();
}

menus::MenusScreen LevelController::GetBriefingMenu() const {
    return menus::MenusScreen::Briefing;
}

LevelController::BriefingInfo LevelController::GetMissionBriefingInformation() {
    return {UpperMissionText("Title"), UpperMissionText("Brief"), MissionText("BriefFull")};
}

void LevelController::ShowBriefing() {
    ShowBriefing(GetMissionBriefingInformation(), GetBriefingMenu());
}

void LevelController::ShowBriefing(const BriefingInfo& info, menus::MenusScreen menu) {
    const std::shared_ptr<ui::ScreenViewController> screen = _screenManager->ShowScreen(menu);
    if (auto* setter = dynamic_cast<IBriefingSetter*>(screen.get())) {
        setter->SetBriefing(info.Title, info.ShortBriefing, info.Briefing);
    }
    if (auto* starter = dynamic_cast<IMissionStarter*>(screen.get())) {
        starter->StartMission().Subscribe(this, &LevelController::OnStartMission);
    }
}

void LevelController::OnEventManagerInstanceReady() {
    EventManager::Listen(this, &LevelController::HandleNotifEvent);
}

std::string LevelController::MissionText(std::string_view key) const {
    const std::string plain = _lvCode + std::string(key);
    const bool retold = campaign::MissionsConfig::Get().NewStoryline && Localization::Exists(plain + "New");
    return Localization::Get(retold ? plain + "New" : plain);
}

std::string LevelController::UpperMissionText(std::string_view key) const {
    return ToUpper(MissionText(key));
}

bool LevelController::ExistsMissionText(std::string_view key) const {
    return Localization::Exists(_lvCode + std::string(key));
}

// Wiring

void LevelController::ConnectEvents() {
    _oneTimeOfferPopup = _screenManager->GetPopup<store::OneTimeOfferPopup>();
    _levelUp = _screenManager->GetPopup<economy::LevelUp>();
    ConnectHudEvents();
    ConnectGamePlayEvents();
    ConnectMissioInfoEvents();
    TriggerEventsConnected();
}

void LevelController::ConnectHudEvents() {
    _hud = _screenManager->GetScreen<level::HUD>();
    CharacterShooter* player = _player.Get();
    CameraMovement* camera = _player->CameraMovement().Get();

    // The breath is taken before the shooter sees a press, and let go before it sees a release. A press that ends
    // without a shot (the HUD dismissed under it, or firing no longer allowed) still lets both go, or the breath
    // would stay held and the game slowed.
    if (_focus) {
        _hud->FiredUp.Subscribe(_focus.Get(), &CharacterFocus::FocusEnd);
        _hud->FiredDown.Subscribe(_focus.Get(), &CharacterFocus::FocusStart);
        _hud->FireCancelled.Subscribe(_focus.Get(), &CharacterFocus::FocusEnd);
    }
    camera->FireUp.Subscribe(player, &CharacterShooter::ForceTouchShootUp);
    camera->FireDown.Subscribe(player, &CharacterShooter::ForceTouchShootDown);
    _hud->FiredUp.Subscribe(player, &CharacterShooter::ShootUp);
    _hud->FiredDown.Subscribe(player, &CharacterShooter::ShootDown);
    _hud->FireCancelled.Subscribe(player, &CharacterShooter::ForceTouchShootUp);

    _hud->Recalibrate.Subscribe(camera, &CameraMovement::CalibrateAndReset);
    _hud->Paused.Subscribe(this, &LevelController::OnPause);
    _hud->Paused.Subscribe(camera, &CameraMovement::ResetAim);
    _hud->AimBegin.Subscribe(camera, &CameraMovement::AimBegin);
    _hud->AimEnd.Subscribe(camera, &CameraMovement::AimEnd);
}

void LevelController::ConnectGamePlayEvents() {
    _player->CurrentAmmoChanged.Subscribe(_hud.Get(), &level::HUD::SetAmmoInfo);

    _paused = _screenManager->GetScreen<Paused>();
    _paused->Resume.Subscribe(this, &LevelController::OnResume);
    _paused->Retry.Subscribe(this, &LevelController::OnRetry);
    _paused->Menu.Subscribe(this, &LevelController::OnQuit);
    App::ConnectionRequiredManager().GameShouldBePaused.Subscribe(this, &LevelController::PauseGameIfItsPossible);
    _buyEnergy = _screenManager->GetPopup<economy::BuyEnergy>();
    _energyBuyPopupController = std::make_shared<economy::EnergyBuyPopupController>(_screenManager->GetPopupFactory());
    _limitedTimeEventScreen = _screenManager->GetScreen<LimitedTimeEventEndScreen>();
    if (_limitedTimeEventScreen) _limitedTimeEventScreen->Next.Subscribe(this, &LevelController::OnNext);
}

void LevelController::ConnectMissioInfoEvents() {
    _winMission = _screenManager->GetScreen<WinChooser>();
    _winMission->Next.Subscribe(this, &LevelController::OnNext);
    _winMission->Retry.Subscribe(this, &LevelController::OnRetry);

    _lostMission = _screenManager->GetScreen<LostMission>();
    _lostMission->Retry.Subscribe(this, &LevelController::OnRetry);
    _lostMission->Menu.Subscribe(this, &LevelController::OnQuit);
    _lostMission->Upgrade.Subscribe(this, &LevelController::OnGoUpgrades);
    _tournamentScreen = _screenManager->GetScreen<TournamentEndScreen>();
    if (_tournamentScreen) {
        // The tournament's end screen opens its reward and error popups from the screen manager's own.
        _tournamentScreen->SetPopups(_screenManager->GetPopup<challenges::TournamentRewardView>(),
                                     _screenManager->GetPopup<menus::DialogPopup>());
        _tournamentScreen->Next.Subscribe(this, &LevelController::OnNext);
    }
}

void LevelController::DiconnectEvents() {
    DisconnectHudEvents();
    DisconnectGameplayEvents();
    DisconnectMissionInfoEvents();
}

// Each removes what its counterpart added, and skips what is gone already: at destruction the player's rig, its focus
// or a screen may have been destroyed before the controller.

void LevelController::DisconnectHudEvents() {
    if (!_hud) return;
    if (_focus) {
        _hud->FiredUp.Unsubscribe(_focus.Get(), &CharacterFocus::FocusEnd);
        _hud->FiredDown.Unsubscribe(_focus.Get(), &CharacterFocus::FocusStart);
        _hud->FireCancelled.Unsubscribe(_focus.Get(), &CharacterFocus::FocusEnd);
    }
    if (!_player) return;
    CharacterShooter* player = _player.Get();
    if (CameraMovement* camera = _player->CameraMovement().Get()) {
        camera->FireUp.Unsubscribe(player, &CharacterShooter::ForceTouchShootUp);
        camera->FireDown.Unsubscribe(player, &CharacterShooter::ForceTouchShootDown);
        _hud->Recalibrate.Unsubscribe(camera, &CameraMovement::CalibrateAndReset);
        _hud->Paused.Unsubscribe(camera, &CameraMovement::ResetAim);
        _hud->AimBegin.Unsubscribe(camera, &CameraMovement::AimBegin);
        _hud->AimEnd.Unsubscribe(camera, &CameraMovement::AimEnd);
    }
    _hud->FiredUp.Unsubscribe(player, &CharacterShooter::ShootUp);
    _hud->FiredDown.Unsubscribe(player, &CharacterShooter::ShootDown);
    _hud->FireCancelled.Unsubscribe(player, &CharacterShooter::ForceTouchShootUp);
    _hud->Paused.Unsubscribe(this, &LevelController::OnPause);
}

void LevelController::DisconnectGameplayEvents() {
    if (_player && _hud) _player->CurrentAmmoChanged.Unsubscribe(_hud.Get(), &level::HUD::SetAmmoInfo);
    if (_paused) {
        _paused->Resume.Unsubscribe(this, &LevelController::OnResume);
        _paused->Retry.Unsubscribe(this, &LevelController::OnRetry);
        _paused->Menu.Unsubscribe(this, &LevelController::OnQuit);
    }
    if (App::IsValid()) {
        App::ConnectionRequiredManager().GameShouldBePaused.Unsubscribe(this, &LevelController::PauseGameIfItsPossible);
    }
}

void LevelController::DisconnectMissionInfoEvents() {
    if (_winMission) {
        _winMission->Next.Unsubscribe(this, &LevelController::OnNext);
        _winMission->Retry.Unsubscribe(this, &LevelController::OnRetry);
    }
    if (_lostMission) {
        _lostMission->Retry.Unsubscribe(this, &LevelController::OnRetry);
        _lostMission->Menu.Unsubscribe(this, &LevelController::OnQuit);
        _lostMission->Upgrade.Unsubscribe(this, &LevelController::OnGoUpgrades);
    }
    if (_tournamentScreen) _tournamentScreen->Next.Unsubscribe(this, &LevelController::OnNext);
}

void LevelController::OnStartMission() {
    GameBenchMarkers::LogStartMarker(GameBenchMarkers::MarkerType::Gameplay);
    SetState(LevelState::Sniping);
    EventManager::ThrowEvent(EventType::MissionStart);
    // A scene without the player's rig has no camera to calibrate.
    if (_player) _player->CameraMovement()->CalibrateAccelerometer();
    App::FinishLevelRewardVideoInteractor().OnStartedMission();
    if (App::AudioEnabled() && _startMissionAudioSource) {
        const core::AudioClipInfo sound = _startMissionLocalizedSounds.GetLocalizedSound(_startMissionSound);
        if (sound.Clip()) core::AudioSourceExtensions::PlayOneShot(*_startMissionAudioSource, sound);
    }
    // A level without music has none to fade in.
    if (App::MusicEnabled() && _gameMusicAudioSource) {
        RunMusicFade(
            PlayAudio(_gameMusicAudioSource, _gameMusic.Clip(), _gameMusic.Volume(), _gameMusicFadeInDuration));
    }
    if (_dailyMissionPopup) _dailyMissionPopup->Dismiss();
    if (_isLevelBanned) StartRoutine(SkipLevel());
    if (Data()) Analytics::StartLevelAfterBriefing(*Data());
    CacheOffers();
}

void LevelController::CacheOffers() {
    const Ref<campaign::LevelData> level = Data();
    if (!level || !App::IsValid()) return;
    offers::Offers& offers = App::Offers();
    offers.WeaponInGameOffer().CacheWeaponOffer();
    if (level->IsDaily()) return;
    if (level->IsTournament()) {
        offers.ZivazAruOneTimeOffer().CacheWeaponOffer();
    } else if (level->IsPvp() || level->IsArena()) {
        // The arena's matches are the game's PvP levels, and no level is of the older PvP type: tested by that type
        // alone, an arena match would take the campaign's one-time offer, and the PvP offer would never come.
        offers.PvpOneTimeOffer().CacheWeaponOffer();
    } else {
        offers.OneTimeOffer().CacheOffers();
    }
}

void LevelController::TearDown() {
    if (App::Quitting()) return;
    Time::SetTimeScale(1);
    ClearInstance();
    LockTopBar(false);
    DiconnectEvents();
    if (App::IsValid()) {
        profile::Profile& user = App::User();
        user.XPLevelChanged.Unsubscribe(this, &LevelController::HandleXPLevelChanged);
        user.Regions().RegionLevelWillWin.Unsubscribe(this, &LevelController::OnLevelWillWin);
        user.EnergyChanged.Unsubscribe(this, &LevelController::OnEnergyChanged);
        user.SelectedWeaponChanged.Unsubscribe(this, &LevelController::OnWeaponChanged);
    }
    OnWin.Clear();
    OnFail.Clear();
    if (const auto tracker = std::move(_levelControllerSinglePlayerGameplayDataTracker)) tracker->Dispose();
    if (const auto tracker = std::move(_levelControllerAnalyticsTracker)) tracker->Dispose();
    if (const auto syncer = std::move(_singlePlayerProgressSyncer)) syncer->Dispose();
}

}  // namespace karvex::level
