/*
 * Writes one of two fade values, either to the materials of one named part of the held weapon or
 * to the shader's globals. The global calls are static and need no weapon, so their reach is not
 * limited to this model.
 */
#include "game/home/rifle_view_transparency.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "game/graphics/rendering/lit_fade.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::home {
void RifleViewTransparency::SetTransparencyForPart(std::string_view part, bool isTransparent) const {
    // A model destroyed with its screen has no parts left to fade.
    if (!_weapon) return;
    for (const Ref<Material>& material : _weapon->GetPartMaterials(part))
        graphics::SetLitFade(*material, isTransparent ? Transparent : Opaque);
}

void RifleViewTransparency::SetAllTransparent() {
    graphics::SetLitFade(Shader::Globals(), Transparent);
}

void RifleViewTransparency::SetAllOpaque() {
    graphics::SetLitFade(Shader::Globals(), Opaque);
}

}  // namespace karvex::home
