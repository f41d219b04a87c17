/*
 * Keeps three maps by product id (price text, numeric price, currency code), filled from stored
 * preferences by Load and from the platform's product list by BuildProducts. A getter that misses
 * rereads the platform's list once before giving up, so even a read can change the maps and write
 * the preferences.
 */
#include "game/store/iap/price_repository.h"

#include <cmath>

#include "base/fields.h"
#include "engine/device/preferences.h"

namespace karvex::store {
namespace {

constexpr std::string_view PricesKey = "InAppPurchasePriceRepository_PricesByProduct";
constexpr std::string_view PriceValuesKey = "InAppPurchasePriceRepository_PriceValuesByProduct";
constexpr std::string_view CurrencyCodesKey = "InAppPurchasePriceRepository_CurrencyCodeByProduct";
// Numeric prices closer than this count as equal, so float rounding alone does not cause a write.
constexpr float SmallestPriceChange = 0.01f;

template <class Map>
void MergeStored(Map& map, std::string_view key) {
    // Stored prices that no longer read (a damaged preference) are left out; the shop's next prices replace them.
    const std::optional<Map> stored = TryFromJsonText<Map>(Preferences::GetString(key, "{}"));
    if (!stored) return;
    // Stored values win over those in memory for the same product; other products stay as they
    // are.
    for (const auto& [productId, value] : *stored) map[productId] = value;
}

bool Replace(std::string& kept, const std::string& fresh) {
    // std::exchange hands back the old text, so the fresh one is always stored and the result
    // tells whether it differed.
    return std::exchange(kept, fresh) != fresh;
}

}  // namespace

std::string InAppPurchasePriceRepository::Lookup(OrderedMap<std::string, std::string>& texts,
                                                 const std::string& productId) {
    if (!texts.contains(productId)) BuildProducts();
    // The contains check keeps operator[] from adding an empty entry for an unknown product, which
    // later lookups would take for a hit.
    return texts.contains(productId) ? texts[productId] : "";
}

float InAppPurchasePriceRepository::GetPriceValue(const std::string& productId) {
    if (!_priceValuesByProduct.contains(productId)) BuildProducts();
    return _priceValuesByProduct.contains(productId) ? _priceValuesByProduct[productId] : 0;
}

void InAppPurchasePriceRepository::BuildProducts() {
    bool changed = false;
    for (const sdk::Product& product : _products()) {
        // The |= does not short-circuit, so each field is updated even once a change has been
        // found. Products that have left the platform's list keep their last known prices.
        changed |= Replace(_pricesByProduct[product.id], product.localizedPrice);
        changed |= Replace(_currencyCodeByProduct[product.id], product.currencyCode);
        float& value = _priceValuesByProduct[product.id];
        if (std::abs(value - static_cast<float>(product.price)) >= SmallestPriceChange) {
            value = static_cast<float>(product.price);
            changed = true;
        }
    }
    if (changed) Persist();
}

void InAppPurchasePriceRepository::Persist() const {
    Preferences::SetString(PricesKey, ToJsonText(_pricesByProduct));
    Preferences::SetString(PriceValuesKey, ToJsonText(_priceValuesByProduct));
    Preferences::SetString(CurrencyCodesKey, ToJsonText(_currencyCodeByProduct));
}

// Belongs before the first BuildProducts: that may persist the maps whole, and would then
// overwrite the stored prices of products that the platform's list lacks.
void InAppPurchasePriceRepository::Load() {
    MergeStored(_pricesByProduct, PricesKey);
    MergeStored(_priceValuesByProduct, PriceValuesKey);
    MergeStored(_currencyCodeByProduct, CurrencyCodesKey);
}

}  // namespace karvex::store
