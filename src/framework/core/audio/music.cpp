/*
 * Crossfades music between two looping sources. The static calls look up the instance and do
 * nothing without one. PlayInternal switches to the other source, has StopInternal fade out what
 * was playing, then schedules the new clip on the audio clock and fades it in. FadeVolumeTo does
 * the fading as a routine: runningFade makes the fades of a channel take turns, and latestFade
 * makes older ones give way. Target levels are relative to _volume, which is multiplied in when
 * they are applied.
 */
#include "framework/core/audio/music.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "framework/core/audio/audio_clip_info.h"

namespace karvex::core {

KARVEX_COMPONENT(Music);

namespace {

// Serves both as seconds, below which a fade counts as a cut, and as a volume, below which a
// target counts as silence.
constexpr float Negligible = 0.001F;

void Silence(AudioSource& source) {
    source.Stop();
    source.SetClip(nullptr);
}

}  // namespace

void Music::OnCreate() {
    AutoCreateManager::OnCreate();
    // A source here starts at full volume and unmuted, and has no effects, reverb zones or priority to set aside.
    for (Channel& channel : _channels) {
        channel.source = &AddComponent<AudioSource>();
        channel.source->SetLoop(true);
    }
}

void Music::Play(const Ref<AudioClip>& clip) {
    Play(clip, 1, 1, 0);
}

// The factor is applied here and again in the form this calls, so a volume of 0.5 reaches
// PlayInternal as 0.5 * 1.3 * 1.3 = 0.845. Rerouting one form through another changes how loud its
// tracks are.
void Music::Play(const Ref<AudioClip>& clip, float volume, float fadeDuration) {
    Play(clip, volume * _volumeAdjust, fadeDuration, 0);
}

void Music::Play(const Ref<AudioClip>& clip, float volume, float fadeDuration, float delay, float timeOffset) {
    if (const Ref<Music> music = Instance()) {
        music->PlayInternal(clip, volume * _volumeAdjust, fadeDuration, delay, timeOffset);
    }
}

// Goes through two more forms, so three factors meet: a clip volume of 0.5 arrives as about 1.1.
void Music::Play(const IAudioClipInfo& clipInfo, float fadeDuration) {
    Play(clipInfo.Clip(), clipInfo.Volume() * _volumeAdjust, fadeDuration);
}

void Music::Play(const IAudioClipInfo& clipInfo, float fadeDuration, float delay) {
    Play(clipInfo.Clip(), clipInfo.Volume() * _volumeAdjust, fadeDuration, delay);
}

void Music::Stop(float fadeDuration, float delay) {
    if (const Ref<Music> music = Instance()) music->StopInternal(fadeDuration, delay);
}

// Compares names, so two clips of the same name count as one. The answer is true from the call to
// Play, before the delay is over, and false from the call to Stop, while the track may still be
// fading out.
bool Music::IsPlayingMusic(const Ref<AudioClip>& clip) {
    const Ref<Music> music = Instance();
    // A missing clip has no name to compare, and is never what plays.
    return music && clip && clip->Name() == music->_currentMusicClip;
}

void Music::FadeVolume(float volume, float duration) {
    if (const Ref<Music> music = Instance()) music->FadeVolumeInternal(volume, duration);
}

void Music::FadeVolumeInternal(float volume, float duration) {
    for (Channel& channel : _channels) {
        // The target is relative to _volume: 0.8 asked for at a _volume of 0.5 leaves the source
        // at 0.4. Passing false keeps a track that is faded to 0 playing, so it can be faded up
        // again.
        StartRoutine(FadeVolumeTo(&channel, std::clamp(volume, 0.0F, 1.0F), duration, 0, false));
    }
}

float Music::Volume() {
    const Ref<Music> music = Instance();
    return music ? music->GetVolume() : 1;
}

void Music::SetVolume(float volume) {
    const Ref<Music> music = Instance();
    if (!music) return;
    volume = std::clamp(volume, 0.0F, 1.0F);
    // Scales the sources in proportion: going from 0.5 to 0.25 gives a ratio of 0.5, and a source
    // at 0.4 drops to 0.2. A _volume of zero cannot be divided by, so the new volume serves as the
    // factor.
    const float ratio = Approximately(music->_volume, 0) ? volume : volume / music->_volume;
    for (const Channel& channel : music->_channels) {
        const float present = channel.source->Volume();
        channel.source->SetVolume(Approximately(present, 0) ? ratio : present * ratio);
    }
    music->_volume = volume;
}

bool Music::Mute() {
    const Ref<Music> music = Instance();
    return music && music->GetMute();
}

void Music::SetMute(bool mute) {
    const Ref<Music> music = Instance();
    if (!music) return;
    for (const Channel& channel : music->_channels) channel.source->SetMute(mute);
    music->_mute = mute;
}

bool Music::Pause() {
    const Ref<Music> music = Instance();
    return music && music->GetPause();
}

void Music::SetPause(bool pause) {
    const Ref<Music> music = Instance();
    if (!music) return;
    music->_pause = pause;
    // Acts on the current source alone; a track still fading out on the other is not paused.
    AudioSource& source = *music->_channels[music->_currentSource].source;
    pause ? source.Pause() : source.Play();
}

void Music::Unpause() {
    if (const Ref<Music> music = Instance()) music->UnpauseInternal();
}

void Music::UnpauseInternal() {
    for (const Channel& channel : _channels) channel.source->UnPause();
}

void Music::PlayInternal(const Ref<AudioClip>& clip, float volume, float fadeDuration, float delay, float timeOffset) {
    // A delay of 0 becomes 0.25 seconds. The raised value also goes to StopInternal, so that the
    // old track's fade-out begins when the new one starts.
    delay = std::max(delay, static_cast<float>(MinDelay));
    _currentSource = (_currentSource + 1) % _channels.size();
    Channel& next = _channels[_currentSource];
    next.source->SetVolume(0);
    next.source->Stop();
    // Has to come before the clip and the name are set, since it takes the clip from a source that
    // is not playing, as next now is, and clears the name. A fade to 0 that it starts on next
    // gives way to the later request below.
    StopInternal(fadeDuration, delay);

    next.source->SetClip(clip);
    // Scheduling starts a new playback, so the end time that StopInternal gave this source cannot cut the new track.
    next.source->PlayScheduled(Time::AudioTime() + delay);
    next.source->SetPosition(timeOffset);
    if (fadeDuration > 0) {
        StartRoutine(FadeVolumeTo(&next, volume, fadeDuration, delay, true));
    } else {
        // An earlier fade-out on this source must not silence the new track.
        ++next.latestFade;
        next.source->SetVolume(_volume * volume);
    }
    // A missing clip plays nothing, so no name stands for it.
    _currentMusicClip = clip ? clip->Name() : std::string();
}

void Music::StopInternal(float fadeDuration, float delay) {
    for (Channel& channel : _channels) {
        if (!channel.source->IsPlaying()) channel.source->SetClip(nullptr);
        // A cut takes effect at once, whatever the delay.
        if (std::abs(fadeDuration) < Negligible) {
            Silence(*channel.source);
        } else {
            StartRoutine(FadeVolumeTo(&channel, 0, fadeDuration, delay, true));
            // Ends the sound by the audio clock rather than by a frame: a fade of 1 with a delay
            // of 0.25 ends 1.25 seconds from now.
            channel.source->SetScheduledEndTime(Time::AudioTime() + fadeDuration + delay);
        }
    }
    _currentMusicClip.clear();
}

Routine Music::FadeVolumeTo(Channel* channel, float targetVolume, float duration, float delay, bool stopWhenEnds) {
    // Every fade that is waiting its turn gives way to a newer one too, so that the last one asked for wins.
    const int ticket = ++channel->latestFade;
    const auto isCancelled = [&] { return ticket != channel->latestFade; };
    co_await While([channel] { return channel->runningFade; });
    if (isCancelled()) co_return;

    // Claims the channel for the delay as well as the fade. A fade that is replaced during its
    // delay still holds the channel until the delay is over, then skips the loop and lets the
    // newer one in.
    channel->runningFade = true;
    const double delayEnd = Time::AudioTime() + delay;
    co_await Until([delayEnd] { return Time::AudioTime() >= delayEnd; });

    AudioSource& source = *channel->source;
    const double initialTime = Time::AudioTime();
    const float initialVolume = source.Volume();
    // With a duration of 0 the loop is never entered, so nothing is divided by zero and the target
    // is set directly. Fading from 0 to 1.3 at a _volume of 0.5 gives 0.325 halfway.
    while (!isCancelled() && Time::AudioTime() - initialTime < duration) {
        const float progress = std::clamp(static_cast<float>((Time::AudioTime() - initialTime) / duration), 0.0F, 1.0F);
        source.SetVolume(_volume * (initialVolume + (targetVolume - initialVolume) * progress));
        co_await NextFrame();
    }
    // Released before the check for cancellation; returning first would leave the newer fade
    // waiting forever.
    channel->runningFade = false;
    if (isCancelled()) co_return;

    // The last step in the loop falls short of the target, so the exact value is set here.
    source.SetVolume(targetVolume * _volume);
    if (stopWhenEnds && std::abs(targetVolume) <= Negligible) Silence(source);
}

}  // namespace karvex::core
