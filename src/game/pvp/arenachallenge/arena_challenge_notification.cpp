#include "game/pvp/arenachallenge/arena_challenge_notification.h"

#include <fmt/core.h>

#include "base/json.h"
#include "base/log.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/analytics/attribution_events.h"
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

using Parameters = analytics::Parameters;

std::string PositionsText(const metagame::ArenaChallengeProgressData& progress) {
    JsonValue positions = JsonValue::Array();
    for (int position : progress.positions) positions.Append(position);
    return positions.Dump();
}

Parameters RoundParameters(const metagame::ArenaChallengeProgressData& progress) {
    const metagame::CurrencyReward& currency = progress.accumulatedCurrency;
    return {{"AccumulatedCurrencyReward", analytics::Value(fmt::format(R"({{"Soft":{},"Hard":{},"Pvp":{}}})",
                                                                       currency.gold, currency.gems, currency.tokens))},
            {"RandomWeapons", analytics::Value(static_cast<int>(progress.accumulatedWeaponIds.size()))},
            {"CompletedRoundCount", analytics::Value(progress.currentRoundIndex)},
            {"ContinuesUsed", analytics::Value(progress.continueCount)},
            {"Positions", analytics::Value(PositionsText(progress))}};
}

void Send(ArenaChallengeAnalytics::EventType type, Parameters parameters) {
    static constexpr const char* Names[] = {"StartChallengeClicked", "UseContinue", "StartRound", "ClaimPrizes",
                                            "LosePrizes"};
    analytics::Analytics::ToolsAnalytics().LogEvent(Names[static_cast<int>(type)], parameters);
}

}  // namespace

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

void ArenaChallengeAnalytics::OnStartChallenge() {
    if (_dataHolder) {
        const TimeSpan sinceLastEntry = App::DateTime().UtcNow() - _dataHolder->Progress.lastEntryTime;
        Send(EventType::StartChallengeClicked,
             {{"CompletedChallengeCount", analytics::Value(_dataHolder->Progress.completedChallengeCount)},
              {"TimeSinceLastEntry", analytics::Value(sinceLastEntry.ToString())}});
    }
    App::ArenaChallengeClient().GetPlayerMatchAmount([](bool success, int count) {
        Log::Debug("[ArenaChallengeAnalytics:OnStartChallenge()] On Get Player Match Amount: {0}, Success request? {1}",
                   count, success);
        if (success && count == 0) analytics::AttributionEvents().LogFirstArenaChallenge();
    });
}

void ArenaChallengeAnalytics::OnBuyAndUseContinue(bool success) {
    if (!_dataHolder) return;
    const metagame::ArenaChallengeProgressData& progress = _dataHolder->Progress;
    Send(EventType::UseContinue, {{"Success", analytics::Value(success)},
                                  {"FailedRoundIndex", analytics::Value(progress.currentRoundIndex)},
                                  {"ContinuesUsed", analytics::Value(progress.continueCount)},
                                  {"Positions", analytics::Value(PositionsText(progress))}});
}

void ArenaChallengeAnalytics::OnStartRound() {
    if (_dataHolder && _dataHolder->Progress.currentlyInChallenge)
        Send(EventType::StartRound, RoundParameters(_dataHolder->Progress));
}

void ArenaChallengeAnalytics::OnClaimPrizes() {
    if (_dataHolder) Send(EventType::ClaimPrizes, RoundParameters(_dataHolder->Progress));
}

void ArenaChallengeAnalytics::OnLosePrizes() {
    if (_dataHolder) Send(EventType::LosePrizes, RoundParameters(_dataHolder->Progress));
}

}  // namespace karvex::pvp
