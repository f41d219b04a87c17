#pragma once

#include <string>

#include "game/store/currency.h"

namespace karvex::offers {

/// The theme's sprite for the currency.
std::string CurrencyIconOf(store::Currency currency);

}  // namespace karvex::offers
