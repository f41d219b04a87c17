#include "framework/localization/localization.h"

#include <algorithm>
#include <array>

#include "base/errors.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"
#include "framework/localization/china_anti_addiction_localization_table.h"
#include "framework/localization/localization_wrapper.h"

namespace karvex::localization {
namespace {

Global<Signal<std::string_view>> keyMissed;

std::string NoteIfMissed(std::string_view key, std::string text) {
    if (text == key && !Localization::Exists(key)) (*keyMissed)(key);
    return text;
}

}  // namespace

const std::array<std::string_view, 14> Localization::_knownLanguages = {English,
                                                                        Arabic,
                                                                        ChineseSoft,
                                                                        ChineseSimplified,
                                                                        ChineseTraditional,
                                                                        French,
                                                                        German,
                                                                        Italian,
                                                                        Japanese,
                                                                        Korean,
                                                                        Portuguese,
                                                                        Russian,
                                                                        Spanish,
                                                                        Turkish};
const std::array<std::string_view, 14> Localization::_languageId = {
    "en", "ar", "zh-hans-cn", "zh-CN", "zh-TW", "fr", "de", "it", "ja", "ko", "pt-BR", "ru", "es-MX", "tr"};

void Localization::CompleteSelection(const std::string& language) {
    // A selection that a later one overtook while it read its texts completes after it: taken as current, its language
    // would stand named while the module shows the other one's texts.
    if (LocalizationWrapper::SelectedLanguageId() != Localization::LanguageId(language)) return;
    *_language = language;
    Preferences::SetString("Language", language);
    (*_languageSelectedEvent)(language);
}

std::string Localization::Get(std::string_view key) {
    if (ChinaAntiAddictionLocalizationTable::HasKey(key)) {
        return ChinaAntiAddictionLocalizationTable::GetLocalization(key);
    }
    return NoteIfMissed(key, LocalizationWrapper::GetLocalizedString(key));
}

bool Localization::Exists(std::string_view key) {
    return LocalizationWrapper::Exists(key);
}

std::string Localization::FormatList(std::string_view key, std::span<const FormatArgument> arguments) {
    return NoteIfMissed(key, LocalizationWrapper::GetFormattedLocalizedString(key, arguments));
}

void Localization::Initialize(std::string_view language) {
    // The facade's first use starts the module in English, loading its texts; that is done here when nothing has
    // used the facade yet. Then a module already made only stays across scenes, and one made anew after a restart
    // starts in the language given.
    if (_language->empty()) LocalizationWrapper::Initialize(LanguageId(English));
    LocalizationWrapper::Initialize(LanguageId(language));
    SetLanguage(language);
}

const std::string& Localization::Language() {
    return *_language;
}

void Localization::SetLanguage(std::string_view language) {
    const std::string_view id = LanguageId(language);
    // The current language is not selected again, unless another selection is still reading its texts: that one
    // would otherwise win, though this one came later.
    if (language == *_language && id == LocalizationWrapper::SelectedLanguageId()) return;
    LocalizationWrapper::SetLanguageAsync(id, [name = std::string(language)] { CompleteSelection(name); });
}

Signal<const std::string&>& Localization::LanguageSelectedEvent() {
    return *_languageSelectedEvent;
}
std::span<const std::string_view> Localization::KnownLanguages() {
    return _knownLanguages;
}
bool Localization::StringsLoaded() {
    return LocalizationWrapper::StringsLoaded();
}

Signal<std::string_view>& Localization::KeyMissed() {
    return *keyMissed;
}

const Culture& Localization::CurrentCulture() {
    const Culture* culture = Language().empty() ? nullptr : Culture::Find(LanguageId(Language()));
    return culture ? *culture : Culture::Get("en-US");
}

std::string_view Localization::LanguageId(std::string_view language) {
    const auto name = std::ranges::find(_knownLanguages, language);
    if (name == _knownLanguages.end()) throw KeyNotFoundError("Unknown language \"" + std::string(language) + "\"");
    return _languageId[name - _knownLanguages.begin()];
}

std::string WidgetLocalizationAdapter::Get(std::string_view key) const {
    return Localization::Get(key);
}

std::string WidgetLocalizationAdapter::FormatList(std::string_view key, std::span<const FormatArgument> values) const {
    return Localization::FormatList(key, values);
}

}  // namespace karvex::localization
