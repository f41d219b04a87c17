#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/culture.h"
#include "base/enum.h"

namespace karvex::localization::modules {

KARVEX_ENUM(Language, English, Portuguese, ChineseSimplified, ChineseTraditional, Japanese, Spanish, Korean, Italian,
            Turkish, French, German, Russian, Arabic, Romanian, Unknown);

KARVEX_ENUM(LocalizationPreprocess, None, AllUpperCase, AllLowerCase, FirstUpperCase, CamelCase);

inline constexpr Language RightToLeftLanguages[] = {Language::Arabic};
inline constexpr Language DefaultLanguage = Language::English;
/// The language of a device whose locale is Chinese but matches no shipped language.
inline constexpr Language DefaultChineseLanguage = Language::ChineseSimplified;
inline constexpr std::string_view ChineseLanguageLocale = "zh";

/// One language as the module knows it. Its culture is kept by name and looked up by `CultureInfo`.
struct LocalizationLanguage {
    /// Spelled in lower case: a member named as its type would hide the type from the code that reads it.
    Language language = Language::Unknown;
    std::string DisplayName;
    /// A regular expression that recognises the language's ids, in any case, kept as its text: most are a plain
    /// prefix, which `Matches` tests without compiling an expression.
    std::string Regex;
    std::string cultureName;
    /// Empty in the table of known languages.
    std::string Id;

    static std::span<const LocalizationLanguage> KnownLanguages();
    /// The known language that recognises the id, else an Unknown one made for it, with the id set. A record is
    /// copied as a value, so this takes the place of copying an entry of the table and setting its id afterwards.
    static LocalizationLanguage ForId(const std::string& id);

    bool Matches(const std::string& languageId) const;
    const Culture& CultureInfo() const { return Culture::Get(cultureName); }
};

/// Each answers the first that fits, or null.
const LocalizationLanguage* FindLocalizationLanguageById(std::span<const LocalizationLanguage> list,
                                                         const std::string& languageId);
const LocalizationLanguage* FindLocalizationLanguageByLanguage(std::span<const LocalizationLanguage> list,
                                                               Language language);

bool IsLeftToRightLanguage(Language language);
/// The id up to its first "-".
std::string GetCultureName(std::string_view languageId);

/// Unquotes the colour tags, then changes the case as the language does; the invariant way without one.
std::string PreprocessString(std::string_view text, LocalizationPreprocess preprocess,
                             const LocalizationLanguage* language);
/// `<color="#ff0000">` becomes `<color=#ff0000>`.
std::string RemoveUnnecessaryHtmlQuotes(std::string_view text);

}  // namespace karvex::localization::modules
