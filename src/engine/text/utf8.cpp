/*
 * Converts between UTF-8 text and UTF-32 characters with ICU's macros. Decoding takes characters
 * off the front of a view until none is left; encoding appends each character's bytes to a string.
 */
#include "engine/text/utf8.h"

#include <unicode/utf8.h>

namespace karvex {

char32_t TakeCharacter(std::string_view& text) {
    std::int32_t taken = 0;
    UChar32 character = 0;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    U8_NEXT_OR_FFFD(bytes, taken, static_cast<std::int32_t>(text.size()), character);
    text.remove_prefix(static_cast<std::size_t>(taken));
    return static_cast<char32_t>(character);
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string characters;
    while (!text.empty()) {
        characters.push_back(TakeCharacter(text));
    }
    return characters;
}

std::string EncodeUtf8(std::u32string_view characters) {
    std::string text;
    for (const char32_t character : characters) {
        char bytes[U8_MAX_LENGTH];
        std::size_t length = 0;
        // The macro checks no bounds: U8_MAX_LENGTH is room for the longest encoding of one code
        // point.
        U8_APPEND_UNSAFE(bytes, length, character);
        text.append(bytes, length);
    }
    return text;
}

}  // namespace karvex
