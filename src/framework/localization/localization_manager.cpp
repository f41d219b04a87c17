#include "framework/localization/localization_manager.h"

#include <algorithm>

#include "framework/core/app/runtime_info.h"
#include "framework/localization/locale_plugin.h"
#include "framework/localization/localization.h"

namespace karvex::localization {

std::string LocalizationManager::MainLanguage() {
    const karvex::SystemLanguage language = SystemLanguage();
    if (language == karvex::SystemLanguage::Chinese) return std::string(Localization::ChineseSimplified);
    const std::string name = EnumName(language);
    return std::ranges::count(Localization::KnownLanguages(), name) > 0 ? name : std::string(Localization::English);
}

void LocalizationManager::ApplyMainLanguage() {
    Localization::SetLanguage(MainLanguage());
}

SystemLanguage LocalizationManager::SystemLanguage() {
    return core::RuntimeInfo::IsChineseCompliant() ? karvex::SystemLanguage::ChineseSimplified
                                                   : LocalePlugin::GetSystemLanguage();
}

}  // namespace karvex::localization
