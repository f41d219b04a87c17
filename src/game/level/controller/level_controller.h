#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/localization/sound_localization.h"
#include "game/graphics/running_level.h"
#include "game/level/controller/level_types.h"

namespace karvex::economy {
class EnergyBuyPopupController;
class NewRegionUnlockedController;
}  // namespace karvex::economy

namespace karvex::profile {
class SinglePlayerProgressSyncer;
}

namespace karvex::level {

/// Runs one mission: its state and result, its targets, its tuning, and the way from the briefing to the end screens.
class LevelController : public Component, public graphics::RunningLevel {
public:
    KARVEX_ENUM(LevelState, Briefing, Sniping, KillCam, Ended, Paused);
    KARVEX_ENUM(MissionResultState, None, Win, Fail);

    struct BriefingInfo {
        std::string Title;
        std::string ShortBriefing;
        std::string Briefing;
    };

    /// After the event bus, before everything that registers with it.
    static constexpr int CreationPriority = 100;

    LevelController();
    ~LevelController() override;

    /// Empty between missions.
    static Ref<LevelController> Instance();
    static Signal<LevelController&>& LevelControllerInstantiated();
    static Signal<LevelController&>& LevelControllerWillBeDestroyed();
    static bool IsOnGamePlay();
    /// Whether `Instance` is in that state: the one question that the shooter, the HUD and the scene's scripts ask of
    /// the running mission. False between missions.
    static bool IsInState(LevelState state);
    /// The level being played; none when no level was chosen (a level scene opened on its own) or while the
    /// application goes down, so each use checks it.
    static Ref<campaign::LevelData> Data();

    Signal<> KillCamFinished;
    Signal<> ShotMissed;
    Signal<> ShotHit;
    /// The weapon's unique id, and what the shot hit.
    Signal<const std::string&, const std::vector<shooting::HitInfo>&> PlayerShot;
    /// With the previous state.
    Signal<LevelState> StateChanged;
    Signal<> LevelEnded;
    Signal<> LevelLoaded;
    Signal<> HeadshotScored;
    // With the number of targets left.
    Signal<SceneObject&, int> TargetEliminated;
    Signal<SceneObject&, int> TargetRemoved;
    /// Previous weapon, new weapon.
    Signal<Ref<weapons::WeaponData>, Ref<weapons::WeaponData>> MissionWeaponChanged;
    Signal<> OnLevelQuit;
    Signal<> OnLevelRetry;
    Signal<> OnEventsConnected;
    // `OnWin` and `OnFail` are declared with the fields, after the music's.

    void Describe(Fields& fields) override;

    // State and result.
    bool IsLoaded() const { return _isLoaded; }
    void SetIsLoaded(bool loaded) { _isLoaded = loaded; }
    LevelState State() const { return _state; }
    /// The one way the state changes. Open to the kill cam, which moves the mission to `KillCam` itself when it shows.
    void SetState(LevelState state);
    MissionResultState MissionResult() const { return _result; }
    void SetMissionResult(MissionResultState result) { _result = result; }
    /// The reason of a fail, or "KillCam" for a win that shows it.
    const std::string& ResultParameter() const { return _resultParameter; }
    /// 0 without a time limit.
    float GetRemainingTime() const;
    float TargetTime() const { return _targetTime; }
    void SetTargetTime(float seconds) { _targetTime = seconds; }

    // The player.
    Ref<campaign::LevelData> LevelData() const { return Data(); }
    const Ref<shooting::CharacterShooter>& Player() const { return _player; }
    /// The weapon that the mission imposes, else the player's own.
    Ref<weapons::WeaponData> PlayerWeapon() const;
    /// On a daily mission, the weapon that it lends; taken once.
    Ref<weapons::WeaponData> DailyMissionWeapon();
    /// The flags and the weapon of the current level's mission information.
    bool OverrideAlways() const;
    /// Mission data sets the flag; nothing changes it during a level.
    void SetOverrideAlways(bool always);
    bool OverrideIsUpgraded() const;
    void SetOverrideIsUpgraded(bool upgraded);
    Ref<weapons::WeaponData> WeaponOverride() const;
    const Ref<shooting::KillCam>& KillCam() const { return _killCamInstance; }
    Ref<Camera> CurrentCamera() const;
    int Headshots() const;
    std::int64_t HeadshotsReward() const;
    void ComputeHeadshot();
    bool HitKillEnabled() const { return _hitKillEnabled; }
    /// No level or feature of ours turns one-hit kills on yet; the shot reads them.
    void SetHitKillEnabled(bool enabled) { _hitKillEnabled = enabled; }

