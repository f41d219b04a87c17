#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/json.h"
#include "base/ordered_map.h"
#include "base/time_span.h"

namespace karvex::platform::store {

/// Amounts by currency type, in the order the service listed them.
using CurrencyMap = OrderedMap<std::string, std::int64_t>;

/// A clock time together with its offset from UTC, as the service writes availability times.
struct DateTimeOffset {
    DateTime ClockTime;
    TimeSpan Offset;

    /// The earliest time, with no offset: what an absent time reads as.
    static DateTimeOffset MinValue() { return {}; }
    /// "2025-01-31T13:45:30[.123][Z|+02:00]", UTC without a zone; empty when the text does not parse.
    static std::optional<DateTimeOffset> TryParse(std::string_view text);

    DateTime UtcTime() const { return DateTime((ClockTime - Offset).Ticks(), DateTimeKind::Utc); }
    bool operator==(const DateTimeOffset& other) const;
};

// What the host sees of the catalogue. Only the encoder makes entities, and only the cache changes one (the supply).

class IReadOnlySection {
public:
    virtual ~IReadOnlySection() = default;
    virtual const std::string& Id() const = 0;
    /// An object of free values; null when the service sent none.
    virtual const JsonValue& Metadata() const = 0;
};

class IReadOnlyPrice {
public:
    virtual ~IReadOnlyPrice() = default;
    /// The cost; absent when the service sent none.
    virtual const std::optional<CurrencyMap>& Currencies() const = 0;
    /// The SKU whose display price applies, or none.
    virtual const std::optional<std::string>& Sku() const = 0;
};

/// A price in currencies alone names no SKU, or an empty one: the purchase in currencies and its analytics take only
/// such a price.
inline bool NamesNoSku(const IReadOnlyPrice& price) {
    return !price.Sku() || price.Sku()->empty();
}

class IReadOnlyProductSku {
public:
    virtual ~IReadOnlyProductSku() = default;
    /// The reference price as the player's culture writes numbers.
    virtual const std::string& Price() const = 0;
    virtual const std::string& Fallback() const = 0;
    virtual double ReferencePrice() const = 0;
    virtual bool IsNonConsumable() const = 0;
};

class IReadOnlyItem {
public:
    virtual ~IReadOnlyItem() = default;
    virtual const std::string& ItemInfoId() const = 0;
    /// An object of free values; null when the service sent none.
    virtual const JsonValue& CustomFields() const = 0;
};

class IReadOnlyContent {
public:
    virtual ~IReadOnlyContent() = default;
    virtual const std::optional<CurrencyMap>& Currencies() const = 0;
    /// Never absent: empty when the content gives no items.
    virtual std::vector<std::shared_ptr<const IReadOnlyItem>> Items() const = 0;
};

class IReadOnlyProduct {
public:
    virtual ~IReadOnlyProduct() = default;
    virtual const std::string& Id() const = 0;
    /// The first of the section ids, or none.
    virtual std::optional<std::string> SectionId() const = 0;
    virtual const std::optional<std::vector<std::string>>& SectionIds() const = 0;
    virtual const std::string& Type() const = 0;
    virtual const JsonValue& Metadata() const = 0;
    virtual bool IsSupplyLimited() const = 0;
    virtual bool IsTimeLimited() const = 0;
    virtual int InitialSupply() const = 0;
    /// How many are left; lowered after every purchase charged on the device.
    virtual int Supply() const = 0;
    /// The fallback display text of the price's SKU; empty when the catalogue has no such SKU.
    virtual const std::string& FallbackPrice() const = 0;
    /// For the host's display; the store never tests them.
    virtual const DateTimeOffset& AvailabilityStart() const = 0;
    virtual const DateTimeOffset& AvailabilityEnd() const = 0;
    virtual const IReadOnlyPrice& Price() const = 0;
    virtual const IReadOnlyContent& Content() const = 0;
};

class IReadOnlyStoreContent {
public:
    virtual ~IReadOnlyStoreContent() = default;
    virtual const OrderedMap<std::string, std::shared_ptr<const IReadOnlyProductSku>>& ProductSkus() const = 0;
    virtual std::vector<std::shared_ptr<const IReadOnlySection>> Sections() const = 0;
    virtual std::vector<std::shared_ptr<const IReadOnlyProduct>> Products() const = 0;
};

class IReadOnlyOrder {
public:
    virtual ~IReadOnlyOrder() = default;
    virtual const std::string& Id() const = 0;
    virtual const std::string& ProductId() const = 0;
    virtual bool IsClaimed() const = 0;
};

/// An order of the metagame kind.
class IReadOnlyMetagameOrder : public virtual IReadOnlyOrder {};

class IReadOnlyPendingOrders {
public:
    virtual ~IReadOnlyPendingOrders() = default;
    virtual std::vector<std::shared_ptr<const IReadOnlyMetagameOrder>> GetMetagameOrders() const = 0;
};

// The entities behind those views, filled by the encoder.

class Section final : public IReadOnlySection {
public:
    std::string id;
    JsonValue metadata;

