#pragma once

#include <string>
#include <string_view>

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

    /// The known language that recognises the id, else an Unknown one made for it, with the id set. A record is
    /// copied as a value, so this takes the place of copying an entry of the table and setting its id afterwards.
    static LocalizationLanguage ForId(const std::string& id);

    bool Matches(const std::string& languageId) const;
    const Culture& CultureInfo() const { return Culture::Get(cultureName); }
};

}  // namespace karvex::localization::modules
