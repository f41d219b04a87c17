/*
 * Turns a buyable's money price into button text, going from its product id to the shop's product
 * info.
 */
#include "game/offers/buyable_utils.h"

#include <optional>

#include "framework/localization/localization.h"
#include "game/store/buyable.h"
#include "game/store/iap/iap_id.h"

namespace karvex::offers {

using localization::Localization;

std::string BuyableUtils::GetIapPriceString(const store::IBuyable& buyable, int quantity) {
    const store::IapId* id = buyable.IapId();
    const std::optional<store::ProductInfo> info = id ? id->GetProductInfo(quantity) : std::nullopt;
    // A buyable without an id, an id without product info and an empty price all end here.
    if (!info || info->Price().empty()) return Localization::Get(iapText);
    return Localization::Format(iapValueFormatText, info->Price());
}

}  // namespace karvex::offers
