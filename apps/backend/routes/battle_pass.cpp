// The battle pass: seasons of content/backend/battle_pass.json, counted from the player's first look at the pass.
// The player's state by season: {"xp", "premium", "claimed"}. A milestone is claimed once, when its points are
// reached and its lane is open; the milestones left so in ended seasons are claimed together on request and their
// rewards pushed as one receipt.

#include "backend/routes/battle_pass.h"

#include <cstdint>

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/iap.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

// Keeps the pass under `features["battlePass"]` and works out the running season by arithmetic on
// the player's own anchor, so no clock work starts or ends one. The routes, the purchase grant and
// AddBattlePassXp first check the switch in the backend config, then call CurrentSeason, which
// must come before any read of a season because it creates the entry. Changes are made on a local
// season, which is then set into the seasons and those into the state. Both ways of claiming test
// a milestone with IsDue and pay through GrantInto, which sums the rewards in a receipt.
constexpr std::int64_t SecondsPerDay = 86400;

JsonValue Rules(World& world) {
    return world.Content("backend/battle_pass.json");
}

bool IsOn(World& world) {
    return world.backendConfig["battlePass"]["enabled"].AsBool();
}

/// {"anchor", "seasons": {id: {"xp", "premium", "claimed", "start", "end"}}}.
JsonValue& State(Player& player) {
    // A reference into the player's features, so whatever callers set on the result lands in the
    // player's own state. Anything there that is not an object is replaced by an empty set of
    // seasons.
    JsonValue& state = player.features["battlePass"];
    if (!state.IsObject()) state = JsonValue::Object({{"seasons", JsonValue::Object()}});
    return state;
}

/// The running season, made when it starts.
std::string CurrentSeason(World& world, Player& player) {
    JsonValue& state = State(player);
    const JsonValue rules = Rules(world);
    const std::int64_t now = world.UnixNow();
    // Set once and never moved, since every later season number and start date is counted from it.
    // Earning experience or buying the premium lane sets it as well as opening the pass.
    if (!state.Contains("anchor")) state.Set("anchor", now);
    // A missing duration means 28 days, and the lower bound of one day keeps the division below
    // from dividing by zero.
    const std::int64_t length = std::max<std::int64_t>(1, rules["durationDays"].AsInt64(28)) * SecondsPerDay;
    // Whole seasons since the anchor, rounded down. With an anchor of 1000000 and 28 days (2419200
    // seconds), a time of 6000000 gives number 2, so the id ends in "-3" and the season runs from
    // 5838400 to 8257600. The number follows the present duration, while seasons already stored
    // keep the dates they were made with.
    const std::int64_t number = (now - state["anchor"].AsInt64()) / length;
    const std::string id = rules["idPrefix"].AsString("season") + "-" + std::to_string(number + 1);
    JsonValue seasons = state["seasons"];
    // Only a season not yet stored is made, or its experience and claims would be reset on each
    // call. A season during which nothing called this function has no entry, and so nothing to
    // claim later.
    if (!seasons[id].IsObject()) {
        const std::int64_t start = state["anchor"].AsInt64() + number * length;
        seasons.Set(id, JsonValue::Object({{"xp", 0},
                                           {"premium", false},
                                           {"claimed", JsonValue::Array()},
                                           {"start", start},
                                           {"end", start + length}}));
        state.Set("seasons", seasons);
    }
    return id;
}

bool IsClaimed(const JsonValue& season, int index) {
    for (const JsonValue& each : season["claimed"].Items()) {
        if (each.AsInt() == index) return true;
    }
    return false;
}

// Reaching the points exactly is enough: 500 experience makes a milestone at 500 due. Any lane
// other than "Free" needs the season's own premium flag, so premium bought in one season opens
// nothing in another.
bool IsDue(const JsonValue& season, const JsonValue& milestone) {
    const bool open = milestone["lane"].AsString() == "Free" || season["premium"].AsBool();
    return open && season["xp"].AsInt64() >= milestone["pointsToReach"].AsInt64() &&
           !IsClaimed(season, milestone["index"].AsInt());
}

