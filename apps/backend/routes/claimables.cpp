// Claims of rewards that the server keeps for the player. Each feature that hands out claim ids resolves its own.

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/hit_list.h"
#include "backend/routes/live_events.h"
#include "backend/routes/login_rewards.h"
#include "backend/routes/loot_boxes.h"

namespace karvex::backend {
namespace {

bool HasUnopenedLootBoxes(const JsonValue& receipt) {
    for (const JsonValue& entry : receipt["lootBoxes"].Items()) {
        if (!entry.Contains("receipts")) return true;
    }
    return false;
}

JsonValue ApplyClaim(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string claimableId = call.body["claimableId"].AsString();
    JsonValue receipt = ApplyStoredClaim(call.world, player, claimableId);
    // Loot boxes that a kept receipt names are opened as it is claimed, each drawn and granted then; the answer lists
    // what each box gave, the form in which the game opens them for the player.
    if (HasUnopenedLootBoxes(receipt)) OpenLootBoxes(call, player, receipt);
    if (receipt.IsNull()) receipt = ApplyHitListClaim(call, player, claimableId);
    if (receipt.IsNull()) receipt = ApplyLiveEventClaim(call.world, player, claimableId);
    if (receipt.IsNull() && !claimableId.empty()) receipt = ApplyLoginRewardClaim(call.world, player, claimableId);
    if (receipt.IsNull()) throw Refusal("KVX-404", "no such claim");
    return JsonValue::Object({{"receipt", receipt}});
}

KARVEX_ROUTE("metagame.claimableHandler.applyClaim", ApplyClaim);

}  // namespace
}  // namespace karvex::backend
