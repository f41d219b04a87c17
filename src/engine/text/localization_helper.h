#pragma once

#include <string_view>

namespace karvex {

/// The tests of Arabic text that labels make: such a text is drawn larger, and its lines are set from the right.
class LocalizationHelper {
public:
    /// U+0600 to U+06FF, U+FB50 to U+FDFF and U+FE70 to U+FEFF.
    static bool IsArabic(char32_t character);
    /// Whether any character of the text is Arabic.
    static bool IsRTL(std::u32string_view text);
    /// 1.3 for a text with an Arabic character in it, else 1.
    static float GetLanguageFontMultiplier(std::u32string_view text);
    /// 2 for an Arabic character, 1 for one from U+3000 up, 0 for the rest.
    static int GetCharRegion(char32_t character);
};

}  // namespace karvex
