// Achievements: each is a chain of steps reached by a count that the stand-in knows of the player. A step is
// collected once, after it was reached; its prize is its tier's for that step number. The game counts a few steps
// itself ("device"): the stand-in takes its word that they were reached, and only remembers their collection.

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "backend/routes/achievements.h"

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/power_score.h"
#include "backend/routes/pvp_hub.h"
#include "backend/routes/wallet.h"
#include "base/fields.h"

namespace karvex::backend {
namespace {

// Keeps each player's achievement progress, hands out step prizes and badges, and answers the
// metrics request. The rules come from content on each request, while what a player has collected,
// claimed or counted lives in features["achievements"], which State repairs before use. A step's
// number comes from CounterOf and Count; StatusOf turns it into statuses, and the collecting
// routes refuse what has not been reached. Other features feed the numbers through
// CountTowardsAchievement and AddToMetric. The handlers change a member by taking it out, editing
// it and setting it back on the state, so a change without that last Set may be lost.
constexpr int AwaitingStart = 0;
// The four values go out as plain numbers in "stepStatus", so renumbering them changes what the
// game receives.
constexpr int InProgress = 1;
constexpr int Completed = 2;
constexpr int Collected = 3;

JsonValue Rules(World& world) {
    return world.Content("backend/achievements.json");
}

/// {"collected": {type: [steps]}, "badges": {type: "Claimed" or "Equipped"}, "counters": {type: n}}.
JsonValue& State(Player& player) {
    // A reference into the player's features, so what callers Set on it is stored with the player.
    // Each part is put back as an object if it is missing or of another kind, which lets callers
    // index all three without checking.
    JsonValue& state = player.features["achievements"];
    if (!state.IsObject()) state = JsonValue::Object();
    for (const char* part : {"collected", "badges", "counters"}) {
        if (!state[part].IsObject()) state.Set(part, JsonValue::Object());
    }
    return state;
}

bool IsCollected(Player& player, const std::string& type, int step) {
    for (const JsonValue& each : State(player)["collected"][type].Items()) {
        if (each.AsInt() == step) return true;
    }
    return false;
}

// Counts the weapons on which every listed part has reached the level. With level 10 and parts A
// and B, a weapon with A at 10 and B at 9 does not count, nor does one that has no entry for B.
int WeaponsMaxed(World& world, const Player& player) {
    const JsonValue terms = world.Content("backend/upgraded_weapons.json");
    const int level = terms["level"].AsInt();
    int count = 0;
    for (const Weapon& weapon : player.weapons) {
        // Without any listed parts the loop below would find nothing to object to, so starting
        // from false keeps every weapon from counting as maxed.
        bool maxed = terms["parts"].Size() > 0;
        for (const JsonValue& part : terms["parts"].Items()) {
            const auto found = weapon.upgrades.find(part.AsString());
            if (found == weapon.upgrades.end() || found->second.level < level) maxed = false;
        }
        if (maxed) ++count;
    }
    return count;
}

std::int64_t Count(World& world, Player& player, const std::string& type, const std::string& counter) {
    if (counter == "xpLevel") return player.info.xpLevel;
    if (counter == "weaponsOwned") return static_cast<std::int64_t>(player.weapons.size());
    // The starting outfit is owned from the first sign-in on; it is given, not collected.
    if (counter == "gearsOwned")
        return std::ranges::count_if(player.gears,
                                     [&](const Gear& gear) { return !IsStartingGear(world, gear.gearId); });
    if (counter == "weaponsMaxed") return WeaponsMaxed(world, player);
    // Any other counter name ends here, and the number is looked up by achievement type, not by
    // that name. That includes "device", so callers must sort out the device steps before they
    // call.
    return State(player)["counters"][type].AsInt64();
}

/// The step's counter: the rule's, or another for one step.
std::string CounterOf(const JsonValue& rule, int step) {
    // A rule may let the game count most steps and the server a single one: with counter "device"
    // and serverSteps {"2": "weaponsOwned"}, step 2 is checked against the weapons owned and the
    // other steps are the game's.
    const JsonValue own = rule["serverSteps"][std::to_string(step)];
    return own.IsString() ? own.AsString() : rule["counter"].AsString();
}

JsonValue StatusOf(World& world, Player& player, const std::string& type) {
    const JsonValue rule = Rules(world)["rules"][type];
    const std::vector<JsonValue> thresholds = rule["thresholds"].Items();
    JsonValue steps = JsonValue::Array();
    // An achievement without thresholds starts as not collected, otherwise its badge could be
    // claimed for no steps at all.
    bool allCollected = !thresholds.empty();
    bool started = false;
    for (int step = 0; step < static_cast<int>(thresholds.size()); ++step) {
        const bool collected = IsCollected(player, type, step);
        allCollected = allCollected && collected;
        const std::string counter = CounterOf(rule, step);
        // The server has no count for these, so an uncollected one is left out of the answer
        // instead of being given a guessed status. It has already been weighed in allCollected
        // above, so it still holds the badge back.
        if (counter == "device") {
            if (collected)
                steps.Append(JsonValue::Object({{"stepNumber", step}, {"progress", 1}, {"stepStatus", Collected}}));
            continue;
        }
        const std::int64_t count = Count(world, player, type, counter);
        const std::int64_t target = std::max<std::int64_t>(1, thresholds[step].AsInt64());
        int status = AwaitingStart;
        double progress = 0;
        if (collected) {
            status = Collected;
            progress = 1;
        } else if (count >= target) {
            status = Completed;
            progress = 1;
        } else if (!started) {
            status = InProgress;
            progress = static_cast<double>(count) / static_cast<double>(target);
            started = true;
        }
        steps.Append(JsonValue::Object({{"stepNumber", step}, {"progress", progress}, {"stepStatus", status}}));
    }
    const std::string badge = State(player)["badges"][type].AsString();
    return JsonValue::Object({{"steps", steps},
                              {"badgeClaimAvailable", allCollected && badge.empty()},
                              {"badgeClaimed", badge == "Claimed" || badge == "Equipped"},
                              {"isBadgeEquipped", badge == "Equipped"}});
}

// Gives the achievement's number as the decimal text that keys both the rules and the player's
// state, or refuses. Since the badge routes store only keys from here, these can be turned back
// into numbers later.
std::string TypeOf(const Call& call, const char* member) {
    const JsonValue type = call.body[member];
    if (!type.IsInteger() || !Rules(call.world)["rules"].Contains(std::to_string(type.AsInt())))
        throw Refusal("KVX-ACH-001", "no such achievement");
    return std::to_string(type.AsInt());
}

/// On while the section "achievements" says so, which the program sets and an embedded stand-in does not.
JsonValue GetFeatureFlag(const Call& call) {
    const JsonValue section = call.world.backendConfig["achievements"];
    // Both the configuration section and the rules must agree; the rules count as enabled unless
    // they say otherwise, the section does not.
    const bool enabled = section.IsObject() && section["enabled"].AsBool() && Rules(call.world)["enabled"].AsBool(true);
    return JsonValue::Object({{"enabled", enabled}});
}

JsonValue UpdateAchievements(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue achievements = JsonValue::Object();
    for (const JsonValue& type : call.body["achievementTypes"].Items()) {
        const std::string key = std::to_string(type.AsInt());
        // Unknown types are skipped rather than refused, so one of them does not cost the game the
        // statuses of the others.
        if (Rules(call.world)["rules"].Contains(key)) achievements.Set(key, StatusOf(call.world, player, key));
    }
    return JsonValue::Object({{"achievements", achievements}});
}

// All refusals come before the first change, so a refused request leaves the state and the wallet
// as they were. The step is then marked as collected before the prize is granted, and the status
// in the answer, worked out last, already shows it as Collected.
JsonValue CollectStepRewards(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string type = TypeOf(call, "achievement");
    // A missing step becomes -1 and is refused by the range check; a default of 0 would collect
    // the first step by accident.
    const int step = call.body["step"].AsInt(-1);
    const JsonValue rule = Rules(call.world)["rules"][type];
    if (step < 0 || step >= static_cast<int>(rule["thresholds"].Size())) throw Refusal("KVX-ACH-002", "no such step");
    if (IsCollected(player, type, step)) throw Refusal("KVX-ACH-003", "step already collected");
    const std::string counter = CounterOf(rule, step);
    // For a device step there is no count to compare with, so only the range and the earlier
    // collection limit it.
    if (counter != "device" && Count(call.world, player, type, counter) < rule["thresholds"].At(step).AsInt64())
        throw Refusal("KVX-ACH-004", "step not reached");
    JsonValue& state = State(player);
    JsonValue collected = state["collected"];
    JsonValue list = collected[type].IsArray() ? collected[type] : JsonValue::Array();
    list.Append(step);
    collected.Set(type, list);
    state.Set("collected", collected);

    // The zero prize stands if no tier lists the achievement or the tier has no object for this
    // step; the step is still collected then.
    JsonValue prize = JsonValue::Object({{"gold", 0}, {"gems", 0}, {"tokens", 0}});
    const JsonValue rules = Rules(call.world);
    for (const JsonMember& tier : rules["achievementTiers"].Members()) {
        bool listed = false;
        for (const JsonValue& each : tier.value.Items()) listed = listed || std::to_string(each.AsInt()) == type;
        if (!listed) continue;
        // The two tables spell a tier differently: "silverAchievements" is cut to "silver" and
        // raised to "Silver" to find its row in rewardsByTier. A key without "Achievements" is
        // kept whole, because substr takes everything when find fails.
        std::string name = tier.key.substr(0, tier.key.find("Achievements"));
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        const JsonValue reward = rules["rewardsByTier"][name].At(static_cast<std::size_t>(step));
        if (reward.IsObject()) prize = reward;
        // The first tier that lists the achievement decides, even when it yields no prize.
        break;
    }
    Grant(player, prize);
    // The text names achievement and step, for example "achievements:7:step2", so each collection
    // is recorded under a name of its own.
    RecordGrant(call.world, player, "achievements:" + type + ":step" + std::to_string(step));
    return JsonValue::Object({{"achievementStatus", StatusOf(call.world, player, type)}, {"prize", prize}});
}

JsonValue CollectBadge(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string type = TypeOf(call, "achievementType");
    // Availability already requires that no badge is stored for the type, so a second claim is
    // refused here as well.
    if (!StatusOf(call.world, player, type)["badgeClaimAvailable"].AsBool())
        throw Refusal("KVX-ACH-005", "badge not claimable");
    JsonValue& state = State(player);
    JsonValue badges = state["badges"];
    badges.Set(type, "Claimed");
    state.Set("badges", badges);
    RecordGrant(call.world, player, "achievementBadges:" + type);
    return {};
}

// Moves a badge from "Claimed" to "Equipped" and puts any other equipped one back to "Claimed", so
// that one badge at most is worn. Equipping the worn badge again is accepted.
JsonValue EquipBadge(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string type = TypeOf(call, "achievementType");
    JsonValue& state = State(player);
    JsonValue badges = state["badges"];
    const std::string badge = badges[type].AsString();
    if (badge != "Claimed" && badge != "Equipped") throw Refusal("KVX-ACH-006", "badge not claimed");
    // Stays -1 in the answer when no other badge was equipped.
    int previous = -1;
    for (const JsonMember& each : badges.Members()) {
        if (each.value.AsString() == "Equipped" && each.key != type) {
            previous = std::stoi(each.key);
            badges.Set(each.key, "Claimed");
        }
    }
    badges.Set(type, "Equipped");
    state.Set("badges", badges);
    return JsonValue::Object({{"previouslyEquippedBadge", previous}});
}

JsonValue UnequipBadge(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string type = TypeOf(call, "achievementType");
    JsonValue& state = State(player);
    JsonValue badges = state["badges"];
    if (badges[type].AsString() != "Equipped") throw Refusal("KVX-ACH-007", "badge not equipped");
    // Back to "Claimed", not removed: an empty entry would make the badge claimable a second time.
    badges.Set(type, "Claimed");
    state.Set("badges", badges);
    return {};
}

JsonValue GetTiersAndRewards(const Call& call) {
    const JsonValue rules = Rules(call.world);
    return JsonValue::Object({{"achievementTiers", rules["achievementTiers"]},
                              {"achievementsRewards", JsonValue::Object({{"rewardsByTier", rules["rewardsByTier"]}})}});
}

/// The metrics that the stand-in keeps in the player's feature "metrics" (the zivaz-aru event's kills and headshots
/// add up there), else the arena's lifetime metrics. Names it does not hold are left out.
JsonValue GetMetrics(const Call& call) {
    Player& player = call.CurrentPlayer();
    const JsonValue kept = player.features["metrics"];
    const JsonValue arena = ArenaMetricsOf(call.world, player);
    JsonValue metrics = JsonValue::Object();
    // The names asked for are the member keys; their values are not looked at. A name held in both
    // places is answered from the player's own metrics.
    for (const JsonMember& asked : call.body["metrics"].Members()) {
        if (kept.Contains(asked.key)) {
            metrics.Set(asked.key, kept[asked.key].AsInt64());
        } else if (arena.Contains(asked.key)) {
            metrics.Set(asked.key, arena[asked.key].AsInt64());
        }
    }
    return JsonValue::Object({{"metrics", metrics}});
}

}  // namespace

// Registration runs while the program's static variables are initialised, before any request. The
// handlers have internal linkage, so the pointer handed over here is the way to reach them. The
// macro names its variable after the handler, so one handler cannot be registered twice in this
// scope.
KARVEX_ROUTE("metagame.achievementsHandler.getFeatureFlag", GetFeatureFlag);
KARVEX_ROUTE("metagame.achievementsHandler.updateAchievements", UpdateAchievements);
KARVEX_ROUTE("metagame.achievementsHandler.collectStepRewards", CollectStepRewards);
KARVEX_ROUTE("metagame.achievementsHandler.collectBadge", CollectBadge);
KARVEX_ROUTE("metagame.achievementsHandler.equipBadge", EquipBadge);
KARVEX_ROUTE("metagame.achievementsHandler.unequipBadge", UnequipBadge);
KARVEX_ROUTE("metagame.achievementsHandler.getAchievementsTiersAndRewards", GetTiersAndRewards);
KARVEX_ROUTE("metagame.metricsHandler.getMetrics", GetMetrics);

// The count shows only for steps whose counter falls through to the stored counters in Count; for
// "weaponsOwned" and the like it is never read.
void CountTowardsAchievement(Player& player, int type, std::int64_t by) {
    JsonValue& state = State(player);
    JsonValue counters = state["counters"];
    const std::string key = std::to_string(type);
    counters.Set(key, counters[key].AsInt64() + by);
    state.Set("counters", counters);
}

void AddToMetric(Player& player, const std::string& name, std::int64_t by) {
    // Starts from an empty object if the feature is missing or of another kind, so the first
    // addition to a metric begins at zero.
    JsonValue metrics = player.features["metrics"].IsObject() ? player.features["metrics"] : JsonValue::Object();
    metrics.Set(name, metrics[name].AsInt64() + by);
    player.features["metrics"] = metrics;
}

}  // namespace karvex::backend
