#pragma once

#include "base/enum.h"

namespace karvex::core {
class LongItemData;
}

namespace karvex::metagame {
struct CurrencyReward;
}

namespace karvex::store {

/// What a purchase is paid with. `Iap` is real money.
KARVEX_ENUM(Currency, Iap, Soft, Hard, PVP, Generic);

/// Where the discount on a buyable comes from.
KARVEX_ENUM(DiscountSource, None, Offer, Upgrademania);

/// The kind of currency that an item holds or a reward gives.
KARVEX_ENUM(CurrencyType, SoftCurrency, HardCurrency, PVPCurrency, Invalid, Generic, None);

namespace CurrencyTypeUtils {
/// Invalid unless it is one of the profile's three currency items.
CurrencyType CurrencyTypeFromItem(const core::LongItemData* item);
CurrencyType FromMetagameCurrencyReward(const metagame::CurrencyReward& reward);
}  // namespace CurrencyTypeUtils

}  // namespace karvex::store
