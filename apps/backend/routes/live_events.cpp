// The live events: their configuration, each player's events with progress, milestones and leaderboards, campaign
// missions scored for the events that count them, and the elite pass. A player's state is kept in
// `features["liveEvents"]`: the moment of the first fetch, from which the events' dates count, and per event the
// progress and the elite pass. The progress is also the player's score in the world's ranking of the event, and each
// reward is one of the world's claims.

#include "backend/routes/live_events.h"

#include <algorithm>
#include <cmath>

#include "backend/routes/squad_wars.h"
#include "backend/routes/wallet.h"
#include "base/bytes.h"

namespace karvex::backend {
namespace {

constexpr const char* EmptyId = "00000000-0000-0000-0000-000000000000";
constexpr const char* Feature = "liveEvents";

JsonValue Rules(World& world) {
    return world.Content("backend/live_events.json");
}

JsonValue State(Player& player) {
    JsonValue state = player.features[Feature];
    return state.IsObject() ? state : JsonValue::Object();
}

void SaveState(Player& player, JsonValue state) {
    player.features[Feature] = std::move(state);
}

void SetProgress(World& world, Player& player, const std::string& eventId, std::int64_t progress);

/// The moment from which the player's events count, set at the first fetch.
std::int64_t Anchor(World& world, Player& player) {
    JsonValue state = State(player);
    if (!state.Contains("anchor")) {
        state.Set("anchor", world.UnixNow());
        SaveState(player, state);
        for (const JsonValue& rules : Rules(world)["events"].Items()) {
            if (rules.Contains("initialProgress")) {
                SetProgress(world, player, rules["id"].AsString(), rules["initialProgress"].AsInt64());
            }
        }
    }
    return state["anchor"].AsInt64();
}

JsonValue EventState(Player& player, const std::string& eventId) {
    return State(player)["events"][eventId];
}

void SetEventState(Player& player, const std::string& eventId, const JsonValue& eventState) {
    JsonValue state = State(player);
    JsonValue events = state["events"];
    events.Set(eventId, eventState);
    state.Set("events", events);
    SaveState(player, state);
}

std::int64_t Progress(Player& player, const JsonValue& rules) {
    const JsonValue own = EventState(player, rules["id"].AsString());
    return own.Contains("progress") ? own["progress"].AsInt64() : rules["initialProgress"].AsInt64();
}

/// The world's claim of a reward, each once per player.
std::string ClaimKey(const std::string& eventId, const std::string& claimableId) {
    return "liveEvents:" + eventId + ":" + claimableId;
}

bool IsClaimed(World& world, Player& player, const std::string& eventId, const std::string& claimableId) {
    return world.claims.IsClaimed(player.info.userId, ClaimKey(eventId, claimableId));
}

/// The ranking of an event's points among the world's players.
std::string RankingKind(const std::string& eventId) {
    return "liveEvents." + eventId;
}

void SetProgress(World& world, Player& player, const std::string& eventId, std::int64_t progress) {
    JsonValue own = EventState(player, eventId);
    own.Set("progress", progress);
    SetEventState(player, eventId, own);
    world.rankings.SetScore(player.info.userId, RankingKind(eventId), progress);
}

/// A claim id of its own for each player and reward, so that one player's id grants nothing to another.
std::string ClaimId(const Player& player, const std::string& eventId, const std::string& reward) {
    const std::string hex = ToHex(Sha1(player.info.userId + "|" + eventId + "|" + reward)).substr(0, 32);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" +
           hex.substr(20, 12);
}

struct Standing {
    std::string name;
    std::string publicId;
    std::int64_t score = 0;
};

/// The rivals at this moment, and the player, best first; ties go to the rival.
std::vector<Standing> Ranking(World& world, Player& player, const JsonValue& rules, std::int64_t anchor) {
    const std::int64_t start = anchor + rules["startOffset"].AsInt64();
    const std::int64_t end = anchor + rules["endOffset"].AsInt64();
    const std::int64_t elapsed = std::clamp<std::int64_t>(std::min(world.UnixNow(), end) - start, 0, end - start);
    std::vector<Standing> ranking;
    for (const JsonValue& rival : Rules(world)["rivals"].Items()) {
        const auto grown =
            static_cast<std::int64_t>(std::floor(rival["rate"].AsDouble() * static_cast<double>(elapsed)));
        ranking.push_back({rival["name"].AsString(), rival["publicId"].AsString(), rival["score"].AsInt64() + grown});
    }
    // The world's players who have scored in the event rank with them: those around the player, or the best.
    const std::string kind = RankingKind(rules["id"].AsString());
    std::vector<RankedPlayer> others = world.rankings.Around(player.info.userId, kind, 25, 25);
    if (others.empty()) others = world.rankings.Top(kind, 50);
    for (const RankedPlayer& other : others) {
        if (other.userId != player.info.userId) ranking.push_back({other.name, other.publicId, other.score});
    }
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const Standing& a, const Standing& b) { return a.score > b.score; });
    const std::int64_t progress = Progress(player, rules);
    const auto place =
        std::find_if(ranking.begin(), ranking.end(), [&](const Standing& other) { return other.score < progress; });
    ranking.insert(place, {player.info.name.empty() ? "You" : player.info.name, player.info.publicId, progress});
    return ranking;
}

