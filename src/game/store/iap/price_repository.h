#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "engine/sdk/commerce.h"

namespace karvex::store {

/// The platform's prices by product id, remembered between runs so that they show before its shop has loaded. It is
/// part of the store's real-money code, not of a purchases module apart.
class InAppPurchasePriceRepository {
public:
    using ProductSource = std::function<std::vector<sdk::Product>()>;

    explicit InAppPurchasePriceRepository(ProductSource products) : _products(std::move(products)) {}

    /// Empty, or 0, for a product that the platform does not know either.
    std::string GetPrice(const std::string& productId) { return Lookup(_pricesByProduct, productId); }
    float GetPriceValue(const std::string& productId);
    std::string GetCurrencyCode(const std::string& productId) { return Lookup(_currencyCodeByProduct, productId); }

    /// Takes over the platform's list, and persists it if it differs.
    void BuildProducts();
    void Persist() const;
    void Load();

private:
    std::string Lookup(OrderedMap<std::string, std::string>& texts, const std::string& productId);

    ProductSource _products;
    OrderedMap<std::string, std::string> _pricesByProduct;
    OrderedMap<std::string, float> _priceValuesByProduct;
    OrderedMap<std::string, std::string> _currencyCodeByProduct;
};

}  // namespace karvex::store
