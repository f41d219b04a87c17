#include "game/liveevents/seasonal/match_finish.h"

#include "base/fields.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/match/timer.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents::seasonal {

void KilledTargetPayload::Describe(Fields& fields) {
    fields("targetType", targetType);
    fields("headshotKillStreak", headshotKillStreak);
}

SeasonalMatchFinishRules::SeasonalMatchFinishRules(halloween::PlayerStatus& playerStatus,
                                                   halloween::HalloweenLiveEventMatchTimer& matchTimer)
    : _playerStatus(&playerStatus), _matchTimer(&matchTimer) {}

SeasonalMatchFinishRules::~SeasonalMatchFinishRules() {
    UnregisterEvents();
}

// Without a running level (a match built with no level scene around it) only the timer and the player end it; each
// still goes through the level, which then has none to win or fail.
void SeasonalMatchFinishRules::Start() {
    _matchTimer->TimerFinished.Subscribe(this, &SeasonalMatchFinishRules::OnTimerFinished);
    _playerStatus->HealthChanged.Subscribe(
        this, [this](halloween::PlayerStatus&, const halloween::PlayerStatus::HealthChangedInfo& info) {
            OnHealthChanged(info.IsDead);
        });
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.Subscribe(this, &SeasonalMatchFinishRules::WinMatch);
        level->OnFail.Subscribe(this, [this](const std::string&) { LoseMatch(); });
    }
}

// Also run by the destructor, as the level controller that owns these rules is freed: by then the scene's references,
// the timer's and the player's among them, have emptied.
void SeasonalMatchFinishRules::UnregisterEvents() {
    if (_matchTimer) _matchTimer->TimerFinished.UnsubscribeAll(this);
    if (_playerStatus) _playerStatus->HealthChanged.UnsubscribeAll(this);
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        level->OnWin.UnsubscribeAll(this);
        level->OnFail.UnsubscribeAll(this);
    }
}

// Both ends go through the running level; with none (the scene is going) there is nothing to win or lose.
void SeasonalMatchFinishRules::OnTimerFinished() {
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level) return;
    level->SetMissionResult(level::LevelController::MissionResultState::Win);
    level->Win(false);
}

void SeasonalMatchFinishRules::OnHealthChanged(bool isDead) {
    if (!isDead) return;
    const Ref<level::LevelController> level = level::LevelController::Instance();
    if (!level) return;
    level->SetMissionResult(level::LevelController::MissionResultState::Fail);
    level->Fail("", false);
}

void SeasonalMatchFinishRules::Finish(bool won) {
    if (_matchHasFinished) return;
    _matchHasFinished = true;
    UnregisterEvents();
    NotifyMatchFinish({.HasWon = won});
}

// The event may have ended, or gone with a refetch, during the match, and the server may send it without milestones:
// then the summary shows no milestone and no prize.
halloween::MilestoneConfig SeasonalMatchFinishRules::MilestoneAfterMatch(const LiveEvent* event,
                                                                         std::int64_t totalScore) {
    if (!event || !event->milestones || event->milestones->milestones.empty()) return {};
    const std::int64_t points = event->progress + totalScore;
    const Milestone* current = event->milestones->GetCurrentMilestone(points);
    return {.CurrentMilestone = event->milestones->GetCurrentMilestoneNumber(points),
            .TotalMilestones = static_cast<int>(event->milestones->milestones.size()),
            .CurrentPoints = points,
            .PointsToNextMilestone = current ? current->pointsToReach : 0};
}

std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo> SeasonalMatchFinishRules::RewardsAfterMatch(
    const LiveEvent* event, int totalScore) {
    if (!event || !event->milestones) return {};
    const Milestone* current = event->milestones->GetCurrentMilestone(event->progress + totalScore);
    if (!current || !current->reward) return {};
    return EventHubRewardsViewDataBuilder::BuildViewInfo(*current->reward, 3);
}

void SeasonalMatchFinishRules::LogPointsScored(const LiveEvent& event, const PointsScored& points) {
    // A match built with no game around it has no analytics to log to.
    if (!App::IsValid()) return;
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().LiveEvents();
    const LiveEvent* individual = events ? events->FindIndividualEventOrDefault(event) : nullptr;
    const LiveEvent* clan = events ? events->FindClanEventOrDefault(event) : nullptr;
    LiveEventsAnalytics::PointsScoredParams parameters{
        .PointsScored = points.TotalScore,
        .TotalPoints = individual ? individual->progress + points.TotalScore : 0,
        .TotalClanPoints = clan ? clan->progress + points.TotalScore : 0,
        .WinStreakLevel = points.WinStreak.Tier,
        .MissionSuccess = !points.HasDied,
        .MissionCount = points.MatchCount,
        .WinStreakMultiplier = points.WinStreak.Multiplier,
        .LeagueMultiplier = 1,
        .NormalPoints = points.NormalPoints,
        .BonusWeaponPoints = points.BonusWeaponPoints,
        .BonusWeaponMultiplier = points.BonusWeaponMultiplier,
        .BonusGearPoints = points.BonusGearPoints,
        .BonusGearMultiplier = points.BonusGearMultiplier,
    };
    LiveEventsAnalytics::LogPointsScored(individual ? *individual : event, parameters);
    LiveEventsAnalytics::LogEndMission(event,
                                       {.pointsScored = points.TotalScore,
                                        .totalPoints = event.progress + points.TotalScore,
                                        .winStreakLevel = points.WinStreak.Tier,
                                        .missionSuccess = !points.HasDied,
                                        .missionCount = points.MatchCount,
                                        .leaderboardTier = points.EndMissionWithEventTierAndData ? event.tier : 0},
                                       points.EndMissionWithEventTierAndData ? &event.analyticsData : nullptr);
}

}  // namespace karvex::liveevents::seasonal
