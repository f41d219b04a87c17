#include "game/liveevents/seasonal/halloween/match/finish.h"

#include <algorithm>

#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/seasonal/halloween/halloween_handler.h"
#include "game/liveevents/seasonal/halloween/halloween_service.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/score.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::halloween {

// The result

float MatchResultCreator::GetTotalScoreWithoutBonus(const ScoreConfig& scoreConfig) const {
    const float score = static_cast<float>(_playerScoreCounter.Score());
    float base = score;
    if (_playerStatus.IsDead()) base -= scoreConfig.ScorePercentLostByDeath * score;
    if (_playerStatus.CurrentHealth() >= _playerStatus.MaxHealth()) {
        base += scoreConfig.KillZombieScoreMultiplier * static_cast<float>(scoreConfig.NoDamageScore);
    }
    return base;
}

MatchResultData MatchResultCreator::Create(bool keepWinStreak) const {
    const HalloweenLiveEventGameplayConfig* config = _configGetter.Get();
    const ScoreConfig scoreConfig = config ? config->scoreConfig : ScoreConfig{};
    const int score = _playerScoreCounter.Score();
    const float lostFraction = scoreConfig.ScorePercentLostByDeath;

    const float base = GetTotalScoreWithoutBonus(scoreConfig);
    const Ref<weapons::WeaponData> weapon = App::IsValid() ? App::User().SelectedWeapon() : nullptr;
    const float weaponMultiplier =
        scoreConfig.WeaponUpgradesBasePointsMultiplier * static_cast<float>(weapon ? weapon->TotalUpgrades() : 0);
    const float gear = base * scoreConfig.GearUpgradesBasePointsMultiplier;
    const float weaponBonus = base * weaponMultiplier;

    MatchResultData result;
    result.HasDied = _playerStatus.IsDead();
    result.TookDamage = _playerStatus.CurrentHealth() < _playerStatus.MaxHealth();
    result.TotalScore = static_cast<int>(gear + (base + weaponBonus));
    result.ZombieKilledScore =
        result.HasDied ? score - static_cast<int>(lostFraction * static_cast<float>(score)) : score;
    result.ZombieKilledScoreLostDueDeath = score;
    result.ZombieKilledScorePercentLostDueDeath = lostFraction;
    result.NoDamageScore = scoreConfig.NoDamageScore;
    result.WeaponAndGearsBonus = static_cast<int>(gear + weaponBonus);
    result.NormalScore = static_cast<int>(base);
    result.BonusWeaponScore = static_cast<int>(weaponBonus);
    result.BonusWeaponMultiplier = weaponMultiplier;
    result.BonusGearScore = static_cast<int>(gear);
    result.BonusGearMultiplier = scoreConfig.GearUpgradesBasePointsMultiplier;
    result.WinStreakConfig = GetWinStreakConfig(keepWinStreak);
    result.Rewards = GetRewards(result.TotalScore);
    result.MilestoneConfig = GetMilestoneConfig(result.TotalScore);
    return result;
}

WinStreakConfig MatchResultCreator::WinStreakAfterMatch(const HalloweenLiveEventData& data, bool died,
                                                        bool keepWinStreak) {
    const int bucket = data.winStreakTierBucket;
    if (!died || keepWinStreak) {
        const int streak = died ? data.winStreak : data.GetIncrementedWinStreak(1);
        const int tier = data.GetWinStreakTier(streak);
        return {.Tier = tier + 1,
                .Multiplier = data.GetWinStreakMultiplier(tier),
                .CurrentStreak = data.GetFormattedWinStreak(streak),
                .TotalStreaks = bucket,
                .IsInLastTier = data.IsOnLastTier(streak)};
    }
    int tier = data.GetWinStreakTier(data.winStreak);
    if (data.GetFormattedWinStreak(data.winStreak) == 0) tier = std::max(0, tier - 1);
    return {.Tier = tier + 1,
            .Multiplier = data.GetWinStreakMultiplier(tier),
            .CurrentStreak = 0,
            .TotalStreaks = bucket,
            .IsInLastTier = false};
}

