/*
 * Turns shaped text into quads that read the glyph atlas. `AddText` works out where each line's
 * pen starts from the alignment and the baseline, and `TextPainter` moves the pen along the
 * glyphs, adding their pictures and any strike or underline. Each run answers where its pen ended,
 * which is how a cut text's ending joins its last line. Text measures are fractions of the font
 * size, and `pixel` converts between canvas units and screen pixels.
 */
#include "engine/widgets/drawing/text_mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/text/glyph_atlas.h"
#include "engine/text/shaped_text.h"
#include "engine/widgets/drawing/widget_mesh.h"

namespace karvex {
namespace {

// Heights above the baseline and the thickness of rules, as fractions of the font size.
constexpr float StrikeHeight = 0.3F;
// Negative, so below the baseline: 2.8 units at a font size of 20.
constexpr float UnderlineHeight = -0.14F;
constexpr float RuleThickness = 0.08F;

class TextPainter {
public:
    TextPainter(WidgetMesh& mesh, const TextPaint& paint, Vector2 pixelCorner, float fontSize, float pixel)
        : _mesh(mesh), _paint(paint), _pixelCorner(pixelCorner), _fontSize(fontSize), _pixel(pixel) {}

    /// Answers where the pen ends.
    Vector2 AddGlyphs(const ShapedText& text, std::size_t first, std::size_t last, Vector2 pen) {
        for (std::size_t index = first; index < last; ++index) {
            const ShapedGlyph& glyph = text.Glyphs()[index];
            const CharacterStyle& style = text.StyleOf(glyph);
            const float size = _fontSize * text.ScaleOf(glyph);
            // The advance counts in plain font sizes, whereas the offset below counts in the
            // glyph's scaled size.
            const float advance = glyph.advance * _fontSize;
            const Color color = ColorOf(style);
            // Only the drawn place is snapped, not the pen, so rounding does not add up: with
            // advances of 7.4 pixels, glyphs stand at 0, 7, 15 and 22.
            AddGlyph(glyph.id, Snap(pen + glyph.offset * size), size, color);
            if (style.strike) AddRule(pen + Vector2{0, StrikeHeight * size}, advance, color);
            if (style.underline) AddRule(pen + Vector2{0, UnderlineHeight * size}, advance, color);
            pen.x += advance;
        }
        return pen;
    }

private:
    Color ColorOf(const CharacterStyle& style) const {
        const bool isMarked = _paint.usesMarkupColors && style.color;
        // Multiplying the opacities lets marked words fade along with the rest: 0.5 in the markup
        // and 0.8 in the paint give 0.4.
        return isMarked ? style.color->WithAlpha(style.color->a * _paint.color.a) : _paint.color;
    }

    Vector2 Snap(Vector2 point) const {
        const Vector2 pixels = (point - _pixelCorner) / _pixel;
        return _pixelCorner + Vector2{std::round(pixels.x), std::round(pixels.y)} * _pixel;
    }

    void AddGlyph(GlyphId glyph, Vector2 pen, float size, Color color) {
        // Asks for the picture at its size in screen pixels; its bounds come back in pixels too
        // and are scaled to units below.
        const GlyphPicture picture = FontLibrary::Instance().Picture(glyph, size / _pixel, _paint.outline / _pixel);
        if (picture.IsEmpty()) return;
        _mesh.AddQuad(Rect::FromMinMax(pen + picture.min * _pixel, pen + picture.max * _pixel),
                      Rect::FromMinMax(picture.uvAtMin, picture.uvAtMax), color);
    }

    void AddRule(Vector2 start, float length, Color color) {
        // Whole pixels, at least one: with a pixel of 1, a font size of 20 gives 1.6, so 2, and a
        // size of 5 gives 0.4, so 1.
        const float thickness = std::max(std::round(_fontSize * RuleThickness / _pixel), 1.0F) * _pixel;
        // Only the height is snapped; start and length stay exact, so the rules of neighbouring
        // glyphs meet.
        _mesh.AddQuad({start.x, Snap(start).y, length, thickness},
                      Rect::FromMinMax(GlyphAtlas::SolidUv, GlyphAtlas::SolidUv), color);
    }

    WidgetMesh& _mesh;
    const TextPaint& _paint;
    Vector2 _pixelCorner;
    float _fontSize;
    float _pixel;
};

}  // namespace

void AddText(WidgetMesh& mesh, const ShapedText& text, const TextBlock& block, const ShapedText* ending,
             const Rect& area, Alignment alignment, const TextPaint& paint, float pixel) {
    TextPainter painter(mesh, paint, area.Min(), block.fontSize, pixel);
    // An alignment of 1 is the top. In an area 100 high, a block of 40 aligned at 0.5 starts 30
    // below the top; one of 120 starts 10 above it.
    float top = area.Top() - (area.height - block.size.y) * (1 - alignment.y);
    Vector2 pen;
    // A cut text's ending follows the last line where it is read last: after it, or before it from the left in a
    // right-to-left text, whose line was shortened at that end.
    const bool endingFirst = ending && text.IsRightToLeft();
    for (const TextLine& line : block.lines) {
        pen = {area.x + (area.width - line.width * block.fontSize) * alignment.x, top - line.baseline * block.fontSize};
        pen += paint.offset;
        // Compares addresses, so a line with equal contents elsewhere is not taken for the last.
        if (endingFirst && &line == &block.lines.back()) {
            pen = painter.AddGlyphs(*ending, 0, ending->Glyphs().size(), pen);
        }
        pen = painter.AddGlyphs(text, line.first, line.last, pen);
        top -= line.height * block.fontSize;
    }
    // The pen still stands where the last line's glyphs ended.
    if (ending && !endingFirst) painter.AddGlyphs(*ending, 0, ending->Glyphs().size(), pen);
}

}  // namespace karvex
