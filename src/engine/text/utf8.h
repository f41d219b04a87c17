#pragma once

#include <string>
#include <string_view>

namespace karvex {

/// Removes the first character from a text that is not empty. Malformed bytes read as U+FFFD.
char32_t TakeCharacter(std::string_view& text);

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

}  // namespace karvex
