#include "game/store/shortfall/analytics_client.h"

#include "game/analytics/analytics.h"
#include "game/store/buyable.h"
#include "game/store/iap/iap_id.h"

namespace karvex::store::shortfall {
namespace {

using analytics::Analytics;

std::string SkuOf(const IBuyable* offer) {
    return offer && offer->IapId() ? (*offer->IapId())[1] : "none";
}

}  // namespace

void AnalyticsClient::Open(const Offers& offers, const ShowNotEnoughCurrencyInfo& info,
                           const FetchOptionsPayload& payload, std::string_view policyId) {
    StartInteraction();
    _opening = {
        {"bufferedSource", Analytics::GetPurchaseSource()},
        {"source", nullptr},  // filled for each event
        {"skuLeft", SkuOf(offers[0])},
        {"skuCenter", SkuOf(offers[1])},
        {"skuRight", SkuOf(offers[2])},
        {"bestOfferOption", payload.BestOfferOption},
        {"currencyType", info.Currency},
        {"desiredObjectCost", info.AmountNeeded},
        {"currentUserAmount", CurrencyConverter::GetBalance(payload.CurrencyType)},
        {"secondIterWithOnlyMin", false},
        {"purchaseProcessor", payload.PurchaseProcessor},
        {"policy", policyId},
    };
    BaseLog("NotEnoughCurrencyPopupOpen", false);
}

void AnalyticsClient::Buy(PackType packType) {
    _buyType = packType;
    BaseLog("NotEnoughCurrencyPopupBuy", true);
}

void AnalyticsClient::BaseLog(std::string_view eventName, bool withBuyType) {
    analytics::Parameters parameters = _opening;
    parameters["source"] = Analytics::GetPurchaseSource();
    if (withBuyType) parameters["buyType"] = _buyType;
    LogEvent(eventName, std::move(parameters));
}

}  // namespace karvex::store::shortfall
