#pragma once

#include "base/signal.h"
#include "game/challenges/shootingrange/model.h"

namespace karvex::shootingrange {

/// The event bus of one composition root of the challenge. Its flows never call each other: they raise and hear
/// these events. The two flags tell whether a round is between its start and its end; they change before the
/// listeners run.
class BroadcastMain : public Tracked {
public:
    Signal<> ShowedAlertNoServerConnection;
    Signal<> NoServerConnection;
    Signal<const ChallengePtr&> NotEnoughHardCurrency;
    Signal<const ChallengePtr&> ErrorIsOnLosePrizes;
    Signal<const ChallengePtr&> ErrorIsOnCollectPrizes;
    Signal<const ChallengePtr&, const CostData&> StartChallenge;
    Signal<const ChallengePtr&, const CostData&> ContinueChallenge;
    Signal<const ChallengePtr&, const CostData&> ContinueChallengeAfterLosed;
    Signal<const ChallengePtr&> LoseChallenge;
    Signal<const ChallengePtr&> GiveUpChallenge;
    Signal<const ChallengePtr&> WonChallenge;
    Signal<const ChallengePtr&> PrizesCollected;
    Signal<const ChallengePtr&> RoundTargetsHidden;
    Signal<const ChallengePtr&> RoundLosed;
    Signal<const ChallengePtr&> RoundStarted;
    /// The prize is none for a weapon target whose answer carried no prize record.
    Signal<const ChallengePtr&, const std::optional<Prize>&> RoundWonPrizeShowed;
    Signal<const ChallengePtr&> RoundWonPrizeReceived;
    Signal<> ChallengePopupClosed;

    bool IsOnRoundLosed() const { return _isOnRoundLosed; }
    void SetIsOnRoundLosed(bool value) { _isOnRoundLosed = value; }
    bool IsOnRoundStarted() const { return _isOnRoundStarted; }
    void SetIsOnRoundStarted(bool value) { _isOnRoundStarted = value; }
    void SetOnStatesToFalse() {
        SetIsOnRoundLosed(false);
        SetIsOnRoundStarted(false);
    }

    void NotifyShowedAlertNoServerConnection() { ShowedAlertNoServerConnection(); }
    void NotifyNoServerConnection() { Raise(NoServerConnection); }
    void NotifyNotEnoughHardCurrency(const ChallengePtr& c) { Raise(NotEnoughHardCurrency, c); }
    void NotifyErrorIsOnLosePrizes(const ChallengePtr& c) { Raise(ErrorIsOnLosePrizes, c); }
    void NotifyErrorIsOnCollectPrizes(const ChallengePtr& c) { Raise(ErrorIsOnCollectPrizes, c); }
    void NotifyStartChallenge(const ChallengePtr& c, const CostData& cost) { Raise(StartChallenge, c, cost); }
    /// Nothing raises this one: the range's flows continue only after a lost round, through the notice below. Its
    /// listeners stay so that a continue outside a loss would be charged and played as one.
    void NotifyContinueChallenge(const ChallengePtr& c, const CostData& cost) { Raise(ContinueChallenge, c, cost); }
    void NotifyContinueChallengeAfterLosed(const ChallengePtr& c, const CostData& cost) {
        Raise(ContinueChallengeAfterLosed, c, cost);
    }
    void NotifyLoseChallenge(const ChallengePtr& c) { Raise(LoseChallenge, c); }
    void NotifyGiveUpChallenge(const ChallengePtr& c) { Raise(GiveUpChallenge, c); }
    void NotifyWonChallenge(const ChallengePtr& c) { Raise(WonChallenge, c); }
    void NotifyPrizesCollected(const ChallengePtr& c) { Raise(PrizesCollected, c); }
    void NotifyRoundTargetsHidden(const ChallengePtr& c) { Raise(RoundTargetsHidden, c); }
    void NotifyRoundLosed(const ChallengePtr& c) {
        SetIsOnRoundLosed(true);
        SetIsOnRoundStarted(false);
        RoundLosed(c);
    }
    void NotifyRoundStarted(const ChallengePtr& c) {
        SetIsOnRoundLosed(false);
        SetIsOnRoundStarted(true);
        RoundStarted(c);
    }
    void NotifyRoundWonPrizeShowed(const ChallengePtr& c, const std::optional<Prize>& wonPrize) {
        Raise(RoundWonPrizeShowed, c, wonPrize);
    }
    void NotifyRoundWonPrizeReceived(const ChallengePtr& c) { Raise(RoundWonPrizeReceived, c); }
    void NotifyChallengePopupClosed() { ChallengePopupClosed(); }

private:
    template <class... Args>
    void Raise(const Signal<Args...>& event, const std::remove_cvref_t<Args>&... args) {
        SetOnStatesToFalse();
        event(args...);
    }

    bool _isOnRoundLosed = false;
    bool _isOnRoundStarted = false;
};

}  // namespace karvex::shootingrange
