#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace karvex::ui::html {

/// The popup's size in pixels, which "vw" and "vh" are hundredths of.
struct CssCanvas {
    int width = 0;
    int height = 0;
};

struct RPoint {
    double x = 0;
    double y = 0;

    bool operator==(const RPoint&) const = default;
    std::size_t GetHashCode() const;
    /// For diagnostics: "{X=1.5, Y=2}", in the current culture.
    std::string ToString() const;
};

/// Sizes compare within a thousandth of a pixel.
struct RSize {
    double height = 0;
    double width = 0;

    bool operator==(const RSize& other) const {
        return std::abs(width - other.width) < 0.001 && std::abs(height - other.height) < 0.001;
    }
    std::size_t GetHashCode() const;
    /// For diagnostics: "{Width=320, Height=480}", in the current culture.
    std::string ToString() const;
};

/// Rectangles compare within a thousandth of a pixel on each of their four values.
struct RRect {
    double height = 0;
    double width = 0;
    double x = 0;
    double y = 0;

    bool operator==(const RRect& other) const {
        return std::abs(x - other.x) < 0.001 && std::abs(y - other.y) < 0.001 &&
               std::abs(width - other.width) < 0.001 && std::abs(height - other.height) < 0.001;
    }
    /// The four values truncated to whole numbers, x xor y rotated by 13 bits xor the width by 26 xor the height by 7.
    int32_t GetHashCode() const;
    /// For diagnostics: "{X=1,Y=2,Width=3,Height=4}", in the current culture.
    std::string ToString() const;
};

/// Four bytes compared by value, rather than one packed number: `RColor{}` is the empty colour and
/// `FromArgb(0, 0, 0)` black, so neither needs a constant of its own, and nothing keeps colours in a hashed set.
struct RColor {
    uint8_t a = 0;
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    /// Throws an ArgumentError for a component outside 0 to 255.
    static RColor FromArgb(int alpha, int red, int green, int blue);
    static RColor FromArgb(int red, int green, int blue) { return FromArgb(255, red, green, blue); }

    /// "RColor [A=255, R=1, G=2, B=3]", or "RColor [Empty]" for the colour with nothing set.
    std::string ToString() const;

    bool operator==(const RColor&) const = default;
};

enum class RFontStyle { Regular = 0, Bold = 1, Italic = 2, Underline = 4, Strikeout = 8 };

constexpr RFontStyle operator|(RFontStyle left, RFontStyle right) {
    return static_cast<RFontStyle>(static_cast<int>(left) | static_cast<int>(right));
}

/// A font as the boxes ask for it. One record rather than an abstract font with an implementation: the popup tool
/// draws its texts with fonts of its own and reads only these three values, so there is no second kind of font.
struct RFont {
    std::string_view family;  // lives as long as the box
    float size = 0;           // in points
    RFontStyle style = RFontStyle::Regular;

    /// In pixels. These fonts have no metrics, so their size stands for their height: without one, every line height
    /// and every word spacing or text indent in ems would fail the whole page.
    double Height() const { return size * 4.0 / 3; }
};

/// A drop shadow with its offset, or an outline with its thickness. A plain record for the same reason as the font:
/// the popup tool reads these four values and nothing else implements a shadow.
struct RTextShadow {
    bool outline = false;
    std::string color;
    float x = 0;
    float y = 0;

    bool operator==(const RTextShadow&) const = default;
};

// There is no image type: no image is loaded here. An "img" box keeps its source, which the popup tool loads into a
// view of its own.

}  // namespace karvex::ui::html
