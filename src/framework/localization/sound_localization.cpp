#include "framework/localization/sound_localization.h"

#include "framework/localization/localization.h"

namespace karvex::localization {

void SoundLocalizationInfo::Describe(Fields& fields) {
    fields("_language", language);
    fields("_audioClipInfo", audio);
}

void SoundLocalization::Describe(Fields& fields) {
    fields("_soundInfos", _soundInfos);
}

core::AudioClipInfo SoundLocalization::GetLocalizedSound(const core::AudioClipInfo& defaultValue) const {
    for (const SoundLocalizationInfo& info : _soundInfos) {
        if (EnumName(info.language) == Localization::Language()) return info.audio;
    }
    return defaultValue;
}

}  // namespace karvex::localization
