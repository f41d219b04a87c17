#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/mods.h"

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

/// The player's perks: {"nextBoxAt"}, the moment the next box is due, and {"pendingClaimableId"}, the claimable of a
/// box that was generated but not yet claimed. A new subscriber's first box is due at once.
JsonValue& PerksState(Player& player) {
    JsonValue& state = player.features["subscriptionPerks"];
    if (!state.IsObject()) state = JsonValue::Object({{"nextBoxAt", 0}});
    return state;
}

/// The claimable of a generated box that is still to be claimed; empty when there is none.
std::string PendingClaimable(Player& player) {
    const std::string id = PerksState(player)["pendingClaimableId"].AsString();
    return id.empty() || IsStoredClaimClaimed(player, id) ? std::string() : id;
}

JsonValue Checkin(const Call& call) {
    Player& player = call.CurrentPlayer();
    if (!IsPlusSubscriber(call, player)) {
        return JsonValue::Object({{"hasLootBoxToClaim", false}, {"nextReward", 0}});
    }
    const std::int64_t due = PerksState(player)["nextBoxAt"].AsInt64();
    const bool waiting = due <= call.world.UnixNow() || !PendingClaimable(player).empty();
    return JsonValue::Object({{"hasLootBoxToClaim", waiting}, {"nextReward", waiting ? 0 : due}});
}

/// Turns the waiting box into a claimable, and schedules the next one. A box whose claimable was generated but never
/// claimed (the claim's answer lost, the game closed in between) is still waiting: asking again gives the same
/// claimable, so the box is neither lost nor given twice.
JsonValue GenerateLootBoxClaimable(const Call& call) {
    Player& player = call.CurrentPlayer();
    if (!IsPlusSubscriber(call, player)) throw Refusal("KVX-SUB-001", "not a subscriber");
    if (const std::string pending = PendingClaimable(player); !pending.empty()) {
        return JsonValue::Object({{"claimableId", pending}});
    }
    JsonValue& state = PerksState(player);
    const std::int64_t now = call.world.UnixNow();
    if (state["nextBoxAt"].AsInt64() > now) throw Refusal("KVX-SUB-002", "no loot box is waiting");
    const JsonValue terms = LootBoxTerms(call);
    const JsonValue receipt = JsonValue::Object(
        {{"gold", terms["gold"].AsInt64()}, {"gems", terms["gems"].AsInt()}, {"tokens", terms["tokens"].AsInt()}});
    state.Set("nextBoxAt", now + std::max<std::int64_t>(1, terms["intervalHours"].AsInt64(24)) * SecondsPerHour);
    const std::string claimableId = AddClaimable(player, receipt);
    state.Set("pendingClaimableId", claimableId);
    return JsonValue::Object({{"claimableId", claimableId}});
}

JsonValue ClaimLootBox(const Call& call) {
    Player& player = call.CurrentPlayer();
    const JsonValue receipt = ApplyStoredClaim(call.world, player, call.body["claimableId"].AsString());
    if (receipt.IsNull()) throw Refusal("KVX-SUB-003", "unknown claimable");
    return JsonValue::Object({{"receipt", receipt}});
}

constexpr std::int64_t SecondsPerDay = 86400;

/// The gear of the game's content that subscribers may win, in a fixed order.
std::vector<std::string> RewardGear(const Call& call) {
    std::vector<std::filesystem::path> files;
    std::error_code missing;
    for (const auto& file :
         std::filesystem::directory_iterator(call.world.RootFolder() / "content" / "resources/gear", missing)) {
        if (file.path().extension() == ".json") files.push_back(file.path().filename());
    }
    std::ranges::sort(files);
    std::vector<std::string> ids;
    for (const auto& file : files) {
        const JsonValue data = call.world.Content("resources/gear/" + file.string());
        if (data["type"].AsString() == "GearData" && data["_tier"].AsInt() > 0)
            ids.push_back(data["_uniqueId"].AsString());
    }
    return ids;
}

/// The multiplayer subscriber's reward of the day: {"day"} of the last one taken and {"after"}, how many were taken
/// once the player owned every gear. A gear the player lacks; once the player owns all of it, by turns a mod box of
/// one mod, a box of several, and gems and tokens.
bool HasDailyReward(const Call& call, Player& player) {
    if (!IsPlusSubscriber(call, player)) return false;
    const JsonValue& state = player.features["subscriptionDailyReward"];
    return !state.IsObject() || state["day"].AsInt64() != call.world.UnixNow() / SecondsPerDay;
}

std::string NextGear(const Call& call, Player& player) {
    for (const std::string& id : RewardGear(call)) {
        if (!player.FindGear(id)) return id;
    }
    return {};
}

/// "gear", "mod", "largeMod" or "currency", as the game names the packs that stand for them.
std::string NextRewardType(const Call& call, Player& player) {
    if (!NextGear(call, player).empty()) return "gear";
    static constexpr const char* Turns[] = {"mod", "largeMod", "currency"};
    const std::int64_t after = player.features["subscriptionDailyReward"]["after"].AsInt64();
    return Turns[after % 3];
}

JsonValue HasSubscriptionReward(const Call& call) {
    Player& player = call.CurrentPlayer();
    const bool hasReward = HasDailyReward(call, player);
    return JsonValue::Object({{"hasReward", hasReward}, {"rewardType", hasReward ? NextRewardType(call, player) : ""}});
}

JsonValue ReceiveSubscriptionReward(const Call& call) {
    Player& player = call.CurrentPlayer();
    if (!HasDailyReward(call, player)) throw Refusal("KVX-SUB-004", "no reward is waiting");
    const std::string type = NextRewardType(call, player);
    const std::int64_t after = player.features["subscriptionDailyReward"]["after"].AsInt64() + (type == "gear" ? 0 : 1);
    player.features["subscriptionDailyReward"] =
        JsonValue::Object({{"day", call.world.UnixNow() / SecondsPerDay}, {"after", after}});
    RecordGrant(call.world, player,
                "subscriptionDailyRewards:day" + std::to_string(call.world.UnixNow() / SecondsPerDay));
    if (type == "gear") {
        const std::string gear = NextGear(call, player);
        player.GrantGear(gear);
        return JsonValue::Object({{"reward", JsonValue::Object({{"gear", JsonValue::Object({{"gearId", gear}})}})}});
    }
    if (type != "currency") {
        // The box is opened as a bought one is, mods or its weapon, and what it gave is the player's at once.
        return JsonValue::Object({{"reward", OpenModBox(call.world, player, type == "mod" ? "unit" : "treasure")}});
    }
    const JsonValue terms = LootBoxTerms(call);
    const int gems = terms["gems"].AsInt();
    const int tokens = terms["tokens"].AsInt();
    player.info.gems += gems;
    player.info.tokens += tokens;
    return JsonValue::Object(
        {{"reward",
          JsonValue::Object({{"currency", JsonValue::Object({{"gold", 0}, {"gems", gems}, {"tokens", tokens}})}})}});
}

KARVEX_ROUTE("metagame.subscriptionPerksHandler.checkin", Checkin);
KARVEX_ROUTE("metagame.subscriptionPerksHandler.generateLootBoxClaimable", GenerateLootBoxClaimable);
KARVEX_ROUTE("metagame.subscriptionPerksHandler.claimLootBox", ClaimLootBox);
KARVEX_ROUTE("metagame.itemHandler.hasSubscriptionReward", HasSubscriptionReward);
KARVEX_ROUTE("metagame.itemHandler.receiveSubscriptionReward", ReceiveSubscriptionReward);

}  // namespace
}  // namespace karvex::backend
