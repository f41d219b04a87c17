#pragma once

#include "engine/widgets/sprite.h"
#include "game/pvp/arena_rank.h"

/// The pictures of the rank insignias.
namespace karvex::menus::PatentUtil {

/// The shipped texture named exactly as the insignia is.
Ref<Texture> GetFromResources(pvp::Patent patent);
Ref<Texture> GetPatentTexture(pvp::Patent patent);
/// The whole texture; our sprites have no rectangle or pivot of their own, and an image draws a texture's sprite whole
/// and centred.
Sprite GetPatentSprite(pvp::Patent patent);
/// With the mark of a rank that has just been reached.
Sprite GetNewPatentSprite(pvp::Patent patent);
/// Copper, silver or gold.
Color MetalColor(pvp::Patent patent);

}  // namespace karvex::menus::PatentUtil
