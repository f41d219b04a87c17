// The new-player bundle: the section "newPlayerBundle" says whether it runs and what it sells; each player's
// offer starts when the game first asks for it, runs for the configured hours, and is bought once.

#include <algorithm>

#include "backend/routes.h"
#include "backend/routes/iap.h"

namespace karvex::backend {
namespace {

constexpr const char* Feature = "newPlayerBundle";
constexpr const char* ConfigSection = "newPlayerBundle";

JsonValue OfferStatus(const Call& call) {
    Player& player = call.CurrentPlayer();
    const JsonValue config = call.world.backendConfig[ConfigSection];
    JsonValue& state = player.features[Feature];
    if (!config["enabled"].AsBool()) throw Refusal("KVX-404", "no new-player bundle");
    if (state["expireTimeUnix"].AsInt64() == 0) {
        const std::int64_t hours = std::max<std::int64_t>(config["availabilityInHours"].AsInt64(), 0);
        state.Set("expireTimeUnix", call.world.UnixNow() + hours * 60 * 60);
    }
    const bool purchased = state["purchased"].AsBool();
    const JsonValue& package = config["package"];
    const JsonValue& currencies = package["rewards"]["currencies"];
    if (!purchased && package["sku"].IsString()) {
        JsonValue items = JsonValue::Object({{"gold", currencies["gold"].AsInt64()},
                                             {"gems", currencies["gems"].AsInt()},
                                             {"tokens", currencies["tokens"].AsInt()}});
        if (const std::string weapon = package["rewards"]["weapon"].AsString(); !weapon.empty()) {
            items.Set("weapons", JsonValue::Array({JsonValue(weapon)}));
        }
        OfferForRealMoney(player, {.processor = "NewPlayerBundle",
                                   .productId = package["sku"].AsString(),
                                   .items = items,
                                   .expiresAt = state["expireTimeUnix"].AsInt64(),
                                   .purchasesLeft = 1});
    }
    return JsonValue::Object({{"offerStatus", JsonValue::Object({{"expireTimeUnix", state["expireTimeUnix"]},
                                                                 {"timesShowed", state["timesShowed"].AsInt()},
                                                                 {"purchased", purchased},
                                                                 {"config", config}})}});
}

JsonValue IncrementTimesShowed(const Call& call) {
    JsonValue& state = call.CurrentPlayer().features[Feature];
    state.Set("timesShowed", state["timesShowed"].AsInt() + 1);
    return {};
}

/// The bundle is bought when its product is credited through it; the game's report that it was bought only confirms it.
JsonValue NoteBundleBought(const Call& call, Player& player, const RedeemOrder& order) {
    const JsonValue sku = call.world.backendConfig[ConfigSection]["package"]["sku"];
    if (sku.IsString() && order.productId == sku.AsString()) player.features[Feature].Set("purchased", true);
    return {};  // what it grants is the offer's
}

JsonValue SetPurchased(const Call& call) {
    if (!call.CurrentPlayer().features[Feature]["purchased"].AsBool()) {
        throw Refusal("KVX-409", "the new-player bundle has not been bought");
    }
    return {};
}

KARVEX_REDEEM_GRANT("NewPlayerBundle", NoteBundleBought);
KARVEX_ROUTE("metagame.newPlayerBundleHandler.getOfferStatus", OfferStatus);
KARVEX_ROUTE("metagame.newPlayerBundleHandler.incrementTimesShowed", IncrementTimesShowed);
KARVEX_ROUTE("metagame.newPlayerBundleHandler.setPurchased", SetPurchased);

}  // namespace
}  // namespace karvex::backend
