/*
 * Rewrites bracketed colour tags in one left-to-right pass and copies all other text unchanged,
 * without checking that opening and closing tags pair up.
 */
#include "framework/ui/text/colour_markup.h"

#include <cctype>

namespace karvex::ui {

namespace {

bool IsHexColour(std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) return false;
    for (const char c : digits) {
        // A negative char, as in UTF-8 text where char is signed, would be undefined for isxdigit.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

std::string ToCanvasColourMarkup(std::string_view text) {
    std::string result;
    // One coloured stretch adds 12 characters, 7 opening and 5 closing, so it fits.
    result.reserve(text.size() + 16);
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '[') {
            const std::size_t close = text.find(']', at);
            if (close != std::string_view::npos) {
                const std::string_view inside = text.substr(at + 1, close - at - 1);
                if (inside == "-") {
                    result += "</color>";
                    at = close + 1;
                    continue;
                }
                if (IsHexColour(inside)) {
                    result += "<color=#";
                    result += inside;
                    result += '>';
                    at = close + 1;
                    continue;
                }
            }
        }
        // Advances by one character only, so in "[[ffc107]" the second bracket still starts a tag.
        result += text[at++];
    }
    return result;
}

}  // namespace karvex::ui
