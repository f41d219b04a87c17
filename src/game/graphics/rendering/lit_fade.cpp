/*
 * Stores the fade and derives the keyword: 0.4 turns it on, 0 and 1 off.
 */
#include "game/graphics/rendering/lit_fade.h"

namespace karvex::graphics {

void SetLitFade(PropertyBlock& values, float fade) {
    static const PropertyId Fade("_Fade"), Fading("FADING");
    values.SetFloat(Fade, fade);
    values.SetKeyword(Fading, fade > 0 && fade < 1);
}

}  // namespace karvex::graphics
