#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace karvex {

/// Plays its clip, and any number of one-shots over it. Disabling it stops them all. Time scale has no effect on it.
class AudioSource : public Component {
public:
    void Describe(Fields& fields) override;

    /// Starts the clip afresh, or goes on when it was paused.
    void Play();
    void PlayDelayed(float seconds);
    /// Starts at that `Time::AudioTime`; the source counts as playing meanwhile. Forgets any scheduled end.
    void PlayScheduled(double audioTime);
    void SetScheduledEndTime(double audioTime);
    /// An empty clip is ignored.
    void PlayOneShot(const Ref<AudioClip>& clip, float volumeScale = 1);
    void Stop();
    void Pause() { _paused = IsPlaying() || _paused; }
    void UnPause() { _paused = false; }
    /// The clip or a one-shot is under way and not paused.
    bool IsPlaying() const { return !_paused && (_main || !_oneShots.empty()); }
    /// That clip is under way here, as the source's own or as a one-shot, and not paused.
    bool IsPlaying(const AudioClip& clip) const;

    /// Plays on a source of the engine's own, which outlives the caller and its scene.
    static void PlayDetached(const Ref<AudioClip>& clip, float volume = 1);

    const Ref<AudioClip>& Clip() const { return _clip; }
    /// Another clip stops the one that is playing.
    void SetClip(const Ref<AudioClip>& clip);
    /// Seconds into the clip. Set on a stopped source, it is where the next play starts.
    float Position() const;
    void SetPosition(float seconds);
    float Volume() const { return _volume; }
    /// Clamped to 0..1.
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch) { _pitch = pitch; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }
    /// For interface sounds that are heard while the listener is paused.
    void SetIgnoreListenerPause(bool ignore) { _ignoreListenerPause = ignore; }

private:
    friend class AudioMixer;

    struct Playback {
        std::uint64_t id = 0;
        std::shared_ptr<const SoundSamples> sound;
        double startTime = 0;
        std::optional<double> endTime;
        double position = 0;
        float volumeScale = 1;
    };

    void OnEnable() override;
    void OnDisable() override { Stop(); }

    Playback Begin(const AudioClip& clip, double audioTime);
    /// Plays the time between two readings of the audio clock.
    void Advance(double from, double to);
    /// Answers whether it goes on.
    bool Advance(Playback& playback, bool loop, double from, double to) const;

    Ref<AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _mute = false;
    bool _playOnEnable = false;
    bool _ignoreListenerPause = false;

    std::optional<Playback> _main;
    std::vector<Playback> _oneShots;
    double _startPosition = 0;
    bool _paused = false;
};

}  // namespace karvex
