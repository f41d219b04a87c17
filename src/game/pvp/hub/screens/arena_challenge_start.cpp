/*
 * Holds the steps that lead to an arena challenge run: a check for a match still running, a check
 * of the run's state and price, the confirmation of a paid entry, and the request to the server.
 * None of these classes calls another. Each reports its outcome through a signal or callback, so
 * whoever connects them sets the order.
 */
#include "game/pvp/hub/screens/arena_challenge_start.h"

#include "base/guard.h"
#include "base/log.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/attribution_events.h"
#include "game/app/app.h"
#include "game/metagame/handlers/arena_challenge_handler.h"
#include "game/offers/buyable_factory.h"
#include "game/profile/profile.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"
#include "game/pvp/hub/data/pvp_match_status_controller.h"
#include "game/store/popups/buy_confirmation.h"

namespace karvex::pvp {

using localization::Localization;

void StartArenaChallengeStateChecker::Check() const {
    // The comparison is strict, so at the very moment the match ends the player already counts as
    // free.
    if (App::DateTime().UtcNow() < _pvpMatchStatusController.EndOfMatchDateTime()) {
        AlreadyInMatch();
    } else {
        OnValidState();
    }
}

void StartArenaChallengeCurrencyChecker::Check() const {
    if (_arenaChallengeStateProvider.IsChallengeActive()) {
        ChallengeAlreadyActive();
        return;
    }
    const int cost = _arenaChallengeStateProvider.ChallengeStartCost();
    // Tested ahead of the balance, so a player with 0 diamonds can still take a free start.
    if (_arenaChallengeStateProvider.IsNextChallengeFree()) {
        CanStartFreeChallenge();
    } else if (_userProfile.HardCurrency() < cost) {
        // With a cost of 100, a balance of 99 ends here, while exactly 100 goes on to the paid
        // start.
        NotEnoughDiamondsToStartChallenge({cost});
    } else {
        CanStartChallenge();
    }
}

void StartArenaChallengeConfirmationPresenter::Present() {
    // The confirmation is the screen's preloaded popup; once it has gone with the screen there is nothing to ask with.
    if (!_buyConfirmationPopUp) return;
    const int cost = _stateProvider.ChallengeStartCost();
    // The confirmation only asks: the server takes the diamonds when the run starts.
    const Ref<store::IBuyable> entry = offers::BuyableFactory::GetRegisteredHardCurrencyBuyable(
        "ChallengeEntry" + std::to_string(cost), "ac_start_challenge", cost);
    // A buyable that the store refused to register (the factory logs why) leaves nothing to confirm.
    if (!entry) return;
    // A refusal calls nothing, and a yes is dropped while no callback is set.
    _buyConfirmationPopUp->Show(*entry, 1, store::BuyOptions::Hard, Guard(this, [this](bool confirmed) {
        if (confirmed && OnConfirmed) OnConfirmed();
    }));
}

ArenaChallengeStarter::ArenaChallengeStarter(metagame::ArenaChallengeHandler& arenaChallengeHandler)
    : _arenaChallengeHandler(arenaChallengeHandler) {}

// Defined here because the header only forward-declares AttributionEvents, and the unique_ptr
// needs the complete type to delete it.
ArenaChallengeStarter::~ArenaChallengeStarter() = default;

void ArenaChallengeStarter::TryStartChallenge() {
    _arenaChallengeHandler.StartChallenge(Guard(this, [this](bool success, int diamondsSpent) {
        if (success) {
            ChallengeStartSucceeded({diamondsSpent});
        } else {
            ChallengeStartFailed();
        }
    }));
    App::ArenaChallengeClient().GetPlayerMatchAmount(Guard(this, [this](bool success, int matches) {
        Log::Info("[ArenaChallengeStarter:TryStartChallenge()] On Get Player Match Amount: {0}, Success request? {1}",
                  matches, success);
        // Only a count of 0 from a successful request marks a first challenge; the number from a
        // failed one is ignored.
        if (!success || matches != 0) return;
        if (!_attributionEvents) _attributionEvents = std::make_unique<analytics::AttributionEvents>();
        _attributionEvents->LogFirstArenaChallenge();
    }));
}

}  // namespace karvex::pvp