/// The reward of a position by the table's boundaries; null when none is due.
JsonValue RewardOfPosition(const JsonValue& rewardConfigs, int position) {
    const std::vector<JsonValue> configs = rewardConfigs.Items();
    for (std::size_t i = 0; i + 1 < configs.size(); ++i) {
        if (position < configs[i + 1]["position"].AsInt()) return configs[i]["reward"];
    }
    return {};
}

bool IsEmptyReward(const JsonValue& reward) {
    return reward.IsNull() || reward.Size() == 0;
}

JsonValue BuildLeaderboard(World& world, Player& player, const JsonValue& rules, std::int64_t anchor) {
    const JsonValue board = rules["leaderboard"];
    JsonValue leaderboard = JsonValue::Object({{"hasLeaderboard", true}, {"matchmakingStatus", "IN_MATCH"}});
    JsonValue configs = JsonValue::Object(
        {{"pointsToUnlock", board["pointsToUnlock"].AsInt64()}, {"rewardConfigs", board["rewardConfigs"]}});
    leaderboard.Set("configs", configs);
    const std::int64_t progress = Progress(player, rules);
    JsonValue entries = JsonValue::Array();
    int playerPosition = 0;
    const std::vector<Standing> ranking = Ranking(world, player, rules, anchor);
    const bool ranked = progress >= board["pointsToUnlock"].AsInt64();
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        const Standing& standing = ranking[i];
        const bool isPlayer = standing.publicId == player.info.publicId;
        if (isPlayer && !ranked) continue;
        const int position = static_cast<int>(entries.Size()) + 1;
        if (isPlayer) playerPosition = position;
        entries.Append(JsonValue::Object({{"position", position},
                                          {"name", standing.name},
                                          {"score", standing.score},
                                          {"publicId", standing.publicId}}));
    }
    leaderboard.Set("entries", entries);
    leaderboard.Set("playerPosition", playerPosition);
    const bool ended = world.UnixNow() > anchor + rules["endOffset"].AsInt64();
    if (ended && playerPosition > 0) {
        const JsonValue reward = RewardOfPosition(board["rewardConfigs"], playerPosition);
        if (!IsEmptyReward(reward)) {
            const std::string id = ClaimId(player, rules["id"].AsString(), "leaderboard");
            const bool claimed = IsClaimed(world, player, rules["id"].AsString(), id);
            leaderboard.Set("result",
                            JsonValue::Object({{"reward", reward}, {"claimableId", id}, {"claimed", claimed}}));
        }
    }
    return leaderboard;
}

