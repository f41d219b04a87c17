#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "game/store/currency.h"

namespace karvex::store {

/// A purchase that the player could not afford.
struct ShowNotEnoughCurrencyInfo {
    store::Currency Currency = store::Currency::Soft;
    /// The whole price, not the shortfall.
    std::int64_t AmountNeeded = 0;
    /// Names what asked, for analytics.
    std::string Trigged;
    /// Runs once the player has bought more.
    std::function<void()> CurrencyBought;
};

}  // namespace karvex::store
