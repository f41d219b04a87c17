#pragma once

#include "engine/scene/component.h"

namespace karvex::subscriptions {

/// The subscriptions' component on the application root, which `App::SubscriptionStore` hands out. The packs that sell
/// the subscriptions are items of the game's store, and what a subscriber holds is kept by the two interactors, so it
/// carries nothing of its own.
class SubscriptionStore final : public Component {};

}  // namespace karvex::subscriptions
