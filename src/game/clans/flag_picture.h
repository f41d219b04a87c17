#pragma once

#include <optional>

#include "base/ref.h"
#include "engine/widgets/sprite.h"
#include "game/clans/game_countries.h"

namespace karvex {
class Image;
}

namespace karvex::clans {

/// Puts the flag's picture, as players see it, on the image; no flag, or one without a picture, switches the image off.
void ShowFlagPicture(const Ref<Image>& image, const Ref<FlagData>& flag);

/// The flag's picture as players see it; none without a flag or a picture.
std::optional<Sprite> FlagSprite(const Ref<FlagData>& flag);

}  // namespace karvex::clans
