/*
 * Applies the component macro to SubscriptionStore, whose class body is empty.
 */
#include "game/subscriptions/subscription_store.h"

namespace karvex::subscriptions {

KARVEX_COMPONENT(SubscriptionStore);

}  // namespace karvex::subscriptions
