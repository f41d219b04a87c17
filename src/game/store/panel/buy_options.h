#pragma once

#include "base/enum.h"

namespace karvex::store {

/// The ways of buying that a buy panel can offer.
KARVEX_FLAGS(BuyOptions, None = 0, Iap = 1, Soft = 2, Hard = 4, Instant = 8, Delivery = 16, Pvp = 32, Generic = 64,
             SpeedUp = 128, All = 255);

/// The same for a buy item, whose configuration numbers them differently.
KARVEX_FLAGS(BuyItemOptions, None = 0, Iap = 2, Soft = 4, Hard = 8, Instant = 16, Delivery = 32, Pvp = 64, All = 126);

/// Where something is sold; analytics report its name.
KARVEX_ENUM(Placement, NotSpecified, Arsenal, FeaturedWeapon, Upgrades, OneTimeOffer, DailyMissionOffer, ZivazAruOffer,
            Shop, ModStore, SinglePlayerSubscriptionOffer, MultiplayerSubscriptionOffer);

}  // namespace karvex::store
