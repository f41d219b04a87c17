/*
 * Turns the events of a PvP match into music and sound effects. A hub listens to the level, the
 * arena and two static timer signals and raises simpler signals of its own; a controller answers
 * those by picking entries of the asset table and handing them to an audio system, which plays
 * effects on its own source and music through the shared player. The composer makes the hub first,
 * then the system, and gives both to the controller, which disposes of them together. The
 * briefing, HUD and rewards classes use no hub: each holds its own audio system and is called
 * directly.
 */
#include "game/pvp/leagues/audio/pvp_audio.h"

#include <cmath>
#include <utility>

#include "base/errors.h"
#include "base/fields.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/math/random.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "framework/core/audio/music.h"
#include "framework/core/tasks/routine_helper.h"
#include "game/level/controller/level_controller.h"
#include "game/level/scripting/timers.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_player.h"

namespace karvex::pvp {

KARVEX_ASSET(PvpAudioAssetTable);

// Each string names a stored value and has to stay as the asset data has it; the member beside it
// can be renamed freely.
void PvpMusicInfo::Describe(Fields& fields) {
    fields("weakReferenceObjectClip", _weakReferenceObjectClip);
    fields("clip", _clip);
    fields("volume", _volume);
    fields("fadeDuration", _fadeDuration);
    fields("timeOffset", _timeOffset);
}

// A directly assigned clip wins, and the weak reference is resolved only when there is none.
// Nothing is stored here, so the weak reference is asked again on each call.
Ref<AudioClip> PvpMusicInfo::Clip() const {
    return _clip ? _clip : _weakReferenceObjectClip.GetAssetReference<AudioClip>();
}

void PvpRandomizedFXAudio::Describe(Fields& fields) {
    fields("clips", _clips);
}

// Draws anew on each call, so the same clip can come twice running. The index relies on the
// integer range leaving out its upper end: three clips give 0, 1 or 2. An empty list has no valid
// index and so returns before the draw.
Ref<AudioClip> PvpRandomizedFXAudio::Clip() const {
    if (_clips.empty()) return {};
    // The engine's random source, which a seeded run shares.
    return _clips[static_cast<std::size_t>(Random::Range(0, static_cast<int>(_clips.size())))];
}

// A new sound needs a member in the table and a line here; without the line the member keeps its
// default.
void PvpAudioAssetTable::Describe(Fields& fields) {
    fields("MusicPvpBriefing", MusicPvpBriefing);
    fields("MusicPvpNormal", MusicPvpNormal);
    fields("MusicPvpRespawn", MusicPvpRespawn);
    fields("MusicPvpCountdown", MusicPvpCountdown);
    fields("MusicEndOfMatch", MusicEndOfMatch);
    fields("SoundPvpRespawnIn", SoundPvpRespawnIn);
    fields("SoundPvpRespawnOut", SoundPvpRespawnOut);
    fields("SoundSensorClose", SoundSensorClose);
    fields("SoundSensorNear", SoundSensorNear);
    fields("SoundSensorFar", SoundSensorFar);
    fields("SoundSensorVeryFar", SoundSensorVeryFar);
    fields("SoundBriefingLabelChange", SoundBriefingLabelChange);
    fields("SoundBriefingPlayerInfoEnter", SoundBriefingPlayerInfoEnter);
    fields("SoundPlayerHit", SoundPlayerHit);
    fields("SoundKillToastsEnter", SoundKillToastsEnter);
    fields("SoundLastSeconds", SoundLastSeconds);
    fields("ButtonOpponentMoreInfoClick", ButtonOpponentMoreInfoClick);
    fields("ButtonRespawnNowClick", ButtonRespawnNowClick);
    fields("ButtonViewRewardsClick", ButtonViewRewardsClick);
    fields("ButtonExitMatchClick", ButtonExitMatchClick);
    fields("ButtonExpandScoreBoardPress", ButtonExpandScoreBoardPress);
    fields("ButtonExpandScoreBoardRelease", ButtonExpandScoreBoardRelease);
    fields("SoundRewardsFirstCardOpen", SoundRewardsFirstCardOpen);
    fields("SoundRewardsCardOpen", SoundRewardsCardOpen);
    fields("SoundRewardsLastCardOpen", SoundRewardsLastCardOpen);
    fields("SoundRewardsInfoGeneral", SoundRewardsInfoGeneral);
    fields("SoundRewardsInfoDetailed", SoundRewardsInfoDetailed);
}

// A missing table is reported here, so callers can keep the address and use it without a null
// check of their own.
const PvpAudioAssetTable& PvpAudioAssetTableLoader::GetPvpAudioAssetTable() {
    const Ref<PvpAudioAssetTable> table = _loader.GetAssetTable();
    if (!table) throw MissingReferenceError(std::string(tableName));
    return *table;
}

// The effect source is a component of the container, so destroying the container in Dispose takes
// the source with it.
PvpAudioSystem::PvpAudioSystem(core::IRoutineHelper& routineHelper, Transform& parent, const std::string& containerName)
    : _routineHelper(routineHelper) {
    _audioContainer = &SceneObject::Create(containerName);
    _audioContainer->GetTransform().SetParent(&parent, false);
    _singleShotAudioSource = &_audioContainer->AddComponent<AudioSource>();
}

PvpAudioSystem::~PvpAudioSystem() {
    Dispose();
}

// The other overloads end here. The rate limit and the container check apply when the sound is
// due, not when it is asked for, so two requests for one clip with the same delay still sound
// once.
void PvpAudioSystem::PlaySingleShotAudio(const Ref<AudioClip>& audioClip, float volume, float delay) {
    if (delay <= 0) {
        PlaySingleShotSoundInternal(audioClip, volume);
        return;
    }
    // The lambda captures nothing and takes all it needs as parameters: a coroutine keeps its
    // parameters in its own frame, while captures would end with the temporary lambda, before the
    // wait is over.
    _routineHelper.StartRoutine(
        [](Ref<PvpAudioSystem> self, Ref<AudioClip> clip, float volume, float delay) -> Routine {
            co_await Seconds(delay);
            // The shared routines outlive the match: its sounds may have been disposed during the wait.
            if (self) self->PlaySingleShotSoundInternal(clip, volume);
        }(Ref<PvpAudioSystem>(this), audioClip, volume, delay));
}

// The float is a delay here, while the second argument of the clip overload is a volume; the
// volume comes from the table entry.
void PvpAudioSystem::PlaySingleShotAudio(const core::AudioClipInfo& info, float delay) {
    PlaySingleShotAudio(info.Clip(), info.Volume(), delay);
}

// The clip is drawn at once, even when its play is delayed. Without clips the draw is null, which
// PlaySingleShotSoundInternal drops.
void PvpAudioSystem::PlaySingleShotAudio(const PvpRandomizedFXAudio& randomized, float delay) {
    PlaySingleShotAudio(randomized.Clip(), 1, delay);
}

// The map holds, for each clip name, the time until which that name stays silent. A play at 10.0 s
// stores 10.1, so a request at 10.05 is dropped and one at 10.2 plays. Dropped requests leave the
// stored time alone and cannot lengthen the silence. The map belongs to this system, so two
// systems do not limit each other.
bool PvpAudioSystem::PlaySingleShotSoundInternal(const Ref<AudioClip>& audioClip, float volume) {
    if (!audioClip) return false;
    const std::string& name = audioClip->Name();
    const auto found = _audioTimeStamps.find(name);
    const double now = Time::NowAsDouble();
    // Dispose empties both handles, which is how a play that comes too late ends quietly.
    if (!_audioContainer || !_singleShotAudioSource) return false;
    if (found != _audioTimeStamps.end() && found->second >= now) return false;
    _singleShotAudioSource->PlayOneShot(audioClip, volume);
    _audioTimeStamps[name] = now + soundPlayRate;
    return true;
}

void PvpAudioSystem::PlayMusic(const PvpMusicInfo& musicClipInfo, float delay) {
    PlayMusic(musicClipInfo.Clip(), musicClipInfo.Volume(), musicClipInfo.FadeDuration(), delay,
              musicClipInfo.TimeOffset());
}

// The music player is static and shared by the whole game, so every audio system that asks for
// music steers the same one. It is unpaused first, so that a pause left from before does not hold
// back the new piece.
void PvpAudioSystem::PlayMusic(const Ref<AudioClip>& clip, float volume, float fadeDuration, float delay,
                               float timeOffset) {
    core::Music::Unpause();
    core::Music::FadeVolume(volume, fadeDuration);
    core::Music::Play(clip, volume, fadeDuration, delay, timeOffset);
}

// Fades the volume to zero without telling the player to stop; the next PlayMusic sets a volume
// again.
void PvpAudioSystem::StopMusic(float fadeDuration) {
    core::Music::FadeVolume(0, fadeDuration);
}

// Can run more than once, as it does when an owner disposes of the system and later destroys it:
// the emptied handle skips the second Destroy. Music is left alone, since the player is not this
// system's.
void PvpAudioSystem::Dispose() {
    if (_audioContainer) Destroy(*_audioContainer);
    _audioContainer = {};
    _singleShotAudioSource = {};
}

// Each subscription is keyed by `this`, which lets Dispose remove the lambdas too, although
// nothing else keeps hold of them.
PvpAudioEventHub::PvpAudioEventHub(level::LevelController* level, ArenaLevelController* arena)
    : _level(level), _arena(arena) {
    // Made with no level or arena controller running, the hub hears only the two static events.
    if (_level) _level->LevelLoaded.Subscribe(this, [this] { StartBriefing(); });
    ArenaIngameController::OnCountdownUpdate().Subscribe(this, &PvpAudioEventHub::OnCountdown);
    level::TimedEventThrower::TimedEvent::OnNormalizedTimerUpdate().Subscribe(
        this, [this](const level::TimedEventThrower::TimedEvent::NormalizedTimerUpdateInfo& timer) {
            OnMatchTimerUpdate(timer.TimerValue, timer.IsInLastSecondsPressure, timer.LastSecondsDuration);
        });
    if (_arena) {
        _arena->OnMissionStart.Subscribe(this, [this] { StartMatch(); });
        _arena->OnArenaPlayerKill.Subscribe(this, &PvpAudioEventHub::OnKill);
        _arena->OnPerformedRespawn.Subscribe(this, &PvpAudioEventHub::OnRespawn);
        _arena->OnSensorPing.Subscribe(this, &PvpAudioEventHub::OnSensorPing);
        _arena->OnDamageTaken.Subscribe(this, [this] { LocalPlayerDamageTaken(); });
        // The arena fails its mission when the match ends, whichever way it ends.
        _arena->OnFail.Subscribe(this, [this](const std::string&) { MatchEnd(); });
    }
}

PvpAudioEventHub::~PvpAudioEventHub() {
    Dispose();
}

// Mirrors the constructor: a signal subscribed there needs its line here. The handles are kept, so
// a second call merely unsubscribes again.
void PvpAudioEventHub::Dispose() {
    if (_level) _level->LevelLoaded.UnsubscribeAll(this);
    if (_arena) {
        _arena->OnMissionStart.UnsubscribeAll(this);
        _arena->OnArenaPlayerKill.UnsubscribeAll(this);
        _arena->OnPerformedRespawn.UnsubscribeAll(this);
        _arena->OnSensorPing.UnsubscribeAll(this);
        _arena->OnDamageTaken.UnsubscribeAll(this);
        _arena->OnFail.UnsubscribeAll(this);
    }
    // These static signals outlive the hub, so it must leave them even when it had neither level
    // nor arena.
    ArenaIngameController::OnCountdownUpdate().UnsubscribeAll(this);
    level::TimedEventThrower::TimedEvent::OnNormalizedTimerUpdate().UnsubscribeAll(this);
}

void PvpAudioEventHub::OnCountdown(TimeSpan remaining) {
    BriefingTimerTick({static_cast<float>(remaining.TotalSeconds()), remaining.Seconds()});
}

// The killer is not looked at: any death but the local player's counts as an opponent's, whoever
// caused it.
void PvpAudioEventHub::OnKill(const IArenaPlayer&, const IArenaPlayer& victim, bool) {
    if (victim.IsLocal()) {
        LocalPlayerKilled();
    } else {
        OpponentPlayerKilled();
    }
}

void PvpAudioEventHub::OnRespawn(const RespawnInfo& info) {
    if (info.RespawnedPlayer && info.RespawnedPlayer->IsLocal()) PlayerRespawn();
}

// Without zoom a ping raises nothing. The band's number is passed on as the distance, so the
// enum's values have to agree with those the controller compares.
void PvpAudioEventHub::OnSensorPing(const SensorPingInfo& info) {
    if (!info.IsZoomActive) return;
    SensorValueChanged({info.Value, static_cast<int>(info.Band)});
}

void PvpAudioEventHub::OnMatchTimerUpdate(float secondsLeft, bool isInLastSecondsPressure, int lastSecondsDuration) {
    // Fires one second ahead of the last seconds, so that the music changes before they begin.
    // With a duration of 10 it comes at the first update with 11 s or less left, and only once, as
    // the flag is never cleared.
    if (!_isInLastSeconds &&
        secondsLeft <= static_cast<float>(lastSecondsDuration + matchLastSecondsMusicFadeDuration)) {
        MatchLastSecondsEnter();
        _isInLastSeconds = true;
    }
    // Raised on every update under pressure: 4.7 and 4.3 both give second 4, and the controller
    // drops the repeat. Negative times are kept out, since floor would turn -0.2 into -1.
    if (isInLastSecondsPressure && secondsLeft >= 0) {
        MatchLastSeconds({secondsLeft, static_cast<int>(std::floor(secondsLeft))});
    }
}

// Takes over the system and the hub but only borrows the table, which has to last until Dispose.
PvpAudioController::PvpAudioController(std::unique_ptr<PvpAudioSystem> audioSystem,
                                       std::unique_ptr<PvpAudioEventHub> eventHub,
                                       const PvpAudioAssetTable& audioAssetTable)
    : _audioSystem(std::move(audioSystem)), _eventHub(std::move(eventHub)), _audioAssetTable(&audioAssetTable) {
    RegisterListeners();
}

PvpAudioController::~PvpAudioController() {
    Dispose();
}

// The handlers use the system and the table unchecked, so they may stay subscribed only while both
// are usable.
void PvpAudioController::RegisterListeners() {
    PvpAudioEventHub& hub = *_eventHub;
    hub.StartBriefing.Subscribe(this, [this] { _audioSystem->PlayMusic(_audioAssetTable->MusicPvpBriefing); });
    hub.BriefingTimerTick.Subscribe(this, [this](const PvpAudioEventHub::BriefingTimerTickInfo& tick) {
        OnCountdownSecond(tick.SecondsRemaining);
    });
    hub.StartMatch.Subscribe(this, [this] { _audioSystem->PlayMusic(_audioAssetTable->MusicPvpNormal); });
    // The 1.5 is a delay, not a volume. There is no last seconds check here, so the closing music
    // also replaces the countdown's.
    hub.MatchEnd.Subscribe(this, [this] { _audioSystem->PlayMusic(_audioAssetTable->MusicEndOfMatch, 1.5F); });
    hub.LocalPlayerKilled.Subscribe(this, [this] {
        // Once the countdown music has begun, a death or a respawn plays neither its effect nor
        // its music, so that the countdown is not interrupted.
        if (_isInLastSeconds) return;
        _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundPvpRespawnIn, 0.5F);
        _audioSystem->PlayMusic(_audioAssetTable->MusicPvpRespawn);
    });
    hub.OpponentPlayerKilled.Subscribe(
        this, [this] { _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundKillToastsEnter); });
    hub.LocalPlayerDamageTaken.Subscribe(
        this, [this] { _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundPlayerHit); });
    hub.PlayerRespawn.Subscribe(this, [this] {
        if (_isInLastSeconds) return;
        _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundPvpRespawnOut);
        // The effect sounds at once, while the normal music is handed over with a delay of 3.35.
        _audioSystem->PlayMusic(_audioAssetTable->MusicPvpNormal, 3.35F);
    });
    hub.SensorValueChanged.Subscribe(this, [this](const PvpAudioEventHub::SensorValueChangedInfo& sensor) {
        const PvpAudioAssetTable& table = *_audioAssetTable;
        // The last branch takes 0 and also any value outside 1 to 3.
        const core::AudioClipInfo& clip = sensor.Distance == 3   ? table.SoundSensorClose
                                          : sensor.Distance == 2 ? table.SoundSensorNear
                                          : sensor.Distance == 1 ? table.SoundSensorFar
                                                                 : table.SoundSensorVeryFar;
        _audioSystem->PlaySingleShotAudio(clip);
    });
    hub.MatchLastSecondsEnter.Subscribe(this, [this] {
        // This flag is separate from the hub's. It silences the death and respawn handlers from
        // here on and keeps a repeated signal from restarting the music. It is never cleared, so a
        // controller serves one match.
        if (std::exchange(_isInLastSeconds, true)) return;
        _audioSystem->PlayMusic(_audioAssetTable->MusicPvpCountdown);
    });
    hub.MatchLastSeconds.Subscribe(
        this, [this](const PvpAudioEventHub::MatchLastSecondsInfo& tick) { OnCountdownSecond(tick.SecondsRemaining); });
}

