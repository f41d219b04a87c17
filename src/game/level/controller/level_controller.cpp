#include "game/level/controller/level_controller.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/scene/global.h"
#include "engine/scene/scenes.h"
#include "engine/scene/time.h"
#include "framework/core/pools/object_pool.h"
#include "framework/ui/safearea/safe_area_components.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/level/controller/event_manager.h"
#include "game/level/controller/game_time.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/briefing.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/lost_mission.h"
#include "game/level/tracking/gameplay_data_tracker.h"
#include "game/level/tracking/level_analytics_tracker.h"
#include "game/menus/menus_screen.h"
#include "game/profile/progress_syncer.h"
#include "game/shooting/camera/camera_movement.h"
#include "game/shooting/camera/sight_control.h"
#include "game/shooting/impacts/hitable.h"
#include "game/shooting/killcam/kill_cam.h"
#include "game/shooting/player/character_shooter.h"
#include "game/world/movement/linked_waypoint.h"
#include "game/world/movement/runaway_point.h"
#include "game/world/people/person.h"
#include "game/world/people/person_target.h"

namespace karvex::level {
namespace {

constexpr float DefaultSideBarProportion = 0.3F;

Global<Ref<LevelController>> instance;
Global<Signal<LevelController&>> instantiated;
Global<Signal<LevelController&>> willBeDestroyed;

template <class T>
void RemoveFirst(std::vector<Ref<T>>& list, T& item) {
    const auto found = std::ranges::find(list, Ref(&item));
    if (found != list.end()) list.erase(found);
}

void UpdatePeoplesColliders() {
    for (const Ref<world::Person>& person : FindObjectsOfType<world::Person>()) person->UpdateColliders();
}

const graphics::KarvexQualityDescriptor& Quality() {
    return graphics::KarvexQualitySettings::InForce().CurrentQualityDescriptor();
}

}  // namespace

KARVEX_COMPONENT(LevelController, LevelController::CreationPriority);

LevelController::LevelController() = default;

LevelController::~LevelController() = default;

void LevelController::Describe(Fields& fields) {
    fields("_useBallistics", _useBallistics);
    fields("_distanceScale", _distanceScale);
    fields("_ABDistanceScale", _ABDistanceScale);
    fields("_windScale", _windScale);
    fields("_wind", _wind);
    fields("_ABWind", _ABWind);
    fields("_disableWind", _disableWind);
    fields("_highlightWindDistance", _highlightWindDistance);
    fields("_distanceTutorialLevelId", _distanceTutorialLevelId);
    fields("_windTutorialLevelId", _windTutorialLevelId);
    fields("_showHelperLevelCount", _showHelperLevelCount);
    fields("_showAimHelper", _showAimHelper);
    fields("_zoomMultiplier", _zoomMultiplier);
    fields("_missionTime", _missionTime);
    fields("_winOnTargetCountZero", _winOnTargetCountZero);
    fields("_showKillCamOnEndLevel", _showKillCamOnEndLevel);
    fields("_killCam", _killCam);
    fields("_failDelayTime", _failDelayTime);
    fields("_scaleBodyColliders", _scaleBodyColliders);
    fields("_scaleHeadColliders", _scaleHeadColliders);
    fields("_disableWallBlood", _disableWallBlood);
    fields("_disablePowerups", _disablePowerups);
    fields("_hideWeaponAttachments", _hideWeaponAttachments);
    fields("_gameMusicAudioSource", _gameMusicAudioSource);
    fields("_gameMusic", _gameMusic);
    fields("_startMissionAudioSource", _startMissionAudioSource);
    fields("_startMissionSound", _startMissionSound);
    fields("_startMissionLocalizedSounds", _startMissionLocalizedSounds);
    fields("_gameMusicFadeInDuration", _gameMusicFadeInDuration);
    fields("_gameMusicFadeOutDuration", _gameMusicFadeOutDuration);
    // GameUI's own screen manager is found as the level starts when the scene names none.
    fields("_screenManager", _screenManager);
    fields("_briefing", _briefing);

    fields.Method("BlockInput", &LevelController::BlockInput);
    fields.Method("BlockZoom", &LevelController::BlockZoom);
    fields.Method("BlockReload", &LevelController::BlockReload);
    fields.Method("BlockAim", &LevelController::BlockAim);
    fields.Method("BlockShoot", &LevelController::BlockShoot);
    fields.Method("SetWind", &LevelController::SetWind);
    fields.Method("ToggleGameMusic", &LevelController::ToggleGameMusic);
    fields.Method("DisplayDialog", &LevelController::DisplayDialog);
    fields.Method("ResetCurrentHUD", &LevelController::ResetCurrentHUD);
    fields.Method("LevelEnding", &LevelController::LevelEnding);
    fields.Method("ShowUnlockedCityCelebratoryScreen", &LevelController::ShowUnlockedCityCelebratoryScreen);
    fields.Method("TriggerWinEvent", &LevelController::TriggerWinEvent);
    fields.Method("TriggerLevelEnded", &LevelController::TriggerLevelEnded);
}

Ref<LevelController> LevelController::Instance() {
    return *instance;
}

Signal<LevelController&>& LevelController::LevelControllerInstantiated() {
    return *instantiated;
}

Signal<LevelController&>& LevelController::LevelControllerWillBeDestroyed() {
    return *willBeDestroyed;
}

void LevelController::SetInstance() {
    *instance = this;
    RunningLevel::Set(this);
    LevelControllerInstantiated()(*this);
}

void LevelController::ClearInstance() {
    // A controller destroyed after the next level's one took over (the old scene goes at the end of the frame in
    // which the new one is made) leaves the new one in place and announces nothing of it.
    if (*instance != this) return;
    LevelControllerWillBeDestroyed()(*this);
    instance->Reset();
    RunningLevel::Set(nullptr);
}

bool LevelController::IsOnGamePlay() {
    return IsInState(LevelState::Sniping) || IsInState(LevelState::KillCam);
}

bool LevelController::IsInState(LevelState state) {
    return *instance && (*instance)->_state == state;
}

Ref<campaign::LevelData> LevelController::Data() {
    return App::IsValid() ? App::CurrentLevel() : nullptr;
}

// State and result

void LevelController::SetState(LevelState state) {
    if (_state != state) StateChanged(std::exchange(_state, state));
}

float LevelController::GetRemainingTime() const {
    return _missionTime > 0 ? _missionTime - _timer : 0;
}

void LevelController::Tick() {
    // A won mission whose kill cam is faked stays in sniping until its end: the clock must not time it out then.
    if (_state == LevelState::Sniping && !_hasWon) {
        _timer += Time::DeltaTime();
        if (_missionTime != 0 && _timer >= _missionTime) {
            Fail({}, false);
            _endingCounter = 2;
        }
    }
    if (_state == LevelState::Paused) Time::SetTimeScale(0);

    if (_result == MissionResultState::None) return;
    if (_endingCounter == 0) {
        _endingCounter = 1;
    } else if (_endingCounter == 1) {
        _endingCounter = 2;
        LevelEnding();
    }
}

void LevelController::LevelEnding() {
    if (_result == MissionResultState::Win) Win(!_resultParameter.empty());
    if (_result == MissionResultState::Fail) Fail(_resultParameter, false);
}

void LevelController::HandleNotifEvent(const Event& event) {
    // A win that has been recorded and paid stands: a later event neither fails it nor plays its kill cam again.
    if (_hasWon) return;
    if (event.eventType != EventType::WinMission) return DecideFail(event);

    if (_result == MissionResultState::None) _result = MissionResultState::Win;
    // Only a win takes the kill cam: on a decided fail without a reason it would stand as the fail's reason.
    if (_result == MissionResultState::Win && _resultParameter.empty() && !event.parameters.empty()) {
        _resultParameter = "KillCam";
        SetState(LevelState::KillCam);
    }
}

void LevelController::DecideFail(const Event& event) {
    switch (event.eventType) {
        case EventType::Killed:
            LookAtCulprit(event.sender);
            ShowBlood();
            if (_lostMission) _lostMission->ShowBlood(true);
            _resultParameter = "Killed";
            _result = MissionResultState::Fail;
            GameTime::SetTimeScale(0);
            break;
        case EventType::FailMission:
            // The marker of a decided win's kill cam is no reason for the fail that overrides it.
            if (_result == MissionResultState::Win) _resultParameter.clear();
            _result = MissionResultState::Fail;
            if (event.parameters.empty()) break;
            _resultParameter = event.parameters.front();
            if (IsCameraFocusable(event.sender, _resultParameter)) {
                LookAtCulprit(event.sender);
                ShowBlood();
                GameTime::SetTimeScale(0);
            }
            break;
        case EventType::HighlightKiller:
            LookAtCulprit(event.sender);
            _resultParameter = "InnocentKilled";
            _result = MissionResultState::Fail;
            GameTime::SetTimeScale(0);
            break;
        default: break;
    }
}

void LevelController::LookAtCulprit(const Ref<SceneObject>& culprit) {
    // An event thrown without its killer, or before the player exists, still freezes the scene and fails the mission;
    // there is only nothing to look at.
    if (_player && culprit) _player->CameraMovement()->LookTo(culprit);
}

void LevelController::ShowBlood() {
    // A fail decided before the HUD is connected (a scene action at the very start) has no HUD to redden yet.
    if (_hud) _hud->SetShowBlood(true);
}

// Pause

void LevelController::HandleAppPause(bool paused) {
    if (paused) PauseGameIfItsPossible();
}

void LevelController::PauseGameIfItsPossible() {
    // Once a result is decided the ending runs at once, and the pause screen would open over the end screens.
    if (_state != LevelState::Sniping || _result != MissionResultState::None) return;
    if (Data() && Data()->IsArena()) return;
    OnPause();
    // Without GameUI (a mission's scene opened bare) there is no pause screen to show.
    if (_screenManager && ShowsPauseScreen()) _screenManager->ShowScreen(menus::MenusScreen::Pause);
}

void LevelController::OnPause() {
    // As above: a pause in the frames between a result and its ending would leave the end screens paused.
    if (_result != MissionResultState::None) return;
    for (const Ref<AudioSource>& source : AudioListener::PlayingSources()) {
        // The application's own sources play the interface's clicks, which the pause screen needs.
        if (source->GetSceneObject().GetScene() == &Scenes::Persistent()) continue;
        _audioSources.push_back(source);
        _audioTimes.push_back(source->Position());
        source->Pause();
    }
    SetState(LevelState::Paused);
    ShowPause();
    GameTime::Pause();
}

void LevelController::OnResume() {
    // Only a pause is resumed: a stray Resume would otherwise start a mission from its briefing or its end.
    if (_state != LevelState::Paused) return;
    SetState(LevelState::Sniping);
    for (std::size_t index = 0; index < _audioSources.size(); ++index) {
        if (const Ref<AudioSource>& source = _audioSources[index]) {
            source->SetPosition(_audioTimes[index]);
            source->Play();
        }
    }
    _audioSources.clear();
    _audioTimes.clear();
    CheckChangesInSoundSettings();
    // A scene without the player's rig has no camera to calibrate.
    if (_player) _player->CameraMovement()->CalibrateAccelerometer();
    GameTime::Resume();
}

// What is in the scene

void LevelController::RegisterTarget(SceneObject& target) {
    _targets.emplace_back(&target);
    ++_totalTargets;
}

void LevelController::OnTargetEliminated(SceneObject& target) {
    RemoveFirst(_targets, target);
    ++_targetsKilled;
    TargetEliminated(target, static_cast<int>(_targets.size()));
    if (_winOnTargetCountZero && _targets.empty()) StartRoutine(DelayedWinEvent());
}

void LevelController::OnTargetRemoved(SceneObject& target) {
    RemoveFirst(_targets, target);
    TargetRemoved(target, static_cast<int>(_targets.size()));
}

Routine LevelController::DelayedWinEvent() {
    co_await NextFrame();
    // A pause in that frame would otherwise lose the win: no target is left to bring another.
    co_await While([this] { return _state == LevelState::Paused; });
    if (_state != LevelState::Sniping) co_return;
    std::vector<std::string> parameters;
    if (_showKillCamOnEndLevel) parameters.emplace_back("Killcam");
    EventManager::ThrowEvent(EventType::WinMission, nullptr, std::move(parameters));
}

bool LevelController::IsCameraFocusable(const Ref<SceneObject>& target, const std::string& parameter) {
    return target && (parameter == "BombExploded" || parameter == "Killed");
}

bool LevelController::IsLastTarget(const world::Person& person) const {
    return _targets.empty() && person.GetComponent<world::PersonTarget>();
}

void LevelController::RegisterPerson(world::Person& person) {
    _personList.emplace_back(&person);
}

void LevelController::RegisterHitable(shooting::Hitable& hitable) {
    _hitableList.emplace_back(&hitable);
}

void LevelController::RemoveHitable(shooting::Hitable& hitable) {
    RemoveFirst(_hitableList, hitable);
}

void LevelController::RegisterRunawayPoint(world::RunawayPoint& point) {
    _runawayPoints.emplace_back(&point);
}

void LevelController::RegisterLinkedWaypoint(world::LinkedWaypoint& waypoint) {
    _linkedWaypoints.emplace_back(&waypoint);
}

core::SimpleSceneObjectPool& LevelController::WallFxPool() {
    if (!_wallFxPool) _wallFxPool = &AddComponent<core::SimpleSceneObjectPool>().WithMaxObjects(Quality().MaxWallFx());
    return *_wallFxPool;
}

core::SimpleSceneObjectPool& LevelController::KillHitPool() {
    if (!_killHitPool) {
        _killHitPool = &AddComponent<core::SimpleSceneObjectPool>().WithMaxObjects(Quality().MaxKillHits());
    }
    return *_killHitPool;
}

std::string LevelController::SceneName() const {
    return Data() ? Data()->SceneName() : std::string();
}

Ref<Transform> LevelController::PlayerTransform() const {
    return _player ? &_player->GetTransform() : nullptr;
}

Ref<Camera> LevelController::CurrentCamera() const {
    const Ref<Camera> replay = _killCamInstance ? _killCamInstance->MainCamera() : nullptr;
    if (replay && replay->GetSceneObject().ActiveInHierarchy()) return replay;
    return _player ? _player->CameraMovement()->GetComponent<Camera>() : Camera::Main();
}

// The screens

Ref<OlympicLights> LevelController::OlympicLights() const {
    return _hud ? _hud->OlympicLights() : nullptr;
}

Ref<GoalUIFeedback> LevelController::GoalUiFeedback() const {
    return _hud ? _hud->GoalFeedback() : nullptr;
}

float LevelController::SideBarProportion() const {
    if (overrideSideBarProportion) return *overrideSideBarProportion;
    // A level's scene cannot name a screen of GameUI, another scene that is loaded after it: a level without a
    // briefing of its own takes the screen manager's, which every mission shows.
    Ref<Briefing> briefing = _briefing;
    if (!briefing && _screenManager) briefing = _screenManager->GetScreen<Briefing>();
    const Ref<ui::SidebarWidthGetter> bar = briefing ? briefing->GetComponent<ui::SidebarWidthGetter>() : nullptr;
    return bar ? bar->ScreenProportion() : DefaultSideBarProportion;
}

// The HUD is found when its events are connected; a scene action that blocks the controls before then (in the frames
// of loading GameUI) finds none to block.
void LevelController::BlockInput(bool block) {
    if (_hud) _hud->SetBlockInput(block);
}

void LevelController::BlockZoom(bool block) {
    if (_hud) _hud->SetBlockZoom(block);
}

void LevelController::BlockReload(bool block) {
    if (_hud) _hud->SetBlockReload(block);
}

void LevelController::BlockAim(bool block) {
    if (_hud) _hud->SetBlockAim(block);
}

void LevelController::BlockShoot(bool block) {
    if (_hud) _hud->SetBlockShoot(block);
}

// Tuning

bool LevelController::UseBallistics() const {
    return _useBallistics && !App::DisableBallistics();
}

void LevelController::SetUseBallistics(bool use) {
    _useBallistics = use && !App::DisableBallistics();
    if (_player) _player->SightControl()->UpdateSight();
}

float LevelController::DistanceScale() const {
    return App::NewWeaponEvolution() && _ABDistanceScale > 0 ? _ABDistanceScale : _distanceScale;
}

bool LevelController::UsesAlternativeWind() const {
    return App::NewWeaponEvolution() && _ABWind != 0;
}

bool LevelController::IsWindOff() const {
    return App::DisableBallistics() || _disableWind;
}

float LevelController::Wind() const {
    if (IsWindOff()) return 0;
    return UsesAlternativeWind() ? _ABWind : _wind;
}

void LevelController::SetWind(float wind) {
    float& field = UsesAlternativeWind() ? _ABWind : _wind;
    field = IsWindOff() ? 0 : wind;
    // A scene action may set the wind before the player is found; the sight then reads it when it is set up.
    if (_player) _player->SightControl()->SetWind(field);
}

void LevelController::SetScalePersonBodyColliders(float scale) {
    _scaleBodyColliders = scale;
    UpdatePeoplesColliders();
}

void LevelController::SetScalePersonHeadColliders(float scale) {
    _scaleHeadColliders = scale;
    UpdatePeoplesColliders();
}

}  // namespace karvex::level
