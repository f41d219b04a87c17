/*
 * Maps the profile's currency items and a reward's amounts to a CurrencyType, giving Invalid when
 * nothing fits.
 */
#include "game/store/currency.h"

#include "game/app/app.h"
#include "game/metagame/records/rewards.h"
#include "game/profile/profile.h"
#include "game/store/items/currency_item_data.h"

namespace karvex::store::CurrencyTypeUtils {

CurrencyType CurrencyTypeFromItem(const core::LongItemData* item) {
    const profile::Profile& user = App::User();
    // Items are matched by address, so another object holding the same currency gives Invalid, as
    // does null.
    if (item == &user.SoftCurrencyData()) return CurrencyType::SoftCurrency;
    if (item == &user.HardCurrencyData()) return CurrencyType::HardCurrency;
    if (item == &user.PVPCurrencyData()) return CurrencyType::PVPCurrency;
    return CurrencyType::Invalid;
}

// The first positive amount decides: gold 0, gems 5 and tokens 3 give HardCurrency.
CurrencyType FromMetagameCurrencyReward(const metagame::CurrencyReward& reward) {
    if (reward.gold > 0) return CurrencyType::SoftCurrency;
    if (reward.gems > 0) return CurrencyType::HardCurrency;
    if (reward.tokens > 0) return CurrencyType::PVPCurrency;
    return CurrencyType::Invalid;
}

}  // namespace karvex::store::CurrencyTypeUtils
