/*
 * Applies a discount's fraction to prices and delivery times, and works out the fraction to show
 * beside a price. Whole prices, generic costs and times share one rounding helper, which
 * ViewSafeDiscount also uses so that the share it shows matches the price charged.
 */
#include "game/offers/discounts/discounted_price.h"

#include <fmt/core.h>

#include "base/numbers.h"
#include "framework/core/utils/big_numbers.h"

namespace karvex::offers {
namespace {

int Discounted(int value, float discount) {
    const float product = static_cast<float>(value) * (1 - discount);
    // 15 % off 99 is written as 8.415000e+01, read back as 84.15 and raised to 85.
    return CeilToInt(TryParseDouble(fmt::format("{:.6e}", static_cast<double>(product))).value_or(value));
}

}  // namespace

std::optional<int> ValueForDiscount(std::optional<int> value, float discount) {
    if (value) value = Discounted(*value, discount);
    return value;
}

std::optional<economy::CurrencyCost> DiscountedValue(std::optional<economy::CurrencyCost> cost, float discount) {
    if (cost) cost->cost = Discounted(cost->cost, discount);
    return cost;
}

TimeSpan ValueForDiscount(TimeSpan time, float discount) {
    return discount > 0 ? TimeSpan::FromSeconds(Discounted(RoundToInt(time.TotalSeconds()), discount)) : time;
}

std::optional<std::int64_t> DiscountedCeilingToSixValue(std::optional<std::int64_t> value, float discount) {
    if (value) value = core::CeilingToSix((1 - discount) * static_cast<float>(*value));
    return value;
}

float DiscountOn(std::optional<std::int64_t> price, float discount) {
    // An empty optional compares as less than any number, so an absent price gives 0 too.
    return price > 0 ? discount : 0;
}

float ViewSafeDiscount(std::optional<int> price, float discount) {
    // No price, or a free one, has no discount to show, and the share below would divide by zero.
    const int full = price.value_or(0);
    if (full == 0) return 0;
    // Half off 3 leaves 2 after rounding up, so a third is granted and 0.33 is shown instead of
    // 0.5.
    const float granted = static_cast<float>(full - Discounted(full, discount)) / static_cast<float>(full);
    return granted < discount ? RoundHalfEven(granted * 100) / 100 : discount;
}

}  // namespace karvex::offers
