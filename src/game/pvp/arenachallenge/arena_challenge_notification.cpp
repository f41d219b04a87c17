#include "game/pvp/arenachallenge/arena_challenge_notification.h"

#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/vocabulary.h"
#include "game/app/app.h"

namespace karvex::pvp {

using localization::Localization;

std::vector<support::SimpleNotification> ArenaChallengeNotification::Notifications() const {
    if (!_data) return {};
    const metagame::ArenaChallengeProgressData& progress = _data->Progress;
    const DateTime fireTime = progress.lastEntryTime.AddSeconds(_data->Config.freeEntryDelayInSeconds);
    if (!(App::DateTime().UtcNow() < fireTime) || progress.currentlyInChallenge) return {};
    return {{Localization::Get("ac_notification_free_entry_title"),
             Localization::Get("ac_notification_free_entry_message"), fireTime, FreeArenaChallengeNotification}};
}

namespace {

void PaidTransaction(int diamondsSpent, const char* featureName, const char* action, const char* costType) {
    if (diamondsSpent <= 0) return;
    analytics::EconomyAnalytics& economy = analytics::Analytics::Economy();
    economy.StartTransaction();
    economy.Setup(featureName, action, analytics::TransactionSource::ArenaChallenge, true);
    economy.SetTransactionCostType(costType, true);
    economy.CurrencyVariation(analytics::Currencies::Hard, -diamondsSpent);
    economy.EndTransaction();
}

}  // namespace

void ArenaChallengeAnalytics::ArenaChallengeStarted(int diamondsSpent) {
    PaidTransaction(diamondsSpent, analytics::FeatureNames::ArenaChallengePayToStart,
                    analytics::FeatureActions::PayToStart, analytics::TransactionCostType::PayToStart);
}

void ArenaChallengeAnalytics::ArenaChallengeContinue(int diamondsSpent) {
    PaidTransaction(diamondsSpent, analytics::FeatureNames::ArenaChallengePayToKeepRewards,
                    analytics::FeatureActions::PayToContinue, analytics::TransactionCostType::PayToContinue);
}

void ArenaChallengeAnalytics::ArenaChallengeRewardApplied(bool isReceivingGemsBack,
                                                          const analytics::EconomyVariation& variation) {
    analytics::EconomyAnalytics& economy = analytics::Analytics::Economy();
    economy.StartTransaction();
    economy.Setup(isReceivingGemsBack ? analytics::FeatureNames::ArenaChallengeRewardReceivingGemsBack
                                      : analytics::FeatureNames::ArenaChallengeReward,
                  analytics::FeatureActions::CollectedReward, analytics::TransactionSource::ArenaChallenge, true);
    economy.AddVariation(variation);
    economy.EndTransaction();
}

}  // namespace karvex::pvp
