/*
 * Supplies clips with their volumes and plays them when the sound switch is on. AudioClipInfo
 * finds its clip when asked, while BundledAudioClipInfo listens for its bundle and then holds the
 * loaded clip.
 */
#include "framework/core/audio/audio_clip_info.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/global.h"
#include "framework/core/random/random_generator.h"

namespace karvex::core {

namespace {
Global<bool> soundIsOn{true};
}

bool SoundSwitch::IsOn() {
    return *soundIsOn;
}
void SoundSwitch::Set(bool isOn) {
    *soundIsOn = isOn;
}

void AudioClipInfo::Describe(Fields& fields) {
    fields("weakReferenceClip", _weakReferenceClip).Note("WeakReference", "AudioClip");
    fields("_clip", _clip);
    fields("_volume", _volume);
}

Ref<AudioClip> AudioClipInfo::Clip() const {
    // The direct clip wins; otherwise the weak reference loads synchronously, so the first call
    // may be slow and later ones use the controller's cache.
    return _clip ? _clip : _weakReferenceClip.GetAssetReference<AudioClip>();
}

void BundledAudioClipInfo::Describe(Fields& fields) {
    fields("_volume", _volume);
    fields("_clipName", _clipName);
}

void BundledAudioClipInfo::Setup(std::string clipBundle) {
    // Set up again for another bundle, it must not go on hearing the first one's readiness as well.
    Clear();
    _clipBundle = std::move(clipBundle);
    // Held so that Clear unsubscribes from the same manager that was subscribed to, even if the
    // slot has changed since.
    _bundles = &BundleProvider::Get();
    _bundles->BundleReady().Subscribe(this, &BundledAudioClipInfo::OnBundleReady);
}

// Needs Setup first, which sets `_bundles`. If the bundle is not ready the clip stays empty, and
// OnBundleReady calls this again later.
void BundledAudioClipInfo::Load() {
    if (!_loadedClip)
        _loadedClip = _bundles->LoadAsset(_clipName, _clipBundle, ObjectType::Of<AudioClip>()).As<AudioClip>();
}

// Ends the subscription alone; a clip already loaded stays available.
void BundledAudioClipInfo::Clear() {
    if (_bundles) _bundles->BundleReady().Unsubscribe(this, &BundledAudioClipInfo::OnBundleReady);
}

void BundledAudioClipInfo::OnBundleReady(const std::string& bundleName) {
    // The signal is raised for other bundles too.
    if (bundleName == _clipBundle) Load();
}

void AudioSourceExtensions::PlayOneShot(AudioSource& source, const IAudioClipInfo& clipInfo) {
    // The switch is tested before Clip, so with sound off no clip is loaded just to stay silent.
    if (SoundSwitch::IsOn()) source.PlayOneShot(clipInfo.Clip(), clipInfo.Volume());
}

void AudioSourceExtensions::PlayOneShot(AudioSource& source, const std::vector<AudioClipInfo>& clipInfos) {
    if (!clipInfos.empty()) PlayOneShot(source, RandomUtils::Sample(clipInfos));
}

}  // namespace karvex::core
