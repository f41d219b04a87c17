/*
 * Logs the course of one showing of the not-enough-currency popup. `Open` takes a snapshot of the
 * offers, cost and balance, and the later events send that same snapshot through `BaseLog`. `Buy`
 * has to come before `Succeed` or `Failed`, which repeat the pack type it stored.
 */
#include "game/store/shortfall/analytics_client.h"

#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::store::shortfall {
namespace {

using analytics::Analytics;

std::string SkuOf(const AnalyticsClient::Offer& offer) {
    // An empty slot and an offer without an IAP id both report "none", so the parameter is present
    // in each event.
    return offer && offer->IapId() ? (*offer->IapId())[1] : "none";
}

std::int64_t BalanceOf(Currency currency) {
    switch (currency) {
        case Currency::Soft: return App::User().SoftCurrency();
        case Currency::Hard: return App::User().HardCurrency();
        case Currency::PVP: return App::User().PVPCurrency();
        // A negative number cannot be mistaken for a real balance of 0.
        default: return -1;
    }
}

}  // namespace

void AnalyticsClient::Open(const Offer& left, const Offer& center, const Offer& right, Currency currency,
                           std::int64_t itemCost, bool secondIterShowMin, std::string purchaseProcessor,
                           std::string policyId, bool bestOfferOption) {
    StartInteraction();
    SetUp(left, center, right, currency, itemCost, secondIterShowMin, std::move(purchaseProcessor), std::move(policyId),
          bestOfferOption);
    BaseLog(Event::NotEnoughCurrencyPopupOpen);
}

void AnalyticsClient::SetUp(const Offer& left, const Offer& center, const Offer& right, Currency currency,
                            std::int64_t itemCost, bool secondIterShowMin, std::string purchaseProcessor,
                            std::string policyId, bool bestOfferOption) {
    _leftOffer = left;
    _centerOffer = center;
    _rightOffer = right;
    // Copied once here, while `BaseLog` reads the source afresh for each event. The two parameters
    // differ when the purchase source changes while the popup is open.
    _bufferedSource = Analytics::GetPurchaseSource().value_or("");
    _notEnoughCurrencyType = std::string(EnumName(currency));
    // Read only here: a popup opened with 30 against a cost of 50 still reports 30 after a
    // purchase has raised the balance.
    _userCurrencyAmount = BalanceOf(currency);
    _desiredObjectCost = itemCost;
    _isSecondIterationWithOnlyMin = secondIterShowMin;
    _purchaseProcessor = std::move(purchaseProcessor);
    _policyId = std::move(policyId);
    _bestOfferOption = bestOfferOption;
}

void AnalyticsClient::Buy(PackType packType) {
    // Stored before logging, because `WithBuyType` reads the member, and kept for the event that
    // tells how the purchase ended.
    _buyType = std::string(EnumName(packType));
    BaseLog(Event::NotEnoughCurrencyPopupBuy, WithBuyType());
}

AnalyticsClient::Modifier AnalyticsClient::WithBuyType() const {
    // The name is copied into the modifier, which thus does not depend on the client or on a later
    // buy.
    return [buyType = _buyType](analytics::Parameters& parameters) { parameters["buyType"] = buyType; };
}

void AnalyticsClient::BaseLog(Event event, const Modifier& modifier) {
    analytics::Parameters parameters = {
        {"bufferedSource", _bufferedSource},
        {"source", Analytics::GetPurchaseSource()},
        {"skuLeft", SkuOf(_leftOffer)},
        {"skuCenter", SkuOf(_centerOffer)},
        {"skuRight", SkuOf(_rightOffer)},
        {"bestOfferOption", _bestOfferOption},
        {"currencyType", _notEnoughCurrencyType},
        {"desiredObjectCost", std::to_string(_desiredObjectCost)},
        {"currentUserAmount", std::to_string(_userCurrencyAmount)},
        {"secondIterWithOnlyMin", _isSecondIterationWithOnlyMin},
        {"purchaseProcessor", _purchaseProcessor},
        {"policy", _policyId},
    };
    // Runs after the shared parameters are filled in, so a modifier can replace one of them as
    // well as add its own.
    if (modifier) modifier(parameters);
    LogEvent(EnumName(event), std::move(parameters));
}

}  // namespace karvex::store::shortfall
