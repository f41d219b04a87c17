#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/strings.h"

/// Character classes and small text helpers of the markup and style parsers. All text is UTF-8, and may be invalid.
namespace karvex::ui::html::CommonUtils {

inline constexpr std::string_view Blanks = " \t\r\n\f\v";

struct Character {
    char32_t code = 0;
    size_t length = 0;  // in bytes
};

/// The character that starts at this byte. A byte that starts none reads as U+FFFD.
Character CharacterAt(std::string_view text, size_t index);
/// The same, without a call for ASCII, which most text is.
inline Character FastCharacterAt(std::string_view text, size_t index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    return lead < 0x80 ? Character{lead, 1} : CharacterAt(text, index);
}
/// Whether the character is Unicode white space, without a call for ASCII, where that is one of the Blanks.
inline bool IsBlankCharacter(char32_t code) {
    return code < 0x80 ? code == ' ' || (code >= '\t' && code <= '\r') : IsWhiteSpace(code);
}

inline bool IsAsianCharecter(char32_t code) {
    return code >= 0x4E00 && code <= 0xFA2D;
}
bool IsDigit(char character, bool hex = false);
/// The digit's value; 0 for any other character.
int ToDigit(char character, bool hex = false);

std::string_view Strip(std::string_view text, std::string_view characters = Blanks);
std::string Lower(std::string_view text);
/// Whether Lower would change the text.
bool HasUpper(std::string_view text);
/// The non-empty runs between the separators.
std::vector<std::string_view> SplitValues(std::string_view text, std::string_view separators);

/// The start of the next run of characters other than blanks at or after the index, with its length in `length`;
/// npos, with a length of 0, when only blanks are left.
size_t GetNextSubString(std::string_view text, size_t index, size_t& length);

/// Whether the `length` characters of the text at the index are `other`, which must be as long. These ignore the
/// case of ASCII letters only: the text is UTF-8 and lengths count its bytes, so a letter outside ASCII never takes
/// as many bytes as the ASCII letter it would fold to (the Kelvin sign's three against the "k"'s one), and folding
/// it could never make a range equal.
bool SubStringEquals(std::string_view text, size_t index, size_t length, std::string_view other);
size_t FindIgnoringCase(std::string_view text, std::string_view sought, size_t from = 0);

}  // namespace karvex::ui::html::CommonUtils