// Shared by the briefing countdown and the match's last seconds, with one remembered value for
// both. Ticks of 5, 5 and 4 give two sounds. The memory starts at 0, so a very first tick of 0 is
// silent. The 0.2 is a delay.
void PvpAudioController::OnCountdownSecond(int secondsRemaining) {
    if (secondsRemaining != _lastCountdownSecond) {
        _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundLastSeconds, 0.2F);
    }
    _lastCountdownSecond = secondsRemaining;
}

void PvpAudioController::DisposeListeners() {
    PvpAudioEventHub& hub = *_eventHub;
    hub.StartBriefing.UnsubscribeAll(this);
    hub.BriefingTimerTick.UnsubscribeAll(this);
    hub.StartMatch.UnsubscribeAll(this);
    hub.MatchEnd.UnsubscribeAll(this);
    hub.LocalPlayerKilled.UnsubscribeAll(this);
    hub.OpponentPlayerKilled.UnsubscribeAll(this);
    hub.LocalPlayerDamageTaken.UnsubscribeAll(this);
    hub.PlayerRespawn.UnsubscribeAll(this);
    hub.SensorValueChanged.UnsubscribeAll(this);
    hub.MatchLastSecondsEnter.UnsubscribeAll(this);
    hub.MatchLastSeconds.UnsubscribeAll(this);
}

