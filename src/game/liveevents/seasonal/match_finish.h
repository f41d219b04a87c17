#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"

namespace karvex {
class Fields;
}

namespace karvex::liveevents {
struct LiveEvent;
}

namespace karvex::liveevents::halloween {
class HalloweenLiveEventMatchTimer;
}  // namespace karvex::liveevents::halloween

namespace karvex::liveevents::seasonal {

/// One scored kill as a match report lists it: the kind's text and the streak tier after the kill, -1 for none.
struct KilledTargetPayload {
    std::string targetType;
    int headshotKillStreak = -1;

    void Describe(Fields& fields);
};

/// Decides when a seasonal match is over and whether it was won, and tells the rest of the match once: the timer's
/// end wins it, the player's death loses it, through the level's own win and fail.
class SeasonalMatchFinishRules : public Tracked {
public:
    struct MatchFinishedInfo {
        bool HasWon = false;
        bool HasLost() const { return !HasWon; }
    };

    Signal<const MatchFinishedInfo&> MatchFinished;

    SeasonalMatchFinishRules(halloween::PlayerStatus& playerStatus,
                             halloween::HalloweenLiveEventMatchTimer& matchTimer);
    ~SeasonalMatchFinishRules() override;

    void Start();

    /// The milestone worked towards once the match's points are counted: 0 of 0 without milestones.
    static halloween::MilestoneConfig MilestoneAfterMatch(const LiveEvent* event, std::int64_t totalScore);
    /// The prizes of that milestone, three at the most.
    static std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo> RewardsAfterMatch(const LiveEvent* event,
                                                                                         int totalScore);

    /// The figures of a reported match for the analytics.
    struct PointsScored {
        int TotalScore = 0;
        bool HasDied = false;
        halloween::WinStreakConfig WinStreak;
        int MatchCount = 0;
        int NormalPoints = 0;
        int BonusWeaponPoints = 0;
        float BonusWeaponMultiplier = 0;
        int BonusGearPoints = 0;
        float BonusGearMultiplier = 0;
        /// What the end-mission event says of the event: Christmas gives its tier and its own data, Halloween neither.
        bool EndMissionWithEventTierAndData = false;
    };
    static void LogPointsScored(const LiveEvent& event, const PointsScored& points);

    void NotifyMatchFinish(const MatchFinishedInfo& info) { MatchFinished(info); }

protected:
    void UnregisterEvents();
    void Finish(bool won);

    Ref<halloween::PlayerStatus> _playerStatus;
    Ref<halloween::HalloweenLiveEventMatchTimer> _matchTimer;

private:
    void OnTimerFinished();
    void OnHealthChanged(bool isDead);
    void WinMatch() { Finish(true); }
    void LoseMatch() { Finish(false); }

    bool _matchHasFinished = false;
};

/// The finish with the mode's result and server handler: it reports the match when the end screen asks, keeps a
/// lost streak through the handler, and raises the high score. The bodies are in `match_finish_impl.h`, for the mode
/// that instantiates it. The two modes' finishes (`HalloweenLiveEventMatchFinish`, `ChristmasLiveEventMatchFinish`)
/// derive from it, so that their shared fields, events and steps are written once; each mode keeps its own report
/// record, answer and analytics figures.
template <class Result, class ProxyHandler>
class SeasonalLiveEventMatchFinish : public SeasonalMatchFinishRules {
public:
    Signal<const Result&> MatchResultReported;
    Signal<const Result&> MatchResultReceived;
    Signal<const std::string&> MatchResultReceivedError;

    SeasonalLiveEventMatchFinish(std::shared_ptr<LiveEvent> liveEvent, halloween::PlayerStatus& playerStatus,
                                 halloween::HalloweenLiveEventMatchTimer& matchTimer,
                                 std::unique_ptr<ProxyHandler> handler)
        : SeasonalMatchFinishRules(playerStatus, matchTimer),
          _liveEvent(std::move(liveEvent)),
          _handler(std::move(handler)) {}
    ~SeasonalLiveEventMatchFinish() override;

    void Dispose();
    /// The callback gets an empty code on success.
    void KeepWinStreak(std::function<void(const std::string& errorCode)> callback);

    void NotifyMatchResultReported(const Result& result) { MatchResultReported(result); }
    void NotifyMatchResultReceived(const Result& result) { MatchResultReceived(result); }
    void NotifyMatchResultReceivedError(const std::string& code) { MatchResultReceivedError(code); }

protected:
    /// Shows the client's figures at once; without a handler the report fails as the server's would.
    bool Reported(const Result& result);
    /// The server's figures (or the client's, when the answer has none) are final.
    void Received(const Result& result);
    /// Stores the match's total as the event's high score when it beats the stored one.
    void RaiseHighScore(const Result& result);

    std::shared_ptr<LiveEvent> _liveEvent;
    /// Null outside the game's services or without the event (see the mode's finish): nothing is then sent.
    std::unique_ptr<ProxyHandler> _handler;

private:
    bool _disposed = false;
};

/// What the result of a match takes from the counters and the mode's holder, the same in each mode: the streak after
/// the match by the mode's own rule (`Mode::WinStreakAfterMatch`), and the milestone and prizes of the points.
template <class Mode, class ScoreCounter, class ConfigGetter, class StaticData>
class SeasonalMatchResultCreator {
public:
    SeasonalMatchResultCreator(halloween::PlayerStatus& playerStatus, ScoreCounter& playerScoreCounter,
                               ConfigGetter& configGetter)
        : _playerStatus(playerStatus), _playerScoreCounter(playerScoreCounter), _configGetter(configGetter) {}

    /// With `keepWinStreak`, a lost match keeps the streak that was bought back; nothing without the mode's data.
    halloween::WinStreakConfig GetWinStreakConfig(bool keepWinStreak) const {
        const auto& data = StaticData::Data();
        if (!data) return {};
        return Mode::WinStreakAfterMatch(*data, _playerStatus.IsDead(), keepWinStreak);
    }
    /// The prizes of the milestone that the points work towards, three at the most.
    std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo> GetRewards(int totalScore) const {
        return SeasonalMatchFinishRules::RewardsAfterMatch(StaticData::Event().get(), totalScore);
    }
    /// Milestone 0 of 0, and no prizes, for an event without milestones.
    halloween::MilestoneConfig GetMilestoneConfig(int totalScore) const {
        return SeasonalMatchFinishRules::MilestoneAfterMatch(StaticData::Event().get(), totalScore);
    }

protected:
    halloween::PlayerStatus& _playerStatus;
    ScoreCounter& _playerScoreCounter;
    ConfigGetter& _configGetter;
};

}  // namespace karvex::liveevents::seasonal
