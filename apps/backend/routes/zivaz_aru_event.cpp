// The zivaz-aru live event: a tournament level played for an event of the kind, started and then reported to the
// event. The event's points of a level are those the tournament counts, its "scoreDelta", with the headshots and
// kills of the level by the rules of `content/backend/zivaz_aru_event.json`. Each player's state is kept per event in
// `features["zivazAruEvent"]`: the levels started and not yet reported, and those reported.

#include <algorithm>

#include "backend/routes/energy.h"
#include "backend/routes/live_events.h"

namespace karvex::backend {
namespace {

constexpr const char* Feature = "zivazAruEvent";

JsonValue Rules(World& world) {
    return world.Content("backend/zivaz_aru_event.json");
}

/// The event named by the request; refused unless it is a zivaz-aru event of the stand-in running for the player.
std::string EventIdOf(const Call& call) {
    const std::string eventId = call.body["eventId"].AsString();
    if (!IsLiveEventOfType(call.world, eventId, "zivazaru")) throw Refusal("KVX-404", "no such zivaz-aru event");
    const std::optional<LiveEventWindow> window = FindLiveEventWindow(call.world, call.CurrentPlayer(), eventId);
    const std::int64_t now = call.world.UnixNow();
    if (!window || now < window->start || now >= window->end) throw Refusal("KVX-410", "the event is not running");
    return eventId;
}

JsonValue StateOf(Player& player, const std::string& eventId) {
    const JsonValue state = player.features[Feature][eventId];
    return state.IsObject() ? state : JsonValue::Object();
}

void SaveState(Player& player, const std::string& eventId, const JsonValue& state) {
    JsonValue all = player.features[Feature];
    if (!all.IsObject()) all = JsonValue::Object();
    all.Set(eventId, state);
    player.features[Feature] = all;
}

JsonValue StartLevel(const Call& call) {
    const std::string eventId = EventIdOf(call);
    Player& player = call.CurrentPlayer();
    // The game spends its own copy of the level's energy as the level starts; this one follows it.
    Energy& energy = CurrentEnergy(call.world, player, "zivazAru");
    if (energy.energy > 0) --energy.energy;
    JsonValue state = StateOf(player, eventId);
    state.Set("started", state["started"].AsInt() + 1);
    SaveState(player, eventId, state);
    return {};
}

/// A level's points for the event: the tournament's, and the event's own for its headshots, kills and a win, each
/// within what one level can hold.
std::int64_t PointsOfLevel(const JsonValue& rules, const JsonValue& result) {
    const int maxTargets = rules["maxTargetsPerLevel"].AsInt(200);
    const int kills = std::clamp(result["kills"].AsInt(), 0, maxTargets);
    const int headshots = std::clamp(result["headshots"].AsInt(), 0, kills);
    const int round = std::clamp(result["roundType"].AsInt(1), 1, 5);
    const std::int64_t score =
        std::clamp<std::int64_t>(result["scoreDelta"].AsInt64(), 0, rules["maxScoreDelta"].AsInt64());
    std::int64_t points = score + kills * rules["pointsPerKill"].AsInt64() +
                          headshots * rules["pointsPerHeadshot"].AsInt64() +
                          (result["won"].AsBool() ? rules["pointsPerWin"].AsInt64() : 0);
    return points * round;
}

JsonValue ReportResult(const Call& call) {
    const std::string eventId = EventIdOf(call);
    const JsonValue result = call.body["result"];
    if (!result.IsObject()) throw Refusal("KVX-400", "malformed level result");
    Player& player = call.CurrentPlayer();
    JsonValue state = StateOf(player, eventId);
    // A result comes for a level that was started, once.
    if (state["started"].AsInt() <= 0) throw Refusal("KVX-409", "no level was started");
    const std::int64_t points = PointsOfLevel(Rules(call.world), result);
    AddLiveEventProgress(call.world, player, eventId, points);
    state.Set("started", state["started"].AsInt() - 1);
    state.Set("reported", state["reported"].AsInt() + 1);
    state.Set("points", state["points"].AsInt64() + points);
    SaveState(player, eventId, state);
    return JsonValue::Object({{"msg", "counted"}});
}

KARVEX_ROUTE("metagame.liveEventZivazAru.startLevel", StartLevel);
KARVEX_ROUTE("metagame.liveEventZivazAru.reportResult", ReportResult);

}  // namespace
}  // namespace karvex::backend
