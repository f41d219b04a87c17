#pragma once

#include <string>
#include <string_view>

namespace karvex::store {
class IBuyable;
}

/// Texts of the buttons that buy a product for money.
namespace karvex::offers::BuyableUtils {

inline constexpr std::string_view iapText = "BuyIAPButton";
inline constexpr std::string_view iapValueFormatText = "IAPValueFormat";

/// The shop's price of the buyable's product for that quantity; the plain buy text while the shop knows none.
std::string GetIapPriceString(const store::IBuyable& buyable, int quantity);

}  // namespace karvex::offers::BuyableUtils
