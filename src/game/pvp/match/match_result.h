#pragma once

#include <string>
#include <vector>

#include "base/json.h"

namespace karvex::pvp {

/// One player's line of the match server's final scoreboard.
struct FinalPlayerScore {
    std::string publicId;
    int score = 0;
    int kills = 0;
    int deaths = 0;
};

/// PvP coins of a match, as the server breaks them down.
struct TokenRewards {
    int baseReward = 0;
    int scoreReward = 0;
    int leagueExtraReward = 0;
    int totalReward = 0;
};

/// The match score's reward.
struct ScoreRewards {
    int baseReward = 0;
    int leagueExtraReward = 0;
    int totalReward = 0;
};

/// What the match server says when a match is over ("match.arenaMatchResult").
struct MatchEndResult {
    std::string type;
    std::string matchId;
    bool success = false;
    /// The local player's place, from 1.
    int rank = 0;
    /// Rank points won or lost.
    int scoreDelta = 0;
    int trophiesDelta = 0;
    int legacyTrophiesDelta = 0;
    int matchScore = 0;
    TokenRewards tokenRewards;
    TokenRewards tokenRewardsSubscription;
    ScoreRewards scoreRewards;
    std::vector<FinalPlayerScore> finalPlayerScores;

    /// Reads the push's "args"; what is missing or mistyped reads as 0, false or empty.
    /// Whether another player ended level with this one at the top: as many kills, as much score, as few deaths.
    bool IsDrawFor(const std::string& publicId) const;

    static MatchEndResult FromArgs(const std::string& type, const JsonValue& args);
};

}  // namespace karvex::pvp