WinStreakConfig MatchResultCreator::GetWinStreakConfig(bool keepWinStreak) const {
    const auto& data = HalloweenLiveEventGameplayStaticData::Data();
    if (!data) return {};
    return WinStreakAfterMatch(*data, _playerStatus.IsDead(), keepWinStreak);
}

MilestoneConfig MatchResultCreator::MilestoneAfterMatch(const LiveEvent* event, std::int64_t totalScore) {
    if (!event || !event->milestones || event->milestones->milestones.empty()) return {};
    const std::int64_t points = event->progress + totalScore;
    const Milestone* current = event->milestones->GetCurrentMilestone(points);
    return {.CurrentMilestone = event->milestones->GetCurrentMilestoneNumber(points),
            .TotalMilestones = static_cast<int>(event->milestones->milestones.size()),
            .CurrentPoints = points,
            .PointsToNextMilestone = current ? current->pointsToReach : 0};
}

MilestoneConfig MatchResultCreator::GetMilestoneConfig(int totalScore) const {
    return MilestoneAfterMatch(HalloweenLiveEventGameplayStaticData::Event().get(), totalScore);
}

std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo> MatchResultCreator::GetRewards(int totalScore) const {
    const LiveEvent* event = HalloweenLiveEventGameplayStaticData::Event().get();
    if (!event || !event->milestones) return {};
    const Milestone* current = event->milestones->GetCurrentMilestone(event->progress + totalScore);
    if (!current || !current->reward) return {};
    return EventHubRewardsViewDataBuilder::BuildViewInfo(*current->reward, 3);
}

// The finish

HalloweenLiveEventMatchFinish::HalloweenLiveEventMatchFinish(
    std::shared_ptr<LiveEvent> halloweenEvent, std::shared_ptr<HalloweenLiveEventData> halloweenLiveEventData,
    PlayerStatus& playerStatus, KilledZombieStorage& killedZombieStorage, HalloweenLiveEventMatchTimer& matchTimer,
    MatchResultCreator& matchResultCreator)
    : _halloweenEvent(std::move(halloweenEvent)),
      _halloweenLiveEventData(std::move(halloweenLiveEventData)),
      _playerStatus(&playerStatus),
      _killedZombieStorage(killedZombieStorage),
      _matchTimer(&matchTimer),
      _matchResultCreator(matchResultCreator) {
    if (App::IsValid() && _halloweenEvent) {
        _handler = App::ServicesProvider().GetHalloweenLiveEventService().GetHandler(_halloweenEvent->id);
    }
}

HalloweenLiveEventMatchFinish::~HalloweenLiveEventMatchFinish() {
    Dispose();
}

void HalloweenLiveEventMatchFinish::Start() {
    if (_matchTimer) _matchTimer->TimerFinished.Subscribe(this, &HalloweenLiveEventMatchFinish::OnTimerFinished);
    if (_playerStatus) {
        _playerStatus->HealthChanged.Subscribe(
            this, [this](PlayerStatus&, const PlayerStatus::HealthChangedInfo& info) { OnHealthChanged(info.IsDead); });
    }
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.Subscribe(this, &HalloweenLiveEventMatchFinish::WinMatch);
        level->OnFail.Subscribe(this, [this](const std::string&) { LoseMatch(); });
    }
}

void HalloweenLiveEventMatchFinish::Dispose() {
    UnregisterEvents();
    if (_handler) _handler->Dispose();
}

void HalloweenLiveEventMatchFinish::UnregisterEvents() {
    if (_matchTimer) _matchTimer->TimerFinished.UnsubscribeAll(this);
    if (_playerStatus) _playerStatus->HealthChanged.UnsubscribeAll(this);
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.UnsubscribeAll(this);
        level->OnFail.UnsubscribeAll(this);
    }
}

void HalloweenLiveEventMatchFinish::OnTimerFinished() {
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level) return;
    level->SetMissionResult(level::MissionResultState::Win);
    level->Win(false);
}

