/*
 * Turns the device's language into a name that `Localization` knows and selects it; the edition
 * for China skips the device and gets simplified Chinese.
 */
#include "framework/localization/localization_manager.h"

#include <algorithm>

#include "framework/core/app/runtime_info.h"
#include "framework/localization/locale_plugin.h"
#include "framework/localization/localization.h"

namespace karvex::localization {

// `ChineseSoftName` is never chosen: a Chinese device is shown simplified Chinese.
std::string LocalizationManager::MainLanguage() {
    if (core::RuntimeInfo::IsChineseCompliant()) return std::string(ChineseSimplifiedName);
    karvex::SystemLanguage language = LocalePlugin::GetSystemLanguage();
    // Plain Chinese, from a locale without a script, becomes simplified before the search.
    if (language == karvex::SystemLanguage::Chinese) language = karvex::SystemLanguage::ChineseSimplified;
    // The enum's name must equal `Localization`'s name, or `SetLanguage` throws. English is not
    // listed and arrives through the fallback.
    return std::ranges::find(localizationLanguages, language) != std::ranges::end(localizationLanguages)
               ? std::string(EnumName(language))
               : std::string(Localization::English);
}

void LocalizationManager::ApplyMainLanguage() {
    Localization::SetLanguage(MainLanguage());
}

SystemLanguage LocalizationManager::SystemLanguage() {
    return core::RuntimeInfo::IsChineseCompliant() ? karvex::SystemLanguage::ChineseSimplified
                                                   : LocalePlugin::GetSystemLanguage();
}

}  // namespace karvex::localization
