#include "framework/localization/arabic_shaper.h"

#include <unicode/ubidi.h>
#include <unicode/ushape.h>

#include <algorithm>

#include "base/strings.h"

namespace karvex::localization {
namespace {

bool IsDiacritic(char16_t character) {
    return (character >= 0x064B && character <= 0x065F) || character == 0x0670;
}

std::u16string JoinLetters(const std::u16string& text, Digits digits, UErrorCode& status) {
    const std::uint32_t options = U_SHAPE_LETTERS_SHAPE | (digits == Digits::EasternArabic ? U_SHAPE_DIGITS_EN2AN : 0);
    const int length = static_cast<int>(text.size());
    std::u16string joined(text.size(), 0);
    const int written = u_shapeArabic(text.data(), length, joined.data(), length, options, &status);
    joined.resize(U_SUCCESS(status) ? written : 0);
    return joined;
}

std::u16string ToVisualOrder(const std::u16string& text, UErrorCode& status) {
    const int length = static_cast<int>(text.size());
    const icu::LocalUBiDiPointer paragraph(ubidi_open());
    ubidi_setPara(paragraph.getAlias(), text.data(), length, UBIDI_RTL, nullptr, &status);
    std::u16string visual(text.size(), 0);
    const int written = ubidi_writeReordered(paragraph.getAlias(), visual.data(), length,
                                             UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS, &status);
    visual.resize(U_SUCCESS(status) ? written : 0);
    return visual;
}

}  // namespace

std::string ShapeArabic(std::string_view text, Digits digits) {
    std::u16string letters = ToUtf16(text);
    std::erase_if(letters, IsDiacritic);
    UErrorCode status = U_ZERO_ERROR;
    const std::u16string visual = ToVisualOrder(JoinLetters(letters, digits, status), status);
    return U_SUCCESS(status) ? ToUtf8(visual) : std::string(text);
}

bool NeedsShaping(std::string_view text) {
    const std::u32string characters = ToUtf32(text);
    const bool arabic = std::ranges::any_of(characters, [](char32_t c) { return c >= 0x0600 && c <= 0x06FF; });
    const bool shaped = std::ranges::any_of(
        characters, [](char32_t c) { return (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF); });
    return arabic && !shaped;
}

std::string WrittenTextForDisplay(std::string_view text) {
    if (!NeedsShaping(text)) return std::string(text);
    std::string shown;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        shown += ShapeArabic(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return shown;
        shown += '\n';
        start = end + 1;
    }
}

std::string ReverseCharacters(std::string_view text) {
    std::u32string characters = ToUtf32(text);
    std::ranges::reverse(characters);
    return ToUtf8(characters);
}

}  // namespace karvex::localization
