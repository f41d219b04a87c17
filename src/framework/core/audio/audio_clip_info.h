#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "framework/core/assets/weak_reference.h"

namespace karvex {
class AudioSource;
}

namespace karvex::core {

/// The player's sound switch, which the application keeps up to date here. On until then.
class SoundSwitch {
public:
    static bool IsOn();
    static void Set(bool isOn);
};

/// A clip with the volume to play it at.
class IAudioClipInfo {
public:
    virtual ~IAudioClipInfo() = default;

    virtual float Volume() const = 0;
    virtual Ref<AudioClip> Clip() const = 0;
};

/// A clip that is assigned directly, or else loaded on use through a weak reference.
class AudioClipInfo : public IAudioClipInfo {
public:
    AudioClipInfo() = default;
    explicit AudioClipInfo(Ref<AudioClip> clip, float volume = 1) : _clip(std::move(clip)), _volume(volume) {}

    void Describe(Fields& fields);

    float Volume() const override { return _volume; }
    Ref<AudioClip> Clip() const override;
    const WeakReferenceObject& WeakReferenceClip() const { return _weakReferenceClip; }

private:
    WeakReferenceObject _weakReferenceClip;
    Ref<AudioClip> _clip;
    float _volume = 1;
};

/// A clip in a bundle, which loads itself once the bundle is ready. Do not move it after `Setup`.
class BundledAudioClipInfo : public Tracked, public IAudioClipInfo {
public:
    void Describe(Fields& fields);

    float Volume() const override { return _volume; }
    Ref<AudioClip> Clip() const override { return _loadedClip; }
    bool IsReady() const { return static_cast<bool>(_loadedClip); }

    /// By the bundle's name: the framework knows bundles by name only, through the manager that the application sets.
    void Setup(std::string clipBundle);
    /// Requests the bundle when it is not ready.
    void Load();
    void Clear();

private:
    void OnBundleReady(const std::string& bundleName);

    float _volume = 1;
    std::string _clipName;
    /// Set by Setup; Clear also runs before the first Setup (and on a clip never set up), so it checks.
    Ref<IBundleProvider> _bundles;
    std::string _clipBundle;
    Ref<AudioClip> _loadedClip;
};

namespace AudioSourceExtensions {

/// Plays over whatever the source plays, if the sound switch is on.
void PlayOneShot(AudioSource& source, const IAudioClipInfo& clipInfo);
/// One of them at random.
void PlayOneShot(AudioSource& source, const std::vector<AudioClipInfo>& clipInfos);

}  // namespace AudioSourceExtensions

}  // namespace karvex::core
