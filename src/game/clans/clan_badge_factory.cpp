/*
 * Turns an emblem's name or value into a sprite name, and falls back to the unknown badge when
 * there is none.
 */
#include "game/clans/clan_badge_factory.h"

#include <string>

#include "base/enum.h"

namespace karvex::clans {

std::optional<Sprite> ClanBadgeFactory::GetClanSprite(std::string_view badgeName) {
    const auto emblem = TryParseEnum<ClanEmblem>(badgeName);
    if (!emblem || *emblem == ClanEmblem::None) return std::nullopt;
    return GetFromResources(*emblem);
}

std::optional<Sprite> ClanBadgeFactory::GetFromResources(ClanEmblem clanEmblem) {
    // An enum can hold a number that no enumerator has, so such a value is refused before its name
    // is used.
    if (clanEmblem == ClanEmblem::None || !IsDefined(clanEmblem)) return std::nullopt;
    return Sprite("Clan" + EnumName(clanEmblem));
}

Sprite ClanBadgeFactory::GetUnknowTexture() {
    return Sprite("ClanEmblemUnknow");
}

Sprite ClanBadgeFactory::GetClanSpriteOrUnknown(std::string_view badgeName) {
    return GetClanSprite(badgeName).value_or(GetUnknowTexture());
}

}  // namespace karvex::clans
