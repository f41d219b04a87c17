#pragma once

#include "engine/render/property_block.h"

namespace karvex::graphics {

/// Sets how much of a surface the lit shader draws ("_Fade"; 0 and 1 draw it whole), and the keyword "FADING" that
/// lets the shader leave pixels out, on while the value does. A surface drawn without that keyword cannot discard, so
/// that the rasteriser tests its depth before shading it and shades none of what lies hidden.
void SetLitFade(PropertyBlock& values, float fade);

}  // namespace karvex::graphics
