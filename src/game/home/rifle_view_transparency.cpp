#include "game/home/rifle_view_transparency.h"

#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::home {
namespace {

const PropertyId& FadeProperty() {
    static const PropertyId id("_Fade");
    return id;
}

}  // namespace

void RifleViewTransparency::SetTransparencyForPart(std::string_view part, bool isTransparent) const {
    if (!_weapon) return;
    for (const Ref<Material>& material : _weapon->GetPartMaterials(part))
        material->SetFloat(FadeProperty(), isTransparent ? Transparent : Opaque);
}

void RifleViewTransparency::SetAllTransparent() {
    Shader::Globals().SetFloat(FadeProperty(), Transparent);
}

void RifleViewTransparency::SetAllOpaque() {
    Shader::Globals().SetFloat(FadeProperty(), Opaque);
}

}  // namespace karvex::home
