// The support desk's compensations. Each is kept as a claim of the player's until the game syncs, which grants every
// one not granted yet and answers them; a second sync answers none of them again.
#include "backend/routes/compensations.h"

#include "backend/routes.h"
#include "backend/routes/claims.h"

namespace karvex::backend {
namespace {

/// {"pending": [claim ids]}.
JsonValue& Compensations(Player& player) {
    JsonValue& state = player.features["compensations"];
    if (!state.IsObject()) state = JsonValue::Object();
    return state;
}

JsonValue SyncCompensations(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue& state = Compensations(player);
    JsonValue compensations = JsonValue::Array();
    for (const JsonValue& id : state["pending"].Items()) {
        const JsonValue receipt = ApplyStoredClaim(call.world, player, id.AsString());
        // Granted already, or a claim that no longer exists: nothing more to give.
        if (!receipt.IsObject() || receipt.Size() == 0) continue;
        compensations.Append(JsonValue::Object({{"id", id}, {"receipt", receipt}}));
    }
    state.Set("pending", JsonValue::Array());
    return JsonValue::Object({{"compensations", compensations}});
}

KARVEX_ROUTE("metagame.compensationHandler.syncCompensations", SyncCompensations);

}  // namespace

std::string GrantCompensation(Player& player, const JsonValue& receipt) {
    const std::string id = AddClaimable(player, receipt);
    JsonValue& state = Compensations(player);
    JsonValue pending = state["pending"].IsArray() ? state["pending"] : JsonValue::Array();
    pending.Append(id);
    state.Set("pending", pending);
    return id;
}

}  // namespace karvex::backend
