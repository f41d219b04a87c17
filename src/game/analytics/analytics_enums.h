#pragma once

#include "base/enum.h"

// All of these reach the events by name.

namespace karvex::analytics {

KARVEX_ENUM(WeaponOfferSource, OneTimeOffer, ZivazAruOffer, DailyMissionOffer, RPG7, NewRegionOffer, PvpOffer);

KARVEX_ENUM(FacebookLoginFailReason, Error, Cancelled);

KARVEX_ENUM(SubscriptionType, NotSpecified, SinglePlayerSubscription, MultiplayerSubscription);

KARVEX_ENUM(SubscriptionSource, NotSpecified, Store, AfterRepetition, FirstDefeatAfterRating, BlockedWeapon,
            PartUpgrade, BuyEnergyPopup, NotEnoughEnergyPopup, BuyZivazAruEnergyPopup, NotEnoughZivazAruEnergyPopup,
            BuyPvpEnergyPopup, NotEnoughPvpEnergyPopup, PvpEnergyBoostButton,
            OneTimeShowMultiplayerSubscriptionPopupPvp, OneTimeShowMultiplayerSubscriptionPopupZivazAru,
            BuyGenericEnergyPopup, NotEnoughGenericEnergyPopup);

KARVEX_ENUM(SubscriptionPopupName, NotSpecified, Control, TwoStep);

}  // namespace karvex::analytics
