#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "base/tracked.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/asset.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/views/composer.h"
#include "game/pvp/hub/screens/asset_table_loader.h"

namespace karvex {
class AudioSource;
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::core {
class IRoutineHelper;
}

namespace karvex::level {
class LevelController;
}

namespace karvex::pvp {

class ArenaLevelController;
class IArenaPlayer;
struct RespawnInfo;
struct SensorPingInfo;

/// A piece of music of a match's phase, with how it fades in and where it starts.
class PvpMusicInfo {
public:
    void Describe(Fields& fields);

    Ref<AudioClip> Clip() const;
    float Volume() const { return _volume; }
    float FadeDuration() const { return _fadeDuration; }
    float TimeOffset() const { return _timeOffset; }

private:
    core::WeakReferenceObject _weakReferenceObjectClip;
    Ref<AudioClip> _clip;
    float _volume = 1;
    float _fadeDuration = 0;
    float _timeOffset = 0;
};

/// One of several clips, chosen at random each time.
class PvpRandomizedFXAudio {
public:
    void Describe(Fields& fields);

    /// None without clips.
    Ref<AudioClip> Clip() const;

private:
    std::vector<Ref<AudioClip>> _clips;
};

/// The sounds of a PvP match, of its interface and of its end.
class PvpAudioAssetTable : public Asset {
public:
    void Describe(Fields& fields) override;

    PvpMusicInfo MusicPvpBriefing;
    PvpMusicInfo MusicPvpNormal;
    PvpMusicInfo MusicPvpRespawn;
    PvpMusicInfo MusicPvpCountdown;
    PvpMusicInfo MusicEndOfMatch;
    core::AudioClipInfo SoundPvpRespawnIn;
    core::AudioClipInfo SoundPvpRespawnOut;
    core::AudioClipInfo SoundSensorClose;
    core::AudioClipInfo SoundSensorNear;
    core::AudioClipInfo SoundSensorFar;
    core::AudioClipInfo SoundSensorVeryFar;
    core::AudioClipInfo SoundBriefingLabelChange;
    core::AudioClipInfo SoundBriefingPlayerInfoEnter;
    PvpRandomizedFXAudio SoundPlayerHit;
    core::AudioClipInfo SoundKillToastsEnter;
    core::AudioClipInfo SoundLastSeconds;
    core::AudioClipInfo ButtonOpponentMoreInfoClick;
    core::AudioClipInfo ButtonRespawnNowClick;
    core::AudioClipInfo ButtonViewRewardsClick;
    core::AudioClipInfo ButtonExitMatchClick;
    core::AudioClipInfo ButtonExpandScoreBoardPress;
    core::AudioClipInfo ButtonExpandScoreBoardRelease;
    core::AudioClipInfo SoundRewardsFirstCardOpen;
    core::AudioClipInfo SoundRewardsCardOpen;
    core::AudioClipInfo SoundRewardsLastCardOpen;
    core::AudioClipInfo SoundRewardsInfoGeneral;
    core::AudioClipInfo SoundRewardsInfoDetailed;
};

/// Loads the shipped table once.
class PvpAudioAssetTableLoader {
public:
    static constexpr std::string_view tableName = "PvpAudioAssetTable";
    static constexpr std::string_view assetBasePath = "";

    /// Throws `MissingReferenceError` when the table does not ship.
    const PvpAudioAssetTable& GetPvpAudioAssetTable();

private:
    AssetTableLoader<PvpAudioAssetTable> _loader{std::string(tableName), std::string(assetBasePath)};
};

/// Plays effects on a source of its own, no one clip more often than every 0.1 s, and the music through the game's
/// music player.
class PvpAudioSystem : public Tracked {
public:
    static constexpr double soundPlayRate = 0.1;

    PvpAudioSystem(core::IRoutineHelper& routineHelper, Transform& parent, const std::string& containerName);
    ~PvpAudioSystem() override;

    /// After `delay` seconds when it is above 0, else at once.
    void PlaySingleShotAudio(const Ref<AudioClip>& audioClip, float volume, float delay = 0);
    void PlaySingleShotAudio(const core::AudioClipInfo& info, float delay = 0);
    void PlaySingleShotAudio(const PvpRandomizedFXAudio& randomized, float delay = 0);
    /// Drops the play when the clip's name played less than `soundPlayRate` ago, or the container is gone; answers
    /// whether it played.
    bool PlaySingleShotSoundInternal(const Ref<AudioClip>& audioClip, float volume);
    void PlayMusic(const PvpMusicInfo& musicClipInfo, float delay = 0);
    void PlayMusic(const Ref<AudioClip>& clip, float volume, float fadeDuration, float delay, float timeOffset);
    void StopMusic(float fadeDuration);
    void Dispose();

private:
    Ref<AudioSource> _singleShotAudioSource;
    core::IRoutineHelper& _routineHelper;
    Ref<SceneObject> _audioContainer;
    std::map<std::string, double> _audioTimeStamps;
};

/// The events of a match that its sounds follow.
class PvpAudioEventHub : public Tracked {
public:
    static constexpr int matchLastSecondsMusicFadeDuration = 1;

