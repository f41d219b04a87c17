#pragma once

#include <string_view>

#include "game/gear/gear_types.h"

namespace karvex {
class Material;
class Renderer;
}  // namespace karvex

/// Paints a boost into the own materials of one renderer of a gear model, leaving out skin, pads and holsters.
namespace karvex::gear::TemporaryBoostApplier {

/// The materials that can carry a pattern or a decal have these textures.
inline constexpr std::string_view PatternTexFieldName = "_PatternTex";
inline constexpr std::string_view DecalTexFieldName = "_DecalTex";

/// The gear, if given, may mask the pattern.
void ApplyPattern(Renderer& targetRenderer, const PatternData& pattern, const GearData* gearData);
void ApplyDecal(Renderer& targetRenderer, const DecalData& decal);
/// Whether the material is of skin, pads or a holster, which are never painted.
bool MaterialContainsIgnoredKeywords(const Material& material);

}  // namespace karvex::gear::TemporaryBoostApplier
