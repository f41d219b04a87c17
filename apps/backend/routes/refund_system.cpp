// The refund system: a player whose real-money purchase was refunded is blocked until they make up the gems it gave.
// Each player's block is kept with the player; a world command sets or lifts it and tells the player's connections.

#include "backend/routes/refund_system.h"

#include "backend/routes.h"

namespace karvex::backend {
namespace {

constexpr const char* Feature = "refundBlock";

JsonValue GetBlockStatus(const Call& call) {
    const auto& features = call.CurrentPlayer().features;
    const auto block = features.find(Feature);
    const std::int64_t gems = block == features.end() ? 0 : block->second["gemsNecessaryToUnblock"].AsInt64();
    return JsonValue::Object({{"blockStatus", JsonValue::Object({{"isPlayerBlocked", gems > 0},
                                                                 {"gemsNecessaryToUnblock", gems > 0 ? gems : 0}})}});
}

KARVEX_ROUTE("metagame.refundSystemHandler.getBlockStatus", GetBlockStatus);

}  // namespace

void SetPlayerRefundBlock(Player& player, std::uint32_t gemsNecessaryToUnblock) {
    if (gemsNecessaryToUnblock == 0) {
        player.features.erase(Feature);
        return;
    }
    player.features[Feature] =
        JsonValue::Object({{"gemsNecessaryToUnblock", static_cast<std::int64_t>(gemsNecessaryToUnblock)}});
}

}  // namespace karvex::backend