/// Grants the milestone's reward of the season, recorded as the claim "battlePass:<season>:milestone<index>", and adds
/// it to the receipt.
void GrantInto(World& world, Player& player, const std::string& season, const JsonValue& milestone,
               JsonValue& receipt) {
    const JsonValue reward = milestone["reward"];
    Grant(player, reward);
    RecordGrant(world, player, "battlePass:" + season + ":milestone" + std::to_string(milestone["index"].AsInt()));
    // Amounts are added to what the receipt holds, so one receipt can cover many milestones: 100
    // gold and then 50 make 150.
    receipt.Set("gold", receipt["gold"].AsInt64() + reward["gold"].AsInt64());
    receipt.Set("gems", receipt["gems"].AsInt() + reward["gems"].AsInt());
    receipt.Set("tokens", receipt["tokens"].AsInt() + reward["tokens"].AsInt());
    JsonValue weapons = receipt["weapons"].IsArray() ? receipt["weapons"] : JsonValue::Array();
    // The reward lists bare ids, while the receipt carries each as an object with an "id".
    for (const JsonValue& id : reward["weapons"].Items()) weapons.Append(JsonValue::Object({{"id", id}}));
    receipt.Set("weapons", weapons);
    JsonValue gears = receipt["gears"].IsArray() ? receipt["gears"] : JsonValue::Array();
    for (const JsonValue& id : reward["gears"].Items()) gears.Append(JsonValue::Object({{"id", id}}));
    receipt.Set("gears", gears);
}

// Every field is present from the start, so a claim that grants nothing still answers with zeros
// and empty lists.
JsonValue EmptyReceipt() {
    return JsonValue::Object(
        {{"gold", 0}, {"gems", 0}, {"tokens", 0}, {"weapons", JsonValue::Array()}, {"gears", JsonValue::Array()}});
}

JsonValue Get(const Call& call) {
    if (!IsOn(call.world)) return {};
    Player& player = call.CurrentPlayer();
    const std::string id = CurrentSeason(call.world, player);
    const JsonValue season = State(player)["seasons"][id];
    const JsonValue rules = Rules(call.world);
    JsonValue milestones = JsonValue::Array();
    for (const JsonValue& milestone : rules["milestones"].Items()) {
        JsonValue entry = milestone;
        entry.Set("claimed", IsClaimed(season, milestone["index"].AsInt()));
        milestones.Append(entry);
    }
    return JsonValue::Object({{"battlePass", JsonValue::Object({{"id", id},
                                                                {"startDate", season["start"]},
                                                                {"endDate", season["end"]},
                                                                {"paidForPremium", season["premium"].AsBool()},
                                                                {"currentExperience", season["xp"].AsInt()},
                                                                {"theme", rules["theme"]},
                                                                {"milestones", milestones}})}});
}

JsonValue ClaimMilestone(const Call& call) {
    if (!IsOn(call.world)) throw Refusal("KVX-BP-000", "no battle pass");
    Player& player = call.CurrentPlayer();
    const std::string id = CurrentSeason(call.world, player);
    JsonValue seasons = State(player)["seasons"];
    JsonValue season = seasons[id];
    // A request without an index becomes -1, which ends in the "no such milestone" refusal unless
    // the content has a milestone numbered so.
    const int index = call.body["milestoneIndex"].AsInt(-1);
    for (const JsonValue& milestone : Rules(call.world)["milestones"].Items()) {
        if (milestone["index"].AsInt() != index) continue;
        // Tested before IsDue, which is also false for a claimed milestone and would give the
        // wrong refusal.
        if (IsClaimed(season, index)) throw Refusal("KVX-BP-002", "milestone claimed already");
        if (!IsDue(season, milestone)) throw Refusal("KVX-BP-001", "milestone not reached or its lane closed");
        JsonValue claimed = season["claimed"];
        claimed.Append(index);
        season.Set("claimed", claimed);
        seasons.Set(id, season);
        // The claim is stored before the reward is granted.
        State(player).Set("seasons", seasons);
        JsonValue receipt = EmptyReceipt();
        GrantInto(call.world, player, id, milestone, receipt);
        return JsonValue::Object({{"receipt", receipt}});
    }
    throw Refusal("KVX-BP-003", "no such milestone");
}

