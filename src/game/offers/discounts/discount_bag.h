#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/offers/discounts/discount.h"

namespace karvex::offers {

/// The discounts that an item was given, of which one is elected. Only adding and clearing hold an election; it is
/// not saved.
template <class Discount>
class DiscountBag {
public:
    const std::string& DiscountId() const { return _discount.id; }
    store::DiscountSource DiscountSource() const { return _discount.source; }
    /// The one fraction of an offer's discount; 0 for an event's.
    float LegacyDiscount() const { return _discount.source == store::DiscountSource::Offer ? _discount.gold : 0; }
    float HardCurrencyCostDiscount() const { return _discount.gems; }
    float SoftCurrencyCostDiscount() const { return _discount.gold; }
    float PVPCurrencyCostDiscount() const { return _discount.tokens; }
    float GetGenericCurrencyDiscount(const std::optional<economy::CurrencyCost>& cost) const;
    bool HasAny() const { return _discount.source != store::DiscountSource::None; }

    /// Refuses a discount without an id or without any fraction.
    bool TryAddDiscount(const Discount& discount);
    void Clear();
    /// Leaves nothing elected until the next addition.
    void ClearOfferDiscounts();
    /// Removes the discounts of that id and elects again; false when there was none.
    bool RemoveDiscount(const std::string& id);
    void ClearUpgrademaniaDiscounts();

protected:
    const Discount& Elected() const { return _discount; }

private:
    Discount GetBestNonExpiredOrOfferDiscountOrDefault() const;

    std::vector<Discount> _discounts;
    Discount _discount;
};

extern template class DiscountBag<AcquisitionDiscount>;
extern template class DiscountBag<UpgradeDiscount>;

/// The discounts on buying a weapon or a piece of gear.
class AcquisitionDiscountBag : public DiscountBag<AcquisitionDiscount> {};

/// The discounts on one upgrade.
class UpgradeDiscountBag : public DiscountBag<UpgradeDiscount> {
public:
    float SkipDeliveryTimeCostDiscount() const { return Elected().skipDeliveryTimeCost; }
    float DeliveryTimeDiscount() const { return Elected().deliveryTimeMultiplier; }
};

}  // namespace karvex::offers
