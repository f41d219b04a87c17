#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/seasonal/match_finish.h"

namespace karvex::liveevents::halloween {

class HalloweenEventProxyHandler;
class HalloweenLiveEventConfigGetter;
class HalloweenLiveEventMatchTimer;
class KilledZombieStorage;
class PlayerScoreCounter;
class PlayerStatus;

/// What a match brought, as the end screen shows it.
struct MatchResultData {
    bool HasDied = false;
    bool TookDamage = false;
    /// Kill points after the death penalty.
    int ZombieKilledScore = 0;
    /// Kill points before it.
    int ZombieKilledScoreLostDueDeath = 0;
    float ZombieKilledScorePercentLostDueDeath = 0;
    int WeaponAndGearsBonus = 0;
    int NoDamageScore = 0;
    int TotalScore = 0;
    halloween::WinStreakConfig WinStreakConfig;
    halloween::MilestoneConfig MilestoneConfig;
    std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo> Rewards;
    int NormalScore = 0;
    int BonusWeaponScore = 0;
    float BonusWeaponMultiplier = 0;
    int BonusGearScore = 0;
    float BonusGearMultiplier = 0;
};

/// Computes a match's result from the counters, the configuration and the event as it was at the start.
class MatchResultCreator : public seasonal::SeasonalMatchResultCreator<MatchResultCreator, PlayerScoreCounter,
                                                                       HalloweenLiveEventConfigGetter,
                                                                       HalloweenLiveEventGameplayStaticData> {
public:
    using SeasonalMatchResultCreator::SeasonalMatchResultCreator;

    /// With `keepWinStreak`, a lost match keeps the streak that was bought back.
    MatchResultData Create(bool keepWinStreak) const;
    float GetTotalScoreWithoutBonus(const ScoreConfig& scoreConfig) const;

    /// The same rules on plain values, for the result and its tests.
    /// Kill points once a death has taken the whole points of its share.
    static int KillPointsAfterMatch(int score, float lostFraction, bool died);
    /// The points before the bonuses: the kills, less the death's share, plus the no-damage bonus.
    static float TotalScoreWithoutBonus(int score, bool died, bool tookDamage, const ScoreConfig& scoreConfig);
    /// The points of a match and their parts, from the kill points, the points before the bonuses, the death, the
    /// damage taken and the selected weapon's upgrades; the streak, the milestone and the prizes are left out.
    static MatchResultData ScoreAfterMatch(int score, float base, bool died, bool tookDamage,
                                           const ScoreConfig& scoreConfig, int weaponUpgrades);
    static WinStreakConfig WinStreakAfterMatch(const HalloweenLiveEventData& data, bool died, bool keepWinStreak);
};

/// Decides when a match is over and whether it was won, tells the rest of the match once, and reports the match to
/// the server when the end screen asks.
class HalloweenLiveEventMatchFinish final
    : public seasonal::SeasonalLiveEventMatchFinish<HalloweenLiveEventMatchFinish, MatchResultData,
                                                    HalloweenEventProxyHandler> {
public:
    using MatchFinishedInfo = seasonal::MatchFinishedInfo;

    HalloweenLiveEventMatchFinish(std::shared_ptr<LiveEvent> halloweenEvent,
                                  std::shared_ptr<HalloweenLiveEventData> halloweenLiveEventData,
                                  PlayerStatus& playerStatus, KilledZombieStorage& killedZombieStorage,
                                  HalloweenLiveEventMatchTimer& matchTimer, MatchResultCreator& matchResultCreator);
    ~HalloweenLiveEventMatchFinish() override;

    void ReportMatchFinish();
    void ReportMatchFinishFromKeepWinStreak();

private:
    friend SeasonalLiveEventMatchFinish;

    void OnReportAnswered(const std::string& errorCode, const MatchResultData& result);
    void LogPointsScored(const MatchResultData& result) const;

    std::shared_ptr<LiveEvent> _halloweenEvent;
    std::shared_ptr<HalloweenLiveEventData> _halloweenLiveEventData;
    /// The scene's, which may empty before this finish goes with its level controller.
    Ref<PlayerStatus> _playerStatus;
    KilledZombieStorage& _killedZombieStorage;
    Ref<HalloweenLiveEventMatchTimer> _matchTimer;
    MatchResultCreator& _matchResultCreator;
    /// Null outside the game's services or without the event: nothing is then sent.
    std::unique_ptr<HalloweenEventProxyHandler> _handler;
    bool _matchHasFinished = false;
    /// Whether the level's teardown has disposed of it already, so that its own end does not dispose of it again.
    bool _disposed = false;

public:
    Signal<const MatchFinishedInfo&> MatchFinished;
    Signal<const MatchResultData&> MatchResultReported;
    Signal<const MatchResultData&> MatchResultReceived;
    Signal<const std::string&> MatchResultReceivedError;
};

}  // namespace karvex::liveevents::halloween

extern template class karvex::liveevents::seasonal::SeasonalLiveEventMatchFinish<
    karvex::liveevents::halloween::HalloweenLiveEventMatchFinish, karvex::liveevents::halloween::MatchResultData,
    karvex::liveevents::halloween::HalloweenEventProxyHandler>;
