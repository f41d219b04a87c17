#include "game/level/controller/level_audio.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scenes.h"
#include "game/app/app.h"

namespace karvex::level {
namespace {

constexpr float FadeStepSeconds = 0.1F;
constexpr float Inaudible = 0.001F;

}  // namespace

void LevelAudio::Describe(Fields& fields) {
    fields("_gameMusicAudioSource", _gameMusicAudioSource);
    fields("_gameMusic", _gameMusic);
    fields("_startMissionAudioSource", _startMissionAudioSource);
    fields("_startMissionSound", _startMissionSound);
    fields("_startMissionLocalizedSounds", _startMissionLocalizedSounds);
    fields("_gameMusicFadeInDuration", _gameMusicFadeInDuration);
    fields("_gameMusicFadeOutDuration", _gameMusicFadeOutDuration);
}

void LevelAudio::ToggleGameMusic(bool enabled) {
    if (_gameMusicAudioSource) _gameMusicAudioSource->SetEnabled(enabled);
}

void LevelAudio::PlayStartSound() {
    if (!_startMissionAudioSource) return;
    // The one-shot stays silent while the player has sound off.
    core::AudioSourceExtensions::PlayOneShot(*_startMissionAudioSource,
                                             _startMissionLocalizedSounds.GetLocalizedSound(_startMissionSound));
}

void LevelAudio::CheckChangesInSoundSettings(Component& host) {
    // A level without music has nothing to fade; without the application there is no setting to follow.
    if (!_gameMusicAudioSource || !App::IsValid()) return;
    const bool isPlaying = _gameMusicAudioSource->IsPlaying();
    if (!App::MusicEnabled()) {
        if (isPlaying) FadeMusicOut(host);
    } else if (!isPlaying || _gameMusicAudioSource->Volume() < Inaudible) {
        _fade.Stop();
        _fade = host.StartRoutine(PlayAudio(_gameMusic.Volume(), _gameMusicFadeInDuration));
    }
}

void LevelAudio::FadeMusicOut(Component& host) {
    if (!_isPlaying) return;
    _fade.Stop();
    _fade = host.StartRoutine(StopAudio(_gameMusicFadeOutDuration));
}

Routine LevelAudio::PlayAudio(float targetVolume, float fadeDuration) {
    const Ref<AudioSource> source = _gameMusicAudioSource;
    if (!std::exchange(_isPlaying, true)) {
        source->SetMute(false);
        source->SetVolume(0);
        source->SetClip(_gameMusic.Clip());
        source->Play();
    }
    const int steps = std::max(1, RoundToInt(fadeDuration / FadeStepSeconds));
    const float volumeStep = (targetVolume - source->Volume()) / static_cast<float>(steps);
    for (int step = 1; step < steps; ++step) {
        source->SetVolume(source->Volume() + volumeStep);
        co_await Seconds(FadeStepSeconds);
    }
    source->SetVolume(targetVolume);
}

Routine LevelAudio::StopAudio(float fadeDuration) {
    co_await PlayAudio(0, fadeDuration);
    _gameMusicAudioSource->Stop();
    _isPlaying = false;
}

void LevelAudio::PauseSources() {
    for (const Ref<AudioSource>& source : AudioListener::PlayingSources()) {
        // The application's own sources play the interface's clicks.
        if (source->GetSceneObject().GetScene() == &Scenes::Persistent()) continue;
        source->Pause();
        audioSources.push_back(source);
    }
}

void LevelAudio::ResumeSources() {
    // A paused source keeps its place in its clip, and plays on from there.
    for (const Ref<AudioSource>& source : std::exchange(audioSources, {})) {
        if (source) source->UnPause();
    }
}

}  // namespace karvex::level