    const std::string& Id() const override { return id; }
    const JsonValue& Metadata() const override { return metadata; }
};

class Price final : public IReadOnlyPrice {
public:
    std::optional<CurrencyMap> currencies;
    std::optional<std::string> sku;

    const std::optional<CurrencyMap>& Currencies() const override { return currencies; }
    const std::optional<std::string>& Sku() const override { return sku; }
};

class ProductSku final : public IReadOnlyProductSku {
public:
    std::string price;
    std::string fallback;
    double referencePrice = 0;
    bool isNonConsumable = false;

    const std::string& Price() const override { return price; }
    const std::string& Fallback() const override { return fallback; }
    double ReferencePrice() const override { return referencePrice; }
    bool IsNonConsumable() const override { return isNonConsumable; }
};

class Item final : public IReadOnlyItem {
public:
    std::string itemInfoId;
    JsonValue customFields;

    const std::string& ItemInfoId() const override { return itemInfoId; }
    const JsonValue& CustomFields() const override { return customFields; }
};

class Content final : public IReadOnlyContent {
public:
    std::optional<CurrencyMap> currencies;
    std::vector<std::shared_ptr<const IReadOnlyItem>> items;

    const std::optional<CurrencyMap>& Currencies() const override { return currencies; }
    std::vector<std::shared_ptr<const IReadOnlyItem>> Items() const override { return items; }
};

class Product final : public IReadOnlyProduct {
public:
    std::string id;
    std::optional<std::vector<std::string>> sectionIds;
    std::string type;
    JsonValue metadata;
    bool isSupplyLimited = false;
    bool isTimeLimited = false;
    int initialSupply = 0;
    int supply = 0;
    std::string fallbackPrice;
    DateTimeOffset availabilityStart;
    DateTimeOffset availabilityEnd;
    store::Price price;
    store::Content content;

    const std::string& Id() const override { return id; }
    std::optional<std::string> SectionId() const override;
    const std::optional<std::vector<std::string>>& SectionIds() const override { return sectionIds; }
    const std::string& Type() const override { return type; }
    const JsonValue& Metadata() const override { return metadata; }
    bool IsSupplyLimited() const override { return isSupplyLimited; }
    bool IsTimeLimited() const override { return isTimeLimited; }
    int InitialSupply() const override { return initialSupply; }
    int Supply() const override { return supply; }
    const std::string& FallbackPrice() const override { return fallbackPrice; }
    const DateTimeOffset& AvailabilityStart() const override { return availabilityStart; }
    const DateTimeOffset& AvailabilityEnd() const override { return availabilityEnd; }
    const store::Price& Price() const override { return price; }
    const store::Content& Content() const override { return content; }
};

class StoreContent final : public IReadOnlyStoreContent {
public:
    OrderedMap<std::string, std::shared_ptr<const IReadOnlyProductSku>> productSkus;
    std::vector<std::shared_ptr<const IReadOnlySection>> sections;
    /// Not const: the cache lowers their supply.
    std::vector<std::shared_ptr<Product>> products;