    struct BriefingTimerTickInfo {
        float TimeRemaining = 0;
        int SecondsRemaining = 0;
    };
    struct MatchLastSecondsInfo {
        float TimeRemaining = 0;
        int SecondsRemaining = 0;
    };
    /// Very far 0, far 1, near 2, close 3.
    struct SensorValueChangedInfo {
        float Value = 0;
        int Distance = 0;
    };

    /// Listens to the level and the arena; either may be missing.
    PvpAudioEventHub(level::LevelController* level, ArenaLevelController* arena);
    ~PvpAudioEventHub() override;

    Signal<> StartBriefing;
    Signal<const BriefingTimerTickInfo&> BriefingTimerTick;
    Signal<> StartMatch;
    Signal<> LocalPlayerKilled;
    Signal<> OpponentPlayerKilled;
    Signal<> LocalPlayerDamageTaken;
    Signal<> PlayerRespawn;
    Signal<> MatchEnd;
    Signal<> MatchLastSecondsEnter;
    Signal<const MatchLastSecondsInfo&> MatchLastSeconds;
    Signal<const SensorValueChangedInfo&> SensorValueChanged;

    void Dispose();

    /// The match timer's update: seconds left, whether the last seconds' pressure is on, and how long it lasts.
    void OnMatchTimerUpdate(float secondsLeft, bool isInLastSecondsPressure, int lastSecondsDuration);

private:
    void OnCountdown(TimeSpan remaining);
    void OnKill(const IArenaPlayer& killer, const IArenaPlayer& victim, bool headshot);
    void OnRespawn(const RespawnInfo& info);
    void OnSensorPing(const SensorPingInfo& info);

    Ref<level::LevelController> _level;
    Ref<ArenaLevelController> _arena;
    bool _isInLastSeconds = false;
};

/// Plays the match's music and effects as its events come.
class PvpAudioController : public Tracked {
public:
    PvpAudioController(std::unique_ptr<PvpAudioSystem> audioSystem, std::unique_ptr<PvpAudioEventHub> eventHub,
                       const PvpAudioAssetTable& audioAssetTable);
    ~PvpAudioController() override;

    void RegisterListeners();
    void DisposeListeners();
    void Dispose();

private:
    void OnCountdownSecond(int secondsRemaining);

    std::unique_ptr<PvpAudioSystem> _audioSystem;
    std::unique_ptr<PvpAudioEventHub> _eventHub;
    const PvpAudioAssetTable* _audioAssetTable;
    int _lastCountdownSecond = 0;
    bool _isInLastSeconds = false;
};

/// Puts a match's sounds together when the arena level starts, in place of the level's own game music. Its sounds
/// follow the running level and arena controllers.
class PvpAudioComposer : public ui::Composer {
public:
    struct CompositionInfo {
        Transform* AudioContainerParent = nullptr;
        std::string AudioContainerName;
    };

    explicit PvpAudioComposer(const CompositionInfo& info);
    ~PvpAudioComposer() override;

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    PvpAudioAssetTableLoader _loader;
    std::unique_ptr<PvpAudioController> _audioController;
};

/// The briefing's sounds.
class PvpAudioArenaBriefingController {
public:
    PvpAudioArenaBriefingController(Transform& parent, const std::string& containerName);
    void PlayPlayerInfoEnterFX(float delay) const;
    void PlayLabelChangeFX() const;

private:
    PvpAudioAssetTableLoader _loader;
    std::unique_ptr<PvpAudioSystem> _audioSystem;
    const PvpAudioAssetTable* _audioAssetTable;
};

/// The sounds of the match interface's buttons.
class PvpHudAudioController {
public:
    PvpHudAudioController(Transform& parent, const std::string& containerName);
    void PlayOpponentMoreInfoButtonClick() const;
    void PlayRespawnButtonClick() const;
    void PlayScoreBoardExpandButtonPress() const;
    void PlayScoreBoardExpandButtonRelease() const;

private:
    PvpAudioAssetTableLoader _loader;
    std::unique_ptr<PvpAudioSystem> _audioSystem;
    const PvpAudioAssetTable* _audioAssetTable;
};

/// The sounds of the end of a match.
class PvpAudioMatchRewardsController {
public:
    /// Plays on a source of its own, under `parent`.
    PvpAudioMatchRewardsController(Transform& parent, const std::string& containerName);
    void PlayPlayerInfoScoreboardEnter(float delay) const;
    void PlayFirstCardSound() const;
    void PlayCardSound(float delay = 0) const;
    void PlayLastCardSound() const;
    void PlayInfoSound() const;
    void PlayDetailedInfoSound(float delay = 0) const;
    void PlayViewRewardsButtonClick() const;
    void PlayExitButtonClick() const;

private:
    PvpAudioAssetTableLoader _loader;
    std::unique_ptr<PvpAudioSystem> _audioSystem;
    const PvpAudioAssetTable* _audioAssetTable;
};

}  // namespace karvex::pvp
