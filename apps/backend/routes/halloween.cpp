// The Halloween mode: the player's play data for an event of the mode, the match's configuration, the report of a
// match, which the server scores itself and adds to the event's progress, and the purchase that keeps a lost win
// streak. Each player's state is kept per event in `features["halloween"]`.

#include <algorithm>
#include <cmath>

#include "backend/routes/live_events.h"
#include "backend/routes/seasonal_modes.h"

namespace karvex::backend {
namespace {

constexpr SeasonalMode Mode{"halloween", "backend/halloween.json", "halloween", "no such Halloween event"};

JsonValue FetchEventData(const Call& call) {
    const std::string eventId = Mode.EventIdOf(call);
    const JsonValue rules = Mode.Rules(call.world);
    const JsonValue state = Mode.StateOf(call.CurrentPlayer(), eventId);
    return JsonValue::Object({{"data", JsonValue::Object({
                                           {"energyCost", rules["energyCost"].AsInt()},
                                           {"matchCount", state["matchCount"].AsInt()},
                                           {"winStreakTierMultipliers", rules["winStreakTierMultipliers"]},
                                           {"winStreak", state["winStreak"].AsInt()},
                                           {"winStreakTierBucket", rules["winStreakTierBucket"].AsInt()},
                                           {"winStreakProgressionConfig", rules["winStreakProgressionConfig"]},
                                           {"winStreakCostIndex", CostIndex(rules, state)},
                                           {"specialGearParts", rules["specialGearParts"]},
                                           {"specialGearDamageBonus", rules["specialGearDamageBonus"].AsFloat()},
                                       })}});
}

JsonValue FetchGameplayConfigData(const Call& call) {
    const std::string eventId = Mode.EventIdOf(call);
    // The game asks for the match's configuration as the match starts, and spends its energy then; the match is
    // counted as started, so that its report is taken once.
    Player& player = call.CurrentPlayer();
    JsonValue state = Mode.StateOf(player, eventId);
    state.Set("started", state["started"].AsInt() + 1);
    Mode.SaveState(player, eventId, state);
    Mode.SpendEnergy(call.world, player);
    return JsonValue::Object({{"data", Mode.Rules(call.world)["gameplay"]}});
}

/// What the server counts of a match: the kills with their streaks and the player's win streak, less the death
/// penalty, with the bonus for taking no damage.
std::int64_t PointsOfMatch(const JsonValue& rules, const JsonValue& report, int winStreak) {
    const JsonValue gameplay = rules["gameplay"];
    const std::vector<JsonValue> multipliers = gameplay["headshotKillStreakConfig"]["streakMultiplier"].Items();
    const float winMultiplier = WinStreakMultiplier(rules, winStreak);
    float score = 0;
    for (const JsonValue& kill : report["kills"].Items()) {
        const int points = ScorePointsOf(gameplay["zombieConfig"], "zombieType", kill["targetType"].AsString());
        score += std::trunc(winMultiplier * static_cast<float>(points) * HeadshotStreakMultiplier(multipliers, kill));
    }
    const JsonValue scoring = gameplay["scoreConfig"];
    if (report["hasDied"].AsBool()) score -= scoring["scorePercentLostByDeath"].AsFloat() * score;
    if (report["damageTaken"].AsInt() <= 0)
        score += winMultiplier * static_cast<float>(scoring["noDamageScore"].AsInt());
    return std::max<std::int64_t>(0, static_cast<std::int64_t>(score));
}

JsonValue ReportGameplayData(const Call& call) {
    const std::string eventId = Mode.EventIdOf(call);
    const JsonValue report = MatchReportOf(call, "reportData");
    Player& player = call.CurrentPlayer();
    const JsonValue rules = Mode.Rules(call.world);
    JsonValue state = Mode.StateOf(player, eventId);
    // A report comes for a match that was started, and only once: a repeated one would add its points again.
    if (state["started"].AsInt() <= 0) throw Refusal("KVX-409", "no match was started");
    AddLiveEventProgress(call.world, player, eventId, PointsOfMatch(rules, report, state["winStreak"].AsInt()));
    state.Set("started", state["started"].AsInt() - 1);
    CountMatch(state, rules, report["hasDied"].AsBool());
    Mode.SaveState(player, eventId, state);
    return {};
}

JsonValue KeepWinStreak(const Call& call) {
    return Mode.KeepWinStreak(call);
}

KARVEX_ROUTE("metagame.halloweenLiveEventHandler.fetchEventData", FetchEventData);
KARVEX_ROUTE("metagame.halloweenLiveEventHandler.fetchGameplayConfigData", FetchGameplayConfigData);
KARVEX_ROUTE("metagame.halloweenLiveEventHandler.reportGameplayData", ReportGameplayData);
KARVEX_ROUTE("metagame.halloweenLiveEventHandler.keepWinStreak", KeepWinStreak);

}  // namespace
}  // namespace karvex::backend
