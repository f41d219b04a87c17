/*
 * Keeps a player's progress in a seasonal mode and works out the win-streak and kill rules the
 * modes share. State lives in player.features under the mode's feature, keyed by event id, and the
 * rules are read from the mode's content file on each use. StateOf hands out a copy, so a change
 * such as CountMatch's lasts once SaveState has put it back. A lost match moves the win streak
 * into "lostStreak", from which KeepWinStreak can restore it for gems.
 */
#include "backend/routes/seasonal_modes.h"

#include <algorithm>

#include "backend/routes/energy.h"
#include "backend/routes/live_events.h"
#include "backend/routes/wallet.h"

namespace karvex::backend {
namespace {

/// More kills than a match can hold are a forged report.
constexpr std::size_t MaxKills = 2000;

}  // namespace

JsonValue SeasonalMode::Rules(World& world) const {
    return world.Content(rulesFile);
}

std::string SeasonalMode::EventIdOf(const Call& call) const {
    const std::string eventId = call.body["eventId"].AsString();
    if (!IsLiveEventOfType(call.world, eventId, eventType)) throw Refusal("KVX-404", unknownEvent);
    return eventId;
}

void SeasonalMode::SpendEnergy(World& world, Player& player) const {
    const JsonValue rules = Rules(world);
    const std::string type = rules["energyType"].AsString(feature);
    Energy& energy = CurrentEnergy(world, player, type);
    const int maximum = world.Content("backend/energies.json")[type]["status"]["maxEnergy"].AsInt();
    // The cost is cut to the energy held, so a short player is not refused: with 3 left and a cost
    // of 5, 3 are spent. A negative cost counts as 0.
    const int cost = std::min(energy.energy, std::max(0, rules["energyCost"].AsInt()));
    if (cost == 0) return;
    // A full energy starts recharging from now on.
    if (energy.energy >= maximum) energy.startDate = world.UnixNow();
    energy.energy -= cost;
}

JsonValue SeasonalMode::StateOf(Player& player, const std::string& eventId) const {
    const JsonValue state = player.features[feature][eventId];
    return state.IsObject() ? state : JsonValue::Object();
}

void SeasonalMode::SaveState(Player& player, const std::string& eventId, const JsonValue& state) const {
    // The whole feature is copied, changed and written back, so the states of the mode's other
    // events stay as they were.
    JsonValue all = player.features[feature];
    if (!all.IsObject()) all = JsonValue::Object();
    all.Set(eventId, state);
    player.features[feature] = all;
}

int WinStreakTiers(const JsonValue& rules) {
    return static_cast<int>(rules["winStreakTierMultipliers"].Size());
}

int StreakCap(const JsonValue& rules) {
    // A bucket of 3 with 4 multipliers caps the streak at 12.
    return std::max(0, rules["winStreakTierBucket"].AsInt() * WinStreakTiers(rules));
}

float WinStreakMultiplier(const JsonValue& rules, int winStreak) {
    const int bucket = rules["winStreakTierBucket"].AsInt();
    const int tiers = WinStreakTiers(rules);
    if (bucket <= 0 || tiers == 0) return 1;
    // With a bucket of 3 and 4 tiers, a streak of 7 takes index 2, and a streak at the cap of 12
    // would give 4 and is held at 3.
    return rules["winStreakTierMultipliers"]
        .At(static_cast<std::size_t>(std::min(winStreak / bucket, tiers - 1)))
        .AsFloat();
}

int CostIndex(const JsonValue& rules, const JsonValue& state) {
    const int prices = static_cast<int>(rules["winStreakProgressionConfig"].Size());
    // An empty price list gives index 0, as the upper bound is kept from falling below 0.
    return std::clamp(state["costIndex"].AsInt(), 0, std::max(0, prices - 1));
}

JsonValue MatchReportOf(const Call& call, std::string_view field) {
    const JsonValue report = call.body[field];
    if (!report.IsObject() || !report["kills"].IsArray() || report["kills"].Size() > MaxKills) {
        throw Refusal("KVX-400", "malformed match report");
    }
    return report;
}

int ScorePointsOf(const JsonValue& targets, std::string_view typeKey, const std::string& targetType) {
    for (const JsonMember& target : targets.Members()) {
        if (target.value[typeKey].AsString() == targetType) return target.value["scorePoints"].AsInt();
    }
    return 0;
}

float HeadshotStreakMultiplier(const std::vector<JsonValue>& multipliers, const JsonValue& kill) {
    const int tier = kill["headshotKillStreak"].AsInt(-1);
    return tier >= 0 && tier < static_cast<int>(multipliers.size())
               ? multipliers[static_cast<std::size_t>(tier)].AsFloat()
               : 1.0F;
}

void CountMatch(JsonValue& state, const JsonValue& rules, bool died) {
    const int winStreak = state["winStreak"].AsInt();
    state.Set("matchCount", state["matchCount"].AsInt() + 1);
    if (died) {
        state.Set("lostStreak", winStreak);
        state.Set("winStreak", 0);
    } else {
        // A survived match wipes the lost streak, so it can be bought back until the next match is
        // counted.
        state.Set("lostStreak", 0);
        state.Set("winStreak", std::min(winStreak + 1, StreakCap(rules)));
    }
}

JsonValue SeasonalMode::KeepWinStreak(const Call& call) const {
    const std::string eventId = EventIdOf(call);
    Player& player = call.CurrentPlayer();
    const JsonValue rules = Rules(call.world);
    JsonValue state = StateOf(player, eventId);
    const int lost = state["lostStreak"].AsInt();
    if (lost <= 0) throw Refusal("KVX-409", "no win streak to keep");
    const int index = CostIndex(rules, state);
    // The charge comes before the state changes, so a charge that throws leaves the lost streak in
    // place.
    Charge(
        player, Currency::Gem,
        JsonValue::Object({{"gems", rules["winStreakProgressionConfig"].At(static_cast<std::size_t>(index)).AsInt()}}));
    const int prices = static_cast<int>(rules["winStreakProgressionConfig"].Size());
    state.Set("winStreak", lost);
    state.Set("lostStreak", 0);
    // The index stops at the last price: three prices are charged as 0, 1, 2, 2 and so on.
    state.Set("costIndex", std::min(index + 1, std::max(0, prices - 1)));
    SaveState(player, eventId, state);
    return {};
}

}  // namespace karvex::backend
