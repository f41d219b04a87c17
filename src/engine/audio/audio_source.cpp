/*
 * Tracks what a source plays, one main clip and a list of one-shots, as positions on the audio
 * clock. Each start goes through Begin, which registers the source with the mixer; the mixer then
 * reads the playbacks and calls Advance on every update that does not hold the source. A
 * playback's id ties it to its voice in the speaker.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/audio/audio_mixer.h"
#include "engine/math/scalar.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace karvex {
namespace {

Global<Ref<AudioSource>> detachedSource;

}  // namespace

KARVEX_COMPONENT(AudioSource);

void AudioSource::Describe(Fields& fields) {
    fields("clip", _clip);
    fields("volume", _volume).Range(0, 1);
    fields("pitch", _pitch);
    fields("loop", _loop);
    fields("mute", _mute);
    fields("playOnEnable", _playOnEnable);
    fields("ignoreListenerPause", _ignoreListenerPause);
    fields.Method("Play", &AudioSource::Play);
    fields.Method("Stop", &AudioSource::Stop);
}

void AudioSource::OnEnable() {
    if (_playOnEnable) Play();
}

void AudioSource::Play() {
    // Only a paused main clip is resumed. With nothing but one-shots paused the clip starts
    // afresh, and Begin lifts the pause for them too.
    if (_paused && _main) return UnPause();
    PlayDelayed(0);
}

void AudioSource::PlayDelayed(float seconds) {
    PlayScheduled(Time::AudioTime() + seconds);
}

void AudioSource::PlayScheduled(double audioTime) {
    if (!_clip || !IsActiveAndEnabled()) return;
    _main = Begin(*_clip, audioTime);
    // The stored position serves one start: after SetPosition(2) on a stopped source the next play
    // begins at 2, the one after at 0.
    _main->position = std::exchange(_startPosition, 0);
}

void AudioSource::SetScheduledEndTime(double audioTime) {
    if (_main) _main->endTime = audioTime;
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volumeScale) {
    if (!clip || !IsActiveAndEnabled()) return;
    _oneShots.push_back(Begin(*clip, Time::AudioTime()));
    _oneShots.back().volumeScale = std::max(volumeScale, 0.0F);
}

void AudioSource::PlayDetached(const Ref<AudioClip>& clip, float volume) {
    Ref<AudioSource>& source = *detachedSource;
    if (!source) {
        SceneObject& object = SceneObject::Create("DetachedSounds");
        object.SetHidden(true);
        object.KeepAcrossScenes();
        source = &object.AddComponent<AudioSource>();
    }
    source->PlayOneShot(clip, volume);
}

bool AudioSource::IsPlaying(const AudioClip& clip) const {
    const auto sounds = [&clip](const Playback& playback) {
        return clip.Samples() && playback.sound == clip.Samples();
    };
    return !_paused && ((_main && sounds(*_main)) || std::ranges::any_of(_oneShots, sounds));
}

void AudioSource::Stop() {
    _main.reset();
    _oneShots.clear();
    _startPosition = 0;
    _paused = false;
}

void AudioSource::SetClip(const Ref<AudioClip>& clip) {
    // The exchange yields the old clip, so setting the same clip again does not interrupt it.
    // One-shots go on either way.
    if (std::exchange(_clip, clip) != clip) _main.reset();
}

float AudioSource::Position() const {
    return static_cast<float>(_main ? _main->position : _startPosition);
}

void AudioSource::SetPosition(float seconds) {
    (_main ? _main->position : _startPosition) = std::max(seconds, 0.0F);
    // The speaker reads a position only for an id it does not know, so a jump is heard only under
    // a new one.
    if (_main) _main->id = AudioMixer::Current().NewPlaybackId();
}

void AudioSource::SetVolume(float volume) {
    _volume = Clamp01(volume);
}

AudioSource::Playback AudioSource::Begin(const AudioClip& clip, double audioTime) {
    _paused = false;
    AudioMixer& mixer = AudioMixer::Current();
    mixer.Add(*this);
    return {.id = mixer.NewPlaybackId(), .sound = clip.Samples(), .startTime = audioTime};
}

void AudioSource::Advance(double from, double to) {
    if (_main && !Advance(*_main, _loop, from, to)) _main.reset();
    std::erase_if(_oneShots, [&](Playback& shot) { return !Advance(shot, false, from, to); });
}

bool AudioSource::Advance(Playback& playback, bool loop, double from, double to) const {
    if (playback.endTime && to >= *playback.endTime) return false;
    // Only the time after the start counts: a step from 10 to 10.5 with a start at 10.2 and pitch
    // 2 adds 0.3 * 2 = 0.6 seconds. A start still ahead, or a negative pitch, adds nothing.
    playback.position += std::max(to - std::max(from, playback.startTime), 0.0) * std::max(_pitch, 0.0F);
    const double length = playback.sound->Seconds();
    // The remainder keeps the overshoot, so 2.3 in a clip of 2 seconds becomes 0.3. An empty clip
    // skips this, as fmod by zero gives NaN, and ends below even when looping.
    if (loop && length > 0) playback.position = std::fmod(playback.position, length);
    return playback.position < length;
}

}  // namespace karvex
