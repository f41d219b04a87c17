#pragma once

#include <optional>

#include "base/ref.h"
#include "engine/widgets/sprite.h"
#include "game/clans/game_countries.h"

namespace karvex {
class Image;
}

namespace karvex::clans {

/// Puts the flag's picture, as players see it, on the image; a flag without a picture switches the image off.
void ShowFlagPicture(const Ref<Image>& image, const FlagData& flag);

/// The flag's picture as players see it; none for a flag without one.
std::optional<Sprite> FlagSprite(const FlagData& flag);

}  // namespace karvex::clans
