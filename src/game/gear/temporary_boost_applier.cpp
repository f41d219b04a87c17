/*
 * Writes a boost's texture and colours into materials that belong to a renderer. The pattern
 * painter and the decal painter take the same path: they get the shared property ids, walk the
 * renderer's own materials, pass over those that `TakesPaint` turns down and set the properties of
 * the rest. A renderer with no suitable material is left as it was.
 */
#include "game/gear/temporary_boost_applier.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/render/renderer.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"

namespace karvex::gear::TemporaryBoostApplier {
namespace {

// These are matched as parts of a material's name, so "arm__elbowpad_left" is left out too, while
// "__body" without its closing underscores is not.
constexpr std::string_view keywordsToFilter[] = {"__body__", "__elbowpad", "__kneepad", "__holster"};

/// The material properties that the painters write, looked up once, when a boost is first painted.
struct PropertyIds {
    PropertyId patternTex{PatternTexFieldName};
    PropertyId decalTex{DecalTexFieldName};
    PropertyId patternBlend{"_PatternBlend"};
    PropertyId decalColor{"_DecalColor"};
    PropertyId patternMaskTexture{"_PatternMask"};
    PropertyId greenMaskColor{"_GreenMaskColor"};
    PropertyId blueMaskColor{"_BlueMaskColor"};
    PropertyId coloredvalue{"_Colored"};
};

const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

// A material qualifies by having the texture property and by its name; failing either test leaves
// it wholly untouched.
bool TakesPaint(const Material& material, const PropertyId& textureProperty) {
    return material.HasProperty(textureProperty) && !MaterialContainsIgnoredKeywords(material);
}

}  // namespace

bool MaterialContainsIgnoredKeywords(const Material& material) {
    return std::ranges::any_of(keywordsToFilter,
                               [&](std::string_view keyword) { return Contains(material.Name(), keyword); });
}

void ApplyPattern(Renderer& targetRenderer, const PatternData& pattern, const GearData* gearData) {
    const PropertyIds& ids = Ids();
    for (const Ref<Material>& material : targetRenderer.OwnMaterials()) {
        if (!TakesPaint(*material, ids.patternTex)) continue;
        material->SetTexture(ids.patternTex, pattern.GetTexture());
        material->SetFloat(ids.patternBlend, pattern.Blend());
        material->SetTextureScale(ids.patternTex, pattern.Tiling());
        // Without gear, or with gear that has no mask, the material keeps whatever mask it already
        // holds.
        if (gearData && gearData->PatternMask()) material->SetTexture(ids.patternMaskTexture, gearData->PatternMask());
        material->SetColor(ids.greenMaskColor, pattern.GreenMaskColor());
        material->SetColor(ids.blueMaskColor, pattern.BlueMaskColor());
    }
}

void ApplyDecal(Renderer& targetRenderer, const DecalData& decal) {
    const PropertyIds& ids = Ids();
    for (const Ref<Material>& material : targetRenderer.OwnMaterials()) {
        if (!TakesPaint(*material, ids.decalTex)) continue;
        material->SetTexture(ids.decalTex, decal.GetTexture());
        material->SetColor(ids.decalColor, decal.Color());
        // The engine's materials hold numbers as floats only; the shader reads 1 or 0 alike.
        material->SetFloat(ids.coloredvalue, decal.Iscolored() ? 1 : 0);
    }
}

}  // namespace karvex::gear::TemporaryBoostApplier