JsonValue CheckAndClaimPendingMilestones(const Call& call) {
    if (!IsOn(call.world)) return {};
    Player& player = call.CurrentPlayer();
    const std::string current = CurrentSeason(call.world, player);
    JsonValue seasons = State(player)["seasons"];
    JsonValue receipt = EmptyReceipt();
    bool any = false;
    for (const JsonMember& each : seasons.Members()) {
        // The running season is left to ClaimMilestone. A stored season counts as ended from the
        // very second of its end.
        if (each.key == current || each.value["end"].AsInt64() > call.world.UnixNow()) continue;
        JsonValue season = each.value;
        JsonValue claimed = season["claimed"];
        for (const JsonValue& milestone : Rules(call.world)["milestones"].Items()) {
            // Tested with the ended season's own experience, premium flag and claims, but against
            // the milestones of the present content.
            if (!IsDue(season, milestone)) continue;
            claimed.Append(milestone["index"].AsInt());
            GrantInto(call.world, player, each.key, milestone, receipt);
            any = true;
        }
        season.Set("claimed", claimed);
        seasons.Set(each.key, season);
    }
    State(player).Set("seasons", seasons);
    // The push goes out only when something was granted, while the answer carries the receipt
    // either way.
    if (any) call.Push("metagame.battlePassHandler.claimedPendingRewards", receipt);
    return JsonValue::Object({{"receipt", receipt}});
}

/// The purchase of the premium lane opens it on the season running now, and grants nothing else; a purchase of another
/// product through the pass is left to the product.
JsonValue OpenPremiumLane(const Call& call, Player& player, const RedeemOrder& order) {
    // Null tells that this purchase is not the premium lane. It comes before the switch is
    // checked, so other products are not refused while the pass is off.
    if (order.productId != Rules(call.world)["premiumProductId"].AsString()) return {};
    if (!IsOn(call.world)) throw Refusal("KVX-BP-000", "no battle pass");
    const std::string id = CurrentSeason(call.world, player);
    JsonValue seasons = State(player)["seasons"];
    JsonValue season = seasons[id];
    if (season["premium"].AsBool()) throw Refusal("KVX-BP-004", "the premium lane is open already");
    season.Set("premium", true);
    seasons.Set(id, season);
    State(player).Set("seasons", seasons);
    // An empty object rather than null, which sets a handled purchase apart from one passed over
    // above.
    return JsonValue::Object();
}

}  // namespace

JsonValue AddBattlePassXp(World& world, Player& player, int xp) {
    if (!IsOn(world)) return {};
    const std::string id = CurrentSeason(world, player);
    JsonValue seasons = State(player)["seasons"];
    JsonValue season = seasons[id];
    season.Set("xp", season["xp"].AsInt() + xp);
    seasons.Set(id, season);
    State(player).Set("seasons", seasons);
    // "xpCurrent" is the amount just added and "xpTotal" the season's sum: 100 added to 250
    // answers 100 and 350.
    return JsonValue::Object({{"code", "KVX-200"}, {"msg", ""}, {"xpCurrent", xp}, {"xpTotal", season["xp"].AsInt()}});
}

KARVEX_ROUTE("metagame.battlePassHandler.get", Get);
KARVEX_ROUTE("metagame.battlePassHandler.claimMilestone", ClaimMilestone);
KARVEX_ROUTE("metagame.battlePassHandler.checkAndClaimPendingMilestones", CheckAndClaimPendingMilestones);
KARVEX_REDEEM_GRANT("BattlePass", OpenPremiumLane);

}  // namespace karvex::backend
