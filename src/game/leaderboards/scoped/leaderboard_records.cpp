/*
 * Names the wire members of the rows and boards shared by the scoped leaderboards, and spells enum
 * names for the wire.
 */
#include "game/leaderboards/scoped/leaderboard_records.h"

#include "base/fields.h"
#include "framework/core/utils/text_utils.h"

namespace karvex::leaderboards {

void LeaderboardEntry::Describe(Fields& fields) {
    fields("publicId", publicId);
    fields("name", name);
    fields("clanId", clanId);
    fields("clanName", clanName);
    fields("clanEmblem", clanEmblem);
    fields("countryCode", countryCode);
    fields("score", score);
    fields("currentLeague", currentLeague);
    fields("position", position);
}

void LeaderboardPlayers::Describe(Fields& fields) {
    fields("players", players);
    fields("player", player);
}

// Only the first letter changes, so "ZivazAru" would become "zivazAru" and the capital inside the
// name stays.
std::string EnumToKey(std::string_view name) {
    return core::KarvexUtils::ToLowerFirstChar(name);
}

}  // namespace karvex::leaderboards
