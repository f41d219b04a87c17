/*
 * Once a frame, moves the registered sources along the audio clock and gives the speaker the
 * voices to be heard. Sources join through Add and are dropped once they neither play nor are
 * paused. The static AudioListener functions work on this same mixer's volume, pause flag and
 * source list.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <utility>

#include "base/log.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/math/scalar.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex {
namespace {

Global<AudioMixer> mixer;

void UpdateMixer() {
    mixer->Update();
}

KARVEX_FRAME_HOOK(phase::LateUpdate, UpdateMixer, 100);

}  // namespace

AudioMixer& AudioMixer::Current() {
    return *mixer;
}

AudioMixer::AudioMixer() : _time(Time::AudioTime()) {
    if (Engine::Current().Options().headless) return;
    _speaker = Speaker::Open();
    if (!_speaker) Log::Info("No sound device: playing in silence");
    // No frame may follow a pause to silence the speaker.
    Application::PauseChanged().Subscribe(this, &AudioMixer::Update);
}

void AudioMixer::Add(AudioSource& source) {
    const Ref<AudioSource> added = &source;
    // Listed twice, a source would advance twice in each update and play at double speed.
    if (std::ranges::find(_sources, added) == _sources.end()) _sources.push_back(added);
}

void AudioMixer::Update() {
    // The clock is read even when all sources are held, so a pause is not made up for afterwards
    // in one jump.
    const double before = std::exchange(_time, Time::AudioTime());
    // IsPlaying is false for a paused source, hence the second test: UnPause does not add the
    // source again, so dropping it here would leave it stuck.
    std::erase_if(_sources, [](const auto& source) { return !source || !(source->IsPlaying() || source->_paused); });

    _voices.clear();
    for (const Ref<AudioSource>& source : _sources) {
        // A held source yields no voices, so the speaker ends them and later starts them again
        // from the stored position.
        if (IsHeld(*source)) continue;
        // Before advancing, so that the speaker hears a new sound from its very first sample.
        if (_speaker) CollectVoices(*source);
        source->Advance(before, _time);
    }
    if (_speaker) _speaker->Follow(_voices);
}

bool AudioMixer::IsHeld(const AudioSource& source) const {
    return source._paused || Application::IsPaused() || (_paused && !source._ignoreListenerPause);
}

void AudioMixer::CollectVoices(const AudioSource& source) {
    // Muting sets the gain to 0 but keeps the voice, so the sound is still in step when unmuted.
    const float gain = source.Mute() ? 0 : source.Volume() * _volume;
    const auto collect = [&](const AudioSource::Playback& playback, bool loop) {
        if (playback.startTime > _time || source.Pitch() <= 0) return;
        _voices.push_back(
            {playback.id, playback.sound, playback.position, gain * playback.volumeScale, source.Pitch(), loop});
    };
    if (source._main) collect(*source._main, source.Loop());
    for (const AudioSource::Playback& shot : source._oneShots) collect(shot, false);
}

float AudioListener::Volume() {
    return mixer->_volume;
}
void AudioListener::SetVolume(float volume) {
    mixer->_volume = Clamp01(volume);
}
bool AudioListener::IsPaused() {
    return mixer->_paused;
}
void AudioListener::SetPaused(bool paused) {
    mixer->_paused = paused;
}

std::vector<Ref<AudioSource>> AudioListener::PlayingSources() {
    std::vector<Ref<AudioSource>> playing = mixer->_sources;
    std::erase_if(playing, [](const auto& source) { return !source || !source->IsPlaying(); });
    return playing;
}

}  // namespace karvex
