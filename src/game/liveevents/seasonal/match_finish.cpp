/*
 * Turns a match's score into the milestone and prizes shown after it, and into the figures sent to
 * the analytics. Both milestone functions add the score to the event's stored progress and look up
 * the milestone for that sum, so for the same event and score they speak of the same milestone.
 * That progress must not contain the match's points yet, or they would count twice. The logging
 * also asks the live events service for the individual and clan events that belong to the given
 * one. Nothing is kept between calls.
 */
#include "game/liveevents/seasonal/match_finish.h"

#include "base/fields.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents::seasonal {

// The event may have ended, or gone with a refetch, during the match, and the server may send it without milestones:
// then the summary shows no milestone and no prize.
halloween::MilestoneConfig SeasonalMatchFinishRules::MilestoneAfterMatch(const LiveEvent* event,
                                                                         std::int64_t totalScore) {
    if (!event || !event->milestones || event->milestones->milestones.empty()) return {};
    const std::int64_t points = event->progress + totalScore;
    const Milestone* current = event->milestones->GetCurrentMilestone(points);
    // PointsToNextMilestone carries the milestone's own threshold, not the distance left. With a
    // progress of 120, a score of 30 and a threshold of 200, CurrentPoints is 150 and
    // PointsToNextMilestone is 200.
    return {.CurrentMilestone = event->milestones->GetCurrentMilestoneNumber(points),
            .TotalMilestones = static_cast<int>(event->milestones->milestones.size()),
            .CurrentPoints = points,
            .PointsToNextMilestone = current ? current->pointsToReach : 0};
}

std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo> SeasonalMatchFinishRules::RewardsAfterMatch(
    const LiveEvent* event, int totalScore) {
    if (!event || !event->milestones) return {};
    const Milestone* current = event->milestones->GetCurrentMilestone(event->progress + totalScore);
    // A milestone may come without a reward, which gives an empty list just as no milestone does.
    if (!current || !current->reward) return {};
    return EventHubRewardsViewDataBuilder::BuildViewInfo(*current->reward, 3);
}

void SeasonalMatchFinishRules::LogPointsScored(const LiveEvent& event, const PointsScored& points) {
    // A match built with no game around it has no analytics to log to.
    if (!App::IsValid()) return;
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().LiveEvents();
    // Either lookup may find nothing, and its total is then logged as 0 rather than as the match's
    // points alone.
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
    // Unlike the call above, this one reports the given event with its own progress, even when an
    // individual event was found. One flag governs both the tier and the data, so they are sent
    // together or as 0 and null.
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
