#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/offers/discounts/discount.h"

namespace karvex::offers {

/// What an item's prices read of its discounts: the one discount elected, per currency.
class IDiscountBag {
public:
    virtual ~IDiscountBag() = default;

    virtual const std::string& DiscountId() const = 0;
    virtual store::DiscountSource DiscountSource() const = 0;
    /// The one fraction of an offer's discount; 0 for an event's.
    virtual float LegacyDiscount() const = 0;
    virtual float HardCurrencyCostDiscount() const = 0;
    virtual float SoftCurrencyCostDiscount() const = 0;
    virtual float PVPCurrencyCostDiscount() const = 0;
    virtual float GetGenericCurrencyDiscount(const std::optional<economy::CurrencyCost>& cost) const = 0;
    virtual void Clear() = 0;
    /// Leaves nothing elected until the next addition.
    virtual void ClearOfferDiscounts() = 0;
    virtual void ClearUpgrademaniaDiscounts() = 0;
    /// Whether a discount is elected, whatever its fractions.
    virtual bool HasAny() const = 0;
};

/// Takes the discounts on buying an item.
class IAcquisitionDiscountBag {
public:
    virtual ~IAcquisitionDiscountBag() = default;

    /// Refuses a discount without an id or without any fraction.
    virtual bool TryAddDiscount(const AcquisitionDiscount& discount) = 0;
};

/// Takes the discounts on an upgrade, and gives those of its delivery.
class IUpgradeDiscountBag {
public:
    virtual ~IUpgradeDiscountBag() = default;

    virtual float SkipDeliveryTimeCostDiscount() const = 0;
    virtual float DeliveryTimeDiscount() const = 0;
    /// Refuses a discount without an id or without any fraction.
    virtual bool TryAddDiscount(const UpgradeDiscount& discount) = 0;
};

/// The discounts that an item was given, of which one is elected. Only adding and clearing hold an election; it is
/// not saved.
template <class Discount>
class DiscountBag : public IDiscountBag {
public:
    const std::string& DiscountId() const override { return _discount.id; }
    store::DiscountSource DiscountSource() const override { return _discount.source; }
    float LegacyDiscount() const override {
        return _discount.source == store::DiscountSource::Offer ? _discount.gold : 0;
    }
    float HardCurrencyCostDiscount() const override { return _discount.gems; }
    float SoftCurrencyCostDiscount() const override { return _discount.gold; }
    float PVPCurrencyCostDiscount() const override { return _discount.tokens; }
    float GetGenericCurrencyDiscount(const std::optional<economy::CurrencyCost>& cost) const override;
    void Clear() override;
    void ClearOfferDiscounts() override;
    void ClearUpgrademaniaDiscounts() override;
    bool HasAny() const override { return _discount.source != store::DiscountSource::None; }

    /// Refuses a discount without an id or without any fraction.
    bool TryAddDiscount(const Discount& discount);
    /// Removes the discounts of that id and elects again; false when there was none. The weapon sale takes back the
    /// discounts of the set it replaces through it.
    bool RemoveDiscount(const std::string& id);

protected:
    const Discount& Elected() const { return _discount; }

private:
    /// The end of the elected discount; only an event's has one.
    DateTime discountExpirationDate() const { return _discount.expirationDate; }
    Discount GetBestNonExpiredOrOfferDiscountOrDefault() const;

    /// Copies of the discounts given: a discount is plain data, which the game holds by value. Nothing changes a
    /// discount once it is given (an event that changes clears its own and gives them again), so a copy reads as the
    /// one object shared by several bags would.
    std::vector<Discount> _discounts;
    Discount _discount;
};

extern template class DiscountBag<AcquisitionDiscount>;
extern template class DiscountBag<UpgradeDiscount>;

/// The discounts on buying a weapon or a piece of gear.
class AcquisitionDiscountBag : public DiscountBag<AcquisitionDiscount>, public IAcquisitionDiscountBag {
public:
    bool TryAddDiscount(const AcquisitionDiscount& discount) override { return DiscountBag::TryAddDiscount(discount); }
};

/// The discounts on one upgrade.
class UpgradeDiscountBag : public DiscountBag<UpgradeDiscount>, public IUpgradeDiscountBag {
public:
    float SkipDeliveryTimeCostDiscount() const override { return Elected().skipDeliveryTimeCost; }
    float DeliveryTimeDiscount() const override { return Elected().deliveryTimeMultiplier; }
    bool TryAddDiscount(const UpgradeDiscount& discount) override { return DiscountBag::TryAddDiscount(discount); }
};

}  // namespace karvex::offers
