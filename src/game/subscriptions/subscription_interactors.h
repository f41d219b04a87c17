#pragma once

#include <cstdint>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex::subscriptions {

/// Whether a subscription is offered to the player, and whether it is held.
// TODO(subscriptions): purchases, benefits and the save sections.
class SubscriptionInteractor : public Component {
public:
    Signal<> OnChanged;

    bool CanSubscribe() const { return false; }
    bool IsEnabled() const { return false; }
    bool IsSubscriber() const { return false; }
};

class SinglePlayerSubscriptionInteractor : public SubscriptionInteractor {
public:
    /// Whether the current level pays the subscriber's bonus, or shows others what it would be.
    bool CanApplySubscriptionReward() const { return false; }
    bool CanSimulateSubscriptionReward() const { return false; }
    std::int64_t SoftCurrencyReward() const { return 0; }
    std::int64_t RawSoftCurrencyReward() const { return 0; }
    /// Of the delivery times of a subscriber's upgrades.
    float UpgradeTimeMultiplier() const { return 1; }
};

class MultiplayerSubscriptionInteractor : public SubscriptionInteractor {};

}  // namespace karvex::subscriptions