JsonValue BuildMilestones(World& world, Player& player, const JsonValue& rules) {
    const std::string eventId = rules["id"].AsString();
    const std::int64_t progress = Progress(player, rules);
    JsonValue milestones = JsonValue::Array();
    int index = 0;
    for (JsonValue milestone : rules["milestones"].Items()) {
        const bool reached = progress >= milestone["pointsToReach"].AsInt64();
        for (const auto& [key, track] :
             {std::pair{"claimableId", "free"}, std::pair{"premiumClaimableId", "premium"}}) {
            const std::string id = ClaimId(player, eventId, std::string(track) + std::to_string(index));
            const bool claimed = IsClaimed(world, player, eventId, id);
            milestone.Set(std::string_view(key) == "claimableId" ? "claimed" : "premiumClaimed", claimed);
            milestone.Set(key, reached && !claimed ? id : EmptyId);
        }
        // A milestone of the configuration may name its own layout, as the gear sets' prizes do.
        if (!milestone["eventHubConfig"].IsObject()) {
            milestone.Set("eventHubConfig",
                          JsonValue::Object({{"layoutType", milestone.Contains("premiumReward") ? "PremiumRewards"
                                                                                                : "MultipleRewards"}}));
        }
        milestones.Append(milestone);
        ++index;
    }
    return JsonValue::Object({{"hasMilestones", milestones.Size() > 0}, {"milestones", milestones}});
}

/// Whether the player may switch an event's elite pass on: the event grants it, or the player is a multiplayer
/// subscriber.
bool HasPremiumStatus(World& world, const Player& player, const JsonValue& rules) {
    return rules["eventsHub"]["premiumStatus"].AsBool() || player.info.premiumPlusExpiry > world.UnixNow();
}

JsonValue BuildEvent(World& world, Player& player, const JsonValue& rules, std::int64_t anchor) {
    JsonValue event = JsonValue::Object();
    for (const char* key :
         {"id", "type", "localizationKey", "layout", "energyType", "contributionMode", "tier", "analyticsData",
          "pointProcessorFilter", "pointProcessors", "pointsBaseConfig", "notificationConfig", "tugOfWar"}) {
        if (rules.Contains(key)) event.Set(key, rules[key]);
    }
    event.Set("startDate", anchor + rules["startOffset"].AsInt64());
    event.Set("endDate", anchor + rules["endOffset"].AsInt64());
    if (rules.Contains("participationDeadline")) {
        event.Set("participationDeadline", anchor + rules["participationDeadline"].AsInt64());
    }
    // A squad's event counts the squad's points.
    event.Set("progress", rules["contributionMode"].AsString() == "Squad" ? SquadWarPoints(world, player.info.userId)
                                                                          : Progress(player, rules));
    event.Set("milestones", BuildMilestones(world, player, rules));
    // An event without a ranking still says so, as the game server does, so that its data counts as complete.
    event.Set("leaderboard", rules.Contains("leaderboard") ? BuildLeaderboard(world, player, rules, anchor)
                                                           : JsonValue::Object({{"hasLeaderboard", false}}));
    JsonValue hub = rules["eventsHub"].IsObject() ? rules["eventsHub"] : JsonValue::Object();
    hub.Set("activeStatus", EventState(player, rules["id"].AsString())["elitePass"].AsBool());
    hub.Set("premiumStatus", HasPremiumStatus(world, player, rules));
    event.Set("eventsHub", hub);
    // The squad's members as its points count them; a player without a squad has no contribution to show.
    if (rules["contributionMode"].AsString() == "Squad") {
        if (auto contribution = SquadContribution(world, player.info.userId, rules["type"].AsString() == "squad_wars"))
            event.Set("squadContribution", std::move(*contribution));
    }
    return event;
}

const JsonValue FindRules(World& world, const std::string& eventId) {
    for (const JsonValue& rules : Rules(world)["events"].Items()) {
        if (rules["id"].AsString() == eventId) return rules;
    }
    throw Refusal("KVX-404", "no such live event");
}

}  // namespace

std::optional<LiveEventWindow> FindLiveEventWindow(World& world, Player& player, const std::string& eventId) {
    for (const JsonValue& rules : Rules(world)["events"].Items()) {
        if (rules["id"].AsString() != eventId) continue;
        const std::int64_t anchor = Anchor(world, player);
        return LiveEventWindow{anchor + rules["startOffset"].AsInt64(), anchor + rules["endOffset"].AsInt64(), rules};
    }
    return std::nullopt;
}

