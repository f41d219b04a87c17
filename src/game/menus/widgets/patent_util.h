#pragma once

#include "engine/widgets/sprite.h"
#include "game/pvp/arena_rank.h"

/// The pictures of the rank insignias.
namespace karvex::menus::PatentUtil {

Ref<Texture> GetPatentTexture(pvp::Patent patent);
Sprite GetPatentSprite(pvp::Patent patent);
/// With the mark of a rank that has just been reached.
Sprite GetNewPatentSprite(pvp::Patent patent);
/// Copper, silver or gold.
Color MetalColor(pvp::Patent patent);

}  // namespace karvex::menus::PatentUtil
