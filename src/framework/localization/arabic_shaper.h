#pragma once

#include <string>
#include <string_view>

namespace karvex::localization {

enum class Digits { Western, EasternArabic };

/// One right-to-left line as a left-to-right label must draw it: letters in their joined forms, in visual order, and
/// without diacritic marks. A text that cannot be shaped comes back unchanged.
std::string ShapeArabic(std::string_view text, Digits digits = Digits::Western);

/// The text's characters, last first.
std::string ReverseCharacters(std::string_view text);

}  // namespace karvex::localization
