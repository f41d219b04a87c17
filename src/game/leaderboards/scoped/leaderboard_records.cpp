#include "game/leaderboards/scoped/leaderboard_records.h"

#include <cctype>

#include "base/fields.h"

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

std::string EnumToKey(std::string_view name) {
    std::string key(name);
    if (!key.empty()) key[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    return key;
}

}  // namespace karvex::leaderboards
