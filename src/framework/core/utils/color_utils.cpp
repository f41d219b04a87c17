/*
 * Builds label markup from colours and mixes colours channel by channel. Both kinds of tag take
 * their digits from GetColorHex, so they truncate alike; alpha never reaches the text.
 */
#include "framework/core/utils/color_utils.h"

#include <algorithm>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/math/random.h"

namespace karvex::core::KarvexUtils {

namespace {

std::string Colorized(std::string_view text, Color color) {
    return Format("<color=#{0}>{1}</color>", GetColorHex(color), text);
}

}  // namespace

std::string GetColorHex(Color color) {
    // A channel of 0.5 gives 127.5, cut to 127 and written 7F.
    return Format("{0:X2}{1:X02}{2:X02}", TruncateToInt(color.r * 255), TruncateToInt(color.g * 255),
                  TruncateToInt(color.b * 255));
}

std::string GetColorString(Color color) {
    return "[" + GetColorHex(color) + "]";
}

std::string GetRandomColorString() {
    // Named first because C++ leaves the order of evaluating arguments open; hue, saturation and
    // brightness are thus drawn in a fixed order.
    const float hue = Random::Value();
    const float saturation = Random::Value();
    return GetColorString(Color::FromHsv(hue, saturation, Random::Value()));
}

Color WithAlpha(Color color, float alpha) {
    return color.WithAlpha(alpha);
}

Color ChangeColorBrightness(Color color, float correctionFactor) {
    const auto corrected = [&](float channel) {
        // A channel of 0.8 becomes 0.4 at factor -0.5, and 0.9 at 0.5.
        return correctionFactor < 0 ? channel * (1 + correctionFactor) : channel + correctionFactor * (1 - channel);
    };
    return {corrected(color.r), corrected(color.g), corrected(color.b), color.a};
}

Color BilinearColor(Color topLeft, Color topRight, Color bottomLeft, Color bottomRight, float x, float y) {
    return Color::Lerp(Color::Lerp(topLeft, topRight, x), Color::Lerp(bottomLeft, bottomRight, x), y);
}

std::string ColorizeFirstWord(std::string_view plainText, Color firstWordColor) {
    // Without a space, find answers npos; capped to the size, it colours the whole text and leaves
    // an empty rest.
    const std::size_t wordEnd = std::min(plainText.find(' '), plainText.size());
    return Colorized(plainText.substr(0, wordEnd), firstWordColor).append(plainText.substr(wordEnd));
}

std::string ColorizeWordsAfterFirst(std::string_view text, Color otherWordsColor) {
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::string(text);
    // The space stays outside the tag.
    return std::string(text.substr(0, space + 1)) + Colorized(text.substr(space + 1), otherWordsColor);
}

}  // namespace karvex::core::KarvexUtils
