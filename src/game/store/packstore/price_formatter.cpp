#include "game/store/packstore/price_formatter.h"

#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/store/buyable.h"
#include "game/store/iap/iap.h"
#include "game/store/iap/iap_id.h"
#include "game/store/multipliers.h"
#include "game/store/store.h"

namespace karvex::store {
namespace {

using localization::Localization;

/// Shown while a product's price is known neither from the platform nor from its tier.
constexpr const char* UnknownPrice = "\xe2\x80\xa6";

}  // namespace

std::string PriceFormatter::GetPriceLabel(const IBuyable& itemPackData, int quantity) {
    const int hard = itemPackData.HardCurrencyCost().value_or(0);
    if (itemPackData.IapId() && hard < 1 && !itemPackData.Free()) return GetIapPriceLabel(itemPackData, quantity);
    if (hard > 0) return GetHardCurrencyPriceLabel(itemPackData);
    if (itemPackData.SoftCurrencyCost().value_or(0) > 0) return GetSoftCurrencyPriceLabel(itemPackData);
    if (itemPackData.PVPCurrencyCost().value_or(0) > 0) return GetPvPCurrencyPriceLabel(itemPackData);
    return GetFreeLabel();
}

std::string PriceFormatter::GetIapPriceLabel(const IBuyable& itemPackData, int quantity) {
    const IapId* id = itemPackData.IapId();
    std::string price;
    if (id) {
        if (const std::optional<ProductInfo> info = id->GetProductInfo(quantity)) price = info->Price();
        // Where the platform has not priced the product yet, the price shown is the one its tier expects, as the
        // store shows every product's price. That needs the running store: a formatter called before it is made has
        // only the platform's text.
        if (price.empty() && App::IsValid()) price = App::Store().Iap().GetExpectedPrice(id->DefaultId());
    }
    // A pack sold for money is never labelled free, even before its price is known: "FREE" on a card that then
    // charges money would tell the player a plain untruth.
    if (price.empty()) return Localization::Format(iapValueFormatTextKey, UnknownPrice);
    return GetIapPriceLabel(price);
}

std::string PriceFormatter::GetIapPriceLabel(const std::string& price) {
    if (price.empty()) return GetFreeLabel();
    return Localization::Format(iapValueFormatTextKey, price);
}

std::string PriceFormatter::GetHardCurrencyPriceLabel(const IBuyable& itemPackData) {
    return Localization::Format(hardValueFormatTextKey,
                                core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(
                                    itemPackData.HardCurrencyCost().value_or(0))));
}

std::string PriceFormatter::GetSoftCurrencyPriceLabel(const IBuyable& itemPackData) {
    return Localization::Format(softValueFormatTextKey,
                                core::FormattedString(itemPackData.SoftCurrencyCost().value_or(0)));
}

std::string PriceFormatter::GetPvPCurrencyPriceLabel(const IBuyable& itemPackData) {
    return Localization::Format(pvpValueFormatTextKey,
                                core::FormattedString(itemPackData.PVPCurrencyCost().value_or(0)));
}

std::string PriceFormatter::GetFreeLabel() {
    return Localization::Get(currencyFreeTextKey);
}

Currency PriceFormatter::GetCurrencyFromSuffix(const std::string& currItemSuffix) {
    if (currItemSuffix.find("hard") != std::string::npos) return Currency::Hard;
    if (currItemSuffix.find("soft") != std::string::npos) return Currency::Soft;
    if (currItemSuffix.find("pvp") != std::string::npos) return Currency::PVP;
    return Currency::Iap;
}

std::string PriceFormatter::FormatAmount(std::int64_t amount, Currency type) {
    switch (type) {
        case Currency::PVP: return Localization::Format(pvpValueFormatTextKey, core::FormattedString(amount));
        case Currency::Hard:
            return Localization::Format(hardValueFormatTextKey,
                                        core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(amount)));
        case Currency::Soft: return Localization::Format(softValueFormatTextKey, core::FormattedString(amount));
        // No key names the other currencies' label: the amount alone, where the empty key would show nothing.
        default: return core::FormattedString(amount);
    }
}

std::string PriceFormatter::GetOfferString(float percentOff, float percentMore) {
    const float value = std::max(percentOff, percentMore);
    // The value goes as it is: the text's pattern decides how a fraction of a percent prints.
    return Localization::Format(percentOff > 0 ? "DiscountPercentFormatMultiline" : "PercentageMoreMultiline", value);
}

}  // namespace karvex::store
