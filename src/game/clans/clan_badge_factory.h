#pragma once

#include <optional>
#include <string_view>

#include "engine/widgets/sprite.h"
#include "game/clans/game_countries.h"

namespace karvex::clans {

/// The pictures of squad badges: the theme's sprite of each emblem's name, and one for a squad without a badge.
/// The game ships no badge artwork: its pictures are made in the project, and the badges are glyphs of the icon font
/// that the theme names "Clan" followed by the emblem's name ("ClanEmblem7", and "ClanEmblemUnknow" for none), which
/// the PvP rankings and the profile hub name too. So there is no texture under "Clans/" to load. An image takes a
/// sprite whether it draws a glyph or a texture, so one read-out serves where a texture and a sprite would stand.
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
