#pragma once

#include <string>

#include "game/store/currency.h"

namespace karvex {
class Image;
}

namespace karvex::offers {

/// The resource of a currency pack's picture, by the pack's id or product suffix ("hardcurrencypack2"); empty for a
/// pack without one.
std::string PackPictureOf(const std::string& packId);
/// Shows the pack's picture, or the currency's icon for a pack without one.
void SetPackPicture(Image& image, const std::string& packId);
/// The theme's sprite for the currency.
std::string CurrencyIconOf(store::Currency currency);

}  // namespace karvex::offers
