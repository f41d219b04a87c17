#pragma once

#include <string>
#include <string_view>

namespace karvex::localization {

enum class Digits { Western, EasternArabic };

/// One right-to-left line as a left-to-right label must draw it: letters in their joined forms, in visual order, and
/// without diacritic marks. A text that cannot be shaped comes back unchanged.
std::string ShapeArabic(std::string_view text, Digits digits = Digits::Western);

/// What a player or the game server wrote (a name, a squad's name, a chat message), as a label draws it. Such text
/// travels in reading order, while labels draw from the left what they are given, as the language files' Arabic comes
/// to them already shaped: Arabic in it is shaped into that display order line by line, or its letters would stand
/// apart and backwards. Text without Arabic, or already shaped, is left as it is. Only for showing: what is stored,
/// sent or compared stays as it was written.
std::string WrittenTextForDisplay(std::string_view text);

/// Whether the text holds Arabic letters in reading order: some Arabic and none of the shaped presentation forms.
bool NeedsShaping(std::string_view text);

/// The text's characters, last first.
std::string ReverseCharacters(std::string_view text);

}  // namespace karvex::localization
