#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/localization/sound_localization.h"

namespace karvex::level {

/// A mission's music and opening sound, and the silence of a pause. The level controller owns it and runs its routines;
/// its fields are the controller's own scene fields, kept here so that every kind of level shares one audio path.
class LevelAudio {
public:
    void Describe(Fields& fields);

    void ToggleGameMusic(bool enabled);
    const core::AudioClipInfo& GameMusic() const { return _gameMusic; }

    void PlayStartSound();
    /// Fades the music in or out, as the player's setting now asks.
    void CheckChangesInSoundSettings(Component& host);
    void FadeMusicOut(Component& host);

    void PauseSources();
    void ResumeSources();

private:
    // The fades take no source and clip: the only source a level fades is its music's, with the music's clip.
    Routine PlayAudio(float targetVolume, float fadeDuration);
    Routine StopAudio(float fadeDuration);

    Ref<AudioSource> _gameMusicAudioSource;
    core::AudioClipInfo _gameMusic;
    Ref<AudioSource> _startMissionAudioSource;
    core::AudioClipInfo _startMissionSound;
    localization::AssetLocalization::SoundLocalization _startMissionLocalizedSounds;
    float _gameMusicFadeInDuration = 0;
    float _gameMusicFadeOutDuration = 1;

    bool _isPlaying = false;
    /// The fade that runs: a new one stops it, or the two would step the volume against each other.
    RoutineHandle _fade;
    /// The sources that the last pause stopped. A paused source keeps its own place in its clip, so no list of play
    /// positions goes beside it.
    std::vector<Ref<AudioSource>> audioSources;
};

}  // namespace karvex::level
