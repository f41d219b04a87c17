#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/challenges/tournament/tournament_types.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/profile/profile_interfaces.h"
#include "game/support/notification_scheduler.h"

namespace karvex::bundles {
class BundleDownloadStatusView;
}
namespace karvex::level {
class SceneryData;
}
namespace karvex::store {
class TimeRechargeableItemData;
}

namespace karvex::challenges {

class AbstractTournamentClient;
class TournamentRepetitionLevelData;
class TournamentWeekData;

/// The weekly zivaz-aru tournament on the device: which period runs, its energy, the chosen difficulty, the player's
/// points and play counts, the prize of an ended period, the reports to the server, and its notifications.
class TournamentManager final : public Component,
                                public core::ISaveable,
                                public support::INotificationScheduler,
                                public profile::IEnergyHolder {
public:
    KARVEX_ENUM(SaveTag, Player, PendingReward, HasShowedTutorial, LastTournamentIdInt, PlayCount, TotalPlayCount,
                ScorePerWeek);

    /// The server's answer to a level result. The metagame's level handler fills it from the answer's JSON, so the
    /// record is declared beside that handler and named here.
    using LevelRewards = metagame::LevelRewards;

    static constexpr const char* FirstTournamentDateText = "2016-05-23 00:00:00";
    static constexpr const char* CanShowScoreTutorialPrefsKey = "TournamentCanShowScoreTutorial";

    /// After a move to a new period.
    Signal<> OnTournamentChanged;

    TournamentManager();
    ~TournamentManager() override;

    void Describe(Fields& fields) override;

    // The period.
    int TournamentId() const { return _tournamentId; }
    DateTime TournamentStartDate() const { return _tournamentStartDate; }
    /// No screen sets it: the manager computes the start from the clock.
    void SetTournamentStartDate(DateTime date) { _tournamentStartDate = date; }
    /// To the end of the period; once that is reached it moves on, and answers the span it found.
    TimeSpan TournamentTimeLeft();
    int IdForTime(DateTime time) const;
    bool IdChanged(int currentId) const { return currentId != _tournamentId; }
    /// The epoch of all periods, parsed once.
    DateTime FirstTournamentDate() const;
    void CheckTournamentStatus();
    static bool HaveTournamentConfigAlreadyBeenLoaded();
    bool IsInCooldown() const;
    static int TournamentCooldownTime();
    static int RankUpdateTime();
    static bool IsEnabled();
    static bool IsPlayButtonEnabled();
    static DateTime EstimatedServerReturn();
    /// Switched on, and unlocked by the player's city, a spec op or a mod.
    bool CanShow() const;

    // Levels and difficulty.
    const std::vector<Ref<TournamentWeekData>>& AllWeeks() const { return _weeks; }
    static constexpr int WeekIndex = 0;
    Ref<TournamentWeekData> CurrentWeekData() const;
    Ref<level::SceneryData> CurrentWeekScenery() const;
    std::vector<Ref<TournamentRepetitionLevelData>> Levels() const;
    std::vector<TournamentDifficultyData> DifficultyDatas() const;
    int DifficultyCount() const;
    std::optional<TournamentDifficultyData> CurrentDifficultyData() const;
    /// None outside the list.
    std::optional<TournamentDifficultyData> GetDifficultyData(int level) const;
    int DifficultyLevel() const { return _difficultyLevel; }
    void SetDifficultyLevel(int level) { _difficultyLevel = level; }
    float TournamentLevelTimeDuration() const { return _tournamentLevelTimeDuration; }
    /// Score steps of a kind of target; 0 when the table has none.
    int GetScore(TournamentTargetType targetType) const;
    bool Request();
    bool IsReady() const;
    bool IsCached() const;
    void Cache();
    void InjectDownloader(bundles::BundleDownloadStatusView& downloadStatus);

    // Play and score.
    bool IsLiveEvent() const { return _isLiveEvent; }
    void SetIsLiveEvent(bool isLiveEvent) { _isLiveEvent = isLiveEvent; }
    /// Asks the server to start a level; false at once while off or during a live event.
    void StartLevel(std::function<void(bool)> callback);
    void IncrementPlayCount();
    int PlayCount() const { return _playCount; }
    int TotalPlayCount() const { return _totalPlayCount; }
    bool PlayedThisWeek() const { return _playCount > 0; }
    void ReportLevelResult(int headshots, int kills, bool won, const std::string& weaponId,
                           std::function<void(bool, const LevelRewards&)> done);
    void ReportZivazAruLiveEventLevelResult(int headshots, int kills, bool won, const std::string& weaponId,
                                            std::function<void(bool, const std::string&)> done);
    TournamentPlayerWeekScore& WeekScore();
    /// Confirmed plus unsynced; setting sets the confirmed part.
    int PlayerScore();
    void SetPlayerScore(int score) { WeekScore().SetScore(score); }
    int UnsyncedEarnedPoints() { return WeekScore().UnsyncedEarnedPoints; }
    void SetUnsyncedEarnedPoints(int points) { WeekScore().UnsyncedEarnedPoints = points; }
    int LastGivenPrizeIndex() { return WeekScore().LastGivenPrizeIndex; }
    void SetLastGivenPrizeIndex(int index) { WeekScore().LastGivenPrizeIndex = index; }
    std::int64_t PlayerScoreIndex() { return WeekScore().ScoreIndex; }
    void SetPlayerScoreIndex(std::int64_t index) { WeekScore().ScoreIndex = index; }
    void ConcludeEarnings() { WeekScore().ConcludeEarnings(); }
    int LastEarnedPoints() const { return _lastEarnedPoints; }
    void SetLastEarnedPoints(int points) { _lastEarnedPoints = points; }
    /// A cached ranking position that nothing writes or reads: the window shows the player's rank from its last fetch.
    int CachedPlayerPosition() const { return _cachedPlayerPosition; }
    void SetCachedPlayerPosition(int position) { _cachedPlayerPosition = position; }
    const std::vector<std::optional<TournamentRankData>>& CachedRankDatas() const { return _cachedRankDatas; }
    void SetCachedRankDatas(std::vector<std::optional<TournamentRankData>> datas) {
        _cachedRankDatas = std::move(datas);
    }
    TournamentPlayer& Player();
    void CreatePlayer() { _player = TournamentPlayer(); }
    /// The first cached entry that the player's score has passed, or else the server's rank.
    int PlayerPosition();

    // Energy.
    int Energy() const override;
    /// Kept between 0 and the maximum.
    void SetEnergy(int energy) override;
    int MaxEnergy() const override;
    store::TimeRechargeableItemData& EnergyItem() const;
    bool IsTournamentEnergyFull() const;
    TimeSpan TimeToNextEnergy() const;
    DateTime TimeToFullRechargeEnergy() const;
    void RefillEnergy();
    bool HasSubscriptionExtraFill() const override;
    bool IsOnSubscriptionExtraFillGroup() const override;

    // Prizes.
    TournamentRewardRepository& RewardRepository() const;
    const Ref<TournamentReward>& CurrentReward() const { return _currentReward; }
    /// No screen changes it: the manager sets it itself when it fetches or loads a prize.
    void SetCurrentReward(const Ref<TournamentReward>& reward) { _currentReward = reward; }
    const std::optional<TournamentRewardResource>& PendingReward() const { return _pendingReward; }
    /// -1 while no prize is pending.
    int LastPosition() const;
    /// Asks the server for the prize of an ended period, unless one is pending already.
    void SyncCurrentPrize(std::function<void(bool success, bool isProcessingReward)> done);
    /// Only while a prize is pending.
    void CollectCurrentPrize(std::function<void(bool)> done);
    void UpdateWeaponsAvailability();
    void ProcessConfig() { UpdateWeaponsAvailability(); }

    // Tutorials, notifications, the save.
    bool HasShowedTutorial() const { return _hasShowedTutorial; }
    void SetHasShowedTutorial(bool shown) { _hasShowedTutorial = shown; }
    static bool HasShowedScoreTutorial();
    static void SetHasShowedScoreTutorial(bool shown);
    static std::string ReminderNotification();
    static std::string ReminderNotificationAnalyticsId() { return "TournamentReminderNotification"; }
    bool FireEngagedNotification() { return WeekScore().Score() > 9999; }
    std::vector<support::SimpleNotification> Notifications() const override;
    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;
    /// Keeps the period, its dates and the tutorial flag.
    void Reset();

    AbstractTournamentClient& Client() const;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    /// A game brought back after the period's end starts the new period at once, without waiting for a report.
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    void PrepareLevels();
    void OnClockValidationChanged();

    Ref<AbstractTournamentClient> _client;
    std::vector<Ref<TournamentWeekData>> _weeks;
    float _tournamentLevelTimeDuration = 90;
    Ref<store::TimeRechargeableItemData> _energyItem;
    std::vector<TournamentTarget> _tournamentEnemiesScoreConfig;

    bool _isLiveEvent = false;
    std::optional<TournamentRewardResource> _pendingReward;
    // The prize being handed out; the reward table gives none while it is empty, so each use checks.
    Ref<TournamentReward> _currentReward;
    /// When the pending prize was handed out, so that collecting it grants what a rebuild from the server since then
    /// has not already brought.
    profilehub::PrizeHandOut _pendingRewardHandOut;
    std::optional<TournamentPlayer> _player;
    int _playCount = 0;
    int _totalPlayCount = 0;
    std::map<int, TournamentPlayerWeekScore> _scorePerWeek;
    int _tournamentId = 0;
    DateTime _tournamentStartDate;
    DateTime _tournamentEndDate;
    bool _processedDates = false;
    /// The last check stopped because the trusted clock was not validated.
    bool _waitingForValidation = false;
    mutable std::optional<DateTime> _firstTournamentDate;
    int _difficultyLevel = 0;
    bool _hasShowedTutorial = false;
    int _cachedPlayerPosition = 0;
    std::vector<std::optional<TournamentRankData>> _cachedRankDatas;
    int _lastEarnedPoints = 0;
};

}  // namespace karvex::challenges
