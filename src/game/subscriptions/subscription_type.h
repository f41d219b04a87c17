#pragma once

#include "base/enum.h"

namespace karvex::subscriptions {

/// Premium is the single-player subscription, and PremiumPlus the multiplayer one.
KARVEX_ENUM(SubscriptionType, None = -1, Premium = 0, PremiumPlus = 1);

}  // namespace karvex::subscriptions
