#pragma once

#include <cstdint>
#include <string>

#include "base/ref.h"

namespace karvex::store {
class IBuyable;
}

/// Makes and registers buyables that are not in the catalogue. A name keeps the prices it was first asked with, so put
/// a price that can change into the name. A namespace of functions rather than a class of static ones: its one state
/// is the map of what it made.
namespace karvex::offers::BuyableFactory {

Ref<store::IBuyable> GetRegisteredBuyable(const std::string& name, const std::string& titleLocalizationKey,
                                          std::int64_t softCurrencyCost, int hardCurrencyCost, int pvpCurrencyCost);
/// The other two prices are 0, not absent: buy these in the currency they were made for.
Ref<store::IBuyable> GetRegisteredSoftCurrencyBuyable(const std::string& name, const std::string& localizationKey,
                                                      std::int64_t softCurrency);
Ref<store::IBuyable> GetRegisteredHardCurrencyBuyable(const std::string& name, const std::string& localizationKey,
                                                      int hardCurrency);
Ref<store::IBuyable> GetRegisteredPvpCurrencyBuyable(const std::string& name, const std::string& localizationKey,
                                                     int pvpCurrency);

}  // namespace karvex::offers::BuyableFactory
