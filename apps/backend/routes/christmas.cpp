// The Christmas mode: the player's play data for an event of the mode, the start of a match with the rifle the
// player takes in, the report of a match, which the server scores itself, answers with its points and adds to the
// event's progress, and the purchase that keeps a lost win streak. Each player's state is kept per event in
// `features["christmas"]`.

#include <algorithm>
#include <cmath>

#include "backend/routes/live_events.h"
#include "backend/routes/seasonal_modes.h"

namespace karvex::backend {
namespace {

constexpr SeasonalMode Mode{"christmas", "backend/christmas.json", "xmas", "no such Christmas event"};

JsonValue FetchEventData(const Call& call) {
    const std::string eventId = Mode.EventIdOf(call);
    const JsonValue rules = Mode.Rules(call.world);
    const JsonValue state = Mode.StateOf(call.CurrentPlayer(), eventId);
    return JsonValue::Object(
        {{"data", JsonValue::Object({
                      {"energyType", rules["energyType"].AsString()},
                      {"energyCost", rules["energyCost"].AsInt()},
                      {"winStreakTierMultipliers", rules["winStreakTierMultipliers"]},
                      {"winStreak", state["winStreak"].AsInt()},
                      {"winStreakTierBucket", rules["winStreakTierBucket"].AsInt()},
                      {"winStreakProgressionConfig", rules["winStreakProgressionConfig"]},
                      {"winStreakCostIndex", CostIndex(rules, state)},
                      {"eventTier", rules["eventTier"].AsInt()},
                      {"totalMatches", state["matchCount"].AsInt()},
                      {"specialGearBasePointsMultiplier", rules["specialGearBasePointsMultiplier"].AsFloat()},
                      {"specialGearParts", rules["specialGearParts"]},
                  })}});
}

/// A match begins with the rifle the player brings; the server remembers it for the report.
JsonValue StartGameplay(const Call& call) {
    const std::string eventId = Mode.EventIdOf(call);
    const std::string weaponId = call.body["weaponId"].AsString();
    if (weaponId.empty()) throw Refusal("KVX-400", "a match needs a weapon");
    Player& player = call.CurrentPlayer();
    JsonValue state = Mode.StateOf(player, eventId);
    state.Set("weaponId", weaponId);
    state.Set("started", state["started"].AsInt() + 1);
    Mode.SaveState(player, eventId, state);
    Mode.SpendEnergy(call.world, player);
    return JsonValue::Object({{"gameplayData", JsonValue::Object({{"config", Mode.Rules(call.world)["gameplay"]}})}});
}

JsonValue Source(std::string_view name, std::string_view operation, float value, float pointsAfter, float delta) {
    return JsonValue::Object({{"name", std::string(name)},
                              {"operationType", std::string(operation)},
                              {"value", value},
                              {"pointsAfter", pointsAfter},
                              {"delta", delta}});
}

/// The server's count of a match, source by source: the kills with their headshot streaks, the win streak's
/// multiplier, the death penalty, and a bonus for the event's special gear worn.
JsonValue PointsOfMatch(const JsonValue& rules, const JsonValue& report, int winStreak) {
    const JsonValue gameplay = rules["gameplay"];
    const std::vector<JsonValue> multipliers = gameplay["headshotKillStreakConfig"]["streakMultiplier"].Items();
    float kills = 0;
    for (const JsonValue& kill : report["kills"].Items()) {
        const int points = ScorePointsOf(gameplay["enemiesConfig"], "enemyType", kill["targetType"].AsString());
        kills += static_cast<float>(points) * HeadshotStreakMultiplier(multipliers, kill);
    }
    kills = std::trunc(kills);
    JsonValue sources = JsonValue::Object();
    sources.Set("kills", Source("kills", "add", kills, kills, kills));
    const float streakDelta = std::trunc(kills * (WinStreakMultiplier(rules, winStreak) - 1));
    float points = kills + streakDelta;
    sources.Set("winstreak",
                Source("winstreak", "multiply", WinStreakMultiplier(rules, winStreak), points, streakDelta));
    if (report["hasDied"].AsBool()) {
        const float lost = gameplay["scoreConfig"]["scorePercentLostByDeath"].AsFloat();
        const float after = std::trunc(points - points * lost);
        sources.Set("lose", Source("lose", "subtract", lost, after, after - points));
        points = after;
    }
    int worn = 0;
    for (const JsonValue& part : rules["specialGearParts"].Items()) {
        for (const JsonValue& gear : report["equippedGearIDs"].Items()) {
            if (gear.AsString() == part.AsString()) ++worn;
        }
    }
    const float gearDelta =
        std::trunc(points * rules["specialGearBasePointsMultiplier"].AsFloat() * static_cast<float>(worn));
    if (gearDelta > 0) {
        sources.Set("gear_and_weapons", Source("gear_and_weapons", "add", gearDelta, points + gearDelta, gearDelta));
        points += gearDelta;
    }
    return JsonValue::Object(
        {{"totalPoints", std::max<std::int64_t>(0, static_cast<std::int64_t>(points))}, {"pointsSources", sources}});
}

JsonValue ReportGameplayResult(const Call& call) {
    const std::string eventId = Mode.EventIdOf(call);
    const JsonValue report = MatchReportOf(call, "gameplayResult");
    Player& player = call.CurrentPlayer();
    JsonValue state = Mode.StateOf(player, eventId);
    // A report comes for a match that was started, and only once.
    if (state["started"].AsInt() <= 0) throw Refusal("KVX-409", "no match was started");
    const JsonValue rules = Mode.Rules(call.world);
    const JsonValue result = PointsOfMatch(rules, report, state["winStreak"].AsInt());
    AddLiveEventProgress(call.world, player, eventId, result["totalPoints"].AsInt64());
    state.Set("started", state["started"].AsInt() - 1);
    CountMatch(state, rules, report["hasDied"].AsBool());
    Mode.SaveState(player, eventId, state);
    return JsonValue::Object({{"result", result}});
}

JsonValue KeepWinStreak(const Call& call) {
    return Mode.KeepWinStreak(call);
}

KARVEX_ROUTE("metagame.xmasEventHandler.fetchEventData", FetchEventData);
KARVEX_ROUTE("metagame.xmasEventHandler.startGameplay", StartGameplay);
KARVEX_ROUTE("metagame.xmasEventHandler.reportGameplayResult", ReportGameplayResult);
KARVEX_ROUTE("metagame.xmasEventHandler.keepWinStreak", KeepWinStreak);

}  // namespace
}  // namespace karvex::backend
