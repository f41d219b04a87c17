#pragma once

#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/widgets/layout/insets.h"

namespace karvex {

class ShapedText;
struct TextBlock;
struct WidgetMesh;

/// One pass over a text: its shadow, its outline or its letters.
struct TextPaint {
    Color color;
    bool usesMarkupColors = false;
    float outline = 0;
    Vector2 offset;
};

/// Adds a quad for each glyph, placed on whole pixels. `ending` is put after the last line, whose width includes it.
void AddText(WidgetMesh& mesh, const ShapedText& text, const TextBlock& block, const ShapedText* ending,
             const Rect& area, Alignment alignment, const TextPaint& paint, float pixel);

}  // namespace karvex
