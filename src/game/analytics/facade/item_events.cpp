#include "framework/core/utils/text_utils.h"
#include "game/analytics/analytics.h"
#include "game/analytics/facade/game_state.h"

namespace karvex::analytics {

void Analytics::CurrencyVariation(std::string_view currency, std::string_view kind, std::int64_t delta,
                                  std::int64_t balanceAfter, const store::IBuyable* storeItem) {
    Parameters parameters;
    AddCurrentLevelDesc(parameters);
    parameters["Kind"] = kind;
    parameters["Delta"] = delta;
    parameters["BalanceAfter"] = balanceAfter;
    if (const auto promotion = CurrentPromotion()) parameters["Promotion"] = promotion;
    AddSourceToParams(parameters);
    if (storeItem) AddStoreItemDetails(parameters, *storeItem);
    ToolsAnalytics().LogEvent(core::KarvexUtils::Capitalize(currency) + "CurrencyVar", parameters);
}

void Analytics::LogNonIapItemPurchased(const store::IBuyable& item, store::Currency currency) {
    // TODO(analytics): classify the item and send "BuyItem" with its currency variations.
}

void Analytics::LogItemRewarded(const store::IBuyable& item) {
    // TODO(analytics): the same as "RewardItem", in hard currency.
}

void Analytics::LogInstantDeliveryPurchased(const store::IBuyable& item, int hardCurrencyCost) {
    // TODO(analytics): send the variation and "BuyItem".
}

}  // namespace karvex::analytics