// The handlers come off first, so that no event can reach the disposed system or the cleared
// table. The system and hub objects themselves are kept, which lets the destructor run this again.
void PvpAudioController::Dispose() {
    DisposeListeners();
    _audioSystem->Dispose();
    _eventHub->Dispose();
    _audioAssetTable = nullptr;
}

PvpAudioComposer::PvpAudioComposer(const CompositionInfo& info) {
    // Level and arena are looked up once, here; a controller that starts later is not heard.
    // `AudioContainerParent` is dereferenced below and must be set.
    auto hub = std::make_unique<PvpAudioEventHub>(level::LevelController::Instance().Get(),
                                                  ArenaLevelController::ArenaInstance().Get());
    auto system = std::make_unique<PvpAudioSystem>(core::RoutineHelper::Shared(), *info.AudioContainerParent,
                                                   info.AudioContainerName);
    // A missing table throws while the arguments are evaluated, before ownership moves, so the two
    // local pointers still clean up the hub and the system.
    _audioController =
        std::make_unique<PvpAudioController>(std::move(system), std::move(hub), _loader.GetPvpAudioAssetTable());
}

// In a destructor the call reaches this class's own version. It may follow an earlier disposal,
// which the controller allows.
PvpAudioComposer::~PvpAudioComposer() {
    OnDisposeFeature();
}

