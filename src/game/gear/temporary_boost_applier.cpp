#include "game/gear/temporary_boost_applier.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/render/renderer.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"

namespace karvex::gear::TemporaryBoostApplier {
namespace {

constexpr std::string_view KeywordsToFilter[] = {"__body__", "__elbowpad", "__kneepad", "__holster"};

const PropertyId patternTex(PatternTexFieldName);
const PropertyId decalTex(DecalTexFieldName);
const PropertyId patternBlend("_PatternBlend");
const PropertyId decalColor("_DecalColor");
const PropertyId patternMaskTexture("_PatternMask");
const PropertyId greenMaskColor("_GreenMaskColor");
const PropertyId blueMaskColor("_BlueMaskColor");
const PropertyId coloredvalue("_Colored");

bool TakesPaint(const Material& material, const PropertyId& textureProperty) {
    return material.HasProperty(textureProperty) && !MaterialContainsIgnoredKeywords(material);
}

}  // namespace

bool MaterialContainsIgnoredKeywords(const Material& material) {
    return std::ranges::any_of(KeywordsToFilter,
                               [&](std::string_view keyword) { return Contains(material.Name(), keyword); });
}

void ApplyPattern(Renderer& targetRenderer, const PatternData& pattern, const GearData* gearData) {
    for (const Ref<Material>& material : targetRenderer.OwnMaterials()) {
        if (!TakesPaint(*material, patternTex)) continue;
        material->SetTexture(patternTex, pattern.GetTexture());
        material->SetFloat(patternBlend, pattern.Blend);
        material->SetTextureScale(patternTex, pattern.Tiling());
        if (gearData && gearData->PatternMask()) material->SetTexture(patternMaskTexture, gearData->PatternMask());
        material->SetColor(greenMaskColor, pattern.GreenMaskColor);
        material->SetColor(blueMaskColor, pattern.BlueMaskColor);
    }
}

void ApplyDecal(Renderer& targetRenderer, const DecalData& decal) {
    for (const Ref<Material>& material : targetRenderer.OwnMaterials()) {
        if (!TakesPaint(*material, decalTex)) continue;
        material->SetTexture(decalTex, decal.GetTexture());
        material->SetColor(decalColor, decal.Color());
        // The engine's materials hold numbers as floats only; the shader reads 1 or 0 alike.
        material->SetFloat(coloredvalue, decal.Iscolored() ? 1 : 0);
    }
}

}  // namespace karvex::gear::TemporaryBoostApplier
