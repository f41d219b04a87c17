/*
 * Keeps the balances in a map, where a name not yet stored reads as 0.
 */
#include "game/economy/currency_service.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace karvex::economy {

int CurrencyService::GetCurrencyValue(const std::string& name) const {
    const auto currency = _currencies.find(name);
    return currency == _currencies.end() ? 0 : currency->second;
}

void CurrencyService::UpdateCurrency(const std::string& name, int amount, bool /*notify*/) {
    // Added in 64 bits, so a large sum cannot overflow before the clamp; 5 plus -8 stores 0.
    const std::int64_t sum = std::int64_t{GetCurrencyValue(name)} + amount;
    _currencies[name] = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

}  // namespace karvex::economy
