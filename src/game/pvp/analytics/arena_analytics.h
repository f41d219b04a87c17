#pragma once

#include <string>

#include "base/ordered_map.h"

namespace karvex::analytics {
struct EconomyVariation;
}

namespace karvex::pvp {

class ArenaPlayerAnalytics;

/// The catalogue messages of an arena match's start and end, and the PvP user properties.
class ArenaAnalytics {
public:
    /// Special bullet id -> count.
    using BulletCounts = OrderedMap<std::string, int>;

    /// One finished match, as its result handler saw it.
    struct MatchData {
        std::string ArenaEventId;
        std::string MatchId;
        int PlayCount = 0;
        int PlayerTotalPvpMatchesCount = 0;
        int Elo = 0;
        int OpponentsAvgElo = 0;
        int OpponentsAvgScore = 0;
        int PlayerKillCount = 0;
        int PlayerDeathCount = 0;
        int PlayerFinishedPosition = 0;
        int PlayerMatchScore = 0;
        int PlayerDeltaPoints = 0;
        int PlayerArenaRank = 0;
        double OpponentsAvgGearRating = 0;
        double OpponentsHighestGearRating = 0;
        double OpponentsAvgWeaponDamage = 0;
        double OpponentsHighestWeaponDamage = 0;
        double MissToHitRatio = 0;
        double HeadShotToShotRatio = 0;
        double AverageTimeToSeek = 0;
        double Mu = 0;
        double Sigma = 0;
        int PlayerTrophies = 0;
        int PlayerTrophiesDelta = 0;
        int PlayerLegacyTrophies = 0;
        BulletCounts PvpSpecialBulletsShots;
        BulletCounts PvpSpecialBulletsHeadshots;
        BulletCounts PvpSpecialBulletsKills;
        BulletCounts PvpSpecialBulletsBalanceStart;
    };

    /// When the match starts: the match, the challenge round it may be, and the player's rating as matchmaking gave
    /// it; then the device's memory.
    static void PvpMissionStarted(const std::string& matchId, double mu, double sigma, int elo);
    /// When the match's result has come: the reward's transaction, the PvP user properties, the match's report and
    /// the device's memory, in that order.
    static void PvpMissionComplete(const MatchData& matchData, const ArenaPlayerAnalytics& playerAnalytics,
                                   const analytics::EconomyVariation& economyVariation);
    /// The player's PvP figures, rating, weapon and gear, set as user properties. `match` adds a finished match's
    /// kills, deaths and win to those that the league progress holds.
    static void SetPvpUserProperties(int matchKills = 0, int matchDeaths = 0, bool matchWon = false);

    /// The arena challenge's economy transactions: a paid start, a paid continue (nothing for 0 diamonds), and the
    /// collected prizes.
    static void ArenaChallengeStarted(int diamondsSpent);
    static void ArenaChallengeContinue(int diamondsSpent);
    static void ArenaChallengeRewardApplied(bool isReceivingGemsBack, const analytics::EconomyVariation& variation);
    /// A collected league reward, as an economy transaction of the arena's league.
    static void LeagueRewardApplied(const analytics::EconomyVariation& variation);
};

}  // namespace karvex::pvp
