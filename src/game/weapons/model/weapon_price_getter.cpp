/*
 * Works out a weapon's undiscounted prices in two steps: Get reads the stored figure, and
 * GetIntegral applies the currency's rules to it. The soft and hard getters call back into the
 * weapon for its lock, type and tier, while the PvP and generic ones pass the figure through. All
 * hold references, so the weapon and its store info must outlive them.
 */
#include "game/weapons/model/weapon_price_getter.h"

#include "base/numbers.h"
#include "game/app/app.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_buyable_info.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

using SoftCurrencyPriceGetter = WeaponDataPriceGetter::SoftCurrencyPriceGetter;
using HardCurrencyPriceGetter = WeaponDataPriceGetter::HardCurrencyPriceGetter;

SoftCurrencyPriceGetter::SoftCurrencyPriceGetter(const WeaponData& weapon, const WeaponBuyableInfo& storeInfo)
    : _weapon(weapon), _storeInfo(storeInfo) {}

std::optional<std::int64_t> SoftCurrencyPriceGetter::Get() const {
    return _storeInfo.SoftCurrencyCost();
}

std::optional<std::int64_t> SoftCurrencyPriceGetter::GetIntegral() const {
    const std::optional<std::int64_t> price = Get();
    // A locked price becomes empty here, while Get still returns it for callers that ignore the
    // lock.
    return IsSoftCurrencyValid(price) ? price : std::nullopt;
}

bool SoftCurrencyPriceGetter::IsSoftCurrencyValid(const std::optional<std::int64_t>& price) const {
    return price && !_weapon.IsSoftCurrencyPurchaseLocked();
}

HardCurrencyPriceGetter::HardCurrencyPriceGetter(const WeaponData& weapon, const WeaponBuyableInfo& storeInfo)
    : _weapon(weapon), _storeInfo(storeInfo) {}

std::optional<int> HardCurrencyPriceGetter::Get() const {
    return _storeInfo.HardCurrencyCost();
}

std::optional<int> HardCurrencyPriceGetter::GetIntegral() const {
    const std::optional<int> price = Get();
    // The check must come first, as it also rules out the empty price that would otherwise be
    // dereferenced.
    return IsHardCurrencyValid(price) ? std::optional(MultiplyHardCurrencyCost(*price)) : std::nullopt;
}

bool HardCurrencyPriceGetter::IsHardCurrencyValid(const std::optional<int>& price) const {
    // With a price of 100, a soft weapon yields none until IsAbovePlayersTier is true; other types
    // pass at any tier.
    return price && (_weapon.CurrencyType() != WeaponCurrencyType::SoftWeapon || _weapon.IsAbovePlayersTier());
}

int HardCurrencyPriceGetter::MultiplyHardCurrencyCost(int price) const {
    // The product is a float whose fraction is dropped: 25 at a factor of 1.5 gives 37.
    return TruncateToInt(static_cast<float>(price) * App::WeaponHardCurrencyMultiplier().GetMultiplier());
}

std::optional<int> WeaponDataPriceGetter::PvpCurrencyPriceGetter::Get() const {
    return _storeInfo.PVPCurrencyCost();
}

std::optional<economy::CurrencyCost> WeaponDataPriceGetter::GenericCurrencyPriceGetter::Get() const {
    return _storeInfo.GenericCurrencyCost();
}

WeaponDataPriceGetter::WeaponDataPriceGetter(const WeaponData& weapon, const WeaponBuyableInfo& storeInfo)
    : _softCurrencyPriceGetter(weapon, storeInfo),
      _hardCurrencyPriceGetter(weapon, storeInfo),
      _pvpCurrencyPriceGetter(storeInfo),
      _genericCurrencyPriceGetter(storeInfo) {}

}  // namespace karvex::weapons
