// Special bullets: the server's word on each, and the inventory that a new player is given once.

#include <algorithm>

#include "backend/routes.h"
#include "backend/routes/wallet.h"
#include "base/fields.h"

namespace karvex::backend {
namespace {

JsonValue Bullets(World& world) {
    return world.Content("backend/special_bullets.json");
}

JsonValue FetchSpecialBulletsConfig(const Call& call) {
    call.CurrentPlayer();
    return JsonValue::Object({{"config", Bullets(call.world)["config"]}});
}

/// The game adds what this answers, and asks again while any bullet waits for it: a second answer is empty.
JsonValue FetchSpecialBulletsInitialInventory(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = player.features["specialBullets"];
    if (!state.IsObject()) state = JsonValue::Object();
    if (state["initialInventoryGranted"].AsBool()) {
        return JsonValue::Object({{"updatedSpecialBulletsAmounts", JsonValue::Object()}});
    }
    state.Set("initialInventoryGranted", true);
    const JsonValue granted = Bullets(call.world)["initialInventory"];
    for (const auto& [id, amount] : granted.Members()) player.consumables[id] += std::max(0, amount.AsInt());
    return JsonValue::Object({{"updatedSpecialBulletsAmounts", granted}});
}

/// A card of the store's "specialBullets" section: the game names it by its id and pays the price that it shows; what
/// the card holds is the section's word.
JsonValue PurchaseSpecialBulletOffer(const Call& call) {
    const JsonValue purchase = call.body["itemPurchase"];
    return ChargeOnce(call, purchase["chargeId"].AsString(), [&]() -> JsonValue {
        const std::string offerId = purchase["offerId"].AsString();
        JsonValue card;
        for (const JsonValue& candidate : call.world.backendConfig["specialBullets"]["storeCards"].Items()) {
            if (candidate["id"].AsString() == offerId) card = candidate;
        }
        Player& player = call.CurrentPlayer();
        if (!card.IsObject()) throw Refusal("KVX-404", "unknown special bullets offer");
        // The game pays the card's price times the currency multipliers, none of which lowers a price: it pays at least
        // the card's price, in the card's currency.
        const auto currency = static_cast<Currency>(purchase["currencyType"].AsInt());
        const char* priced = currency == Currency::Gem ? "gems" : currency == Currency::Token ? "tokens" : nullptr;
        const int price = priced ? card["cost"][priced].AsInt() : 0;
        if (price <= 0) throw Refusal("KVX-400", "the offer is not sold for that currency");
        if (purchase["cost"][priced].AsInt() < price) throw Refusal("KVX-400", "the offer costs more");
        Charge(player, currency, purchase["cost"]);
        TakeGoldOfPurchase(player, purchase);
        for (const JsonValue& bullet : card["bulletInfos"].Items()) {
            player.consumables[bullet["id"].AsString()] += std::max(0, bullet["amount"].AsInt());
        }
        return {};
    });
}

}  // namespace

KARVEX_ROUTE("metagame.itemHandler.purchaseSpecialBulletOffer", PurchaseSpecialBulletOffer);
KARVEX_ROUTE("metagame.itemHandler.fetchSpecialBulletsConfig", FetchSpecialBulletsConfig);
KARVEX_ROUTE("metagame.itemHandler.fetchSpecialBulletsInitialInventory", FetchSpecialBulletsInitialInventory);

}  // namespace karvex::backend
