/*
 * Sorts characters by script; a single Arabic one makes the whole text count as right-to-left.
 */
#include "engine/text/localization_helper.h"

#include <algorithm>

#include "engine/text/shaped_text.h"

namespace karvex {

bool LocalizationHelper::IsArabic(char32_t character) {
    return karvex::IsArabic(character);
}

bool LocalizationHelper::IsRTL(std::u32string_view text) {
    return std::ranges::any_of(text, &LocalizationHelper::IsArabic);
}

float LocalizationHelper::GetLanguageFontMultiplier(std::u32string_view text) {
    return IsRTL(text) ? 1.3F : 1.0F;
}

int LocalizationHelper::GetCharRegion(char32_t character) {
    // Comes first because the presentation forms from U+FB50 also lie above U+3000.
    if (IsArabic(character)) return 2;
    return character >= 0x3000 ? 1 : 0;
}

}  // namespace karvex
