// The store's special offers. Each offer of the catalogue runs for its own time from when the player is first shown
// it; it is recorded as the player's offer for real money, so that the redeem of its product grants what it holds,
// as often as it may be bought.

#include <algorithm>

#include "backend/routes.h"
#include "backend/routes/iap.h"

namespace karvex::backend {
namespace {

constexpr const char* Feature = "specialOffers";
constexpr const char* Processor = "SpecialOffer";

/// What the redeem grants, in the form of `content/backend/products.json`.
JsonValue ItemsOf(const JsonValue& contents) {
    const JsonValue& currencies = contents["currencies"];
    const JsonValue& items = contents["items"];
    JsonValue granted = JsonValue::Object({{"gold", currencies["gold"].AsInt64()},
                                           {"gems", currencies["gems"].AsInt()},
                                           {"tokens", currencies["tokens"].AsInt()}});
    if (items["weapons"].IsArray()) granted.Set("weapons", items["weapons"]);
    if (items["gears"].IsArray()) granted.Set("gears", items["gears"]);
    if (items["lootBoxes"].IsArray()) granted.Set("lootBoxes", items["lootBoxes"]);
    if (currencies["genericCurrencies"].IsObject()) granted.Set("genericCurrencies", currencies["genericCurrencies"]);
    return granted;
}

bool OwnsAWeaponOf(Player& player, const JsonValue& contents) {
    for (const JsonValue& id : contents["items"]["weapons"].Items()) {
        if (player.FindWeapon(id.AsString())) return true;
    }
    return false;
}

JsonValue GetOffers(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& shown = player.features[Feature];
    if (!shown.IsObject()) shown = JsonValue::Object();
    const std::int64_t now = call.world.UnixNow();
    JsonValue offers = JsonValue::Array();
    for (JsonValue offer : call.world.Content("backend/special_offers.json")["offers"].Items()) {
        const std::string id = offer["offerId"].AsString();
        if (id.empty() || !offer["isEnabled"].AsBool(true)) continue;
        JsonValue state = shown[id];
        if (!state.IsObject()) {
            // A weapon the player owns would be paid for twice: such an offer is not made.
            if (OwnsAWeaponOf(player, offer["contents"])) continue;
            state = JsonValue::Object({{"expireAt", now + offer["durationHours"].AsInt64() * 3600}});
            RealMoneyOffer record;
            record.processor = Processor;
            record.offerId = id;
            record.productId = offer["productId"].AsString();
            record.items = ItemsOf(offer["contents"]);
            record.expiresAt = state["expireAt"].AsInt64();
            record.purchasesLeft = std::max(1, offer["availablePurchases"].AsInt(1));
            OfferForRealMoney(player, record);
            shown.Set(id, state);
        }
        const std::int64_t expireAt = state["expireAt"].AsInt64();
        const std::optional<RealMoneyOffer> left = FindRealMoneyOffer(player, Processor, id);
        if (expireAt <= now || !left || left->purchasesLeft == 0) continue;
        offer.Set("expireAt", expireAt).Set("availablePurchases", left->purchasesLeft).Set("source", 2);
        offers.Append(std::move(offer));
    }
    return JsonValue::Object({{"offers", offers}});
}

KARVEX_ROUTE("metagame.storeHandler.getOffers", GetOffers);

}  // namespace
}  // namespace karvex::backend
