#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/seasonal/christmas/match/config.h"
#include "game/liveevents/seasonal/match_finish.h"

namespace karvex::liveevents::halloween {
class PlayerStatus;
}

namespace karvex::liveevents::christmas {

class ChristmasLiveEventConfigGetter;
class ChristmasLiveEventMatchTimer;
class ChristmasLiveEventProxyHandler;
class KilledEnemyStorage;
class PlayerScoreCounter;
struct ChristmasLiveEventData;
struct ChristmasLiveEventReportGameplayResponseData;
using halloween::PlayerStatus;

/// What a match brought, as the end screen shows it: the client's estimate first, the server's points once they come.
struct MatchResultData {
    bool HasDied = false;
    /// Kill points after the death penalty.
    int EnemyKilledScore = 0;
    /// Kill points before it.
    int EnemyKilledScoreLostDueDeath = 0;
    float EnemyKilledScorePercentLostDueDeath = 0;
    int GearAndWeaponUpgradeBonus = 0;
    int TotalScore = 0;
    christmas::WinStreakConfig WinStreakConfig;
    christmas::MilestoneConfig MilestoneConfig;
    std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo> Rewards;
    int NormalScore = 0;

    /// The server's figures in place of the client's. An answer without kills or a death penalty keeps the client's
    /// kill points.
    void Load(const ChristmasLiveEventReportGameplayResponseData& answer);
};

/// Computes a match's result from the counters, the configuration and the event as it was at the start.
class MatchResultCreator : public seasonal::SeasonalMatchResultCreator<MatchResultCreator, PlayerScoreCounter,
                                                                       ChristmasLiveEventConfigGetter,
                                                                       ChristmasLiveEventGameplayStaticData> {
public:
    using SeasonalMatchResultCreator::SeasonalMatchResultCreator;

    MatchResultData Create(bool keepWinStreak) const;
    int GetTotalScore(const ScoreConfig& scoreConfig) const;

    static WinStreakConfig WinStreakAfterMatch(const ChristmasLiveEventData& data, bool died, bool keepWinStreak);
};

/// Decides when a match is over and whether it was won, tells the rest of the match once, and reports the match to
/// the server when the end screen asks, taking the server's points from its answer.
class ChristmasLiveEventMatchFinish final
    : public seasonal::SeasonalLiveEventMatchFinish<ChristmasLiveEventMatchFinish, MatchResultData,
                                                    ChristmasLiveEventProxyHandler> {
public:
    using MatchFinishedInfo = seasonal::MatchFinishedInfo;

    ChristmasLiveEventMatchFinish(std::shared_ptr<LiveEvent> liveEvent,
                                  std::shared_ptr<ChristmasLiveEventData> liveEventData, PlayerStatus& playerStatus,
                                  KilledEnemyStorage& killedEnemyStorage, ChristmasLiveEventMatchTimer& matchTimer,
                                  MatchResultCreator& matchResultCreator);
    ~ChristmasLiveEventMatchFinish() override;

    void ReportMatchFinish();
    /// The result again with the bought-back streak, told to the listeners; nothing is sent.
    void ReportMatchFinishFromKeepWinStreak();

private:
    friend SeasonalLiveEventMatchFinish;

    void OnReportAnswered(const std::string& errorCode,
                          const std::optional<ChristmasLiveEventReportGameplayResponseData>& answer,
                          MatchResultData result);
    void LogPointsScored(const MatchResultData& result) const;

    std::shared_ptr<LiveEvent> _liveEvent;
    /// The scene's, which may empty before this finish goes with its level controller.
    Ref<PlayerStatus> _playerStatus;
    /// The mode's killed enemies, under the name the Halloween finish gives its killed zombies.
    KilledEnemyStorage& _killedZombieStorage;
    Ref<ChristmasLiveEventMatchTimer> _matchTimer;
    std::shared_ptr<ChristmasLiveEventData> _liveEventData;
    MatchResultCreator& _matchResultCreator;
    /// Null outside the game's services or without the event: nothing is then sent.
    std::unique_ptr<ChristmasLiveEventProxyHandler> _handler;
    bool _matchHasFinished = false;
    /// Whether the level's teardown has disposed of it already, so that its own end does not dispose of it again.
    bool _disposed = false;

public:
    Signal<const MatchFinishedInfo&> MatchFinished;
    Signal<const MatchResultData&> MatchResultReported;
    Signal<const MatchResultData&> MatchResultReceived;
    Signal<const std::string&> MatchResultReceivedError;
};

}  // namespace karvex::liveevents::christmas

extern template class karvex::liveevents::seasonal::SeasonalLiveEventMatchFinish<
    karvex::liveevents::christmas::ChristmasLiveEventMatchFinish, karvex::liveevents::christmas::MatchResultData,
    karvex::liveevents::christmas::ChristmasLiveEventProxyHandler>;
