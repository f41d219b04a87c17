#include <memory>
#include <string>

#include "base/log.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/attribution_events.h"
#include "game/app/app.h"
#include "game/pvp/arenachallenge/arena_challenge_notification.h"

namespace karvex::pvp {

namespace {

std::string PositionsText(const std::vector<int>& positions) {
    std::string text = "[";
    for (std::size_t i = 0; i < positions.size(); ++i) text += (i ? "," : "") + std::to_string(positions[i]);
    return text + "]";
}

}  // namespace

analytics::Parameters ArenaChallengeAnalytics::RoundParameters() const {
    analytics::Parameters parameters;
    // The tab shows only after a sync, so a run is known; were it not, the events would go without its figures rather
    // than read a run that is not there.
    if (!_dataHolder) return parameters;
    const metagame::ArenaChallengeProgressData& progress = _dataHolder->Progress;
    const metagame::CurrencyReward& currency = progress.accumulatedCurrency;
    parameters.insert_or_assign("AccumulatedCurrencyReward", "{\"Soft\":" + std::to_string(currency.gold) +
                                                                 ",\"Hard\":" + std::to_string(currency.gems) +
                                                                 ",\"Pvp\":" + std::to_string(currency.tokens) + "}");
    parameters.insert_or_assign("RandomWeapons", static_cast<int>(progress.accumulatedWeaponIds.size()));
    parameters.insert_or_assign("CompletedRoundCount", progress.currentRoundIndex);
    parameters.insert_or_assign("ContinuesUsed", progress.continueCount);
    parameters.insert_or_assign("Positions", PositionsText(progress.positions));
    return parameters;
}

void ArenaChallengeAnalytics::OnStartChallenge() {
    // As in RoundParameters: without a run known there are no figures to send, yet the first-run attribution still
    // only needs the server's match count.
    if (_dataHolder) {
        const metagame::ArenaChallengeProgressData& progress = _dataHolder->Progress;
        LogEvent(EnumName(EventType::StartChallengeClicked),
                 {{"CompletedChallengeCount", progress.completedChallengeCount},
                  // A span is sent as its text, as every analytics value is.
                  {"TimeSinceLastEntry", (core::TrustedClock::UtcNow() - progress.lastEntryTime).ToString()}});
    }
    // Made on the first start and kept; the answer holds it, as the sender may be gone by then.
    if (!_attributionEvents) _attributionEvents = std::make_shared<analytics::AttributionEvents>();
    App::ArenaChallengeClient().GetPlayerMatchAmount([attribution = _attributionEvents](bool success, int count) {
        Log::Debug("[ArenaChallengeAnalytics:OnStartChallenge()] On Get Player Match Amount: {0}, Success request? {1}",
                   count, success);
        if (success && count == 0) attribution->LogFirstArenaChallenge();
    });
}

void ArenaChallengeAnalytics::OnBuyAndUseContinue(bool success) {
    // Its every field is the run's; with no run known there is nothing to tell.
    if (!_dataHolder) return;
    const metagame::ArenaChallengeProgressData& progress = _dataHolder->Progress;
    LogEvent(EnumName(EventType::UseContinue), {{"Success", success},
                                                {"FailedRoundIndex", progress.currentRoundIndex},
                                                {"ContinuesUsed", progress.continueCount},
                                                {"Positions", PositionsText(progress.positions)}});
}

void ArenaChallengeAnalytics::OnStartRound() {
    // A missing holder means no run, which the event is never sent outside.
    if (!_dataHolder || !_dataHolder->Progress.currentlyInChallenge) return;
    LogEvent(EnumName(EventType::StartRound), RoundParameters());
}

void ArenaChallengeAnalytics::OnClaimPrizes() {
    LogEvent(EnumName(EventType::ClaimPrizes), RoundParameters());
}

void ArenaChallengeAnalytics::OnLosePrizes() {
    LogEvent(EnumName(EventType::LosePrizes), RoundParameters());
}

}  // namespace karvex::pvp