void PvpAudioComposer::OnStartFeature() {
    // The match's own music takes the place of the level's.
    level::LevelController::Instance()->ToggleGameMusic(false);
}

void PvpAudioComposer::OnDisposeFeature() {
    _audioController->Dispose();
}

// Members are initialized in the order of their declaration, so the loader is ready when the table
// is fetched. A missing table throws out of the constructor.
PvpAudioArenaBriefingController::PvpAudioArenaBriefingController(Transform& parent, const std::string& containerName)
    : _audioSystem(std::make_unique<PvpAudioSystem>(core::RoutineHelper::Shared(), parent, containerName)),
      _audioAssetTable(&_loader.GetPvpAudioAssetTable()) {}

void PvpAudioArenaBriefingController::PlayPlayerInfoEnterFX(float delay) const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundBriefingPlayerInfoEnter, delay);
}

void PvpAudioArenaBriefingController::PlayLabelChangeFX() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundBriefingLabelChange);
}

// With a system of its own, the HUD's clicks are not limited by the match's effects; two presses
// of one button within 0.1 s sound once.
PvpHudAudioController::PvpHudAudioController(Transform& parent, const std::string& containerName)
    : _audioSystem(std::make_unique<PvpAudioSystem>(core::RoutineHelper::Shared(), parent, containerName)),
      _audioAssetTable(&_loader.GetPvpAudioAssetTable()) {}

