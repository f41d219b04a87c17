/*
 * Maps language ids to entries by pattern, and turns a text into the form that a label shows.
 * ForId searches the known table through Matches and copies what it finds, or builds an entry out
 * of the id itself. The searches return the first match, so the order of a list counts.
 * PreprocessString first strips quotes from colour tags and then changes case by the culture of
 * the language it is given.
 */
#include "framework/localization/modules/localization_language.h"

#include "framework/localization/modules/localization_manager.h"

#include <algorithm>
#include <regex>

#include "base/errors.h"
#include "base/strings.h"

namespace karvex::localization::modules {

// The two Chinese patterns divide ids by script and region: "zh-Hans-HK" is refused by the first,
// through its lookahead, and taken by the second, through ".*HK". A bare "zh" or "zh-CN" matches
// neither.
std::span<const LocalizationLanguage> LocalizationManager::KnownLanguages() {
    static const LocalizationLanguage known[] = {
        {Language::German, "Deutsch", "^de", "de"},
        {Language::English, "English", "^en", "en"},
        {Language::Spanish, "Español", "^es", "es"},
        {Language::French, "Français", "^fr", "fr"},
        {Language::Italian, "Italiano", "^it", "it"},
        {Language::Portuguese, "Português", "^pt", "pt"},
        {Language::Russian, "Pусский", "^ru", "ru"},
        {Language::Turkish, "Türkçe", "^tr", "tr"},
        {Language::Arabic, "العربية", "^ar", "ar"},
        {Language::Japanese, "日本語", "^ja", "ja"},
        {Language::ChineseSimplified, "简体中文", "^zh-Hans(?!(-TW)|(-HK)|(-MO))", "zh-Hans"},
        {Language::ChineseTraditional, "繁體中文", "^zh-(Hant|.*TW|.*HK|.*MO)", "zh-Hant"},
        {Language::Korean, "한국어", "^ko", "ko"},
        {Language::Romanian, "Română", "^ro", "ro"},
    };
    return known;
}

LocalizationLanguage LocalizationLanguage::ForId(const std::string& id) {
    const LocalizationLanguage* known =
        LocalizationManager::FindLocalizationLanguageById(LocalizationManager::KnownLanguages(), id);
    // For "nl-BE", which no pattern recognises, the entry shows "nl-BE" as its name, matches
    // "^nl-BE" and uses the culture "nl".
    if (!known) return {id, Language::Unknown, id, "^" + id, LocalizationManager::GetCultureName(id)};
    LocalizationLanguage entry = known->GetInstance();
    entry.SetLanguageId(id);
    return entry;
}

bool LocalizationLanguage::Matches(const std::string& languageId) const {
    // Most patterns are a plain prefix, and compiling an expression is slow.
    if (Regex.find_first_of("(.[*?|") == std::string::npos) return StartsWithIgnoreCase("^" + languageId, Regex);
    return std::regex_search(languageId, std::regex(Regex, std::regex::icase));
}

// The result points into the caller's list and is valid only as long as that list is unchanged;
// null means no match.
const LocalizationLanguage* LocalizationManager::FindLocalizationLanguageById(
    std::span<const LocalizationLanguage> list, const std::string& languageId) {
    const auto found = std::ranges::find_if(list, [&](const auto& entry) { return entry.Matches(languageId); });
    return found == list.end() ? nullptr : &*found;
}

const LocalizationLanguage* LocalizationManager::FindLocalizationLanguageByLanguage(
    std::span<const LocalizationLanguage> list, Language language) {
    const auto found = std::ranges::find(list, language, &LocalizationLanguage::language);
    return found == list.end() ? nullptr : &*found;
}

bool LocalizationManager::IsLeftToRightLanguage(Language language) {
    return std::ranges::find(RightToLeftLanguages, language) == std::ranges::end(RightToLeftLanguages);
}

// "nl-BE" gives "nl"; without a hyphen, find returns npos and the whole id is kept.
std::string LocalizationManager::GetCultureName(std::string_view languageId) {
    return std::string(languageId.substr(0, languageId.find('-')));
}

std::string LocalizationManager::PreprocessString(std::string_view text, LocalizationPreprocess preprocess,
                                                  const LocalizationLanguage* language) {
    const std::string unquoted = RemoveUnnecessaryHtmlQuotes(text);
    // Without a language the case rules are those of the invariant culture.
    const Culture& culture = language ? language->CultureInfo() : Culture::Invariant();
    switch (preprocess) {
        case LocalizationPreprocess::None: return unquoted;
        case LocalizationPreprocess::AllUpperCase: return ToUpper(unquoted, culture);
        case LocalizationPreprocess::AllLowerCase: return ToLower(unquoted, culture);
        // Lowering first makes the result independent of the capitals in the source text.
        case LocalizationPreprocess::CamelCase: return ToTitleCase(ToLower(unquoted, culture), culture);
        case LocalizationPreprocess::FirstUpperCase: {
            const std::string first = Truncate(unquoted, 1);
            // "hello World" becomes "Hello world". The rest begins after the bytes of the
            // truncated piece, and the minimum keeps that position within the text, since substr
            // throws beyond its end.
            return ToUpper(first, culture) + ToLower(unquoted.substr(std::min(first.size(), unquoted.size())), culture);
        }
    }
    throw OutOfRangeError("preprocess");
}

// Rewrites color="#FF0000" as color=#FF0000; a quoted colour name without "#" is left alone.
// Searching from npos finds nothing, so the one test of `close` covers both a missing tag and an
// unclosed one. The closing bracket stays at the front of the remaining text and is copied in the
// next round.
std::string LocalizationManager::RemoveUnnecessaryHtmlQuotes(std::string_view text) {
    std::string result;
    while (true) {
        const std::size_t open = text.find("<color=\"#");
        const std::size_t close = text.find('>', open);
        if (close == std::string_view::npos) return result.append(text);
        result.append(text.substr(0, open)).append(ReplaceAll(text.substr(open, close - open), "\"", ""));
        text.remove_prefix(close);
    }
}

}  // namespace karvex::localization::modules
