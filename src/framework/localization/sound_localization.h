#pragma once

#include <vector>

#include "engine/device/device.h"
#include "framework/core/audio/audio_clip_info.h"

namespace karvex::localization::AssetLocalization {

/// A spoken sound in one language.
class SoundLocalizationInfo {
public:
    void Describe(Fields& fields);

    SystemLanguage Language() const { return _language; }
    const core::AudioClipInfo& Audio() const { return _audioClipInfo; }

private:
    SystemLanguage _language = SystemLanguage::English;
    core::AudioClipInfo _audioClipInfo;
};

/// A field for the versions of one spoken sound. The mission's start, won and lost screens hold one; the end of an
/// arena match plays no spoken sound here, since its screen has no sound of its own to localize, so none holds one.
class SoundLocalization {
public:
    void Describe(Fields& fields);

    /// The current language's version, else `defaultValue`.
    core::AudioClipInfo GetLocalizedSound(const core::AudioClipInfo& defaultValue) const;

private:
    std::vector<SoundLocalizationInfo> _soundInfos;
};

}  // namespace karvex::localization::AssetLocalization
