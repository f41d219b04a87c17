#include "backend/routes/claims.h"

#include "backend/routes.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

/// By id: {"receipt", "claimed"}.
JsonValue& Claimables(Player& player) {
    JsonValue& claimables = player.features["claimables"];
    if (!claimables.IsObject()) claimables = JsonValue::Object();
    return claimables;
}

/// What the wallet grants for a receipt: the items not already owned, and the compensations of the others.
JsonValue GrantedItems(const JsonValue& receipt) {
    std::int64_t gold = receipt["gold"].AsInt64();
    int gems = receipt["gems"].AsInt();
    int tokens = receipt["tokens"].AsInt();
    JsonValue weapons = JsonValue::Array();
    JsonValue gears = JsonValue::Array();
    const auto take = [&](const JsonValue& entries, JsonValue& ids) {
        for (const JsonValue& entry : entries.Items()) {
            const JsonValue& compensation = entry["compensation"];
            if (compensation.IsObject()) {
                gold += compensation["gold"].AsInt64();
                gems += compensation["gems"].AsInt();
                tokens += compensation["tokens"].AsInt();
            } else {
                ids.Append(entry["id"]);
            }
        }
    };
    take(receipt["weapons"], weapons);
    take(receipt["gears"], gears);
    return JsonValue::Object({{"gold", gold},
                              {"gems", gems},
                              {"tokens", tokens},
                              {"weapons", weapons},
                              {"gears", gears},
                              {"genericCurrencies", receipt["currencies"]}});
}

/// Grants the receipt the first time; every later claim of the same id answers an empty receipt.
JsonValue ApplyClaim(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string id = call.body["claimableId"].AsString();
    JsonValue& claimables = Claimables(player);
    JsonValue claimable = claimables[id];
    if (!claimable.IsObject()) throw Refusal("KVX-404", "unknown claimable");
    if (claimable["claimed"].AsBool()) return JsonValue::Object({{"receipt", JsonValue::Object()}});
    claimable.Set("claimed", true);
    claimables.Set(id, claimable);
    Grant(player, GrantedItems(claimable["receipt"]));
    return JsonValue::Object({{"receipt", claimable["receipt"]}});
}

KARVEX_ROUTE("metagame.claimableHandler.applyClaim", ApplyClaim);

}  // namespace

std::string AddClaimable(Player& player, const JsonValue& receipt) {
    JsonValue& claimables = Claimables(player);
    const std::string id = player.info.userId + "-claim-" + std::to_string(claimables.Size() + 1);
    claimables.Set(id, JsonValue::Object({{"receipt", receipt}, {"claimed", false}}));
    return id;
}

}  // namespace karvex::backend
