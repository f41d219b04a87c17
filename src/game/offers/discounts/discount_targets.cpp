// Which items a discount would make cheaper.

#include <algorithm>

#include "game/gear/gear_data.h"
#include "game/offers/discounts/discount.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

// An absent price counts as 0, so neither it nor a free item can be cut.
bool Cuts(float fraction, std::optional<std::int64_t> price) {
    return fraction > 0 && price.value_or(0) > 0;
}

// Without a generic discount this is 0, which Cuts then refuses whatever the price is.
float GenericFractionOff(const AcquisitionDiscount& discount, const store::IBuyable& item) {
    return discount.currency ? discount.currency->DiscountForCurrency(item.GenericCurrencyCost()) : 0;
}

}  // namespace

bool AcquisitionDiscount::AppliesTo(const weapons::WeaponData& weapon) const {
    return Cuts(gold, weapon.IntegralSoftCurrencyCost()) || Cuts(gems, weapon.IntegralHardCurrencyCost()) ||
           Cuts(tokens, weapon.IntegralPVPCurrencyCost()) ||
           Cuts(GenericFractionOff(*this, weapon), store::CostIn(weapon, store::Currency::Generic));
}

// Gold and generic fractions are not looked at for gear: a discount with gold alone gives false
// here, though it may apply to a weapon.
bool AcquisitionDiscount::AppliesTo(const gear::GearData& gear) const {
    return Cuts(gems, gear.IntegralHardCurrencyCost()) || Cuts(tokens, gear.IntegralPVPCurrencyCost());
}

bool UpgradeDiscount::AppliesTo(const weapons::UpgradablePart& part) const {
    // A fraction on the delivery is enough by itself, whatever the levels cost.
    if (skipDeliveryTimeCost > 0 || deliveryTimeMultiplier > 0) return true;
    // The fraction is found once from the part's own generic cost, then tested against the generic
    // price of the levels.
    const float generic = GenericFractionOff(*this, part);
    // One level that gets cheaper is enough; a part without levels gives false.
    return std::ranges::any_of(part.Upgrades(), [&](const weapons::Upgrade& level) {
        return Cuts(gold, level.SoftCurrencyCost()) || Cuts(gems, level.HardCurrencyCost()) ||
               Cuts(tokens, level.PVPCurrencyCost()) ||
               Cuts(generic, level.GenericCurrencyCost().value_or(economy::CurrencyCost()).cost);
    });
}

bool UpgradeDiscount::AppliesTo(const gear::GearUpgrade&) const {
    return skipDeliveryTimeCost > 0 || deliveryTimeMultiplier > 0 || tokens > 0;
}

}  // namespace karvex::offers
