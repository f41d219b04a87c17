#pragma once

#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace karvex::core::KarvexUtils {

/// "RRGGBB", each channel truncated rather than rounded.
std::string GetColorHex(Color color);
/// The inline tag of labels: "[RRGGBB]".
std::string GetColorString(Color color);
std::string GetRandomColorString();

/// The colour with its alpha replaced.
Color WithAlpha(Color color, float alpha);
/// Towards black for a factor below 0, towards white above; nothing is clamped.
Color ChangeColorBrightness(Color color, float correctionFactor);
/// `x` and `y` are clamped to 0..1, and `y` = 0 is the top edge.
Color BilinearColor(Color topLeft, Color topRight, Color bottomLeft, Color bottomRight, float x, float y);

/// These two split at the first space, and use the "<color>" tag.
std::string ColorizeFirstWord(std::string_view plainText, Color firstWordColor);
std::string ColorizeWordsAfterFirst(std::string_view text, Color otherWordsColor);

}  // namespace karvex::core::KarvexUtils