    const OrderedMap<std::string, std::shared_ptr<const IReadOnlyProductSku>>& ProductSkus() const override {
        return productSkus;
    }
    std::vector<std::shared_ptr<const IReadOnlySection>> Sections() const override { return sections; }
    std::vector<std::shared_ptr<const IReadOnlyProduct>> Products() const override {
        return {products.begin(), products.end()};
    }
};

class Order : public virtual IReadOnlyOrder {
public:
    std::string id;
    std::string productId;
    bool isClaimed = false;

    const std::string& Id() const override { return id; }
    const std::string& ProductId() const override { return productId; }
    bool IsClaimed() const override { return isClaimed; }
};

class MetagameOrder final : public Order, public IReadOnlyMetagameOrder {};

class PendingOrders final : public IReadOnlyPendingOrders {
public:
    std::vector<std::shared_ptr<const IReadOnlyMetagameOrder>> metagameOrders;

    std::vector<std::shared_ptr<const IReadOnlyMetagameOrder>> GetMetagameOrders() const override {
        return metagameOrders;
    }
};

// The small values of the store's interface.

/// Where in the interface a purchase was started, for analytics.
struct AnalyticsPlacement {
    std::string Value;

    // The shared placements, each of the value of its name.
    static const AnalyticsPlacement StoreListing;
    static const AnalyticsPlacement PiggyBank;
    static const AnalyticsPlacement PopupPersonalOffer;
    static const AnalyticsPlacement PopupRollingOffer;
    static AnalyticsPlacement Other(std::string value) { return {std::move(value)}; }

    bool operator==(const AnalyticsPlacement&) const = default;
};

inline const AnalyticsPlacement AnalyticsPlacement::StoreListing{"StoreListing"};
inline const AnalyticsPlacement AnalyticsPlacement::PiggyBank{"PiggyBank"};
inline const AnalyticsPlacement AnalyticsPlacement::PopupPersonalOffer{"PopupPersonalOffer"};
inline const AnalyticsPlacement AnalyticsPlacement::PopupRollingOffer{"PopupRollingOffer"};

struct PurchaseParams {
    explicit PurchaseParams(std::string productId, std::optional<store::AnalyticsPlacement> placement = {})
        : ProductId(std::move(productId)), AnalyticsPlacement(std::move(placement)) {}

    std::string ProductId;
    std::optional<store::AnalyticsPlacement> AnalyticsPlacement;
};

class IReadOnlyCurrency {
public:
    virtual ~IReadOnlyCurrency() = default;
    virtual std::int64_t Amount() const = 0;
    virtual const std::string& Type() const = 0;
};

class Currency final : public IReadOnlyCurrency {
public:
    Currency(std::string type, std::int64_t amount) : _type(std::move(type)), _amount(amount) {}

    std::int64_t Amount() const override { return _amount; }
    const std::string& Type() const override { return _type; }

    bool operator==(const Currency& other) const { return _type == other._type && _amount == other._amount; }
    std::size_t Hash() const;
    /// "Currency { Type: gems, Amount: 5 }".
    std::string ToString() const;

private:
    std::string _type;
    std::int64_t _amount;
};

/// An amount of one currency that a conversion turns into an amount of another. Both sides are held as values of the
/// one currency record, which is its read-only view too, so that a pair can be copied and compared as a value.
struct ConversionPair {
    Currency Source;
    Currency Target;

    bool operator==(const ConversionPair&) const = default;
    std::size_t Hash() const;
    /// "100(coins) -> 5(gems)".
    std::string ToString() const;
};

}  // namespace karvex::platform::store
