/*
 * Shapes styled text into glyphs once, then breaks and fits them by arithmetic on their advances
 * alone. Shape fills the glyph list, with advances as fractions of the font size and already
 * scaled by each character's own size. Wrap splits the glyphs at line feeds and has each paragraph
 * filled line by line, Fit repeats Wrap at different sizes, and Truncate shortens a finished
 * block. Lines hold only glyph indices, so a block is meaningful only with the text that made it,
 * until the next Reshape.
 */
#include "engine/text/shaped_text.h"

#include <algorithm>
#include <cmath>

#include <unicode/uchar.h>

#include "engine/text/localization_helper.h"

namespace karvex {
namespace {

constexpr float LineHeight = 1.2f;
constexpr float CapHeight = 0.71f;
constexpr float Tolerance = 0.01f;

bool BreaksAnywhere(char32_t character) {
    const int kind = u_getIntPropertyValue(static_cast<UChar32>(character), UCHAR_LINE_BREAK);
    return kind == U_LB_IDEOGRAPHIC || kind == U_LB_CONDITIONAL_JAPANESE_STARTER;
}

bool CannotStartLine(char32_t character) {
    return std::u32string_view(U" ,.!?:;)、。，！？：；）」』ー").find(character) != std::u32string_view::npos;
}

/// The first line's leading may overhang the room: only the letters have to be inside.
float HeightNeeded(const TextBlock& block) {
    return block.size.y - (LineHeight - 1) * block.fontSize;
}

bool Fits(const TextBlock& block, const TextRoom& room) {
    // With one line allowed the count is not tested, because then only line feeds in the text
    // itself make more lines.
    return !block.splitsWord && block.size.x <= room.size.x + Tolerance &&
           HeightNeeded(block) <= room.size.y + Tolerance &&
           (room.maxLines <= 1 || std::ssize(block.lines) <= room.maxLines);
}

// Line measures are fractions of the font size; the block's size is in the units of the font size
// itself.
void Measure(TextBlock& block) {
    block.size = {};
    for (const TextLine& line : block.lines) {
        block.size.x = std::max(block.size.x, line.width * block.fontSize);
        block.size.y += line.height * block.fontSize;
    }
}

}  // namespace

bool IsArabic(char32_t character) {
    return (character >= 0x0600 && character <= 0x06FF) || (character >= 0xFB50 && character <= 0xFDFF) ||
           (character >= 0xFE70 && character <= 0xFEFF);
}

ShapedText::ShapedText(StyledText text, const TextFormat& format, FontLibrary& fonts) : _text(std::move(text)) {
    Shape(format, fonts);
}

void ShapedText::Reshape(const StyledText& text, const TextFormat& format, FontLibrary& fonts) {
    _text.characters = text.characters;
    _text.styles = text.styles;
    Shape(format, fonts);
}

void ShapedText::Shape(const TextFormat& format, FontLibrary& fonts) {
    // At least 1, because ScaleOf divides by it.
    _baseSize = std::max(format.size, 1.0f);
    _lineSpacing = format.lineSpacing;
    _rightToLeft = LocalizationHelper::IsRTL(_text.characters);
    if (format.upperCase) {
        for (char32_t& character : _text.characters) {
            // Maps one character to one character, so the styles stay in step; a letter whose
            // capital form would take two, such as "ß", stays as it is.
            character = static_cast<char32_t>(u_toupper(static_cast<UChar32>(character)));
        }
    }
    _glyphs.clear();
    ShapeRuns(format, fonts);

    const float tracking = _rightToLeft ? 0 : format.tracking;  // Joined letters must keep touching.
    for (ShapedGlyph& glyph : _glyphs) {
        if (const auto& icon = StyleOf(glyph).icon) {
            // Replaces whatever was shaped for the placeholder but keeps its character index,
            // through which the style is still found.
            glyph = {.id = *icon, .character = glyph.character, .advance = 1.05f, .offset = {0, -0.02f}};
        }
        // Scaling here lets line widths be plain sums. At base size 20, a glyph of size 40 with
        // advance 0.5 and tracking 0.05 counts as 1.1.
        glyph.advance = (glyph.advance + tracking) * ScaleOf(glyph);
    }
}

void ShapedText::ShapeRuns(const TextFormat& format, FontLibrary& fonts) {
    const std::uint16_t plainFace = fonts.Face(format.font);
    const auto faceAt = [&](std::size_t i) {
        const CharacterStyle& style = _text.styles[i];
        const bool styled = style.bold || style.italic;
        const std::uint16_t preferred = styled ? fonts.Face(format.font, style.bold, style.italic) : plainFace;
        // An icon's glyph is replaced after shaping, so no face that has the placeholder is looked
        // for.
        return style.icon ? preferred : fonts.FaceFor(_text.characters[i], preferred);
    };
    // Without ligatures, about one glyph a character: room for all at once rather than as they come.
    _glyphs.reserve(_text.characters.size());
    const std::size_t count = _text.characters.size();
    std::uint16_t face = count > 0 ? faceAt(0) : plainFace;
    // Each turn shapes the longest stretch with one face. The inner loop stops at the first
    // character of another face and keeps that face in next, so it is not looked up again: faces A
    // A B give the runs [0, 2) and [2, 3).
    for (std::size_t first = 0, last = 0; first < count; first = last) {
        std::uint16_t next = face;
        while (++last < count && (next = faceAt(last)) == face) {
        }
        // The start of the run is passed along because glyphs must number characters within the
        // whole text, as StyleOf and CharacterAt index by it.
        fonts.Shape(face, std::u32string_view(_text.characters).substr(first, last - first),
                    static_cast<std::uint32_t>(first), _glyphs);
        face = next;
    }
}

float ShapedText::ScaleOf(const ShapedGlyph& glyph) const {
    const float size = StyleOf(glyph).size;
    return size > 0 ? size / _baseSize : 1;
}

// Needs a glyph index of at least 1. The ban on starting a line is tested first, so a full stop
// stays with the ideograph before it; as a space is banned too, a break falls after the last of
// several spaces.
bool ShapedText::CanBreakBefore(std::size_t glyph) const {
    const char32_t before = CharacterAt(glyph - 1);
    const char32_t after = CharacterAt(glyph);
    if (CannotStartLine(after)) {
        return false;
    }
    return before == U' ' || before == U'-' || before == 0x200B || BreaksAnywhere(before) || BreaksAnywhere(after);
}

TextLine ShapedText::MakeLine(std::size_t first, std::size_t last) const {
    TextLine line{.first = first, .last = last};
    // An empty line takes the normal height; any other is as high as its largest glyph, which may
    // be less than normal.
    float scale = first == last ? 1 : 0;
    for (std::size_t i = first; i < last; ++i) {
        line.width += _glyphs[i].advance;
        scale = std::max(scale, ScaleOf(_glyphs[i]));
    }
    line.height = scale * LineHeight * _lineSpacing;
    // Centres the capitals: with height 1.2 and capitals 0.71 the baseline is at 0.955, leaving
    // 0.245 above and below.
    line.baseline = (line.height + scale * CapHeight) / 2;
    return line;
}

// Fills each line until a glyph passes the width, then goes back to the last break. With advances
// of 1 and width 5, "abc defg" overflows at "e": the line is "abc", and the next starts at "d"
// with 2 already used.
void ShapedText::WrapParagraph(std::size_t first, std::size_t last, float width, TextBlock& block) const {
    if (_rightToLeft) {
        WrapParagraphFromTheRight(first, last, width, block);
        return;
    }
    std::size_t start = first;
    std::size_t lastBreak = first;
    float used = 0;
    for (std::size_t i = first; i < last; ++i) {
        if (i > start && CanBreakBefore(i)) {
            lastBreak = i;
        }
        used += _glyphs[i].advance;
        // The first glyph of a line stays however wide it is, or the loop would make empty lines;
        // spaces may hang over the edge.
        if (used <= width || i == start || CharacterAt(i) == U' ') {
            continue;
        }
        // lastBreak equal to start means that the line has no break, so the word is cut before
        // this glyph.
        block.splitsWord |= lastBreak == start;
        const std::size_t next = lastBreak == start ? i : lastBreak;
        std::size_t end = next;
        while (end > start && CharacterAt(end - 1) == U' ') {
            --end;
        }
        block.lines.push_back(MakeLine(start, end));
        start = lastBreak = next;
        used = MakeLine(start, i + 1).width;
    }
    // Runs for an empty paragraph too, so a wrapped block has at least one line, which Truncate
    // relies on.
    block.lines.push_back(MakeLine(start, last));
}

void ShapedText::WrapParagraphFromTheRight(std::size_t first, std::size_t last, float width, TextBlock& block) const {
    // In visual order a sentence begins at its right end: the lines are filled from there, so that the first holds as
    // much as fits and the last what is left, and they are listed in the order they are read. Wrapping from the left
    // and then reversing the lines would put the short remainder first; and a text's own line breaks keep its
    // paragraphs in reading order, each set on its own, rather than being removed and the whole wrapped again.
    const auto line = [&](std::size_t start, std::size_t end) {
        while (end > start && CharacterAt(end - 1) == U' ') {
            --end;
        }
        while (start < end && CharacterAt(start) == U' ') {
            ++start;
        }
        return MakeLine(start, end);
    };
    std::size_t end = last;
    std::size_t lastBreak = last;
    float used = 0;
    for (std::size_t i = last; i-- > first;) {
        // The mirror of the left-to-right test: a break before i + 1 lets the current line begin
        // there and leaves glyph i to the next line.
        if (i + 1 < end && CanBreakBefore(i + 1)) {
            lastBreak = i + 1;
        }
        used += _glyphs[i].advance;
        if (used <= width || i + 1 == end || CharacterAt(i) == U' ') {
            continue;
        }
        block.splitsWord |= lastBreak == end;
        const std::size_t next = lastBreak == end ? i + 1 : lastBreak;
        block.lines.push_back(line(next, end));
        end = lastBreak = next;
        // Counts again the glyphs from i up to the break, which now belong to the next line.
        used = MakeLine(i, end).width;
    }
    block.lines.push_back(line(first, end));
}

TextBlock ShapedText::Wrap(float fontSize, float width) const {
    TextBlock block;
    Wrap(fontSize, width, block);
    return block;
}

void ShapedText::Wrap(float fontSize, float width, TextBlock& into) const {
    into.lines.clear();
    into.fontSize = std::max(fontSize, 1.0f);
    into.splitsWord = false;
    std::size_t first = 0;
    // Goes one past the last glyph, so the end closes a paragraph as a line feed does. A line feed
    // belongs to no line, and one at the very end adds an empty line.
    for (std::size_t i = 0; i <= _glyphs.size(); ++i) {
        if (i == _glyphs.size() || CharacterAt(i) == U'\n') {
            // Uses the same tolerance as Fits, so that a line accepted here is not then found too
            // wide.
            WrapParagraph(first, i, (width + Tolerance) / into.fontSize, into);
            first = i + 1;
        }
    }
    Measure(into);
}

TextBlock ShapedText::Fit(float minSize, float maxSize, const TextRoom& room) const {
    TextBlock block;
    TextBlock spare;
    Fit(minSize, maxSize, room, block, spare);
    return block;
}

void ShapedText::Fit(float minSize, float maxSize, const TextRoom& room, TextBlock& into, TextBlock& spare) const {
    // A single line is never wrapped; Fits then compares its full width with the room.
    const float width = room.maxLines == 1 ? Infinity : room.size.x;
    Wrap(maxSize, width, into);
    if (minSize >= maxSize || Fits(into, room)) {
        return;
    }
    // The smallest size is the answer if nothing larger fits, so it is put in place before the
    // search.
    Wrap(minSize, width, into);
    int low = static_cast<int>(minSize) + 1;
    int high = static_cast<int>(std::ceil(maxSize)) - 1;
    // Halves the range of whole sizes between the limits, taking it that smaller sizes fit if a
    // larger one does. From 10 to 20 it tries 15; if that fits 17, and if that does not, 16.
    while (low <= high) {
        const int size = (low + high) / 2;
        Wrap(static_cast<float>(size), width, spare);
        if (Fits(spare, room)) {
            // Keeps the best block so far in into and leaves the other's storage for the next try.
            std::swap(into, spare);
            low = size + 1;
        } else {
            high = size - 1;
        }
    }
}

bool ShapedText::Truncate(TextBlock& block, const TextRoom& room, float reserve) const {
    bool cut = false;
    // The first line stays even when it is too high. The height is lowered with each dropped line
    // so that the test sees the new value.
    while (block.lines.size() > 1 && (HeightNeeded(block) > room.size.y + Tolerance ||
                                      (room.maxLines > 1 && std::ssize(block.lines) > room.maxLines))) {
        block.size.y -= block.lines.back().height * block.fontSize;
        block.lines.pop_back();
        cut = true;
    }
    const float width = (room.size.x + Tolerance) / block.fontSize;
    cut |= block.lines.back().width > width;
    for (TextLine& line : block.lines) {
        // Room is reserved only when something was cut, and only on the last line, so a text that
        // fits whole loses nothing.
        const float reserved = cut && &line == &block.lines.back() ? reserve : 0;
        // Glyphs lie in visual order: a right-to-left line is read from its right end, so it ends at its left one.
        while (line.last > line.first && line.width + reserved > width) {
            line.width -= _rightToLeft ? _glyphs[line.first++].advance : _glyphs[--line.last].advance;
        }
        // The reserve counts towards the width, so Measure includes it in the block's size.
        line.width += reserved;
    }
    Measure(block);
    return cut;
}

}  // namespace karvex
