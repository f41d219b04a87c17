#pragma once

#include <functional>

#include "base/tracked.h"
#include "game/challenges/shootingrange/client.h"

namespace karvex::shootingrange {

class BroadcastMain;
class IMetagameExecuteOnConnect;

/// What the flows of one root call instead of the client: an on/off switch that drops every answer once the root
/// finishes, and the translation of failures into events of the bus.
class ClientFlow : public Tracked {
public:
    using OnError = std::function<void()>;

    ClientFlow(ShootingRangeChallengeClient& client, BroadcastMain& broadcastMain,
               IMetagameExecuteOnConnect& metagameExecuteOnConnect);

    void SetEnabled(bool enabled) { _enabled = enabled; }
    void ExecuteOnConnect(std::function<void()> action);

    void GetRounds(bool showErrors, IHandler::OnRounds onSuccess, OnError onError = {});
    void GetChallenge(bool showErrors, IHandler::OnChallenge onSuccess, OnError onError = {});
    void StartChallenge(bool showErrors, bool useAds, IHandler::OnCost onSuccess, OnError onError = {});
    void ChooseTarget(bool showErrors, IHandler::OnChoose onSuccess, OnError onError = {});
    void GiveUp(bool showErrors, IHandler::OnChallenge onSuccess, OnError onError = {});
    void CollectPrizes(bool showErrors, IHandler::OnChallenge onSuccess, OnError onError = {});
    void ConfirmLosePrizes(bool showErrors, IHandler::OnChallenge onSuccess, OnError onError = {});
    void ConfirmCollectPrizes(bool showErrors, IHandler::OnChallenge onSuccess, OnError onError = {});
    void ContinueChallengeAfterLose(bool useAds, bool showErrors, IHandler::OnContinue onSuccess, OnError onError = {});
    void GetNumberOfTargetsOnCurrentRound(bool showErrors, IHandler::OnNumberOfTargets onSuccess, OnError onError = {});

private:
    enum Translation { NoConnection = 1, NotEnoughGems = 2, PendingLoss = 4, PendingPrizes = 8 };

    IHandler::OnError Failing(bool showErrors, int translations, OnError onError);
    /// Also drops the answer when this flow has been destroyed since the request left, as a finished root's may be.
    template <class Callback>
    auto WhileEnabled(Callback callback);

    ShootingRangeChallengeClient& _client;
    BroadcastMain& _broadcastMain;
    IMetagameExecuteOnConnect& _metagameExecuteOnConnect;
    bool _enabled = false;
};

}  // namespace karvex::shootingrange
