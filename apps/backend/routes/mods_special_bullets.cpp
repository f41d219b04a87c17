// Special bullets: the server's word on each, and the inventory that a new player is given once.

#include "backend/routes.h"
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

}  // namespace

KARVEX_ROUTE("metagame.itemHandler.fetchSpecialBulletsConfig", FetchSpecialBulletsConfig);
KARVEX_ROUTE("metagame.itemHandler.fetchSpecialBulletsInitialInventory", FetchSpecialBulletsInitialInventory);

}  // namespace karvex::backend
