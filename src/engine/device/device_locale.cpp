/*
 * Works out the player's language, region and time zone, preferring the "device" settings over
 * what the machine reports. Locale() is the root: it takes the configured name or one built from
 * the environment, and ICU then parses that name anew for each question about language or region.
 * Language() maps the parsed code to the enum, with Chinese decided apart by script. A startup
 * hook makes the same locale the current culture before the first scene.
 */
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "base/culture.h"
#include "engine/device/device.h"
#include "engine/device/device_settings.h"
#include "engine/scene/engine.h"

namespace karvex {
namespace {

/// "pt_BR.UTF-8@euro" as "pt-BR".
std::string LocaleOfEnvironment() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable that is set and not empty decides. "C" or "POSIX" there ends the
        // search, so "C.UTF-8" in LC_ALL gives "en-US" even when LANG names another language.
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string name = value;
        name = name.substr(0, name.find_first_of(".@"));
        if (name == "C" || name == "POSIX") break;
        std::ranges::replace(name, '_', '-');
        return name;
    }
    return "en-US";
}

icu::Locale ParsedLocale() {
    return icu::Locale(Device::Locale().c_str());
}

// Takes a copy because addLikelySubtags changes the locale in place. Bare "zh" says nothing of the
// script and stays Chinese; "zh-TW" is filled out with Hant and becomes ChineseTraditional,
// "zh-CN" with Hans and becomes ChineseSimplified.
SystemLanguage ChineseOf(icu::Locale locale) {
    if (!*locale.getScript() && !*locale.getCountry()) return SystemLanguage::Chinese;
    UErrorCode status = U_ZERO_ERROR;
    locale.addLikelySubtags(status);
    const bool traditional = std::string_view(locale.getScript()) == "Hant";
    return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
}

void AdoptDeviceCulture() {
    Culture::SetCurrent(Culture::Get(Device::Locale()));
}

KARVEX_STARTUP_HOOK(Startup::BeforeFirstScene, AdoptDeviceCulture, -100);

}  // namespace

std::string Device::Locale() {
    return DeviceSettings::Current().locale.value_or(LocaleOfEnvironment());
}
std::string Device::LanguageCode() {
    return ParsedLocale().getLanguage();
}
std::string Device::RegionCode() {
    return ParsedLocale().getCountry();
}

SystemLanguage Device::Language() {
    using enum SystemLanguage;
    static const std::map<std::string_view, SystemLanguage> byCode = {
        {"af", Afrikaans}, {"ar", Arabic},        {"be", Belarusian},    {"bg", Bulgarian}, {"ca", Catalan},
        {"cs", Czech},     {"da", Danish},        {"de", German},        {"el", Greek},     {"en", English},
        {"es", Spanish},   {"et", Estonian},      {"eu", Basque},        {"fi", Finnish},   {"fo", Faroese},
        {"fr", French},    {"he", Hebrew},        {"hr", SerboCroatian}, {"hu", Hungarian}, {"id", Indonesian},
        {"is", Icelandic}, {"it", Italian},       {"ja", Japanese},      {"ko", Korean},    {"lt", Lithuanian},
        {"lv", Latvian},   {"nb", Norwegian},     {"nl", Dutch},         {"nn", Norwegian}, {"no", Norwegian},
        {"pl", Polish},    {"pt", Portuguese},    {"ro", Romanian},      {"ru", Russian},   {"sk", Slovak},
        {"sl", Slovenian}, {"sr", SerboCroatian}, {"sv", Swedish},       {"th", Thai},      {"tr", Turkish},
        {"uk", Ukrainian}, {"vi", Vietnamese}};

    const icu::Locale locale = ParsedLocale();
    // The view points into `locale`, which therefore has to stay a named variable until the lookup
    // is done.
    const std::string_view code = locale.getLanguage();
    if (code == "zh") return ChineseOf(locale);
    const auto found = byCode.find(code);
    return found == byCode.end() ? Unknown : found->second;
}

std::string Device::TimeZone() {
    if (const auto configured = DeviceSettings::Current().timeZone) return *configured;
    // createDefault hands over ownership of the zone, hence the unique_ptr.
    const std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    std::string name;
    return zone->getID(id).toUTF8String(name);
}

}  // namespace karvex
