/*
 * Writes a highlight into the first of two shader colours that the material has, and clears it by
 * the same path.
 */
#include "game/graphics/effects/highlight_color.h"

#include "engine/render/material.h"

namespace karvex::graphics {
namespace {

const PropertyId& AddColor() {
    // Made at the first call, so it does not depend on the order in which globals of different
    // files are built.
    static const PropertyId id("_AddColor");
    return id;
}

const PropertyId& ReflectColor() {
    static const PropertyId id("_ReflectColor");
    return id;
}

}  // namespace

void SetHighlight(Material& material, Color color) {
    if (material.HasProperty(AddColor())) {
        material.SetColor(AddColor(), color);
    } else if (material.HasProperty(ReflectColor())) {
        Color reflection = material.GetColor(ReflectColor());
        reflection.a = color.a;
        material.SetColor(ReflectColor(), reflection);
    }
}

void ClearHighlight(Material& material) {
    SetHighlight(material, Color::Clear);
}

}  // namespace karvex::graphics
