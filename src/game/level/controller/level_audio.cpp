// The level controller: the level's music, the start-of-mission sound and the silence of a pause.

#include <algorithm>

#include "base/numbers.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"

namespace karvex::level {
namespace {

constexpr float FadeStepSeconds = 0.1F;
constexpr float Inaudible = 0.001F;

}  // namespace

void LevelController::ToggleGameMusic(bool enabled) {
    if (_gameMusicAudioSource) _gameMusicAudioSource->SetEnabled(enabled);
}

void LevelController::RunMusicFade(Routine fade) {
    // A fade that starts stops the one that runs: the two would step the volume against each other, and a fade-out
    // that ends after a fade-in has begun would stop the music that the player has just turned back on.
    _musicFade.Stop();
    _musicFade = StartRoutine(std::move(fade));
}

void LevelController::CheckChangesInSoundSettings() {
    // A level without music has nothing to fade; without the application there is no setting to follow.
    if (!_gameMusicAudioSource || !App::IsValid()) return;
    const bool isPlaying = _gameMusicAudioSource->IsPlaying();
    if (App::MusicEnabled() && (!isPlaying || _gameMusicAudioSource->Volume() < Inaudible)) {
        RunMusicFade(
            PlayAudio(_gameMusicAudioSource, _gameMusic.Clip(), _gameMusic.Volume(), _gameMusicFadeInDuration));
    } else if (!App::MusicEnabled() && isPlaying) {
        RunMusicFade(StopAudio(_gameMusicAudioSource, _gameMusic.Clip(), _gameMusicFadeOutDuration));
    }
}

Routine LevelController::PlayAudio(Ref<AudioSource> source, Ref<AudioClip> clip, float targetVolume,
                                   float fadeDuration) {
    if (!_isPlaying) {
        source->SetMute(false);
        source->SetVolume(0);
        source->SetClip(clip);
        source->Play();
        _isPlaying = true;
    }
    const int steps = std::max(1, RoundToInt(fadeDuration / FadeStepSeconds));
    const float volumeStep = (targetVolume - source->Volume()) / static_cast<float>(steps);
    for (int step = 1; step < steps; ++step) {
        source->SetVolume(source->Volume() + volumeStep);
        co_await Seconds(FadeStepSeconds);
    }
    source->SetVolume(targetVolume);
}

Routine LevelController::StopAudio(Ref<AudioSource> source, Ref<AudioClip> clip, float fadeDuration) {
    co_await PlayAudio(source, std::move(clip), 0, fadeDuration);
    source->Stop();
    _isPlaying = false;
}

}  // namespace karvex::level
