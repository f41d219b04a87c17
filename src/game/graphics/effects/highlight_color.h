#pragma once

#include "engine/math/color.h"

namespace karvex {
class Material;
}

namespace karvex::graphics {

/// Lights a model's material up for a flash: the colour its shader adds where it has one ("_AddColor"), else the
/// strength of its reflection ("_ReflectColor", of which only the alpha changes). Other materials stay as they are.
void SetHighlight(Material& material, Color color);
/// Puts the highlight out: no added colour, or no reflection.
void ClearHighlight(Material& material);

}  // namespace karvex::graphics
