// The first-purchase double: while the section "firstIapDouble" is on, a player who has never paid real money is told
// so, and the first currency pack that they buy grants twice its currencies. Any first purchase ends it.

#include <string>

#include "backend/routes.h"
#include "backend/routes/iap.h"

namespace karvex::backend {
namespace {

constexpr const char* Feature = "firstIapDouble";

bool IsOn(const Call& call) {
    return call.world.backendConfig[Feature]["enabled"].AsBool();
}

bool IsEligible(const Call& call, Player& player) {
    return IsOn(call) && !player.features[Feature]["used"].AsBool();
}

bool IsCurrencyPack(const std::string& productId) {
    return productId.find("currencypack") != std::string::npos;
}

JsonValue CheckEligibility(const Call& call) {
    return JsonValue::Object({{"isEligible", IsEligible(call, call.CurrentPlayer())}});
}

KARVEX_ROUTE("metagame.firstIapDoubleHandler.checkEligibility", CheckEligibility);

}  // namespace

bool FirstPurchaseDoubles(const Call& call, Player& player) {
    return IsEligible(call, player);
}

void DoubleFirstPurchase(const Call& call, Player& player, const RedeemOrder& order, JsonValue& items) {
    const bool eligible = IsEligible(call, player);
    player.features[Feature].Set("used", true);
    if (!eligible || !IsCurrencyPack(order.productId) || !items.IsObject()) return;
    for (const char* currency : {"gold", "gems", "tokens"}) {
        if (items.Contains(currency)) items.Set(currency, items[currency].AsInt64() * 2);
    }
}

}  // namespace karvex::backend
