#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvex {
class Fields;
}

namespace karvex::store {

/// What the app's store product ids start with; the Korean edition's go on with "kr.".
inline constexpr std::string_view AppProductIdPrefix = "com.quendra.karvex.";

/// A product as the platform's shop describes it.
struct ProductInfo {
    std::string ProductId;
    std::string Title;
    std::string Description;
    std::string CurrencyCode;

    std::string Price() const;
};

/// The product ids of one platform. "{0}" in the id stands for a quantity.
class PlatformId {
public:
    void Describe(Fields& fields);

    const std::string& Platform() const { return _platform; }
    int ExpectedPriceTier() const { return _expectedPriceTier; }
    std::string GetProductId(int quantity) const;
    std::vector<std::string> GetProductsIds() const;

private:
    std::string _platform;
    std::string _id;
    std::vector<int> _quantities;
    int _expectedPriceTier = 0;
};

/// What an item is called in the platforms' shops. A price tier is the price in dollars plus one cent.
struct IapId {
    // Declared before the record, at namespace level, for the same reason as the record itself (see Iap).
    using PlatformId = store::PlatformId;

    void Describe(Fields& fields);

    const std::string& ProductId() const { return _defaultId; }
    std::string DefaultId() const;
    std::string DefaultSku() const { return DefaultId(); }
    std::string KoreaDefaultId() const;
    /// The product id for a quantity, on this platform.
    std::string operator[](int quantity) const;
    std::vector<std::string> GetProductsIds() const;
    bool HasValue() const;

    int ExpectedPriceTier() const;
    int DefaultExpectedPriceTier() const { return _expectedPriceTier; }
    int KoreaExpectedPriceTier() const;
    bool Consumable() const { return _consumable; }
    bool Subscription() const { return _subscription; }
    bool HasFreeTrial() const { return _hasFreeTrial; }

    std::optional<std::string> Name() const;
    std::optional<ProductInfo> GetProductInfo(int quantity) const;
    /// Null when this platform has no entry of its own.
    const PlatformId* FindPlatformId() const;
    /// `field` of this platform's entry, or `defaultValue` without one.
    template <class Field, class Value>
    auto GetPlatformIdField(Field field, Value defaultValue) const {
        const PlatformId* entry = FindPlatformId();
        return entry ? std::invoke(field, *entry) : defaultValue;
    }

private:
    std::string _defaultId;
    std::string _koreaDefaultId;
    bool _consumable = false;
    bool _subscription = false;
    bool _hasFreeTrial = false;
    int _expectedPriceTier = 0;
    int _koreaExpectedPriceTier = 0;
    std::vector<PlatformId> _platformIds;

public:
    // The store lends these to the authored record when it starts.
    mutable std::function<std::string()> NameProvider;
    mutable std::function<std::optional<ProductInfo>(const IapId&, int quantity)> ProductInfoProvider;
};

/// Empty without an id, and while the platform's shop does not know the product.
std::string PriceTextOf(const IapId* id, int quantity);

/// A real-money purchase that the platform has completed.
struct IapTransaction {
    const IapId* Id = nullptr;
    int Quantity = 1;
    std::string TransactionId;
};

}  // namespace karvex::store
