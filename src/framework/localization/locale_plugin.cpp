#include "framework/localization/locale_plugin.h"

#include "base/strings.h"
#include "framework/core/app/region.h"
#include "framework/localization/localization.h"

namespace karvex::localization {

// The device layer reads the locale from the environment; there is no platform runtime behind it to ask for its
// default locale's language code, so no bridge call of that kind and no "error" answer when it fails.
std::string LocalePlugin::Locale() {
    return Device::Locale();
}

SystemLanguage LocalePlugin::GetSystemLanguage() {
    const SystemLanguage language = Device::Language();
    if (language == SystemLanguage::Unknown && Locale().starts_with("ar")) return SystemLanguage::Arabic;
    return language == SystemLanguage::Chinese ? GetChineseLanguage() : language;
}

SystemLanguage LocalePlugin::GetChineseLanguage() {
    const std::string locale = Locale();
    if (Contains(locale, "Hans")) return SystemLanguage::ChineseSimplified;
    return Contains(locale, "Hant") ? SystemLanguage::ChineseTraditional : SystemLanguage::Chinese;
}

UserLocationGetter::Countries::Iterator::Iterator(const UserLocationGetter& getter)
    : _getter(&getter), _current(core::Region::Id()) {}

// The country of the language is asked for only when the iteration goes past the region.
UserLocationGetter::Countries::Iterator& UserLocationGetter::Countries::Iterator::operator++() {
    const std::optional<std::string> country =
        _position == 0 ? _getter->CountryUsingLanguage(Localization::Language()) : std::nullopt;
    if (!country) {
        *this = {};
        return *this;
    }
    _current = *country;
    ++_position;
    return *this;
}

std::optional<std::string> UserLocationGetter::CountryUsingLanguage(std::string_view language) const {
    if (language.empty()) return std::nullopt;
    for (const auto& [fragment, country] : _languageToCountry) {
        if (Contains(language, fragment)) return country;
    }
    return std::nullopt;
}

}  // namespace karvex::localization
