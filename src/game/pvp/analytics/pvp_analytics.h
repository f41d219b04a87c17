#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "framework/analytics/parameters.h"
#include "game/analytics/analytics_enums.h"
#include "game/pvp/analytics/arena_analytics.h"
#include "game/pvp/analytics/arena_player_analytics.h"

namespace karvex::campaign {
class LevelData;
}

namespace karvex::pvp {
class ArenaLevelController;
class ArenaPlayer;
class ArenaPlayerAnalytics;
struct MatchEndResult;
}  // namespace karvex::pvp

namespace karvex::analytics {

/// The arena's named events: the pin and the start button, matchmaking, the match and its result, and the end of a
/// PvP week.
class PvpAnalytics {
public:
    static void PvpMapPinClicked();
    static void PvpStartClicked(const campaign::LevelData* pvpLevel, int playerScore, const std::string& reason);
    static void PvpCancelClick(const std::string& reason);
    static void PvpMatchMakingError(const std::string& playerId, const std::string& reason);
    static void PvpMatchmakingCanceled(const std::string& playerId);
    static void PvpMatchFound(const std::string& playerId, const std::string& source);
    /// The averages are the match's rating and score; mu and sigma the player's skill.
    static void ArenaMissionStarted(int eventId, const std::string& matchId, int averageRating, int averageScore,
                                    double mu, double sigma);
    static void ArenaMissionFinished(const pvp::ArenaAnalytics::MatchData& match,
                                     const pvp::ArenaPlayerAnalytics& player, const pvp::MatchEndResult& result);
    /// The life just ended: its kills, headshots and score, how long it lasted and how long its first kill took.
    static void ArenaPlayerDied(int streak, int headshots, int score, float timeAlive, float timeToFirstKill);
    static void ArenaOnPlayerRespawn(bool paid);
    /// `player` is the local player, none when the match has not placed him; `allPlayers` as the match lists them.
    static void ArenaNoTargetsLeft(const std::string& matchId, const std::string& playerId,
                                   const pvp::ArenaPlayer* player,
                                   const std::vector<std::unique_ptr<pvp::ArenaPlayer>>& allPlayers);
    /// The initial spawn index of each player, in the order the match lists its players.
    static void ArenaSpawnError(const std::string& matchId, const std::string& playerId, const std::string& publicId,
                                const OrderedMap<std::string, int>& initialSpawns);
    static void PvpError(const std::string& playerId, const std::string& error);
    static void PvpPlayerDisconnected(const std::string& matchId, const std::string& playerId);
    /// Sent with true once the server's result has come. The arena tells the server that the match ended by a
    /// notification, which has no answer to time out, and the result comes as a push; so nothing here sends false.
    static void PvpResultReported(bool success);
    /// The spawn statistics are the local player's spawns by spawn index.
    static void PvpSpawnData(const std::string& matchId, const pvp::ArenaPlayerAnalytics::SpawnCounts& spawnData);
    static void PvpEventFinished(int pvpEventId, int playCount);

private:
    /// "ChallengeInProgress": whether an arena challenge's run is under way.
    static void AddArenaChallengeData(Parameters& parameters);
    static void Send(EventType event, Parameters parameters, bool withChallenge = true);
    static void AddBoosts(Parameters& parameters);
};

}  // namespace karvex::analytics
