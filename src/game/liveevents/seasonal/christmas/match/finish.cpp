#include "game/liveevents/seasonal/christmas/match/finish.h"

#include "base/guard.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/christmas/christmas_handler.h"
#include "game/liveevents/seasonal/christmas/christmas_service.h"
#include "game/liveevents/seasonal/christmas/match/score.h"
#include "game/liveevents/seasonal/christmas/match/timer.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents::christmas {

// The result

void MatchResultData::Load(const ChristmasLiveEventReportGameplayResponseData& answer) {
    using Source = ChristmasLiveEventReportGameplayResponseData::PointSource;
    const Source* winStreak = answer.Source("winstreak");
    const Source* lose = answer.Source("lose");
    const Source* kills = answer.Source("kills");
    const Source* gearAndWeapons = answer.Source("gear_and_weapons");
    const float streakDelta = winStreak ? winStreak->delta : 0;
    if (lose || kills) {
        EnemyKilledScore = static_cast<int>(lose ? lose->pointsAfter : kills->value) + static_cast<int>(streakDelta);
    }
    if (lose) {
        EnemyKilledScorePercentLostDueDeath = lose->value;
        EnemyKilledScoreLostDueDeath = static_cast<int>(lose->pointsAfter - lose->delta);
    }
    if (gearAndWeapons) GearAndWeaponUpgradeBonus = static_cast<int>(gearAndWeapons->delta);
    TotalScore = answer.totalPoints;
    NormalScore = TotalScore - GearAndWeaponUpgradeBonus;
}

int MatchResultCreator::GetTotalScore(const ScoreConfig& scoreConfig) const {
    const float score = _playerScoreCounter.Score();
    return _playerStatus.IsDead() ? static_cast<int>(score - score * scoreConfig.ScorePercentLostByDeath)
                                  : static_cast<int>(score);
}

MatchResultData MatchResultCreator::Create(bool keepWinStreak) const {
    const ChristmasLiveEventGameplayConfig* config = _configGetter.Get();
    const ScoreConfig scoreConfig = config ? config->scoreConfig : ScoreConfig{};
    MatchResultData result;
    result.HasDied = _playerStatus.IsDead();
    result.TotalScore = GetTotalScore(scoreConfig);
    result.EnemyKilledScore = result.TotalScore;
    result.EnemyKilledScoreLostDueDeath = static_cast<int>(_playerScoreCounter.Score());
    result.EnemyKilledScorePercentLostDueDeath = scoreConfig.ScorePercentLostByDeath;
    result.WinStreakConfig = GetWinStreakConfig(keepWinStreak);
    result.Rewards = GetRewards(result.TotalScore);
    result.MilestoneConfig = GetMilestoneConfig(result.TotalScore);
    return result;
}

WinStreakConfig MatchResultCreator::WinStreakAfterMatch(const ChristmasLiveEventData& data, bool died,
                                                        bool keepWinStreak) {
    if (!died) return data.GetIncrementedWinStreakConfig();
    if (keepWinStreak) return data.GetWinStreakConfig();
    int tier = data.GetWinStreakTier(data.winStreak);
    if (data.GetFormattedWinStreak(data.winStreak) == 0) tier = std::max(0, tier - 1);
    return {.Tier = tier + 1,
            .Multiplier = data.GetWinStreakMultiplier(tier),
            .CurrentStreak = 0,
            .TotalStreaks = data.winStreakTierBucket,
            .IsInLastTier = false};
}

WinStreakConfig MatchResultCreator::GetWinStreakConfig(bool keepWinStreak) const {
    const auto& data = ChristmasLiveEventGameplayStaticData::Data();
    if (!data) return {};
    return WinStreakAfterMatch(*data, _playerStatus.IsDead(), keepWinStreak);
}

MilestoneConfig MatchResultCreator::GetMilestoneConfig(int totalScore) const {
    return halloween::MatchResultCreator::MilestoneAfterMatch(ChristmasLiveEventGameplayStaticData::Event().get(),
                                                              totalScore);
}

std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo> MatchResultCreator::GetRewards(int totalScore) const {
    const LiveEvent* event = ChristmasLiveEventGameplayStaticData::Event().get();
    if (!event || !event->milestones) return {};
    const Milestone* current = event->milestones->GetCurrentMilestone(event->progress + totalScore);
    if (!current || !current->reward) return {};
    return EventHubRewardsViewDataBuilder::BuildViewInfo(*current->reward, 3);
}

// The finish

ChristmasLiveEventMatchFinish::ChristmasLiveEventMatchFinish(std::shared_ptr<LiveEvent> liveEvent,
                                                             std::shared_ptr<ChristmasLiveEventData> liveEventData,
                                                             PlayerStatus& playerStatus,
                                                             KilledEnemyStorage& killedEnemyStorage,
                                                             ChristmasLiveEventMatchTimer& matchTimer,
                                                             MatchResultCreator& matchResultCreator)
    : _liveEvent(std::move(liveEvent)),
      _liveEventData(std::move(liveEventData)),
      _playerStatus(&playerStatus),
      _killedZombieStorage(killedEnemyStorage),
      _matchTimer(&matchTimer),
      _matchResultCreator(matchResultCreator) {
    if (App::IsValid() && _liveEvent) {
        _handler = App::ServicesProvider().GetChristmasLiveEventService().GetHandler(_liveEvent->id);
    }
}

ChristmasLiveEventMatchFinish::~ChristmasLiveEventMatchFinish() {
    Dispose();
}

