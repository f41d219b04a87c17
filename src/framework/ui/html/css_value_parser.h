#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/ui/html/value_types.h"

namespace karvex::ui::html {

class CssBoxProperties;

enum class CssUnit { None, Ems, Pixels, Ex, Inches, Centimeters, Milimeters, Points, Picas };

/// A length as written, taken apart. "vw", "vh" and bare numbers of three characters or more are errors here.
class CssLength {
public:
    explicit CssLength(std::string_view length);

    /// For a percentage, the fraction.
    double Number() const { return _number; }
    CssUnit Unit() const { return _unit; }
    bool IsPercentage() const { return _isPercentage; }
    bool HasError() const { return _hasError; }

    CssLength ConvertEmToPoints(double emSize) const { return ConvertEm(emSize, CssUnit::Points); }
    CssLength ConvertEmToPixels(double pixelFactor) const { return ConvertEm(pixelFactor, CssUnit::Pixels); }
    std::string ToString() const;

private:
    CssLength() = default;
    CssLength ConvertEm(double factor, CssUnit unit) const;

    double _number = 0;
    /// Set for em, px and ex.
    bool _isRelative = false;
    CssUnit _unit = CssUnit::None;
    /// The text it was read from.
    std::string _length;
    bool _isPercentage = false;
    bool _hasError = false;
};

/// What a length is measured against.
struct CssLengthContext {
    double hundredPercent = 0;
    double emFactor = 0;
    CssCanvas canvas;
    std::string_view defaultUnit;
    /// A font size: "px" and "pt" come out as points. One switch for both: a font size is the only length that asks
    /// for either, and it asks for both; a length wanted as its bare number is ParseLengthNumber.
    bool inPoints = false;
};

/// Reads numbers, lengths and colours, the same way in every locale. It holds nothing: the canvas, the size that a
/// percentage is of and the em size come with each length (CssLengthContext), and colours have no names to read from
/// an adapter, so a set of functions serves every parser and no colour is looked up by name. Numbers, units and
/// colours are matched by hand rather than by patterns, so there is no cache of patterns either. The steps of a
/// length and a colour (GetUnit, GetColorByHex, GetColorByRgb, GetColorByRgba, ParseIntAtIndex, ParseHexInt) are the
/// source file's own; nothing else reads a part of a value.
namespace CssValueParser {

/// The number as "{:.15g}" prints it.
std::string FormatNumber(double number);
/// Digits with at most one point.
bool IsFloat(std::string_view text);
/// A number followed by "%" or by any two characters.
bool IsValidLength(std::string_view value);

/// These give 0 for what cannot be read.
double ParseNumber(std::string_view number, double hundredPercent);
double ParseLength(std::string_view length, const CssLengthContext& context);
/// A length in pixels as the box measures it: one em is the height of its font, and "vw" and "vh" are hundredths of
/// its canvas. Nothing in the tree asks for it; it is for a reader that measures against a box.
double ParseLength(std::string_view length, double hundredPercent, CssBoxProperties& box, std::string_view defaultUnit);
/// The number in front of the unit, whichever that is; a percentage as its fraction.
double ParseLengthNumber(std::string_view length);

// These three stand where the font shorthand and the box properties would match a number or length pattern.

/// How many characters at the start are an unsigned number; 0 for none.
size_t MatchNumber(std::string_view text);
/// Likewise with one of the units of CssUnit after it.
size_t MatchLength(std::string_view text);
/// The first such length at or after the position, which moves past it; empty for none.
std::string_view FindLength(std::string_view text, size_t& position);

/// "#rgb", "#rrggbb", "rgb(...)" or "rgba(...)" with an alpha from 0 to 255. Colours have no names.
std::optional<RColor> TryGetColor(std::string_view text);
/// Whether the whole text is such a colour.
bool IsColorValid(std::string_view colorValue);
/// The value of exactly `length` decimal digits from `index`; -1 for no digits, for any other character, for a range
/// past the end of the text or for a value too large for an int.
int ParseInt(std::string_view text, size_t index, size_t length);

}  // namespace CssValueParser
}  // namespace karvex::ui::html
