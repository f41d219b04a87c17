#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

KARVEX_COMPONENT(SinglePlayerSubscriptionInteractor);
KARVEX_COMPONENT(MultiplayerSubscriptionInteractor);

}  // namespace karvex::subscriptions
