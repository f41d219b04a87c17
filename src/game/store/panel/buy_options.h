#pragma once

#include "base/enum.h"

namespace karvex::store {

/// The ways of buying that a buy panel can offer.
KARVEX_FLAGS(BuyOptions, None = 0, Iap = 1, Soft = 2, Hard = 4, Instant = 8, Delivery = 16, Pvp = 32, Generic = 64,
             SpeedUp = 128, All = 255);

/// Where something is sold; analytics report its name.
KARVEX_ENUM(Placement, NotSpecified, Arsenal, FeaturedWeapon, Upgrades, OneTimeOffer, DailyMissionOffer, ZivazAruOffer,
            Shop, ModStore, SinglePlayerSubscriptionOffer, MultiplayerSubscriptionOffer);

}  // namespace karvex::store
