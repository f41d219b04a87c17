// Claims of rewards that the server keeps for the player. Each feature that hands out claim ids resolves its own.

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/hit_list.h"
#include "backend/routes/live_events.h"
#include "backend/routes/login_rewards.h"

namespace karvex::backend {
namespace {

JsonValue ApplyClaim(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string claimableId = call.body["claimableId"].AsString();
    JsonValue receipt = ApplyStoredClaim(call.world, player, claimableId);
    if (receipt.IsNull()) receipt = ApplyHitListClaim(call, player, claimableId);
    if (receipt.IsNull()) receipt = ApplyLiveEventClaim(call.world, player, claimableId);
    if (receipt.IsNull() && !claimableId.empty()) receipt = ApplyLoginRewardClaim(call.world, player, claimableId);
    if (receipt.IsNull()) throw Refusal("KVX-404", "no such claim");
    return JsonValue::Object({{"receipt", receipt}});
}

KARVEX_ROUTE("metagame.claimableHandler.applyClaim", ApplyClaim);

}  // namespace
}  // namespace karvex::backend
