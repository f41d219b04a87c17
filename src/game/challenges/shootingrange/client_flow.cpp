/*
 * Passes each request to the shared client and wraps both of its answers, so that they reach the
 * caller only while the switch is on and this object is alive. A success goes through unchanged; a
 * failure runs the caller's handler first and may then be told on the bus as an event. Which
 * failures become events depends on the request's mask of translations and on `showErrors`. A
 * request made while switched off is dropped without calling either handler.
 */
#include "game/challenges/shootingrange/client_flow.h"

#include "base/guard.h"
#include "game/challenges/shootingrange/broadcast.h"
#include "game/challenges/shootingrange/config.h"

namespace karvex::shootingrange {

// All three are held by reference and must outlive this object. The switch starts off, so requests
// do nothing until `SetEnabled(true)`.
ClientFlow::ClientFlow(ShootingRangeChallengeClient& client, BroadcastMain& broadcastMain,
                       IMetagameExecuteOnConnect& metagameExecuteOnConnect)
    : _client(client), _broadcastMain(broadcastMain), _metagameExecuteOnConnect(metagameExecuteOnConnect) {}

// The switch is not looked at here: the action goes to the gate even while this flow is off.
void ClientFlow::ExecuteOnConnect(std::function<void()> action) {
    _metagameExecuteOnConnect.ExecuteOnConnect(std::move(action));
}

// The return type is deduced, so this definition has to stand above the first call to it.
template <class Callback>
auto ClientFlow::WhileEnabled(Callback callback) {
    return Guard(this, [this, callback = std::move(callback)](const auto&... args) {
        // The switch is read when the answer arrives, not when the request left. An empty callback
        // is allowed and skipped.
        if (_enabled && callback) callback(args...);
    });
}

IHandler::OnError ClientFlow::Failing(bool showErrors, int translations, OnError onError) {
    return Guard(this, [this, showErrors, translations, onError = std::move(onError)](const ErrorData& error) {
        if (!_enabled) return;
        // Runs even with `showErrors` false, which silences only the events below.
        if (onError) onError();
        if (!showErrors) return;
        const std::string& code = error.Code;
        // A code whose bit is not in the mask falls through every branch and is told to nobody but
        // `onError`.
        if ((translations & NotEnoughGems) &&
            (code == ErrorCodes::CodeSrcCantStartNewChallengeBecauseNotEnoughHardCurrency ||
             code == ErrorCodes::CodeSrcCantContinueChallengeAfterLoseBecauseNotEnoughHardCurrency)) {
            // The error is not passed on with a challenge, so the state is fetched before the
            // event is told. Should that fetch fail, this event is not told.
            GetChallenge(true,
                         Guard(this, [this](const ChallengePtr& c) { _broadcastMain.NotifyNotEnoughHardCurrency(c); }));
        } else if ((translations & PendingLoss) &&
                   code == ErrorCodes::CodeSrcCantStartChallengeBecauseIsOnLoseChallenge) {
            GetChallenge(true,
                         Guard(this, [this](const ChallengePtr& c) { _broadcastMain.NotifyErrorIsOnLosePrizes(c); }));
        } else if ((translations & PendingPrizes) &&
                   code == ErrorCodes::CodeSrcCantStartChallengeBecauseIsOnCollectPrizes) {
            GetChallenge(
                true, Guard(this, [this](const ChallengePtr& c) { _broadcastMain.NotifyErrorIsOnCollectPrizes(c); }));
        } else if ((translations & NoConnection) && code == ErrorCodes::NoConnection) {
            _broadcastMain.NotifyNoServerConnection();
        }
    });
}

void ClientFlow::GetRounds(bool showErrors, IHandler::OnRounds onSuccess, OnError onError) {
    if (!_enabled) return;
    _client.GetRounds(WhileEnabled(std::move(onSuccess)), Failing(showErrors, NoConnection, std::move(onError)));
}

// `Failing` calls this too. Its mask holds only `NoConnection`, so a failed fetch cannot set off
// another one.
void ClientFlow::GetChallenge(bool showErrors, IHandler::OnChallenge onSuccess, OnError onError) {
    if (!_enabled) return;
    _client.GetChallenge(WhileEnabled(std::move(onSuccess)), Failing(showErrors, NoConnection, std::move(onError)));
}

void ClientFlow::StartChallenge(bool showErrors, bool useAds, IHandler::OnCost onSuccess, OnError onError) {
    if (!_enabled) return;
    // The mask is 1 + 2 + 4 + 8 = 15, so every translation applies.
    _client.StartChallenge(
        useAds, WhileEnabled(std::move(onSuccess)),
        Failing(showErrors, NoConnection | NotEnoughGems | PendingLoss | PendingPrizes, std::move(onError)));
}

void ClientFlow::ChooseTarget(bool showErrors, IHandler::OnChoose onSuccess, OnError onError) {
    if (!_enabled) return;
    _client.ChooseTarget(WhileEnabled(std::move(onSuccess)), Failing(showErrors, NoConnection, std::move(onError)));
}

void ClientFlow::GiveUp(bool showErrors, IHandler::OnChallenge onSuccess, OnError onError) {
    if (!_enabled) return;
    _client.GiveUp(WhileEnabled(std::move(onSuccess)), Failing(showErrors, NoConnection, std::move(onError)));
}

void ClientFlow::CollectPrizes(bool showErrors, IHandler::OnChallenge onSuccess, OnError onError) {
    if (!_enabled) return;
    _client.CollectPrizes(WhileEnabled(std::move(onSuccess)), Failing(showErrors, NoConnection, std::move(onError)));
}

void ClientFlow::ConfirmLosePrizes(bool showErrors, IHandler::OnChallenge onSuccess, OnError onError) {
    if (!_enabled) return;
    _client.ConfirmLosePrizes(WhileEnabled(std::move(onSuccess)),
                              Failing(showErrors, NoConnection, std::move(onError)));
}

void ClientFlow::ConfirmCollectPrizes(bool showErrors, IHandler::OnChallenge onSuccess, OnError onError) {
    if (!_enabled) return;
    _client.ConfirmCollectPrizes(WhileEnabled(std::move(onSuccess)),
                                 Failing(showErrors, NoConnection, std::move(onError)));
}

// The two flags stand in the opposite order to `StartChallenge`, and the compiler accepts them
// swapped.
void ClientFlow::ContinueChallengeAfterLose(bool useAds, bool showErrors, IHandler::OnContinue onSuccess,
                                            OnError onError) {
    if (!_enabled) return;
    // The mask is 1 + 2 = 3, so a pending-loss code (3 & 4 = 0) raises no event.
    _client.ContinueChallengeAfterLose(useAds, WhileEnabled(std::move(onSuccess)),
                                       Failing(showErrors, NoConnection | NotEnoughGems, std::move(onError)));
}

// Only a lost connection becomes an event here; a caller that must react to other refusals needs
// its own `onError`.
void ClientFlow::GetNumberOfTargetsOnCurrentRound(bool showErrors, IHandler::OnNumberOfTargets onSuccess,
                                                  OnError onError) {
    if (!_enabled) return;
    _client.GetNumberOfTargetsOnCurrentRound(WhileEnabled(std::move(onSuccess)),
                                             Failing(showErrors, NoConnection, std::move(onError)));
}

}  // namespace karvex::shootingrange
