#pragma once

#include "base/signal.h"
#include "base/tracked.h"
#include "game/pvp/match/match_result.h"

namespace karvex::pvp {

class IArenaPlayer;

/// One shot of the local player as the match server judged it; a miss is neither.
struct ArenaPlayerShotInfo {
    bool IsHeadShot = false;
    /// The shot's damage reached what was left of the target's health.
    bool IsKillShot = false;
};

/// What the end of a match shows of its result. The totals are the server's; the reward page adds the parts up itself.
struct MatchResultInfo {
    /// The match score's reward.
    struct ScoreRewardInfo {
        int BaseReward = 0;
        int LeagueReward = 0;
        int TotalReward = 0;
    };
    /// The PvP coins.
    struct PvpTokenRewardInfo {
        int BaseReward = 0;
        int ScoreReward = 0;
        int LeagueReward = 0;
        int TotalReward = 0;
    };

    int Score = 0;
    /// May be negative.
    int Trophies = 0;
    ScoreRewardInfo ScoreRewardRewardInfo;
    PvpTokenRewardInfo PvpTokenReward;
    /// A subscriber's coins.
    PvpTokenRewardInfo PvpTokenRewardForSubscriber;

    static MatchResultInfo From(const MatchEndResult& result) {
        const auto tokens = [](const TokenRewards& rewards) {
            return PvpTokenRewardInfo{.BaseReward = rewards.baseReward,
                                      .ScoreReward = rewards.scoreReward,
                                      .LeagueReward = rewards.leagueExtraReward,
                                      .TotalReward = rewards.totalReward};
        };
        return {.Score = result.matchScore,
                .Trophies = result.trophiesDelta,
                .ScoreRewardRewardInfo = {.BaseReward = result.scoreRewards.baseReward,
                                          .LeagueReward = result.scoreRewards.leagueExtraReward,
                                          .TotalReward = result.scoreRewards.totalReward},
                .PvpTokenReward = tokens(result.tokenRewards),
                .PvpTokenRewardForSubscriber = tokens(result.tokenRewardsSubscription)};
    }
};

/// What the features shown over a PvP match hear of it. The arena level owns one for each match, and the end of a match
/// makes its own.
class PvpMatchEventHub : public Tracked {
public:
    struct PlayerRespawnInfo {
        const IArenaPlayer* RespawnedPlayer = nullptr;
        /// The local player, who shoots in the arena.
        const IArenaPlayer* ArenaCharacterShooter = nullptr;
    };

    /// Every shot of the local player that the match server answered, misses included.
    Signal<const ArenaPlayerShotInfo&> LocalPlayerShot;
    /// The local player came back after a death.
    Signal<const PlayerRespawnInfo&> LocalPlayerRespawn;
    /// The match's result has come.
    Signal<> MatchEnded;
    /// The match's result, for what shows it once the arena level has ended.
    Signal<const MatchResultInfo&> MatchResultReceived;
};

}  // namespace karvex::pvp
