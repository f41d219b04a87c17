#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/device/device.h"

namespace karvex::localization {

/// The device's language, refined by the platform's locale where the engine's answer is too coarse.
class LocalePlugin {
public:
    static std::string Locale();
    static SystemLanguage GetSystemLanguage();
    /// Simplified or traditional by the locale's script; plain Chinese when it names none.
    static SystemLanguage GetChineseLanguage();
};

/// Guesses where the player is.
class UserLocationGetter {
public:
    /// The device's region, even when empty, then the country that the current language points to, if any. Two
    /// entries at most, so the list is made whole at each call, with the region and language of that moment, rather
    /// than produced one entry at a time.
    std::vector<std::string> PossibleCountries() const;
    std::optional<std::string> CountryUsingLanguage(std::string_view language) const;

private:
    /// Fragments of a language's name, and the country each points to, tried in this order.
    std::vector<std::pair<std::string, std::string>> _languageToCountry = {{"Chinese", "CN"}, {"Korean", "KR"}};
};

}  // namespace karvex::localization
