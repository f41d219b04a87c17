#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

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

/// A colour as ARGB in the low 32 bits of one number: alpha in bits 24 to 31, then red, green and blue.
class RColor {
public:
    /// The value 0.
    static const RColor Empty;
    /// Opaque, with no red, green or blue.
    static const RColor Black;

    constexpr RColor() = default;

    /// Throws an ArgumentError "InvalidEx2BoundArgument" for a component outside 0 to 255.
    static RColor FromArgb(int alpha, int red, int green, int blue);
    static RColor FromArgb(int red, int green, int blue) { return FromArgb(255, red, green, blue); }

    uint8_t A() const { return static_cast<uint8_t>(_value >> 24); }
    uint8_t R() const { return static_cast<uint8_t>(_value >> 16); }
    uint8_t G() const { return static_cast<uint8_t>(_value >> 8); }
    uint8_t B() const { return static_cast<uint8_t>(_value); }

    /// "RColor [A=255, R=1, G=2, B=3]", or "RColor [Empty]" for the value 0.
    std::string ToString() const;
    /// The hash of the whole value.
    std::size_t GetHashCode() const { return std::hash<int64_t>()(_value); }

    bool operator==(const RColor&) const = default;

private:
    constexpr explicit RColor(int64_t value) : _value(value) {}

    int64_t _value = 0;
};

enum class RFontStyle { Regular = 0, Bold = 1, Italic = 2, Underline = 4, Strikeout = 8 };

constexpr RFontStyle operator|(RFontStyle left, RFontStyle right) {
    return static_cast<RFontStyle>(static_cast<int>(left) | static_cast<int>(right));
}

/// A font as the boxes measure with it.
class RFont {
public:
    virtual ~RFont() = default;

    /// In points.
    virtual double Size() const = 0;
    /// In pixels.
    virtual double Height() const = 0;
};

/// A font as the boxes ask for it, by family, size and style.
class RFontImpl final : public RFont {
public:
    RFontImpl(std::string fontFamily, float size, RFontStyle style)
        : _fontFamily(std::move(fontFamily)), _size(size), _style(style) {}

    double Size() const override { return _size; }
    /// These fonts have no metrics, so their size stands for their height: a font that had none, as the page's
    /// fonts are meant to, would fail the whole page on its first line height, word spacing or text indent in ems.
    double Height() const override { return _size * 4.0 / 3; }
    RFontStyle Style() const { return _style; }
    const std::string& FontFamily() const { return _fontFamily; }

private:
    std::string _fontFamily;
    float _size = 0;
    RFontStyle _style = RFontStyle::Regular;
};

/// A drop shadow with its offset, or an outline with its thickness in both directions.
class RTextShadow {
public:
    virtual ~RTextShadow() = default;

    virtual bool Outline() const = 0;
    virtual const std::string& Color() const = 0;
    /// The offset, or the thickness, along x and y.
    virtual std::pair<float, float> Size() const = 0;
};

class RTextShadowImpl final : public RTextShadow {
public:
    RTextShadowImpl(bool outline, std::string color, std::pair<float, float> size)
        : _outline(outline), _color(std::move(color)), _size(size) {}

    bool Outline() const override { return _outline; }
    const std::string& Color() const override { return _color; }
    std::pair<float, float> Size() const override { return _size; }

private:
    bool _outline = false;
    std::string _color;
    std::pair<float, float> _size;
};

/// An image that a box's image-load handler holds. Nothing here loads one (an "img" box keeps its source, which the
/// popup tool loads into a view of its own), so there is no kind of it here.
class RImage {
public:
    virtual ~RImage() = default;

    virtual void Dispose() = 0;
};

}  // namespace karvex::ui::html
