// The live events: their configuration, each player's events with progress, milestones and leaderboards, campaign
// missions scored for the events that count them, and the elite pass. A player's state is kept in
// `features["liveEvents"]`: the moment of the first fetch, from which the events' dates count, and per running of an
// event the progress and the elite pass. The progress is also the player's score in the world's ranking of that
// running, and each reward is one of the world's claims.
//
// The calendar goes on: an event whose definition has a "recurrence" runs again "every" seconds after its first
// running, each time under an id of its own (the definition's id, a dot and the running's number from 1; the first
// keeps the bare id), with its progress, milestones, ranking and claims afresh. A running stays listed once it has
// ended, for its prizes, at least "rewards" seconds and until the next one is announced, "announce" seconds before
// it starts (without "announce", as soon as the rewards' time is over), or starts.

#include "backend/routes/live_events.h"

#include <algorithm>
#include <cmath>

#include "backend/routes/claims.h"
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

/// Integer division that rounds towards minus infinity, for moments before a first running.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return q * b > a ? q - 1 : q;
}

/// A running of an event: its definition, with the running's own id, and its dates.
struct Occurrence {
    JsonValue rules;
    std::int64_t number = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::int64_t shift = 0;
};

/// Seconds between the starts of two runnings; 0 when the event runs once. Never less than a running lasts, so that
/// two runnings of one event never overlap: at most the next starts as the last ends.
std::int64_t Every(const JsonValue& rules) {
    const std::int64_t every = rules["recurrence"]["every"].AsInt64();
    if (every <= 0) return 0;
    return std::max<std::int64_t>({every, rules["endOffset"].AsInt64() - rules["startOffset"].AsInt64(), 1});
}

/// The running that the player's list shows at `now`: the latest one announced, once the one before it has been
/// listed ended for its rewards' time, and in any case the latest one started.
std::int64_t ListedNumber(const JsonValue& rules, std::int64_t anchor, std::int64_t now) {
    const std::int64_t every = Every(rules);
    if (every == 0) return 0;
    const JsonValue recurrence = rules["recurrence"];
    const std::int64_t firstStart = anchor + rules["startOffset"].AsInt64();
    const std::int64_t firstEnd = anchor + rules["endOffset"].AsInt64();
    const std::int64_t rewards = std::clamp<std::int64_t>(recurrence["rewards"].AsInt64(), 0, every);
    std::int64_t number = FloorDiv(now - firstEnd - rewards, every) + 1;
    if (recurrence.Contains("announce")) {
        const std::int64_t announce = std::clamp<std::int64_t>(recurrence["announce"].AsInt64(), 0, every);
        number = std::min(number, FloorDiv(now - firstStart + announce, every));
    }
    return std::max<std::int64_t>({0, number, FloorDiv(now - firstStart, every)});
}

std::string OccurrenceId(const std::string& eventId, std::int64_t number) {
    return number == 0 ? eventId : eventId + "." + std::to_string(number);
}

Occurrence OccurrenceOf(const JsonValue& definition, std::int64_t anchor, std::int64_t number) {
    Occurrence occurrence{definition, number};
    occurrence.shift = number * Every(definition);
    occurrence.start = anchor + definition["startOffset"].AsInt64() + occurrence.shift;
    occurrence.end = anchor + definition["endOffset"].AsInt64() + occurrence.shift;
    occurrence.rules.Set("id", OccurrenceId(definition["id"].AsString(), number));
    // Only the first running starts with the progress that the definition gives the player.
    if (number > 0) occurrence.rules.Remove("initialProgress");
    return occurrence;
}

Occurrence CurrentOccurrence(World& world, std::int64_t anchor, const JsonValue& definition) {
    return OccurrenceOf(definition, anchor, ListedNumber(definition, anchor, world.UnixNow()));
}

