#pragma once

#include <cstdint>
#include <optional>

#include "base/time_span.h"
#include "game/economy/currency_cost.h"

// What a discount makes of a price. All of it rounds up, and leaves an absent price absent.
namespace karvex::offers {

/// The product is taken to seven digits first, so that 40 % off 100 is 60 rather than 61.
std::optional<int> ValueForDiscount(std::optional<int> value, float discount);
/// The same on a generic currency's cost, which keeps its currency.
std::optional<economy::CurrencyCost> DiscountedValue(std::optional<economy::CurrencyCost> cost, float discount);
/// In whole seconds, unless there is no discount.
TimeSpan ValueForDiscount(TimeSpan time, float discount);
/// For soft currency, which keeps only the digits that are shown.
std::optional<std::int64_t> DiscountedCeilingToSixValue(std::optional<std::int64_t> value, float discount);

/// The discount, or 0 where there is no price to take it from.
float DiscountOn(std::optional<std::int64_t> price, float discount);
/// The discount to show with a small price: never more than is left of it after rounding.
float ViewSafeDiscount(std::optional<int> price, float discount);

}  // namespace karvex::offers
