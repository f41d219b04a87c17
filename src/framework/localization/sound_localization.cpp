/*
 * Picks the version of a spoken sound that belongs to the current language.
 */
#include "framework/localization/sound_localization.h"

#include "framework/localization/localization.h"

namespace karvex::localization::AssetLocalization {

void SoundLocalizationInfo::Describe(Fields& fields) {
    fields("_language", _language);
    fields("_audioClipInfo", _audioClipInfo);
}

void SoundLocalization::Describe(Fields& fields) {
    fields("_soundInfos", _soundInfos);
}

// The enumerator's name must equal the facade's language name exactly. The first match wins, and
// an empty list gives the default.
core::AudioClipInfo SoundLocalization::GetLocalizedSound(const core::AudioClipInfo& defaultValue) const {
    for (const SoundLocalizationInfo& info : _soundInfos) {
        if (EnumName(info.Language()) == Localization::Language()) return info.Audio();
    }
    return defaultValue;
}

}  // namespace karvex::localization::AssetLocalization