    // The screens, which exist from `LevelLoaded` on.
    const Ref<GameUiControl>& ScreenManager() const { return _screenManager; }
    const Ref<level::HUD>& HUD() const { return _hud; }
    Ref<level::OlympicLights> OlympicLights() const;
    Ref<GoalUIFeedback> GoalUiFeedback() const;
    /// The share of the screen's width that the briefing and the end screens take.
    float SideBarProportion() const;
    void BlockInput(bool block);
    void BlockZoom(bool block);
    void BlockReload(bool block);
    void BlockAim(bool block);
    void BlockShoot(bool block);
    void ToggleGameMusic(bool enabled);
    const core::AudioClipInfo& GameMusic() const { return _gameMusic; }
    /// Fades the music in or out, as the player's setting now asks.
    void CheckChangesInSoundSettings();
    /// Starts the source on the clip at no volume unless the music plays already, then steps its volume to the target
    /// every 0.1 s of game time.
    Routine PlayAudio(Ref<AudioSource> source, Ref<AudioClip> clip, float targetVolume, float fadeDuration);
    /// Fades the source out, then stops it.
    Routine StopAudio(Ref<AudioSource> source, Ref<AudioClip> clip, float fadeDuration);

    // Tuning.
    bool UseBallistics() const;
    void SetUseBallistics(bool use);
    float DistanceScale() const;
    void SetDistanceScale(float scale) { _distanceScale = scale; }
    float Wind() const override;
    void SetWind(float wind);
    float WindScale() const { return _windScale; }
    // Scenes set these switches, and nothing changes them during a level; `Wind` honours the field itself, and our
    // missions have no in-level power-ups to ask theirs.
    bool DisableWind() const { return _disableWind; }
    void SetDisableWind(bool disable) { _disableWind = disable; }
    bool ShowAimHelper() const { return _showAimHelper; }
    bool HighlightWindDistance() const { return _highlightWindDistance; }
    bool ShowWindDistanceTip() const { return _showWindDistanceTip; }
    void SetShowWindDistanceTip(bool show) { _showWindDistanceTip = show; }
    float ZoomMultiplier() const { return _zoomMultiplier; }
    bool DisableWallBlood() const { return _disableWallBlood; }
    bool DisablePowerups() const { return _disablePowerups; }
    void SetDisablePowerups(bool disable) { _disablePowerups = disable; }
    bool HideWeaponAttachments() const { return _hideWeaponAttachments; }
    void SetHideWeaponAttachments(bool hide) { _hideWeaponAttachments = hide; }
    // Scenes set the collider scales (the first missions); nothing changes them during a level.
    float ScalePersonBodyColliders() const { return _scaleBodyColliders; }
    void SetScalePersonBodyColliders(float scale);
    float ScalePersonHeadColliders() const { return _scaleHeadColliders; }
    void SetScalePersonHeadColliders(float scale);
    Ref<campaign::LevelData> DistanceTutorialLevel() const;
    Ref<campaign::LevelData> WindTutorialLevel() const;

    // What is in the scene, in order of registration.
    void RegisterTarget(SceneObject& target);
    /// Those still in the mission.
    std::vector<Ref<SceneObject>> TargetList() const { return _targets; }
    /// All that ever registered.
    int TargetCount() const { return _totalTargets; }
    int TargetsKilled() const { return _targetsKilled; }
    /// Nothing of ours asks it yet.
    bool IsLastTarget(const world::Person& person) const;
    /// Whether a fail of that reason turns the camera to the one who caused it.
    static bool IsCameraFocusable(const Ref<SceneObject>& target, const std::string& parameter);

    void RegisterPerson(world::Person& person);
    void RegisterHitable(shooting::Hitable& hitable);
    void RemoveHitable(shooting::Hitable& hitable);
    void RegisterRunawayPoint(world::RunawayPoint& point);
    void RegisterLinkedWaypoint(world::LinkedWaypoint& waypoint);
    const std::vector<Ref<world::Person>>& PersonList() const { return _personList; }
    const std::vector<Ref<shooting::Hitable>>& HitableList() const { return _hitableList; }
    const std::vector<Ref<world::RunawayPoint>>& RunawayPoints() const { return _runawayPoints; }
    const std::vector<Ref<world::LinkedWaypoint>>& LinkedWaypoints() const { return _linkedWaypoints; }

    core::SimpleSceneObjectPool& WallFxPool();
    core::SimpleSceneObjectPool& KillHitPool();

    // Texts.
    std::string UpperMissionText(std::string_view key) const;
    bool ExistsMissionText(std::string_view key) const;
    std::string GetFailTipMessage();
    bool HasRecommendedUpgrade() const;

