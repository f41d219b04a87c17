/*
 * Turns what happens to achievements into analytics events, with types written by name and steps
 * by number. Most methods send a single event from their arguments; a collected step also records
 * its reward as an economy transaction. The status summary is worked out from the whole list of
 * achievements and is skipped when no step has been completed. Nothing is remembered here between
 * calls.
 */
#include "game/achievements/core/achievements_analytics.h"

#include "base/format.h"
#include "base/strings.h"
#include "game/achievements/core/achievement.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/analytics/vocabulary.h"

namespace karvex::achievements {

using analytics::Parameters;

namespace {

// Shared by the completed and collected events, so both name their step with the same two keys.
// The number counts from 0.
Parameters GetStepInfo(StepIdentifier identifier) {
    return Parameters{{"AchievementStep", identifier.StepNumber}, {"AchievementType", EnumName(identifier.Type)}};
}

/// The steps of one list that are completed, and those collected.
std::pair<int, int> CountCompletedAndCollectedSteps(const std::vector<AchievementStepReport>& reports) {
    int completed = 0;
    int collected = 0;
    // Each step counts at most once, and one that awaits its start or is in progress counts in
    // neither number. Collected, Completed, InProgress gives {1, 1}.
    for (const AchievementStepReport& report : reports) {
        if (report.Status == StepStatus::Completed) ++completed;
        if (report.Status == StepStatus::Collected) ++collected;
    }
    return {completed, collected};
}

/// The names of the badges that can be claimed, and of those claimed, in the achievements' order.
std::pair<std::string, std::string> GetBadgesInfo(const std::vector<std::unique_ptr<IAchievement>>& achievements) {
    std::vector<std::string> unlocked;
    std::vector<std::string> collected;
    for (const auto& achievement : achievements) {
        if (achievement->Badge().IsClaimAvailable()) unlocked.push_back(EnumName(achievement->Type()));
        if (achievement->Badge().IsClaimed()) collected.push_back(EnumName(achievement->Type()));
    }
    // With no badge of a kind its string is empty, and the event still carries the key.
    return {Join(unlocked, ", "), Join(collected, ", ")};
}

/// The reward's three currencies, each even when 0.
analytics::EconomyVariation GetEconomyVariation(const metagame::CurrencyReward& reward) {
    analytics::EconomyVariation variation;
    // The arguments go in as gold, gems, tokens, which is not the order in which the rewards are
    // paid out.
    variation.AddCurrencyVariations(reward.gold, reward.gems, reward.tokens);
    return variation;
}

}  // namespace

void Analytics::LogStatus(const std::vector<std::unique_ptr<IAchievement>>& achievements) {
    int totalCompleted = 0;
    int totalCollected = 0;
    std::vector<std::string> status;
    for (const auto& achievement : achievements) {
        const auto [completed, collected] = CountCompletedAndCollectedSteps(achievement->CollectStepStateList());
        totalCompleted += completed;
        totalCollected += collected;
        // The pair shows completed and collected steps added together: HeadShooter with two
        // collected and one completed becomes "[HeadShooter, 3]". The two totals keep them apart.
        // Achievements with neither are left out of the list.
        if (completed + collected > 0)
            status.push_back(Format("[{0}, {1}]", EnumName(achievement->Type()), completed + collected));
    }
    // A player with no completed or collected step sends no event at all, whatever the badges say.
    if (status.empty()) return;
    const auto [unlocked, collectedBadges] = GetBadgesInfo(achievements);
    LogEvent("AchievementStatus", Parameters{{"Status", Join(status, ", ")},
                                             {"TotalCompletedSteps", totalCompleted},
                                             {"TotalCollectedSteps", totalCollected},
                                             {"UnlockedBadges", unlocked},
                                             {"CollectedBadges", collectedBadges}});
}

void Analytics::BadgeUnlocked(AchievementType type) {
    LogEvent("BadgeUnlocked", Parameters{{"Badge", EnumName(type)}});
}

void Analytics::StepCollected(StepIdentifier identifier, const metagame::CurrencyReward& rewards) {
    Parameters parameters = GetStepInfo(identifier);
    parameters.insert_or_assign("GoldRewards", rewards.gold);
    parameters.insert_or_assign("GemRewards", rewards.gems);
    parameters.insert_or_assign("TokenRewards", rewards.tokens);
    // The economy transaction is opened and closed before the event is sent, so the two do not
    // interleave. The amounts appear in both: as parameters of the event and as variations of the
    // transaction.
    LogRewardEconomyTransaction(rewards);
    LogEvent("StepCollected", std::move(parameters));
}

void Analytics::BadgeClaimed(AchievementType type) {
    LogEvent("BadgeClaimed", Parameters{{"Badge", EnumName(type)}});
}

void Analytics::StepCompleted(StepIdentifier identifier) {
    LogEvent("StepCompleted", GetStepInfo(identifier));
}

// The method has the same name as the type it returns, so inside this class the plain name means
// the method and the type needs its namespace. Likewise analytics::Analytics is a different class
// from the Analytics defined here.
analytics::EconomyAnalytics& Analytics::EconomyAnalytics() {
    return analytics::Analytics::Economy();
}

void Analytics::LogRewardEconomyTransaction(const metagame::CurrencyReward& reward) {
    analytics::EconomyAnalytics& economy = EconomyAnalytics();
    // The calls work on one shared economy object and depend on their order: the setup and the
    // variation belong between the start and the end. A reward of zero in all three currencies
    // still makes a transaction.
    economy.StartTransaction();
    economy.Setup(analytics::FeatureNames::AchievementReward, analytics::FeatureActions::CollectedReward,
                  analytics::TransactionSource::Achievements, true);
    economy.AddVariation(GetEconomyVariation(reward));
    economy.EndTransaction();
}

}  // namespace karvex::achievements
