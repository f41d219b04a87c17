#include "game/subscriptions/popup/offer_impression.h"

#include <cctype>
#include <map>

#include "engine/scene/global.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::subscriptions {
namespace {

Global<std::map<std::string, OfferImpression>> cache;

/// The number in a shop's price text, such as 4.99 in "$4.99".
double NumberIn(const std::string& price) {
    std::string digits;
    for (const char c : price) {
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') digits += c;
    }
    try {
        return digits.empty() ? 0 : std::stod(digits);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

OfferImpression OfferImpression::Of(const store::StoreItemPackData& pack, bool premiumPlus, const std::string& trigger,
                                    int position, std::string kind) {
    OfferImpression impression;
    impression.location = App::IsValid() ? App::CurrentScreenName() : std::string();
    impression.offerName = premiumPlus ? "Devevar Idad" : "Premium";
    impression.trigger = trigger;
    impression.position = position;
    impression.kind = std::move(kind);
    if (const store::IapId* id = pack.IapId()) {
        impression.price = id->ExpectedPriceTier();
        impression.productId = id->DefaultId();
        if (const auto info = id->GetProductInfo(1)) {
            impression.localPrice = NumberIn(info->Price());
            impression.currencyCode = info->CurrencyCode;
        }
    }
    return impression;
}

void OfferImpression::Send() const {
    analytics::Analytics::ToolsAnalytics().LogEvent("OfferImpression", {{"location", location},
                                                                        {"revenue_type", revenueType},
                                                                        {"source", source},
                                                                        {"offer_name", offerName},
                                                                        {"offer_id", ""},
                                                                        {"sale_multiplier", saleMultiplier},
                                                                        {"price_discount", 0},
                                                                        {"trigger", trigger},
                                                                        {"price", price},
                                                                        {"local_price", localPrice},
                                                                        {"local_currency_code", currencyCode},
                                                                        {"product_id", productId},
                                                                        {"offer_position", position},
                                                                        {"impression_type", kind}});
}

void OfferImpression::SaveOnGlobalCache() const {
    (*cache)[productId] = *this;
}

const OfferImpression* OfferImpression::Cached(const std::string& productId) {
    const auto found = cache->find(productId);
    return found == cache->end() ? nullptr : &found->second;
}

}  // namespace karvex::subscriptions