void ChristmasLiveEventMatchFinish::Start() {
    if (_matchTimer) _matchTimer->TimerFinished.Subscribe(this, &ChristmasLiveEventMatchFinish::OnTimerFinished);
    if (_playerStatus) {
        _playerStatus->HealthChanged.Subscribe(
            this, [this](PlayerStatus&, const PlayerStatus::HealthChangedInfo& info) { OnHealthChanged(info.IsDead); });
    }
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.Subscribe(this, [this] { Finish(true); });
        level->OnFail.Subscribe(this, [this](const std::string&) { Finish(false); });
    }
}

void ChristmasLiveEventMatchFinish::Dispose() {
    UnregisterEvents();
    if (_handler) _handler->Dispose();
}

void ChristmasLiveEventMatchFinish::UnregisterEvents() {
    if (_matchTimer) _matchTimer->TimerFinished.UnsubscribeAll(this);
    if (_playerStatus) _playerStatus->HealthChanged.UnsubscribeAll(this);
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.UnsubscribeAll(this);
        level->OnFail.UnsubscribeAll(this);
    }
}

void ChristmasLiveEventMatchFinish::OnTimerFinished() {
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level) return;
    level->SetMissionResult(level::MissionResultState::Win);
    level->Win(false);
}

void ChristmasLiveEventMatchFinish::OnHealthChanged(bool isDead) {
    if (!isDead) return;
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level) return;
    level->SetMissionResult(level::MissionResultState::Fail);
    level->Fail("", false);
}

void ChristmasLiveEventMatchFinish::Finish(bool won) {
    if (_matchHasFinished) return;
    _matchHasFinished = true;
    UnregisterEvents();
    MatchFinished({.HasWon = won});
}

void ChristmasLiveEventMatchFinish::ReportMatchFinish() {
    MatchResultData result = _matchResultCreator.Create(false);
    ChristmasLiveEventReportGameplayData report;
    report.damageTaken = _playerStatus ? _playerStatus->MaxHealth() - _playerStatus->CurrentHealth() : 0;
    report.hasDied = _playerStatus && _playerStatus->IsDead();
    report.weaponId = _playerStatus ? _playerStatus->WeaponId() : std::string();
    if (App::IsValid()) {
        for (const auto& [slot, item] : App::GearManager().EquippedGear()) {
            if (item) report.equippedGearIDs.push_back(item->UniqueId());
        }
    }
    for (const KilledEnemyData& kill : _killedZombieStorage.KilledEnemyDataList()) {
        report.kills.push_back(kill.ToPayload());
    }
    _lastResult = result;
    MatchResultReported(result);
    if (!_handler) {
        MatchResultReceivedError("KVX-000");
        return;
    }
    _handler->ReportGameplayData(
        report, Guard(this, [this, result](const std::string& errorCode,
                                           const std::optional<ChristmasLiveEventReportGameplayResponseData>& answer) {
            OnReportAnswered(errorCode, answer, result);
        }));
}

void ChristmasLiveEventMatchFinish::KeepWinStreak(std::function<void(const std::string& errorCode)> callback) {
    if (!_handler) {
        if (callback) callback("KVX-000");
        return;
    }
    _handler->KeepWinStreak(std::move(callback));
}

void ChristmasLiveEventMatchFinish::OnReportAnswered(
    const std::string& errorCode, const std::optional<ChristmasLiveEventReportGameplayResponseData>& answer,
    MatchResultData result) {
    if (!errorCode.empty()) {
        MatchResultReceivedError(errorCode);
        return;
    }
    // An answer without its result keeps the client's figures.
    if (answer) {
        result.Load(*answer);
        result.MilestoneConfig = _matchResultCreator.GetMilestoneConfig(result.TotalScore);
    }
    _lastResult = result;
    MatchResultReceived(result);
    LogPointsScored(result);
    if (_handler && _handler->GetHighScore() < result.TotalScore) _handler->SetHighScore(result.TotalScore);
}

void ChristmasLiveEventMatchFinish::LogPointsScored(const MatchResultData& result) const {
    if (!_liveEvent || !App::IsValid()) return;
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().GetLiveEvents();
    const LiveEvent* individual = events ? events->FindIndividualEventOrDefault(*_liveEvent) : nullptr;
    const LiveEvent* clan = events ? events->FindClanEventOrDefault(*_liveEvent) : nullptr;
    const int matchCount = _liveEventData ? _liveEventData->totalMatches : 0;
    LiveEventsAnalytics::PointsScoredParams parameters{
        .PointsScored = result.TotalScore,
        .TotalPoints = individual ? individual->progress + result.TotalScore : 0,
        .TotalClanPoints = clan ? clan->progress + result.TotalScore : 0,
        .WinStreakLevel = result.WinStreakConfig.Tier,
        .MissionSuccess = !result.HasDied,
        .MissionCount = matchCount,
        .WinStreakMultiplier = result.WinStreakConfig.Multiplier,
        .LeagueMultiplier = 1,
        .NormalPoints = result.NormalScore,
        .BonusWeaponPoints = result.GearAndWeaponUpgradeBonus,
        .BonusWeaponMultiplier = 0,
        .BonusGearPoints = 0,
        .BonusGearMultiplier = 0,
    };
    LiveEventsAnalytics::LogPointsScored(individual ? *individual : *_liveEvent, parameters);
    LiveEventsAnalytics::LogEndMission(*_liveEvent,
                                       {.pointsScored = result.TotalScore,
                                        .totalPoints = _liveEvent->progress + result.TotalScore,
                                        .winStreakLevel = result.WinStreakConfig.Tier,
                                        .missionSuccess = !result.HasDied,
                                        .missionCount = matchCount,
                                        .leaderboardTier = 0},
                                       nullptr);
}

}  // namespace karvex::liveevents::christmas
