#include "game/offers/onetime/fixed_weapon_offers.h"

#include <algorithm>
#include <limits>

#include "base/fields.h"
#include "base/numbers.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
Ref<weapons::WeaponData> FixedWeaponOffers::GetWeaponByID(const std::string& id) {
    return App::User().Inventory().FindUniqueId(id).As<weapons::WeaponData>();
}

void FixedWeaponOffers::FixedWeaponConfig::Describe(Fields& fields) {
    fields("WeaponId", WeaponId);
    fields("Discount", Discount);
}

void FixedWeaponOffers::Config::Describe(Fields& fields) {
    fields("Weapons", Weapons);
    fields("MinDiscount", MinDiscount);
}

std::optional<WeaponOfferCard> FixedWeaponOffers::GetFixedWeaponOffer(std::int64_t softAmount, int hardAmount) {
    const Config& config = GetConfig();
    const int count = static_cast<int>(config.Weapons.size());
    // A saved position below -1 is not one the game writes; the walk then starts from the top.
    for (int i = std::max(0, _lastShowedFixedOfferIndex + 1); i < count; ++i) {
        // The replacement is kept on a copy: the shared configuration record is read-only, and the replacement of an
        // id is the same at every read while the player stays in one experiment group.
        FixedWeaponConfig entry = config.Weapons[i];
        entry.WeaponId = weapons::WeaponNewCosmetics::WeaponChange::GetProperTier2HardWeapon(entry.WeaponId);
        if (auto card = TestFixedOffer(entry, softAmount, hardAmount)) {
            _currentFixedOfferIndex = i;
            return card;
        }
    }
    return std::nullopt;
}

std::optional<WeaponOfferCard> FixedWeaponOffers::TestFixedOffer(const FixedWeaponConfig& weaponInfo,
                                                                 std::int64_t playerSoft, int playerHard) const {
    const Ref<weapons::WeaponData> weapon = GetWeaponByID(weaponInfo.WeaponId);
    if (!weapon || weapon->Owned()) return std::nullopt;
    const int discount = std::min(
        LargestDiscountWhichUserCantPurchase(playerSoft, playerHard, ValueOrMaxLong(weapon->SoftCurrencyCost()),
                                             ValueOrMax(weapon->HardCurrencyCost()), weaponInfo.Discount),
        weaponInfo.Discount);
    if (discount < GetConfig().MinDiscount) return std::nullopt;
    return WeaponOfferCard::NewOffer(weapon, discount);
}

float FixedWeaponOffers::LargestDiscountPossible(double userMoney, double weaponPrice) {
    const auto share = static_cast<float>((userMoney + 1) / weaponPrice);
    return (1 - share) * 100;
}

int FixedWeaponOffers::LargestDiscountWhichUserCantPurchase(std::int64_t playerSoft, int playerHard,
                                                            std::int64_t valueSoft, int valueHard, int discount) {
    const int soft = MultipleOfTen(
        LargestDiscountPossible(static_cast<double>(playerSoft), static_cast<double>(valueSoft)), discount);
    const int hard = MultipleOfTen(LargestDiscountPossible(playerHard, valueHard), discount);
    return std::min(soft, hard);
}

std::int64_t FixedWeaponOffers::ValueOrMaxLong(std::optional<std::int64_t> value) {
    return value.value_or(std::numeric_limits<std::int64_t>::max());
}

int FixedWeaponOffers::ValueOrMax(std::optional<int> value) {
    return value.value_or(std::numeric_limits<int>::max());
}

int FixedWeaponOffers::MultipleOfTen(float value, int discount) {
    // Converted by saturation, as a float beyond the integers has no integer value of its own: an infinite share
    // stands for the largest. No price gives one (a price of 0 gives minus infinity, the smallest), so no offer
    // changes by it.
    const std::int64_t a = SaturatingCast<int>(value);
    const std::int64_t c = discount % 10;
    std::int64_t result = a / 10 * 10 + c;
    if (a % 10 < c) result -= 10;
    // Worked in 64 bits and brought back within 32: the smallest value less ten would wrap round to a large discount.
    return static_cast<int>(
        std::clamp<std::int64_t>(result, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

core::SaveValue FixedWeaponOffers::Save() const {
    return core::SaveObject().Set(SaveTag::LastShowedFixedOfferIndex, _lastShowedFixedOfferIndex);
}

void FixedWeaponOffers::Load(const core::SaveValue& value) {
    if (!value.IsObject()) return;
    const core::SaveValue& index = value.AsObject()[SaveTag::LastShowedFixedOfferIndex];
    _lastShowedFixedOfferIndex = index.IsNone() ? -1 : index.AsInt();
}

}  // namespace karvex::offers
