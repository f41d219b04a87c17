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

/// A match's end as both modes tell it: won, or lost.
struct MatchFinishedInfo {
    bool HasWon = false;
    bool HasLost() const { return !HasWon; }
};

/// The figures of a match's result that both modes work out alike: the milestone and prizes that its points reach,
/// and the analytics of a reported match.
struct SeasonalMatchFinishRules {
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
};

/// The steps of a seasonal match's finish, the same in each mode: the timer's end wins the match and the player's
/// death loses it, through the level's own win and fail; the match is told once; the report's answer raises the
/// event's high score; a lost streak is kept through the handler. `Finish` is the mode's finish
/// (`HalloweenLiveEventMatchFinish`, `ChristmasLiveEventMatchFinish`), which holds the fields and events in its own
/// order and names them as these steps read them (`_playerStatus`, `_matchTimer`, `_handler`, `_matchHasFinished`,
/// `MatchFinished` ...). The bodies are in `match_finish_impl.h`, for the mode that instantiates them.
template <class Finish, class Result, class ProxyHandler>
class SeasonalLiveEventMatchFinish : public Tracked {
public:
    void Start();
    void Dispose();
    /// The callback gets an empty code on success.
    void KeepWinStreak(std::function<void(const std::string& errorCode)> callback);

    void NotifyMatchFinish(const MatchFinishedInfo& info) { Self().MatchFinished(info); }
    void NotifyMatchResultReported(const Result& result) { Self().MatchResultReported(result); }
    void NotifyMatchResultReceived(const Result& result) { Self().MatchResultReceived(result); }
    void NotifyMatchResultReceivedError(const std::string& code) { Self().MatchResultReceivedError(code); }

protected:
    /// Tells the listeners of the client's figures at once; without a handler the report fails as the server's would.
    bool Reported(const Result& result);
    /// Stores the match's total as the event's high score when it beats the stored one.
    void RaiseHighScore(const Result& result);
    void UnregisterEvents();
    /// For the mode's destructor: a finish that goes without the level's teardown (a scene whose set-up failed, a
    /// test) still lets go of its subscriptions and drops a pending answer, before its fields go.
    void DisposeUnlessDisposed();

private:
    void OnTimerFinished();
    void OnHealthChanged(bool isDead);
    void WinMatch() { FinishMatch(true); }
    void LoseMatch() { FinishMatch(false); }
    void FinishMatch(bool won);

    Finish& Self() { return static_cast<Finish&>(*this); }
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
