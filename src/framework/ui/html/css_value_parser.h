#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/global.h"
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

class CssData;

/// What the renderer would ask of a host that has a table of colour names and a style sheet of its own. The popups
/// have neither: they pass no adapter, so no colour is ever read from a name.
class RAdapter {
public:
    virtual ~RAdapter();

    /// The default style sheet read once, against the whole screen, on its own.
    const CssData& DefaultCssData();
    /// The colour of that name. A name that is empty is refused.
    RColor GetColor(std::string_view colorName);

protected:
    virtual RColor GetColorInt(std::string_view colorName) = 0;

private:
    std::unique_ptr<CssData> _defaultCssData;
};

/// Reads numbers, lengths and colours, the same way in every locale. A range of a text (text, index, length) is the
/// string_view of that range. Numbers, units and colours are matched by hand rather than with the standard library's
/// regular expressions: those recurse once for each character they take, and a page from outside with a number of a
/// few thousand digits would overflow the loading thread's stack. So there is no cache of compiled patterns either;
/// MatchNumber, MatchLength and FindLength stand where a pattern would be matched, and find the at-rules by hand
/// likewise.
class CssValueParser {
public:
    /// Every parser made stores its canvas for all the parsers of the process: "vw" and "vh" are hundredths of it.
    CssValueParser(RAdapter* adapter, CssCanvas canvas);

    /// The canvas of the parser made last.
    static CssCanvas Canvas();

    /// The number as "{:.15g}" prints it.
    static std::string FormatNumber(double number);
    /// Digits with at most one point, over `length` characters from `idx`.
    static bool IsFloat(std::string_view str, size_t idx, size_t length);
    /// A number followed by "%" or by any two characters.
    static bool IsValidLength(std::string_view value);

    /// These give 0 for what cannot be read.
    static double ParseNumber(std::string_view number, double hundredPercent);
    /// In pixels; with `fontAdjust` a pixel counts three quarters, with `returnPoints` a point length is its own
    /// number, and with `returnNumber` the length is its number whatever the unit.
    static double ParseLength(std::string_view length, double hundredPercent, double emFactor,
                              std::string_view defaultUnit, bool fontAdjust, bool returnPoints, bool returnNumber);
    /// In pixels of the box: one em is the height of its font. Nothing in the tree asks for it; it is for a reader
    /// that measures against a box.
    static double ParseLength(std::string_view length, double hundredPercent, CssBoxProperties& box,
                              std::string_view defaultUnit);
    /// The length's unit, when it ends in one; otherwise the default unit, and `hasUnit` false.
    static std::string_view GetUnit(std::string_view length, std::string_view defaultUnit, bool& hasUnit);

    /// How many characters at the start are an unsigned number; 0 for none.
    static size_t MatchNumber(std::string_view text);
    /// Likewise with one of the units of CssUnit after it.
    static size_t MatchLength(std::string_view text);
    /// The first such length at or after the position, which moves past it; empty for none.
    static std::string_view FindLength(std::string_view text, size_t& position);

    /// "#rgb", "#rrggbb", "rgb(...)", "rgba(...)" with an alpha from 0 to 255, or a name that the adapter knows, over
    /// `length` characters from `idx`. Without one, black or the empty colour.
    bool TryGetColor(std::string_view str, size_t idx, size_t length, RColor& color) const;
    /// Whether the whole text is such a colour.
    bool IsColorValid(std::string_view colorValue) const;
    static bool GetColorByHex(std::string_view str, size_t idx, size_t length, RColor& color);
    static bool GetColorByRgb(std::string_view str, size_t idx, size_t length, RColor& color);
    static bool GetColorByRgba(std::string_view str, size_t idx, size_t length, RColor& color);
    /// Only through the adapter; without one, never.
    bool GetColorByName(std::string_view str, size_t idx, size_t length, RColor& color) const;

    /// The whole number after any white space from `startIdx`, which then moves past it and the one character after
    /// it, the separator. Without digits, or at the end of the text, -1, and the index moves one character on.
    static int ParseIntAtIndex(std::string_view str, size_t& startIdx);
    /// The value of exactly `length` decimal digits from `idx`; -1 for no digits, for any other character, for a
    /// range past the end of the text or for a value too large for an int.
    static int ParseInt(std::string_view str, size_t idx, size_t length);
    /// Likewise in hexadecimal.
    static int ParseHexInt(std::string_view str, size_t idx, size_t length);

private:
    RAdapter* _adapter;
    static Global<CssCanvas> _canvas;
};

}  // namespace karvex::ui::html
