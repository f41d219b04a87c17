/*
 * Reads the match server's result push into a MatchEndResult and decides whether the local player
 * shares first place. ArenaMatchHandler calls FromArgs and then compares the matchId, so the
 * result is filled completely before it may be dropped.
 */
#include "game/pvp/match/match_result.h"

#include <algorithm>

namespace karvex::pvp {

namespace {

TokenRewards ReadTokens(const JsonValue& json) {
    // The values are assigned by position and must follow the field order of TokenRewards; all are
    // ints, so a swap would compile unnoticed.
    return {json["baseReward"].AsInt(), json["scoreReward"].AsInt(), json["leagueExtraReward"].AsInt(),
            json["totalReward"].AsInt()};
}

}  // namespace

// `rank` is the local player's, so `publicId` must be theirs too. At rank 1 with 5 kills, score
// 300 and 2 deaths, another line of 5, 300 and 2 makes a draw, while one with 3 deaths does not. A
// player missing from the scores never draws.
bool MatchEndResult::IsDrawFor(const std::string& publicId) const {
    if (rank != 1) return false;
    const auto mine = std::ranges::find(finalPlayerScores, publicId, &FinalPlayerScore::publicId);
    if (mine == finalPlayerScores.end()) return false;
    return std::ranges::any_of(finalPlayerScores, [&](const FinalPlayerScore& other) {
        return other.publicId != publicId && other.kills == mine->kills && other.score == mine->score &&
               other.deaths == mine->deaths;
    });
}

MatchEndResult MatchEndResult::FromArgs(const std::string& type, const JsonValue& args) {
    MatchEndResult result;
    result.type = type;
    result.matchId = args["matchId"].AsString();
    result.success = args["success"].AsBool();
    result.rank = args["rank"].AsInt();
    result.scoreDelta = args["scoreDelta"].AsInt();
    result.trophiesDelta = args["trophiesDelta"].AsInt();
    result.legacyTrophiesDelta = args["legacyTrophiesDelta"].AsInt();
    result.matchScore = args["matchScore"].AsInt();
    result.tokenRewards = ReadTokens(args["tokenRewards"]);
    result.tokenRewardsSubscription = ReadTokens(args["tokenRewardsSubscription"]);
    const JsonValue score = args["scoreRewards"];
    // By position again: ScoreRewards has no scoreReward, so its order differs from that of
    // TokenRewards.
    result.scoreRewards = {score["baseReward"].AsInt(), score["leagueExtraReward"].AsInt(),
                           score["totalReward"].AsInt()};
    // The match server's scores: a line that names no player is passed over.
    for (const JsonValue& line : args["finalPlayerScores"].Items()) {
        if (!line.IsObject() || !line["publicId"].IsString()) continue;
        result.finalPlayerScores.push_back(
            {line["publicId"].AsString(), line["score"].AsInt(), line["kills"].AsInt(), line["deaths"].AsInt()});
    }
    return result;
}

}  // namespace karvex::pvp
