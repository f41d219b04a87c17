#pragma once

#include <array>
#include <string>

#include "engine/audio/audio_clip.h"
#include "framework/core/singleton.h"

namespace karvex {
class AudioSource;
}

namespace karvex::core {

class IAudioClipInfo;

/// The one music player: a new track starts on one source while the last fades out on the other. Times are seconds on
/// the audio clock. After the application has quit, its operations do nothing. Each static operation works through
/// the one instance's own form, but for the three setters: a static and a member function cannot share a name and
/// parameters, so `SetVolume`, `SetMute` and `SetPause` act on the instance themselves.
class Music : public AutoCreateManager<Music> {
public:
    static constexpr std::string_view SingletonName = "Framework.Music";

    // The forms raise the volume by different factors, which the tracks' levels were tuned to.
    static void Play(const Ref<AudioClip>& clip);
    static void Play(const Ref<AudioClip>& clip, float volume, float fadeDuration = 1);
    static void Play(const Ref<AudioClip>& clip, float volume, float fadeDuration, float delay, float timeOffset = 0);
    static void Play(const IAudioClipInfo& clipInfo, float fadeDuration = 1);
    static void Play(const IAudioClipInfo& clipInfo, float fadeDuration, float delay);
    static void Stop(float fadeDuration, float delay = 0);
    static bool IsPlayingMusic(const Ref<AudioClip>& clip);

    /// Fades the sources, leaving `Volume` as it is.
    static void FadeVolume(float volume, float duration);
    static float Volume();
    static void SetVolume(float volume);
    static bool Mute();
    static void SetMute(bool mute);
    static bool Pause();
    static void SetPause(bool pause);
    static void Unpause();

private:
    static constexpr int NumSources = 2;
    static constexpr double MinDelay = 0.25;
    /// The factor that each public form of `Play` applies.
    static constexpr float _volumeAdjust = 1.3F;

    /// A source with its fade marks, which stand in for a map of running fades and one of fades being cancelled,
    /// both by source. The count of fades asked for lets every fade that is still waiting its turn give way to a newer
    /// one: with only a cancelling mark, a third fade could start beside the second, and the two fight over the volume.
    struct Channel {
        Ref<AudioSource> source;
        bool runningFade = false;
        int latestFade = 0;
    };

    void OnCreate() override;

    void PlayInternal(const Ref<AudioClip>& clip, float volume, float fadeDuration, float delay, float timeOffset);
    void StopInternal(float fadeDuration, float delay);
    void FadeVolumeInternal(float volume, float duration);
    void UnpauseInternal();
    float GetVolume() const { return _volume; }
    bool GetMute() const { return _mute; }
    bool GetPause() const { return _pause; }
    Routine FadeVolumeTo(Channel* channel, float targetVolume, float duration, float delay, bool stopWhenEnds);

    std::array<Channel, NumSources> _channels;
    std::size_t _currentSource = 0;
    std::string _currentMusicClip;
    float _volume = 1;
    bool _mute = false;
    bool _pause = false;
};

}  // namespace karvex::core
