#pragma once

#include "game/gear/gear_types.h"

namespace karvex {
class Renderer;
}

/// Paints a boost into the own materials of one renderer of a gear model, leaving out skin, pads and holsters.
namespace karvex::gear::TemporaryBoostApplier {

/// The gear, if given, may mask the pattern.
void ApplyPattern(Renderer& targetRenderer, const PatternData& pattern, const GearData* gearData);
void ApplyDecal(Renderer& targetRenderer, const DecalData& decal);

}  // namespace karvex::gear::TemporaryBoostApplier
