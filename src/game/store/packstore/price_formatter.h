#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/store/currency.h"

namespace karvex::store {

class IBuyable;

/// The short price text on a card: a money price, an amount of gems, coins or tokens, or the free label. It keeps no
/// state, so it is a namespace of functions rather than a class of static ones.
namespace PriceFormatter {

/// The free label, also what a price text left empty shows.
inline constexpr std::string_view currencyFreeTextKey = "SoftCurrencyFree";
/// A money price; `{0}` is the store's price text.
inline constexpr std::string_view iapValueFormatTextKey = "IAPValueFormat";
/// Amounts of coins, diamonds (as displayed) and tokens; `{0}` is the formatted amount.
inline constexpr std::string_view softValueFormatTextKey = "SoftCurrency";
inline constexpr std::string_view hardValueFormatTextKey = "HardCurrency";
inline constexpr std::string_view pvpValueFormatTextKey = "PvPCurrency";

std::string GetPriceLabel(const IBuyable& itemPackData, int quantity);
/// The store's price, else the expected one; a product with neither gets a neutral mark, never the free label.
std::string GetIapPriceLabel(const IBuyable& itemPackData, int quantity);
std::string GetIapPriceLabel(const std::string& price);
std::string GetHardCurrencyPriceLabel(const IBuyable& itemPackData);
std::string GetSoftCurrencyPriceLabel(const IBuyable& itemPackData);
std::string GetPvPCurrencyPriceLabel(const IBuyable& itemPackData);
std::string GetFreeLabel();
Currency GetCurrencyFromSuffix(const std::string& currItemSuffix);
std::string FormatAmount(std::int64_t amount, Currency type);
std::string GetOfferString(float percentOff, float percentMore);

}  // namespace PriceFormatter

}  // namespace karvex::store
