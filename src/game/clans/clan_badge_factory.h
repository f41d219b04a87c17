#pragma once

#include <optional>
#include <string_view>

#include "engine/widgets/sprite.h"
#include "game/clans/game_countries.h"

namespace karvex::clans {

/// The pictures of squad badges: the theme's sprite of each emblem's name, and one for a squad without a badge.
/// The badges are drawn from the theme's icon font, so an emblem's picture is the theme sprite "Clan" followed by its
/// name ("ClanEmblem7", and "ClanEmblemUnknow" for none) rather than a texture under "Clans/"; a sprite is also what
/// every caller shows, so there is one read-out for both the texture and the sprite.
struct ClanBadgeFactory {
    /// None for `None` and for a name that is no emblem.
    static std::optional<Sprite> GetClanSprite(std::string_view badgeName);
    static std::optional<Sprite> GetFromResources(ClanEmblem clanEmblem);
    /// The picture of a squad without a badge, or of an enemy squad not yet known. A sprite is only the name of the
    /// font's glyph, and the theme loads its font once for the run, so no copy of it is kept here.
    static Sprite GetUnknowTexture();
    /// The badge, or the unknown one.
    static Sprite GetClanSpriteOrUnknown(std::string_view badgeName);
};

}  // namespace karvex::clans
