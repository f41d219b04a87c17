#pragma once

#include <functional>
#include <memory>

#include "base/ref.h"
#include "base/signal.h"

namespace karvex::metagame {
class ArenaChallengeHandler;
}
namespace karvex::store {
class BuyConfirmation;
}
namespace karvex::profile {
class Profile;
}
namespace karvex::analytics {
class AttributionEvents;
}

namespace karvex::pvp {

class IArenaChallengeStateProvider;
class PvpMatchStatusController;

/// Whether the player is still bound to a match that runs on the server.
class StartArenaChallengeStateChecker {
public:
    explicit StartArenaChallengeStateChecker(const PvpMatchStatusController& pvpMatchStatusController)
        : _pvpMatchStatusController(pvpMatchStatusController) {}
    void Check() const;

private:
    const PvpMatchStatusController& _pvpMatchStatusController;

public:
    Signal<> AlreadyInMatch;
    Signal<> OnValidState;
};

/// A start that the player's diamonds do not pay for.
struct NotEnoughDiamondsInfo {
    /// The whole entry cost, not the shortfall.
    int AmountNeeded = 0;
};

/// A start that the server has taken.
struct StartSuccessInfo {
    /// As the server charged them: 0 for a free start.
    int DiamondsSpent = 0;
};

/// Decides what a press on an arena challenge face of the battle button leads to.
class StartArenaChallengeCurrencyChecker {
public:
    StartArenaChallengeCurrencyChecker(const profile::Profile& userProfile,
                                       const IArenaChallengeStateProvider& stateProvider)
        : _userProfile(userProfile), _arenaChallengeStateProvider(stateProvider) {}

    void Check() const;

private:
    const profile::Profile& _userProfile;
    const IArenaChallengeStateProvider& _arenaChallengeStateProvider;

public:
    Signal<> ChallengeAlreadyActive;
    Signal<> CanStartFreeChallenge;
    Signal<> CanStartChallenge;
    Signal<const NotEnoughDiamondsInfo&> NotEnoughDiamondsToStartChallenge;
};

/// Asks the player to confirm a paid entry, in the store's buy confirmation for diamonds only.
class StartArenaChallengeConfirmationPresenter : public Tracked {
public:
    StartArenaChallengeConfirmationPresenter(const Ref<store::BuyConfirmation>& buyConfirmationPopUp,
                                             const IArenaChallengeStateProvider& stateProvider)
        : _buyConfirmationPopUp(buyConfirmationPopUp), _stateProvider(stateProvider) {}

    void Present();

private:
    Ref<store::BuyConfirmation> _buyConfirmationPopUp;
    const IArenaChallengeStateProvider& _stateProvider;

public:
    std::function<void()> OnConfirmed;
};

/// Starts a run on the server; the player's first arena challenge also sends its attribution event.
class ArenaChallengeStarter : public Tracked {
public:
    explicit ArenaChallengeStarter(metagame::ArenaChallengeHandler& arenaChallengeHandler);
    ~ArenaChallengeStarter() override;

    void TryStartChallenge();

private:
    metagame::ArenaChallengeHandler& _arenaChallengeHandler;
    /// Made the first time the first-challenge milestone is sent, and kept.
    std::unique_ptr<analytics::AttributionEvents> _attributionEvents;

public:
    Signal<const StartSuccessInfo&> ChallengeStartSucceeded;
    Signal<> ChallengeStartFailed;
};

}  // namespace karvex::pvp