    // Commands.
    void PauseGameIfItsPossible();
    void SetFail(const std::string& failMessage, bool isCheat);
    /// Runs the win or the fail that has been decided.
    void LevelEnding();
    void OnRetry();
    /// Where Next leads once the offers after a win are done.
    void LeaveAfterNext();
    /// Answers whether the rating prompt shows.
    bool AskForRating(bool onNext);
    void Next() { OnNext(); }
    /// The text is "title|content". The scene stands still while the dialog is open.
    void DisplayDialog(const std::string& textKey);
    /// A banned level is not played: the mission's start runs this, which wins it without the kill cam 2 s later.
    Routine SkipLevel();
    void ResetCurrentHUD();
    void ShowUnlockedCityCelebratoryScreen();
    void TriggerWinEvent() { OnWin(); }
    void TriggerFailEvent(const std::string& failMessage) { OnFail(failMessage); }
    void TriggerLevelEnded() { LevelEnded(); }
    void TriggerEventsConnected() { OnEventsConnected(); }

    // The operations that the specialised controllers override, in this order; then those of this game's own.
protected:
    virtual void HandleAppPause(bool paused);
    virtual void TearDown();
    virtual void SetUp();
    virtual void StartUp();
    virtual Routine Init();
    virtual menus::MenusScreen GetBriefingMenu() const;

public:
    virtual BriefingInfo GetMissionBriefingInformation();
    /// The text of the mission's code followed by `key`.
    virtual std::string MissionText(std::string_view key) const;

protected:
    virtual void ConnectEvents();
    virtual void ConnectHudEvents();
    virtual void ConnectMissioInfoEvents();
    virtual void ConnectGamePlayEvents();
    /// Run at destruction.
    virtual void DiconnectEvents();
    virtual void DisconnectMissionInfoEvents();
    virtual void DisconnectHudEvents();
    virtual void DisconnectGameplayEvents();

public:
    virtual void OnPause();
    virtual void ShowPause() {}
    virtual void OnResume();
    virtual void OnQuit();
    virtual void OnNext();

protected:
    virtual void HandleNotifEvent(const Event& event);
    virtual void Tick();

public:
    virtual void OnTargetRemoved(SceneObject& target);
    virtual void OnTargetEliminated(SceneObject& target);
    virtual std::string GetWinMessage();
    virtual void Win(bool showKillCam);

protected:
    virtual void OnKillCamFinished();

public:
    virtual std::string GetLostTip();
    /// With `isCheat` the fail is shown but not counted.
    virtual void Fail(const std::string& failMessage, bool isCheat);

protected:
    virtual Routine ShowFailScreen();

public:
    virtual void OnStartMission();
    // The four questions below are asked of the controller where the screens would otherwise test which of the
    // derived controllers runs the level (the arena's, the seasonal events', the shooting range's): a virtual call is
    // the plain C++ form of that test, and it keeps this folder from naming the features built over it.
    /// Whether the camera leaves the side bar to the end screens: the arena's and the seasonal events' do not.
    virtual bool UsesSideBar() const { return true; }
    /// Whether the camera leaves the side bar to the briefing (and to the pause, for the cameras that ask for it): the
    /// arena's does not.
    virtual bool NarrowsViewForBriefing() const { return true; }
    /// Whether the player zooms and reloads here. The briefing's line of keys names only the controls there are: the
    /// shooting range's rifle neither zooms nor reloads, and a line naming them would be plainly wrong there.
    virtual bool OffersZoomAndReload() const { return true; }

protected:
    /// Whether a pause opens the pause screen. The shooting range's challenge opens its own give-up popup from its
    /// pause, and refuses a pause between rounds: the pause screen would stand over the give-up popup, or over a level
    /// that was never paused, when the lost connection asks the level to pause.
    virtual bool ShowsPauseScreen() const { return true; }

    /// Before Retry or Next: true when the one-time weapon offer of the level's kind is shown instead.
    bool ShowWeaponOneTimeOffer();
    void ShowBriefing();
    void ShowBriefing(const BriefingInfo& info, menus::MenusScreen menu);