void PvpHudAudioController::PlayOpponentMoreInfoButtonClick() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->ButtonOpponentMoreInfoClick);
}

void PvpHudAudioController::PlayRespawnButtonClick() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->ButtonRespawnNowClick);
}

void PvpHudAudioController::PlayScoreBoardExpandButtonPress() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->ButtonExpandScoreBoardPress);
}

void PvpHudAudioController::PlayScoreBoardExpandButtonRelease() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->ButtonExpandScoreBoardRelease);
}

PvpAudioMatchRewardsController::PvpAudioMatchRewardsController(Transform& parent, const std::string& containerName)
    : _audioSystem(std::make_unique<PvpAudioSystem>(core::RoutineHelper::Shared(), parent, containerName)),
      _audioAssetTable(&_loader.GetPvpAudioAssetTable()) {}

// Uses the briefing's table entry, so changing that sound changes both screens.
void PvpAudioMatchRewardsController::PlayPlayerInfoScoreboardEnter(float delay) const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundBriefingPlayerInfoEnter, delay);
}

void PvpAudioMatchRewardsController::PlayFirstCardSound() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundRewardsFirstCardOpen);
}

// Cards that open less than 0.1 s apart share one sound, because the limit goes by clip name;
// staggered delays need wider steps to be heard singly.
void PvpAudioMatchRewardsController::PlayCardSound(float delay) const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundRewardsCardOpen, delay);
}

void PvpAudioMatchRewardsController::PlayLastCardSound() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundRewardsLastCardOpen);
}

void PvpAudioMatchRewardsController::PlayInfoSound() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundRewardsInfoGeneral);
}

void PvpAudioMatchRewardsController::PlayDetailedInfoSound(float delay) const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundRewardsInfoDetailed, delay);
}

void PvpAudioMatchRewardsController::PlayViewRewardsButtonClick() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->ButtonViewRewardsClick);
}

// The click plays on this controller's own source, so the controller has to last until the click
// has sounded.
void PvpAudioMatchRewardsController::PlayExitButtonClick() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->ButtonExitMatchClick);
}

}  // namespace karvex::pvp