void HalloweenLiveEventMatchFinish::OnHealthChanged(bool isDead) {
    if (!isDead) return;
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level) return;
    level->SetMissionResult(level::MissionResultState::Fail);
    level->Fail("", false);
}

void HalloweenLiveEventMatchFinish::WinMatch() {
    Finish(true);
}

void HalloweenLiveEventMatchFinish::LoseMatch() {
    Finish(false);
}

void HalloweenLiveEventMatchFinish::Finish(bool won) {
    if (_matchHasFinished) return;
    _matchHasFinished = true;
    UnregisterEvents();
    MatchFinished({.HasWon = won});
}

void HalloweenLiveEventMatchFinish::ReportMatchFinish() {
    const MatchResultData result = _matchResultCreator.Create(false);
    HalloweenLiveEventReportGameplayData report;
    report.damageTaken = _playerStatus ? _playerStatus->MaxHealth() - _playerStatus->CurrentHealth() : 0;
    report.hasDied = _playerStatus && _playerStatus->IsDead();
    report.weaponId = _playerStatus ? _playerStatus->WeaponId() : std::string();
    for (const KilledZombieData& kill : _killedZombieStorage.KilledZombieDataList()) {
        report.kills.push_back(kill.ToPayload());
    }
    _lastResult = result;
    MatchResultReported(result);
    if (!_handler) {
        MatchResultReceivedError("KVX-000");
        return;
    }
    _handler->ReportGameplayData(report.ToJson(), Guard(this, [this, result](const std::string& errorCode) {
                                     OnReportAnswered(errorCode, result);
                                 }));
}

void HalloweenLiveEventMatchFinish::ReportMatchFinishFromKeepWinStreak() {
    const MatchResultData result = _matchResultCreator.Create(true);
    _lastResult = result;
    MatchResultReported(result);
}

void HalloweenLiveEventMatchFinish::KeepWinStreak(std::function<void(const std::string& errorCode)> callback) {
    if (!_handler) {
        if (callback) callback("KVX-000");
        return;
    }
    _handler->KeepWinStreak(std::move(callback));
}

void HalloweenLiveEventMatchFinish::OnReportAnswered(const std::string& errorCode, const MatchResultData& result) {
    if (!errorCode.empty()) {
        MatchResultReceivedError(errorCode);
        return;
    }
    MatchResultReceived(result);
    LogPointsScored(result);
    if (_handler && _handler->GetHighScore() < result.TotalScore) _handler->SetHighScore(result.TotalScore);
}

void HalloweenLiveEventMatchFinish::LogPointsScored(const MatchResultData& result) const {
    if (!_halloweenEvent || !App::IsValid()) return;
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().GetLiveEvents();
    const LiveEvent* individual = events ? events->FindIndividualEventOrDefault(*_halloweenEvent) : nullptr;
    const LiveEvent* clan = events ? events->FindClanEventOrDefault(*_halloweenEvent) : nullptr;
    const int matchCount = _halloweenLiveEventData ? _halloweenLiveEventData->matchCount : 0;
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
        .BonusWeaponPoints = result.BonusWeaponScore,
        .BonusWeaponMultiplier = result.BonusWeaponMultiplier,
        .BonusGearPoints = result.BonusGearScore,
        .BonusGearMultiplier = result.BonusGearMultiplier,
    };
    LiveEventsAnalytics::LogPointsScored(individual ? *individual : *_halloweenEvent, parameters);
    LiveEventsAnalytics::LogEndMission(*_halloweenEvent,
                                       {.pointsScored = result.TotalScore,
                                        .totalPoints = _halloweenEvent->progress + result.TotalScore,
                                        .winStreakLevel = result.WinStreakConfig.Tier,
                                        .missionSuccess = !result.HasDied,
                                        .missionCount = matchCount,
                                        .leaderboardTier = 0},
                                       nullptr);
}

}  // namespace karvex::liveevents::halloween