    // The end of a tournament level: its screen, the report of its result and the rewards it brings.
    void ShowTournamentEndScreen(bool won);
    void SetupTournamentEndScreen(bool won);
    void SelectAndReportTheCorrectReportLevelResult(bool won);
    void ReportTournamentLevelResult(bool won);
    void ReportZivazAruLiveEventLevelResult(bool won);
    void CollectRewards(const metagame::LevelRewards& levelRewards);
    /// Waits a frame and shows nothing: the rewards of a tournament level show when the report is answered
    /// (`CollectRewards`), so nothing calls it.
    Routine ShowEndTournamentPopups();
    Routine ShowTournamentConnectionError();
    void ShowEnergyPopup();

private:
    void OnCreate() override { SetUp(); }
    void OnStart() override { StartUp(); }
    void OnUpdate() override { Tick(); }
    void OnDisable() override { ResetLentWeapon(); }
    void OnDestroy() override { TearDown(); }
    void OnApplicationPause(bool paused) override { HandleAppPause(paused); }
    void OnApplicationQuit() override { ResetLentWeapon(); }

    std::string SceneName() const override;
    Ref<Camera> ViewCamera() const override { return CurrentCamera(); }
    Ref<Transform> PlayerTransform() const override;
    SceneObject& LevelObject() const override { return GetSceneObject(); }

    void SetInstance();
    void ClearInstance();
    void OnEventManagerInstanceReady();
    void RunMusicFade(Routine fade);
    void DecideFail(const Event& event);
    void LookAtCulprit(const Ref<SceneObject>& culprit);
    void ShowBlood();
    Routine DelayedWinEvent();
    bool UsesAlternativeWind() const;
    bool IsWindOff() const;

    void AdoptLevelOfScene();
    void DecideAimHelper();
    void InitializePlayerWeapon();
    void PreInitLevel();
    void BeginRun();
    void DailyMissionInit();
    void FollowProfile();
    void UpdateClipSize();
    void OnWeaponChanged(Ref<weapons::WeaponData> previous, Ref<weapons::WeaponData> selected);
    void OnEnergyChanged(int oldValue, int newValue);
    void ResetLentWeapon();

    void ShowKillCam();
    Routine FakeKillCam();
    void ShowWinScreen();
    Routine ShowEndLevelPopups();
    Routine OfferDailyWeapon();
    Routine OfferSpecialWeapon();
    Routine OfferNewRegionWeapon();
    /// At the start of the mission, the offers that may follow it.
    void CacheOffers();
    void OnPressedMoreInfoOnRPG7();
    Routine DelayedLogPPSStatus();
    void OnLevelWillWin(campaign::RegionData& region, campaign::LevelType type, campaign::LevelData& level);
    void HandleRegionUnlocked(campaign::RegionData& region);
    void HandleXPLevelChanged(int levelOld, int newLevel, const economy::RewardInfo& rewards);

    bool ShowUpgradeDialog();
    /// The Premium offer after a defeat, once in the player's life; whether it was shown.
    bool ShowSubscriptionOffer();
    void OnGoUpgrades();
    /// The dialog popup of the fail's offers, when GameUI has one.
    Ref<menus::ButtonDialogPopup> ButtonDialog() const;
    void OnDialogClose();
    /// After a lost mission: true when the weapon offered from within the level is shown.
    bool ShowWeaponDialog();
    void OnGoBuyWeapon();
    void OnInGameWeaponOfferPopupCancel();

    /// The routine of `DisplayDialog`.
    Routine HoldForDialog(std::string textKey);

