#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "game/economy/currency_cost.h"
#include "game/store/currency.h"

namespace karvex::gear {
class GearData;
class GearUpgrade;
}  // namespace karvex::gear

namespace karvex::weapons {
class UpgradablePart;
class WeaponData;
}  // namespace karvex::weapons

// Every discount is the fraction that is taken off, and counts only when it is above 0.
namespace karvex::offers {

/// A discount on prices in one generic currency, or in all of them.
struct GenericCurrencyDiscount {
    static constexpr std::string_view AllGenericCurrenciesName = "all";

    std::string name;
    float cost = 0;

    static GenericCurrencyDiscount ForAll(float value) { return {std::string(AllGenericCurrenciesName), value}; }
    static GenericCurrencyDiscount ForCurrency(std::string name, float value) { return {std::move(name), value}; }

    void Describe(Fields& fields);
    float DiscountForCurrency(const std::optional<economy::CurrencyCost>& genericCurrencyCost) const;
};

/// A discount on buying an item.
struct AcquisitionDiscount {
    /// Of the offer or event that granted it.
    std::string id;
    float gold = 0;
    float gems = 0;
    float tokens = 0;
    std::optional<GenericCurrencyDiscount> currency;
    store::DiscountSource source = store::DiscountSource::None;
    /// Only an event's discount has one.
    DateTime expirationDate;

    virtual ~AcquisitionDiscount() = default;

    static AcquisitionDiscount FromLegacyDiscount(float discountValue, std::string discounterId);
    static AcquisitionDiscount CreateWithDiscount(float value);
    /// Throws ArgumentError for a type that is no currency.
    static AcquisitionDiscount CreateWithDiscountForCurrencyType(float value, store::CurrencyType type);

    void Describe(Fields& fields);
    void SetMetadata(std::string newId, store::DiscountSource newSource, DateTime newExpirationDate);
    /// Takes the fractions that the other has.
    void Merge(const AcquisitionDiscount& other);
    virtual bool HasAny() const;
    /// True for all but a running event's.
    bool IsExpired() const;
    /// It is larger in more currencies than it is smaller.
    bool IsBetterThan(const AcquisitionDiscount& other) const;
    bool IsBetterThanLegacyDiscount(float discountValue) const;
    bool AppliesTo(const weapons::WeaponData& weapon) const;
    bool AppliesTo(const gear::GearData& gear) const;
};

/// A discount on upgrading a weapon's part or a piece of gear.
struct UpgradeDiscount : AcquisitionDiscount {
    /// A fraction taken off, like the others: the event's configuration names it so.
    float deliveryTimeMultiplier = 0;
    float skipDeliveryTimeCost = 0;

    static UpgradeDiscount CreateWithDiscount(float value);

    void Describe(Fields& fields);
    void Merge(const UpgradeDiscount& other);
    bool HasAny() const override;
    bool AppliesTo(const weapons::UpgradablePart& part) const;
    bool AppliesTo(const gear::GearUpgrade& upgrade) const;
};

}  // namespace karvex::offers