/// The definition and running number that an id names: a definition's own id is its first running.
std::optional<std::pair<JsonValue, std::int64_t>> ParseOccurrenceId(World& world, const std::string& id) {
    for (const JsonValue& definition : Rules(world)["events"].Items()) {
        const std::string base = definition["id"].AsString();
        if (id == base) return std::pair{definition, std::int64_t{0}};
        if (Every(definition) == 0 || id.size() <= base.size() + 1 || !id.starts_with(base + ".")) continue;
        const std::string digits = id.substr(base.size() + 1);
        if (digits.size() > 12 || digits.front() == '0' ||
            !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        return std::pair{definition, std::stoll(digits)};
    }
    return std::nullopt;
}

/// The running that an id names, up to the one listed now; none for a later or an unknown one.
std::optional<Occurrence> FindOccurrence(World& world, Player& player, const std::string& id) {
    const auto parsed = ParseOccurrenceId(world, id);
    if (!parsed) return std::nullopt;
    const std::int64_t anchor = Anchor(world, player);
    if (parsed->second > ListedNumber(parsed->first, anchor, world.UnixNow())) return std::nullopt;
    return OccurrenceOf(parsed->first, anchor, parsed->second);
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
std::vector<Standing> Ranking(World& world, Player& player, const Occurrence& occurrence) {
    const JsonValue& rules = occurrence.rules;
    const std::int64_t start = occurrence.start;
    const std::int64_t end = occurrence.end;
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

JsonValue BuildLeaderboard(World& world, Player& player, const Occurrence& occurrence) {
    const JsonValue& rules = occurrence.rules;
    const JsonValue board = rules["leaderboard"];
    JsonValue leaderboard = JsonValue::Object({{"hasLeaderboard", true}, {"matchmakingStatus", "IN_MATCH"}});
    JsonValue configs = JsonValue::Object(
        {{"pointsToUnlock", board["pointsToUnlock"].AsInt64()}, {"rewardConfigs", board["rewardConfigs"]}});
    leaderboard.Set("configs", configs);
    const std::int64_t progress = Progress(player, rules);
    JsonValue entries = JsonValue::Array();
    int playerPosition = 0;
    const std::vector<Standing> ranking = Ranking(world, player, occurrence);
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
    const bool ended = world.UnixNow() > occurrence.end;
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

/// A deep link of the hub that names another event names that event's running now.
JsonValue LinkToCurrent(World& world, std::int64_t anchor, JsonValue hub) {
    for (const JsonMember& member : hub.Members()) {
        JsonValue args = member.value["args"];
        if (!args.IsObject() || !args["eventId"].IsString()) continue;
        const auto parsed = ParseOccurrenceId(world, args["eventId"].AsString());
        if (!parsed || parsed->second != 0) continue;
        args.Set("eventId", CurrentOccurrence(world, anchor, parsed->first).rules["id"]);
        JsonValue link = member.value;
        link.Set("args", args);
        hub.Set(member.key, link);
    }
    return hub;
}

JsonValue BuildEvent(World& world, Player& player, const Occurrence& occurrence, std::int64_t anchor) {
    const JsonValue& rules = occurrence.rules;
    JsonValue event = JsonValue::Object();
    for (const char* key :
         {"id", "type", "localizationKey", "layout", "energyType", "contributionMode", "tier", "analyticsData",
          "pointProcessorFilter", "pointProcessors", "pointsBaseConfig", "notificationConfig", "tugOfWar"}) {
        if (rules.Contains(key)) event.Set(key, rules[key]);
    }
    event.Set("startDate", occurrence.start);
    event.Set("endDate", occurrence.end);
    if (rules.Contains("participationDeadline")) {
        event.Set("participationDeadline", anchor + rules["participationDeadline"].AsInt64() + occurrence.shift);
    }
    // A squad's event counts the squad's points.
    event.Set("progress", rules["contributionMode"].AsString() == "Squad" ? SquadWarPoints(world, player.info.userId)
                                                                          : Progress(player, rules));
    event.Set("milestones", BuildMilestones(world, player, rules));
    // An event without a ranking still says so, as the game server does, so that its data counts as complete.
    event.Set("leaderboard", rules.Contains("leaderboard") ? BuildLeaderboard(world, player, occurrence)
                                                           : JsonValue::Object({{"hasLeaderboard", false}}));
    JsonValue hub =
        rules["eventsHub"].IsObject() ? LinkToCurrent(world, anchor, rules["eventsHub"]) : JsonValue::Object();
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

Occurrence FindRules(World& world, Player& player, const std::string& eventId) {
    if (auto occurrence = FindOccurrence(world, player, eventId)) return std::move(*occurrence);
    throw Refusal("KVX-404", "no such live event");
}

}  // namespace

std::optional<LiveEventWindow> FindLiveEventWindow(World& world, Player& player, const std::string& eventId) {
    auto occurrence = FindOccurrence(world, player, eventId);
    if (!occurrence) return std::nullopt;
    return LiveEventWindow{occurrence->start, occurrence->end, std::move(occurrence->rules)};
}

std::vector<std::string> LiveEventIds(World& world, Player& player) {
    const std::int64_t anchor = Anchor(world, player);
    std::vector<std::string> ids;
    for (const JsonValue& definition : Rules(world)["events"].Items())
        ids.push_back(CurrentOccurrence(world, anchor, definition).rules["id"].AsString());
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
    for (const JsonValue& definition : Rules(call.world)["events"].Items()) {
        const Occurrence occurrence = CurrentOccurrence(call.world, anchor, definition);
        if (filter.IsArray()) {
            const std::vector<JsonValue> ids = filter.Items();
            if (std::none_of(ids.begin(), ids.end(), [&](const JsonValue& id) { return id == occurrence.rules["id"]; }))
                continue;
        }
        events.Append(BuildEvent(call.world, player, occurrence, anchor));
    }
    return JsonValue::Object({{"events", JsonValue::Object({{"events", events}})}});
}

JsonValue FetchEventLeaderboard(const Call& call) {
    Player& player = call.CurrentPlayer();
    const Occurrence occurrence = FindRules(call.world, player, call.body["eventId"].AsString());
    if (!occurrence.rules.Contains("leaderboard")) return JsonValue::Object({{"leaderboard", JsonValue::Object()}});
    return JsonValue::Object({{"leaderboard", BuildLeaderboard(call.world, player, occurrence)}});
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
    for (const JsonValue& definition : Rules(call.world)["events"].Items()) {
        const Occurrence occurrence = CurrentOccurrence(call.world, anchor, definition);
        const JsonValue& rules = occurrence.rules;
        const bool running = now >= occurrence.start && now <= occurrence.end;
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
    const JsonValue rules = FindRules(call.world, player, call.body["eventId"].AsString()).rules;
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
    for (const JsonValue& definition : Rules(world)["events"].Items()) {
        const Occurrence occurrence = CurrentOccurrence(world, anchor, definition);
        const JsonValue& rules = occurrence.rules;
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
            const JsonValue result = BuildLeaderboard(world, player, occurrence)["result"];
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
        const JsonValue receipt = ReceiptOf(reward);
        // Mods, boosts and special bullets join the profile as a kept receipt's do: the game grants them from the
        // receipt, and would lose them at its next reading of the profile if the server did not hold them too.
        GrantReceiptExtras(world, player, receipt);
        return receipt;
    }
    return {};
}

bool IsLiveEventOfType(World& world, const std::string& eventId, std::string_view typeWord) {
    const auto parsed = ParseOccurrenceId(world, eventId);
    return parsed && parsed->first["type"].AsString().find(typeWord) != std::string::npos;
}

void AddLiveEventProgress(World& world, Player& player, const std::string& eventId, std::int64_t points) {
    const std::optional<Occurrence> occurrence = FindOccurrence(world, player, eventId);
    if (!occurrence) return;
    const std::int64_t now = world.UnixNow();
    const bool running = now >= occurrence->start && now <= occurrence->end;
    if (running && points > 0) SetProgress(world, player, eventId, Progress(player, occurrence->rules) + points);
}

}  // namespace karvex::backend
