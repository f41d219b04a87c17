#include <cstdint>
#include <string>

#include "backend/routes.h"
#include "backend/routes/claims.h"

namespace karvex::backend {
namespace {

constexpr std::int64_t SecondsPerHour = 3600;

/// The perks of the section "subscriptionPerks" that only the stand-in reads: how often a box comes and what it holds.
JsonValue LootBoxTerms(const Call& call) {
    const JsonValue terms = call.world.backendConfig["subscriptionPerks"]["lootBox"];
    return terms.IsObject() ? terms : JsonValue::Object({{"intervalHours", 24}, {"gold", 2000}, {"gems", 5}});
}

bool IsPlusSubscriber(const Call& call, const Player& player) {
    return player.info.premiumPlusExpiry > call.world.UnixNow();
}

/// The player's perks: {"nextBoxAt"}, the moment the next box is due. A new subscriber's first box is due at once.
JsonValue& PerksState(Player& player) {
    JsonValue& state = player.features["subscriptionPerks"];
    if (!state.IsObject()) state = JsonValue::Object({{"nextBoxAt", 0}});
    return state;
}

JsonValue Checkin(const Call& call) {
    Player& player = call.CurrentPlayer();
    if (!IsPlusSubscriber(call, player)) {
        return JsonValue::Object({{"hasLootBoxToClaim", false}, {"nextReward", 0}});
    }
    const std::int64_t due = PerksState(player)["nextBoxAt"].AsInt64();
    const bool waiting = due <= call.world.UnixNow();
    return JsonValue::Object({{"hasLootBoxToClaim", waiting}, {"nextReward", waiting ? 0 : due}});
}

/// Turns the waiting box into a claimable, and schedules the next one.
JsonValue GenerateLootBoxClaimable(const Call& call) {
    Player& player = call.CurrentPlayer();
    if (!IsPlusSubscriber(call, player)) throw Refusal("KVX-SUB-001", "not a subscriber");
    JsonValue& state = PerksState(player);
    const std::int64_t now = call.world.UnixNow();
    if (state["nextBoxAt"].AsInt64() > now) throw Refusal("KVX-SUB-002", "no loot box is waiting");
    const JsonValue terms = LootBoxTerms(call);
    const JsonValue receipt = JsonValue::Object(
        {{"gold", terms["gold"].AsInt64()}, {"gems", terms["gems"].AsInt()}, {"tokens", terms["tokens"].AsInt()}});
    state.Set("nextBoxAt", now + std::max<std::int64_t>(1, terms["intervalHours"].AsInt64(24)) * SecondsPerHour);
    return JsonValue::Object({{"claimableId", AddClaimable(player, receipt)}});
}

JsonValue ClaimLootBox(const Call& call) {
    Player& player = call.CurrentPlayer();
    const JsonValue receipt = ApplyStoredClaim(player, call.body["claimableId"].AsString());
    if (receipt.IsNull()) throw Refusal("KVX-SUB-003", "unknown claimable");
    return JsonValue::Object({{"receipt", receipt}});
}

KARVEX_ROUTE("metagame.subscriptionPerksHandler.checkin", Checkin);
KARVEX_ROUTE("metagame.subscriptionPerksHandler.generateLootBoxClaimable", GenerateLootBoxClaimable);
KARVEX_ROUTE("metagame.subscriptionPerksHandler.claimLootBox", ClaimLootBox);

}  // namespace
}  // namespace karvex::backend