std::vector<std::string> LiveEventIds(World& world) {
    std::vector<std::string> ids;
    for (const JsonValue& rules : Rules(world)["events"].Items()) ids.push_back(rules["id"].AsString());
    return ids;
}

namespace {

JsonValue FetchConfigs(const Call& call) {
    return JsonValue::Object({{"liveEvents", Rules(call.world)["config"]}});
}

JsonValue FetchEvents(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::int64_t anchor = Anchor(call.world, player);
    const JsonValue filter = call.body["eventsFilter"];
    JsonValue events = JsonValue::Array();
    for (const JsonValue& rules : Rules(call.world)["events"].Items()) {
        if (filter.IsArray()) {
            const std::vector<JsonValue> ids = filter.Items();
            if (std::none_of(ids.begin(), ids.end(), [&](const JsonValue& id) { return id == rules["id"]; })) continue;
        }
        events.Append(BuildEvent(call.world, player, rules, anchor));
    }
    return JsonValue::Object({{"events", JsonValue::Object({{"events", events}})}});
}

JsonValue FetchEventLeaderboard(const Call& call) {
    Player& player = call.CurrentPlayer();
    const JsonValue rules = FindRules(call.world, call.body["eventId"].AsString());
    if (!rules.Contains("leaderboard")) return JsonValue::Object({{"leaderboard", JsonValue::Object()}});
    return JsonValue::Object(
        {{"leaderboard", BuildLeaderboard(call.world, player, rules, Anchor(call.world, player))}});
}

std::int64_t PointsOf(const JsonValue& record, const JsonValue& points) {
    if (!record["finished"].AsBool()) return 0;
    std::int64_t total = record["targetsKilled"].AsInt64() * points["perTargetKilled"].AsInt64();
    for (const JsonValue& shot : record["shots"].Items()) {
        for (const JsonValue& hit : shot["hits"].Items()) {
            if (hit["isTarget"].AsBool() && hit["isHeadshot"].AsBool()) total += points["perHeadshot"].AsInt64();
        }
    }
    if (record["victory"].AsBool()) total += points["perVictory"].AsInt64();
    return total;
}

JsonValue ReportSinglePlayerGameplayData(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::int64_t anchor = Anchor(call.world, player);
    const std::int64_t now = call.world.UnixNow();
    const JsonValue points = Rules(call.world)["singlePlayerPoints"];
    std::int64_t scored = 0;
    for (const JsonValue& record : call.body["gameplayData"].Items()) scored += PointsOf(record, points);
    if (scored == 0) return {};
    for (const JsonValue& rules : Rules(call.world)["events"].Items()) {
        const bool running =
            now >= anchor + rules["startOffset"].AsInt64() && now <= anchor + rules["endOffset"].AsInt64();
        const std::vector<JsonValue> modes = rules["pointProcessorFilter"]["gameModes"].Items();
        const bool counts = std::any_of(modes.begin(), modes.end(),
                                        [](const JsonValue& mode) { return mode.AsString() == "SinglePlayer"; });
        if (!running || !counts) continue;
        const std::string eventId = rules["id"].AsString();
        SetProgress(call.world, player, eventId, Progress(player, rules) + scored);
    }
    return {};
}

JsonValue ActivateElitePassInEvent(const Call& call) {
    Player& player = call.CurrentPlayer();
    const JsonValue rules = FindRules(call.world, call.body["eventId"].AsString());
    const std::string eventId = rules["id"].AsString();
    bool hasPremiumTrack = false;
    for (const JsonValue& milestone : rules["milestones"].Items())
        hasPremiumTrack |= milestone.Contains("premiumReward");
    if (!hasPremiumTrack) throw Refusal("KVX-404", "the event has no elite pass");
    if (!HasPremiumStatus(call.world, player, rules)) throw Refusal("KVX-403", "no premium status");
    JsonValue own = EventState(player, eventId);
    own.Set("elitePass", true);
    SetEventState(player, eventId, own);
    return JsonValue::Object({{"activateStatus", true}});
}

/// The receipt of a reward, as the claimable handler answers it.
JsonValue ReceiptOf(const JsonValue& reward) {
    JsonValue receipt = JsonValue::Object(
        {{"gold", reward["gold"].AsInt64()}, {"gems", reward["gems"].AsInt()}, {"tokens", reward["tokens"].AsInt()}});
    for (const char* kind : {"weapons", "gears", "temporaryBoosts"}) {
        JsonValue items = JsonValue::Array();
        for (const JsonValue& id : reward[kind].Items()) items.Append(JsonValue::Object({{"id", id}}));
        receipt.Set(kind, items);
    }
    receipt.Set("mods", reward["mods"].IsArray() ? reward["mods"] : JsonValue::Array());
    receipt.Set("specialBullets", reward["specialBullets"].IsArray() ? reward["specialBullets"] : JsonValue::Array());
    receipt.Set("currencies", reward["currencies"].IsObject() ? reward["currencies"] : JsonValue::Object());
    return receipt;
}

KARVEX_ROUTE("metagame.liveEventsHandler.fetchConfigs", FetchConfigs);
KARVEX_ROUTE("metagame.liveEventsHandler.fetchEvents", FetchEvents);
KARVEX_ROUTE("metagame.liveEventsHandler.fetchEventLeaderboard", FetchEventLeaderboard);
KARVEX_ROUTE("metagame.liveEventsHandler.reportSinglePlayerGameplayData", ReportSinglePlayerGameplayData);
KARVEX_ROUTE("metagame.liveEventsHandler.activateElitePassInEvent", ActivateElitePassInEvent);

}  // namespace

