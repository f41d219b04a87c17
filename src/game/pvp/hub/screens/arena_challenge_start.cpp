#include "game/pvp/hub/screens/arena_challenge_start.h"

#include "base/guard.h"
#include "base/log.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/attribution_events.h"
#include "game/app/app.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/metagame/handlers/arena_challenge_handler.h"
#include "game/profile/profile.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/arenachallenge/arena_challenge_state_provider.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"
#include "game/pvp/hub/data/pvp_match_status_controller.h"

namespace karvex::pvp {

using localization::Localization;

void StartArenaChallengeStateChecker::Check() const {
    if (App::DateTime().UtcNow() < _pvpMatchStatusController.EndOfMatchDateTime()) {
        if (AlreadyInMatch) AlreadyInMatch();
    } else if (OnValidState) {
        OnValidState();
    }
}

void StartArenaChallengeCurrencyChecker::Check() const {
    if (_stateProvider.IsChallengeActive()) {
        if (ChallengeAlreadyActive) ChallengeAlreadyActive();
        return;
    }
    const int cost = _stateProvider.ChallengeStartCost();
    if (_stateProvider.IsNextChallengeFree()) {
        if (CanStartFreeChallenge) CanStartFreeChallenge();
    } else if (App::User().HardCurrency() < cost) {
        if (NotEnoughDiamondsToStartChallenge) NotEnoughDiamondsToStartChallenge({cost});
    } else if (CanStartChallenge) {
        CanStartChallenge();
    }
}

void StartArenaChallengeConfirmationPresenter::Present() {
    if (!_popups) return;
    const int cost = _stateProvider.ChallengeStartCost();
    _popups->Get<menus::ConfirmPopup>()->Show(
        Localization::Get("ac_start_challenge"),
        Localization::Format("PvpArenaChallengeStartConfirmation", DisplayedDiamonds(cost)),
        Guard(this, [this](bool confirmed) {
            if (confirmed && OnConfirmed) OnConfirmed();
        }));
}

void ArenaChallengeStarter::TryStartChallenge() {
    _handler.StartChallenge(Guard(this, [this](bool success, int diamondsSpent) {
        if (success) {
            if (ChallengeStartSucceeded) ChallengeStartSucceeded({diamondsSpent});
        } else if (ChallengeStartFailed) {
            ChallengeStartFailed();
        }
    }));
    App::ArenaChallengeClient().GetPlayerMatchAmount([](bool success, int matches) {
        Log::Info("[ArenaChallengeStarter:TryStartChallenge()] On Get Player Match Amount: {0}, Success request? {1}",
                  matches, success);
        if (success && matches == 0) analytics::AttributionEvents().LogFirstArenaChallenge();
    });
}

}  // namespace karvex::pvp
