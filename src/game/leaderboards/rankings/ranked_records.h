#pragma once

#include <cstdint>
#include <string>

#include "base/enum.h"

namespace karvex {
class Fields;
}

namespace karvex::leaderboards {

/// Which competitive ranking: the PvP arena's or the zivaz aru tournament's.
KARVEX_ENUM(RankingKind, PvP, ZivazAru);

/// A player's entry in a ranking. The JSON members are the field names, "publicID" with a capital "ID" among them.
struct RankedPlayer {
    std::string name;
    std::string publicID;
    std::string clanId;
    std::string clanName;
    std::string clanEmblem;
    std::string countryCode;
    std::int32_t score = 0;
    std::int32_t rank = 0;
    /// The index of the reward tier reached.
    std::int32_t rankingTier = 0;
    std::int32_t pointsForNextTier = 0;
    /// A `PvpLeague` number.
    std::int32_t currentLeague = 0;

    void Describe(Fields& fields);
};

/// A clan's entry in a ranking of squads.
struct RankedSquad {
    std::string clanId;
    std::string name;
    std::string description;
    std::string emblem;
    std::string color;
    std::string country;
    bool autoJoin = false;
    bool allowApplication = false;
    std::int32_t membershipCount = 0;
    std::int32_t score = 0;
    std::int32_t rank = 0;
    std::int32_t rankingTier = 0;
    std::int32_t pointsForNextTier = 0;

    void Describe(Fields& fields);
};

/// Routes the names of a ranking through the regional name override, in place.
struct RankingChinaCompliance {
    /// Nothing for null.
    static void ApplyToPlayer(RankedPlayer* player);
    static void ApplyToSquad(RankedSquad* squad);
};

}  // namespace karvex::leaderboards
