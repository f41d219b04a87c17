#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ordered_map.h"
#include "base/signal.h"
#include "framework/core/items/identity.h"
#include "game/economy/currency_cost.h"
#include "game/store/currency.h"

namespace karvex {
class Fields;
}
namespace karvex::metagame {
struct Cost;
}

namespace karvex::store {

struct IapId;

/// Something the store sells. An absent cost means that it is not sold in that currency. Implementers are `Tracked`.
/// The operations that most items answer alike (no product id, not free, no timed expiry, no multiplier) have that
/// answer as their default, so that each item writes only what sets it apart.
class IBuyable : public core::INamed, public core::IUniquelyIdentified {
public:
    /// Null when it is not sold for real money.
    virtual const store::IapId* IapId() const { return nullptr; }
    /// By default its one product id, which is null for an item not sold for real money: entries may be unset.
    virtual std::vector<const store::IapId*> AllIapIds() const;

    virtual std::optional<std::int64_t> SoftCurrencyCost() const = 0;
    virtual std::optional<int> HardCurrencyCost() const = 0;
    virtual std::optional<int> PVPCurrencyCost() const = 0;
    virtual bool Free() const { return false; }
    virtual std::optional<economy::CurrencyCost> GenericCurrencyCost() const = 0;
    virtual bool IsSoftCurrencyPurchaseLocked() const { return false; }

    /// Zero when it is delivered at once.
    virtual TimeSpan DeliveryTime() const = 0;
    virtual void SetDeliveryTime(TimeSpan time) = 0;
    virtual std::optional<int> SkipDeliveryCost() const = 0;
    virtual std::optional<int> RemainingSkipDeliveryCost(TimeSpan /*remainingTime*/) const { return std::nullopt; }

    /// Grants it to the player.
    virtual void BuyApply(int quantity) = 0;
    /// Moves the expiry of a timed item.
    virtual void UpdateTime(DateTime /*expiresAt*/) {}
    virtual bool CanBuyApply(int quantity) const = 0;

    virtual bool IsAffectedByMultiplier() const { return false; }
    virtual float SoftCostCurrencyMultiplier() const { return 1; }
    virtual float HardCostCurrencyMultiplier() const { return 1; }
    virtual float PvPCostCurrencyMultiplier() const { return 1; }
    /// What a purchase would grant or cost, or whether it can be made, may have changed.
    Signal<> BuyApplyChanged;
};

/// The price of one of the item, in any currency but real money.
std::optional<std::int64_t> CostIn(const IBuyable& item, Currency currency);
/// 0 where it is not sold.
std::int64_t TotalCostIn(const IBuyable& item, Currency currency, int quantity);
/// Its title if it has one, else its name.
std::string DisplayTitle(const IBuyable& item);

/// A buyable that can show a discount. "Integral" costs are those before it; discounts are the fractions taken off.
class IDiscountableBuyable {
public:
    virtual ~IDiscountableBuyable() = default;

    virtual std::optional<std::int64_t> IntegralSoftCurrencyCost() const = 0;
    virtual std::optional<int> IntegralHardCurrencyCost() const = 0;
    virtual std::optional<int> IntegralPVPCurrencyCost() const = 0;
    virtual std::optional<economy::CurrencyCost> IntegralGenericCurrencyCost() const = 0;
    virtual std::optional<int> IntegralRemainingSkipDeliveryCost(TimeSpan /*remainingTime*/) const { return {}; }

    virtual float Discount() const = 0;
    virtual store::DiscountSource DiscountSource() const = 0;
    virtual float HardCurrencyCostDiscount() const = 0;
    virtual float SoftCurrencyCostDiscount() const = 0;
    virtual float PVPCurrencyCostDiscount() const = 0;
    virtual float GenericCurrencyDiscount() const = 0;
    virtual float OverrideShownDiscount() const { return 0; }
    virtual float SkipDeliveryTimeCostDiscount() const { return 0; }
    virtual float GetSkipDeliveryTimeCostDiscountViewSafe(TimeSpan /*remainingTime*/) const { return 0; }
};

/// A buyable that grants generic currencies.
class IGenericCurrencyBuyable {
public:
    virtual ~IGenericCurrencyBuyable() = default;
    /// By currency name; none when the item sells none.
    virtual std::optional<OrderedMap<std::string, int>> GenericCurrencyItems() const = 0;
};

/// An item whose price the server may replace.
class ICostOverridable {
public:
    virtual ~ICostOverridable() = default;
    virtual const std::string& UniqueId() const = 0;
    virtual void OverrideCost(const metagame::Cost& cost) = 0;
};

/// An item that the server may reserve for subscribers.
class IPremiumOnlyOverridable {
public:
    virtual ~IPremiumOnlyOverridable() = default;
    virtual void OverridePremiumOnly(bool premiumOnly) = 0;
};

/// An item that the server may reserve for multiplayer subscribers.
class IPremiumPlusOnlyOverridable {
public:
    virtual ~IPremiumPlusOnlyOverridable() = default;
    virtual void OverridePremiumPlusOnly(bool premiumPlusOnly) = 0;
};

/// How a running upgrade-discount event changes who may buy an item.
struct ManiaAcquisitionChange {
    std::string maniaId;
    bool premium = false;
    bool premiumPlus = false;

    /// Names the mania that supplied the change.
    void SetMetadata(std::string id) { maniaId = std::move(id); }
    /// The two flags as a mania's rule writes them; the id is never read, the lookups set it.
    void Describe(Fields& fields);
};

}  // namespace karvex::store