JsonValue ApplyLiveEventClaim(World& world, Player& player, const std::string& claimableId) {
    const std::int64_t anchor = Anchor(world, player);
    for (const JsonValue& rules : Rules(world)["events"].Items()) {
        const std::string eventId = rules["id"].AsString();
        JsonValue reward;
        bool due = false;
        int index = 0;
        const std::int64_t progress = Progress(player, rules);
        for (const JsonValue& milestone : rules["milestones"].Items()) {
            const bool reached = progress >= milestone["pointsToReach"].AsInt64();
            if (claimableId == ClaimId(player, eventId, "free" + std::to_string(index))) {
                reward = milestone["reward"];
                due = reached;
            } else if (claimableId == ClaimId(player, eventId, "premium" + std::to_string(index))) {
                reward = milestone["premiumReward"];
                due = reached && EventState(player, eventId)["elitePass"].AsBool();
            }
            ++index;
        }
        if (rules.Contains("leaderboard") && claimableId == ClaimId(player, eventId, "leaderboard")) {
            const JsonValue result = BuildLeaderboard(world, player, rules, anchor)["result"];
            reward = result["reward"];
            due = !result.IsNull();
        }
        if (reward.IsNull() && !due) continue;
        if (!due) throw Refusal("KVX-403", "reward not reached");
        if (!world.claims.Claim(player.info.userId, ClaimKey(eventId, claimableId), world.UnixNow())) {
            throw Refusal("KVX-409", "reward already claimed");
        }
        JsonValue granted = reward;
        granted.Set("genericCurrencies", reward["currencies"]);
        Grant(player, granted);
        return ReceiptOf(reward);
    }
    return {};
}

bool IsLiveEventOfType(World& world, const std::string& eventId, std::string_view typeWord) {
    for (const JsonValue& rules : Rules(world)["events"].Items()) {
        if (rules["id"].AsString() == eventId) return rules["type"].AsString().find(typeWord) != std::string::npos;
    }
    return false;
}

void AddLiveEventProgress(World& world, Player& player, const std::string& eventId, std::int64_t points) {
    const std::int64_t anchor = Anchor(world, player);
    const std::int64_t now = world.UnixNow();
    for (const JsonValue& rules : Rules(world)["events"].Items()) {
        if (rules["id"].AsString() != eventId) continue;
        const bool running =
            now >= anchor + rules["startOffset"].AsInt64() && now <= anchor + rules["endOffset"].AsInt64();
        if (running && points > 0) SetProgress(world, player, eventId, Progress(player, rules) + points);
    }
}

}  // namespace karvex::backend
