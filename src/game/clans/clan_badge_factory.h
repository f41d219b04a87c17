#pragma once

#include <optional>
#include <string_view>

#include "engine/widgets/sprite.h"
#include "game/clans/game_countries.h"

namespace karvex::clans {

/// The pictures of squad badges: the theme's sprite of each emblem's name, and one for a squad without a badge.
struct ClanBadgeFactory {
    /// None for `None` and for a name that is no emblem.
    static std::optional<Sprite> GetClanSprite(std::string_view badgeName);
    static std::optional<Sprite> GetFromResources(ClanEmblem clanEmblem);
    /// The picture of a squad without a badge, or of an enemy squad not yet known.
    static Sprite GetUnknowTexture();
    /// The badge, or the unknown one.
    static Sprite GetClanSpriteOrUnknown(std::string_view badgeName);
};

}  // namespace karvex::clans