    // The fields, each with its access, in the order they have always had.
private:
    bool _hideWeaponAttachments = false;
    std::string _distanceTutorialLevelId;
    std::string _windTutorialLevelId;

protected:
    bool _useBallistics = false;
    float _distanceScale = 0;
    float _ABDistanceScale = 0;
    float _windScale = 0.1F;

private:
    float _wind = 0;
    float _ABWind = 0;

protected:
    /// Seconds; 0 for no limit.
    float _missionTime = 0;
    bool _winOnTargetCountZero = true;
    bool _highlightWindDistance = false;
    Ref<SceneObject> _killCam;
    float _failDelayTime = 0;

private:
    int _showHelperLevelCount = 3;
    bool _disableWallBlood = false;
    bool _showKillCamOnEndLevel = true;
    bool _disablePowerups = false;
    float _zoomMultiplier = 1;

protected:
    /// None in a level without music.
    Ref<AudioSource> _gameMusicAudioSource;
    /// The level music with its volume.
    core::AudioClipInfo _gameMusic;
    Ref<AudioSource> _startMissionAudioSource;
    core::AudioClipInfo _startMissionSound;
    /// Its variants by language.
    localization::AssetLocalization::SoundLocalization _startMissionLocalizedSounds;

private:
    float _gameMusicFadeInDuration = 0;
    float _gameMusicFadeOutDuration = 1;
    /// The level music plays.
    bool _isPlaying = false;
    /// The music's fade that runs.
    RoutineHandle _musicFade;

public:
    Signal<> OnWin;
    /// With the reason, which may be empty.
    Signal<const std::string&> OnFail;

protected:
    /// None in a level without a kill cam.
    Ref<shooting::KillCam> _killCamInstance;

private:
    /// The level's mission code, which starts the keys of its texts; taken when the mission is set up.
    std::string _lvCode;
    bool _showAimHelper = false;

protected:
    std::vector<Ref<world::RunawayPoint>> _runawayPoints;
    std::vector<Ref<world::LinkedWaypoint>> _linkedWaypoints;
    /// Those still in the mission, in order of registration.
    std::vector<Ref<SceneObject>> _targets;
    std::vector<Ref<world::Person>> _personList;
    std::vector<Ref<shooting::Hitable>> _hitableList;
    /// All that ever registered.
    int _totalTargets = 0;

private:
    /// The player ranked up during the win.
    bool _leveledUp = false;
    /// A city was unlocked during the win.
    bool _unlockedWorld = false;
    /// The unlocked city's celebration shows once: a second tap on Next while it opens would set it up again.
    bool _isCelebratingUnlockedRegion = false;
    /// The ending step: 0 not armed, 1 armed, 2 run. A result takes effect in the second step that finds it, so that a
    /// fail of the same moment still counts.
    int _endingCounter = 0;
    /// The win has been recorded and paid.
    bool _hasWon = false;
    std::string _resultParameter;
    bool _disableWind = false;
    /// Game time spent sniping.
    float _timer = 0;
    bool _isLevelBanned = false;
    float _targetTime = 0;
    float _scaleBodyColliders = 0;
    float _scaleHeadColliders = 0;
    /// In this attempt.
    int _targetsKilled = 0;
    int _headshotsPerformed = 0;

protected:
    std::optional<float> overrideSideBarProportion;

private:
    std::unique_ptr<ISinglePlayerGameplayDataTracker> _levelControllerSinglePlayerGameplayDataTracker;
    std::unique_ptr<ILevelControllerAnalyticsTracker> _levelControllerAnalyticsTracker;
    std::unique_ptr<profile::SinglePlayerProgressSyncer> _singlePlayerProgressSyncer;
    bool _isLoaded = false;
    Ref<core::SimpleSceneObjectPool> _wallFxPool;
    Ref<core::SimpleSceneObjectPool> _killHitPool;
    bool _showWindDistanceTip = false;
    LevelState _state = LevelState::Briefing;
    MissionResultState _result = MissionResultState::None;

protected:
    /// The player, the focus and the HUD are found as the level is set up; the HUD's events are let go of on the
    /// way out too, which may come before the set-up or after they have gone, so that step checks them.
    Ref<shooting::CharacterShooter> _player;
    Ref<shooting::CharacterFocus> _focus;

private:
    bool _hitKillEnabled = false;
    /// The imposed weapon is lent fully upgraded.
    bool _upgraded = false;
    Ref<weapons::WeaponData> _playerWeaponOverride;
    Ref<weapons::WeaponData> _playerSelectedWeapon;
    std::optional<Ref<weapons::WeaponData>> _dailyMissionWeapon;
    /// Shown only before a daily mission; none in any other level.
    Ref<campaign::DailyMissionWeaponPopup> _dailyMissionPopup;

protected:
    Ref<GameUiControl> _screenManager;
    Ref<level::HUD> _hud;
    /// A briefing of the level's own scene, whose side bar the camera leaves free; none in most levels.
    Ref<Briefing> _briefing;
    Ref<Paused> _paused;
    Ref<WinChooser> _winMission;
    /// Found with the HUD; a fail that a scene action decides at the very start comes before it.
    Ref<LostMission> _lostMission;
    /// Both found when the events are connected; letting them go on the way out may come before that.
    Ref<TournamentEndScreen> _tournamentScreen;
    Ref<LimitedTimeEventEndScreen> _limitedTimeEventScreen;
    Ref<economy::LevelUp> _levelUp;
    std::shared_ptr<economy::EnergyBuyPopupController> _energyBuyPopupController;
    /// Set up with the unlocked city during the win; the celebration that Next may show.
    std::shared_ptr<economy::NewRegionUnlockedController> _newRegionUnlockedController;

private:
    Ref<economy::BuyEnergy> _buyEnergy;

protected:
    Ref<store::OneTimeOfferPopup> _oneTimeOfferPopup;

private:
    /// The sources that the last pause stopped, and where each was in its clip.
    std::vector<Ref<AudioSource>> _audioSources;
    std::vector<float> _audioTimes;
    /// The weapon that the fail dialog offers from within the level.
    Ref<weapons::WeaponData> _weaponOffer;
};

}  // namespace karvex::level
