#include "framework/core/utils/text_utils.h"

#include <filesystem>

#include "base/errors.h"
#include "base/guid.h"
#include "base/strings.h"

namespace karvex::core::KarvexUtils {

std::string CombinePaths(const std::vector<std::string>& parts) {
    if (parts.empty()) throw ArgumentError("There are no paths to combine.");
    std::filesystem::path path;
    for (const std::string& part : parts) {
        // An empty part adds nothing, as the platform's own join leaves it; the library's would end the path with a
        // separator.
        if (!part.empty()) path /= part;
    }
    return path.string();
}

std::string CombinePaths(std::string_view first, const std::vector<std::string>& others) {
    std::vector<std::string> parts{std::string(first)};
    parts.insert(parts.end(), others.begin(), others.end());
    return CombinePaths(parts);
}

std::vector<std::string> Split(std::string_view str, std::string_view separator) {
    return karvex::Split(str, separator, SplitOptions::KeepEmpty);
}

bool ContainsOrdinalIgnoreCase(std::string_view self, std::string_view other) {
    return ContainsIgnoreCase(self, other);
}

// Title-casing lower-cases every letter after a word's first, so no lower-casing of the whole text comes first.
std::string Capitalize(std::string_view text) {
    return ToTitleCase(text, Culture::Current());
}

std::string CapitalizeFirst(std::string_view text) {
    if (text.empty()) throw ArgumentError("An empty text has no first letter.");
    const std::string first = Truncate(text, 1);
    return ToUpper(first, Culture::Current()) + ToLower(text.substr(first.size()), Culture::Current());
}

std::string ToLowerFirstChar(std::string_view text) {
    const std::string first = Truncate(text, 1);
    return ToLower(first, Culture::Current()).append(text.substr(first.size()));
}

std::string CamelCaseToDisplayName(std::string_view identifier) {
    if (IsBlank(identifier)) return {};
    const std::u32string characters = ToUtf32(identifier);
    std::string name;
    bool isFirstLetter = true;
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const char32_t character = characters[index];
        const bool isSeparator = character == '_' || character == '-';
        if (index > 0 && (isSeparator || (IsUpper(character) && !IsUpper(characters[index - 1])))) name += ' ';
        if (isSeparator) continue;
        name += isFirstLetter ? ToUpper(ToUtf8(character)) : ToUtf8(character);
        isFirstLetter = false;
    }
    return name;
}

std::string SepareWords(std::string_view text) {
    std::u32string words;
    for (const char32_t character : ToUtf32(text)) {
        if (!words.empty() && IsUpper(character) && IsLower(words.back())) words += ' ';
        words += character;
    }
    return ToUtf8(words);
}

bool IsEmpty(const std::optional<std::string>& text) {
    return text && text->empty();
}

std::optional<std::string> NullIfEmpty(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return std::string(text);
}

std::string WithoutEmojis(std::string_view text) {
    std::u32string characters = ToUtf32(text);
    std::erase_if(characters, [](char32_t character) { return character > 0xFFFF; });
    return ToUtf8(characters);
}

std::string FilterSurrogateCharacters(std::string_view name) {
    return WithoutEmojis(name);
}

std::string GenerateUniqueId(int length) {
    const std::string digits = Guid::New().ToString("N");
    if (length < 0 || length > std::ssize(digits)) throw OutOfRangeError("A unique id has at most 32 digits.");
    return digits.substr(0, length);
}

}  // namespace karvex::core::KarvexUtils
