#pragma once

#include "engine/scene/component.h"

namespace karvex::subscriptions {

/// Whether a subscription is offered to the player, and whether it is held.
// TODO(subscriptions): purchases, benefits and the save sections.
class SubscriptionInteractor : public Component {
public:
    bool IsEnabled() const { return false; }
    bool IsSubscriber() const { return false; }
};

class SinglePlayerSubscriptionInteractor : public SubscriptionInteractor {
public:
    /// Of the delivery times of a subscriber's upgrades.
    float UpgradeTimeMultiplier() const { return 1; }
};

class MultiplayerSubscriptionInteractor : public SubscriptionInteractor {};

}  // namespace karvex::subscriptions
