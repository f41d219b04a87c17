#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/culture.h"
#include "base/enum.h"

namespace karvex::localization::modules {

KARVEX_ENUM(Language, English, Portuguese, ChineseSimplified, ChineseTraditional, Japanese, Spanish, Korean, Italian,
            Turkish, French, German, Russian, Arabic, Romanian, Unknown);

KARVEX_ENUM(LocalizationPreprocess, None, AllUpperCase, AllLowerCase, FirstUpperCase, CamelCase);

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

    LocalizationLanguage() = default;
    LocalizationLanguage(Language known, std::string displayName, std::string pattern, std::string culture)
        : language(known),
          DisplayName(std::move(displayName)),
          Regex(std::move(pattern)),
          cultureName(std::move(culture)) {}
    LocalizationLanguage(std::string id, Language known, std::string displayName, std::string pattern,
                         std::string culture)
        : LocalizationLanguage(known, std::move(displayName), std::move(pattern), std::move(culture)) {
        Id = std::move(id);
    }

    /// The known language that recognises the id, as a copy with the id set, else an Unknown one made for the id.
    static LocalizationLanguage ForId(const std::string& id);
    /// A new entry of the same language, display name, pattern and culture, without an id.
    LocalizationLanguage GetInstance() const { return {language, DisplayName, Regex, cultureName}; }
    void SetLanguageId(std::string id) { Id = std::move(id); }

    bool Matches(const std::string& languageId) const;
    const Culture& CultureInfo() const { return Culture::Get(cultureName); }
};

}  // namespace karvex::localization::modules
