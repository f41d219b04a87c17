#include "game/gear/temporary_boost_applier.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/render/renderer.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"

namespace karvex::gear::TemporaryBoostApplier {
namespace {

constexpr std::string_view KeywordsToFilter[] = {"__body__", "__elbowpad", "__kneepad", "__holster"};

bool TakesPaint(const Material& material, std::string_view textureProperty) {
    return material.HasProperty(textureProperty) &&
           std::ranges::none_of(KeywordsToFilter,
                                [&](std::string_view keyword) { return Contains(material.Name(), keyword); });
}

}  // namespace

void ApplyPattern(Renderer& targetRenderer, const PatternData& pattern, const GearData* gearData) {
    for (const Ref<Material>& material : targetRenderer.OwnMaterials()) {
        if (!TakesPaint(*material, "_PatternTex")) continue;
        material->SetTexture("_PatternTex", pattern.GetTexture());
        material->SetFloat("_PatternBlend", pattern.Blend);
        material->SetTextureScale("_PatternTex", pattern.Tiling());
        if (gearData && gearData->PatternMask()) material->SetTexture("_PatternMask", gearData->PatternMask());
        material->SetColor("_GreenMaskColor", pattern.GreenMaskColor);
        material->SetColor("_BlueMaskColor", pattern.BlueMaskColor);
    }
}

void ApplyDecal(Renderer& targetRenderer, const DecalData& decal) {
    for (const Ref<Material>& material : targetRenderer.OwnMaterials()) {
        if (!TakesPaint(*material, "_DecalTex")) continue;
        material->SetTexture("_DecalTex", decal.GetTexture());
        material->SetColor("_DecalColor", decal.Color());
        material->SetFloat("_Colored", decal.IsColored() ? 1 : 0);
    }
}

}  // namespace karvex::gear::TemporaryBoostApplier
