// Crediting real-money purchases. Only the sandbox's receipts are known here.

#include "backend/routes.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

JsonValue Redeem(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string transactionId = call.body["transactionId"].AsString();
    const std::string productId = call.body["productId"].AsString();
    const JsonValue items = call.world.Content("backend/products.json")[productId];
    const bool isGenuine = call.body["receipt"].AsString() == "sandbox:" + productId + ":" + transactionId;
    if (transactionId.empty() || items.IsNull() || !isGenuine) throw Refusal("KVX-IAP-001", "invalid receipt");

    OrderedMap<std::string, JsonValue>& credited = call.world.records["transactions"];
    const bool alreadyCredited = credited.contains(transactionId);
    if (!alreadyCredited) {
        credited[transactionId] = player.info.userId;
        Grant(player, items);
    } else if (credited[transactionId].AsString() != player.info.userId) {
        throw Refusal("KVX-IAP-001", "another player's receipt");
    }
    return JsonValue::Object({{"items", items}, {"alreadyCredited", alreadyCredited}});
}

KARVEX_ROUTE("metagame.iapHandler.redeem", Redeem);

}  // namespace
}  // namespace karvex::backend
