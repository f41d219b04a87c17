#pragma once

#include <string>
#include <vector>

#include "engine/math/scalar.h"
#include "engine/math/vector.h"
#include "engine/text/font_library.h"
#include "engine/text/markup.h"

namespace karvex {

/// How a text is set.
struct TextFormat {
    std::string font = "Roboto";
    float size = 20;     ///< What `<size=N>` is relative to.
    float tracking = 0;  ///< Added after each glyph, as a fraction of the size.
    float lineSpacing = 1;
    bool upperCase = false;
};

/// The glyphs [first, last) of one line. Lengths are fractions of the font size.
struct TextLine {
    std::size_t first = 0;
    std::size_t last = 0;
    float width = 0;
    float height = 0;
    float baseline = 0;  ///< Below the top of the line; capitals are centred in it.
};

/// A text broken into lines at one font size.
struct TextBlock {
    std::vector<TextLine> lines;
    float fontSize = 0;
    Vector2 size;
    bool splitsWord = false;
};

/// The room that a text has.
struct TextRoom {
    Vector2 size{Infinity, Infinity};
    int maxLines = 0;  ///< 0 for any number; with 1 only line feeds break the text.
};

/// A text turned into glyphs once, which can then be wrapped and fitted at any size cheaply.
class ShapedText {
public:
    ShapedText() = default;
    ShapedText(StyledText text, const TextFormat& format, FontLibrary& fonts);

    /// Shapes another text in place of this one, keeping the storage of its characters and glyphs: a text that
    /// changes every second, such as a countdown, is set again without allocating.
    void Reshape(const StyledText& text, const TextFormat& format, FontLibrary& fonts);

    const std::vector<ShapedGlyph>& Glyphs() const { return _glyphs; }
    /// The characters of the text, tags left out, as glyphs' `character` numbers them.
    const std::u32string& Characters() const { return _text.characters; }
    const CharacterStyle& StyleOf(const ShapedGlyph& glyph) const { return _text.styles[glyph.character]; }
    /// The glyph's size as a fraction of the font size.
    float ScaleOf(const ShapedGlyph& glyph) const;
    bool IsRightToLeft() const { return _rightToLeft; }

    /// Breaks lines at line feeds and wherever they would pass `width`.
    TextBlock Wrap(float fontSize, float width = Infinity) const;
    /// The same into `into`, whose storage is kept.
    void Wrap(float fontSize, float width, TextBlock& into) const;

    /// The largest size from `minSize` to `maxSize` at which the text fits; `minSize` when there is none.
    TextBlock Fit(float minSize, float maxSize, const TextRoom& room) const;
    /// The same into `into`, trying sizes in `spare`; the storage of both is kept.
    void Fit(float minSize, float maxSize, const TextRoom& room, TextBlock& into, TextBlock& spare) const;

    /// Drops the lines that do not fit and shortens the rest to leave `reserve` (a fraction of the font size) after
    /// the last, where it is read last: at its right end, or at its left one in a right-to-left text. Answers
    /// whether anything was cut.
    bool Truncate(TextBlock& block, const TextRoom& room, float reserve) const;

private:
    void Shape(const TextFormat& format, FontLibrary& fonts);
    void ShapeRuns(const TextFormat& format, FontLibrary& fonts);
    char32_t CharacterAt(std::size_t glyph) const { return _text.characters[_glyphs[glyph].character]; }
    bool CanBreakBefore(std::size_t glyph) const;
    void WrapParagraph(std::size_t first, std::size_t last, float width, TextBlock& block) const;
    void WrapParagraphFromTheRight(std::size_t first, std::size_t last, float width, TextBlock& block) const;
    TextLine MakeLine(std::size_t first, std::size_t last) const;

    StyledText _text;
    std::vector<ShapedGlyph> _glyphs;
    float _baseSize = 1;
    float _lineSpacing = 1;
    bool _rightToLeft = false;
};

/// Whether the character is a letter or presentation form of the Arabic script.
bool IsArabic(char32_t character);

}  // namespace karvex
