// Squad wars: a squad opts in (its owner or officials decide), meets one enemy squad of the world in each squad-wars
// event, and scores its members' points; after the event's end the result is settled once for both squads, moving their
// trophies, and each member's rewards are kept as a claim, granted once.
#include <algorithm>
#include <string>

#include "backend/routes.h"
#include "backend/routes/claims.h"
#include "backend/routes/live_events.h"
#include "backend/routes/squad_wars.h"

namespace karvex::backend {
namespace {

constexpr const char* Feature = "squadWars";

/// A member's war points: a tenth of their arena points, and whatever the war itself gave them.
std::int64_t PointsOf(World& world, const std::string& userId) {
    return world.rankings.Score(userId, "arena").value_or(0) / 10 +
           world.rankings.Score(userId, "squadWars").value_or(0);
}

std::optional<Membership> SquadOf(const Call& call, const Player& player) {
    return call.world.clans.MembershipOf(player.info.userId);
}

bool Participates(const Clan& clan) {
    return clan.extra[Feature]["participation"].AsBool();
}

LiveEventWindow SquadWarsEvent(const Call& call, Player& player) {
    const std::string eventId = call.body["eventId"].AsString();
    auto window = FindLiveEventWindow(call.world, player, eventId);
    if (!window || window->rules["type"].AsString() != "squad_wars") throw Refusal("KVX-404", "no such squad war");
    return *window;
}

/// The enemy of the squad in the event: chosen once among the other squads that are not at war with anyone else in
/// it, in the order the squads were made, and kept on both.
std::optional<Clan> EnemyOf(const Call& call, Clan& clan, const std::string& eventId) {
    const std::string kept = clan.extra[Feature]["enemies"][eventId].AsString();
    if (!kept.empty()) return call.world.clans.Find(kept);
    for (Clan& other : call.world.clans.Search("", "", std::nullopt, 0, 1000)) {
        if (other.clanId == clan.clanId || call.world.clans.MemberCount(other.clanId) == 0) continue;
        if (!other.extra[Feature]["enemies"][eventId].AsString().empty()) continue;
        for (auto* side : {&clan, &other}) {
            JsonValue state = side->extra[Feature].IsObject() ? side->extra[Feature] : JsonValue::Object();
            JsonValue enemies = state["enemies"].IsObject() ? state["enemies"] : JsonValue::Object();
            enemies.Set(eventId, side == &clan ? other.clanId : clan.clanId);
            state.Set("enemies", enemies);
            side->extra.Set(Feature, state);
            call.world.clans.Update(*side);
        }
        return other;
    }
    return std::nullopt;
}

struct Squad {
    JsonValue json;
    std::int64_t points = 0;
};

/// The squad's members whose points count, best first with their places and points, and those whose points do not.
struct Contribution {
    JsonValue json;
    std::int64_t points = 0;
};

/// Whose points count: those who scored, as the war's lists show them; every member; or no one.
enum class Counted { Scorers, Everyone, Nobody };

Contribution ContributionOf(World& world, const std::string& clanId, Counted counted) {
    JsonValue contributors = JsonValue::Array();
    JsonValue idle = JsonValue::Array();
    std::vector<std::pair<std::int64_t, Membership>> members;
    for (const Membership& member : world.clans.Members(clanId))
        members.emplace_back(PointsOf(world, member.userId), member);
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::int64_t total = 0;
    int position = 0;
    for (const auto& [points, member] : members) {
        const Player* player = world.FindPlayer(member.userId);
        JsonValue entry = JsonValue::Object({{"publicId", member.publicId},
                                             {"name", member.name},
                                             {"countryCode", player ? player->info.countryCode : std::string()},
                                             {"patent", player ? player->info.currentPatent : 0}});
        if (counted == Counted::Nobody || (counted == Counted::Scorers && points <= 0)) {
            idle.Append(entry);
            continue;
        }
        entry.Set("position", ++position);
        entry.Set("score", points);
        contributors.Append(entry);
        total += points;
    }
    return {JsonValue::Object({{"contributors", contributors}, {"nonContributors", idle}}), total};
}

Squad SquadSummary(const Call& call, const Clan& clan) {
    Contribution contribution = ContributionOf(call.world, clan.clanId, Counted::Scorers);
    return {JsonValue::Object({{"summary", JsonValue::Object({{"id", clan.clanId},
                                                              {"trophies", clan.extra[Feature]["trophies"].AsInt()},
                                                              {"emblem", clan.emblem},
                                                              {"name", clan.name}})},
                               {"contribution", std::move(contribution.json)}}),
            contribution.points};
}

JsonValue GetSquadParticipation(const Call& call) {
    Player& player = call.CurrentPlayer();
    const auto membership = SquadOf(call, player);
    if (!membership) return JsonValue::Object({{"hasSquad", false}, {"participation", false}});
    const auto clan = call.world.clans.Find(membership->clanId);
    return JsonValue::Object({{"hasSquad", true}, {"participation", clan && Participates(*clan)}});
}

JsonValue SetSquadParticipation(const Call& call) {
    Player& player = call.CurrentPlayer();
    const auto membership = SquadOf(call, player);
    if (!membership || membership->role < ClanRole::Official)
        throw Refusal("SWRS-001", "only a squad's owner and officials sign it up");
    auto clan = call.world.clans.Find(membership->clanId);
    if (!clan) throw Refusal("KVX-404", "no such squad");
    JsonValue state = clan->extra[Feature].IsObject() ? clan->extra[Feature] : JsonValue::Object();
    state.Set("participation", call.body["participation"].AsBool());
    clan->extra.Set(Feature, state);
    call.world.clans.Update(*clan);
    return nullptr;
}

JsonValue GetWarStatus(const Call& call) {
    Player& player = call.CurrentPlayer();
    const LiveEventWindow event = SquadWarsEvent(call, player);
    const auto membership = SquadOf(call, player);
    if (!membership) return JsonValue::Object({{"participating", false}});
    auto clan = call.world.clans.Find(membership->clanId);
    if (!clan || !Participates(*clan)) return JsonValue::Object({{"participating", false}});
    const std::string eventId = event.rules["id"].AsString();
    JsonValue squads = JsonValue::Object({{"playerSquad", SquadSummary(call, *clan).json}});
    std::string room = "war-" + eventId + "-" + clan->clanId;
    JsonValue inTheRoom = JsonValue::Array({clan->clanId});
    if (const auto enemy = EnemyOf(call, *clan, eventId)) {
        squads.Set("enemySquad", SquadSummary(call, *enemy).json);
        room = "war-" + eventId + "-" + std::min(clan->clanId, enemy->clanId) + "-" +
               std::max(clan->clanId, enemy->clanId);
        inTheRoom.Append(enemy->clanId);
    }
    // The war's room is the two squads' own: the chat lets their members in, and no one else.
    const JsonValue entry = JsonValue::Object({{"clans", inTheRoom}});
    auto& rooms = call.world.records["chatRooms"];
    if (const auto kept = rooms.find(room); kept == rooms.end() || kept->second != entry)
        rooms.insert_or_assign(room, entry);
    return JsonValue::Object({{"participating", true}, {"warChatID", room}, {"participantSquads", squads}});
}

constexpr int TrophiesForAWin = 30;
constexpr int TrophiesForALoss = -10;

/// The war's outcome for a squad, settled once for it and its enemy when the first member of either asks after the
/// end: each side wins or loses by the points both have then, and its trophies move by that once. Later asks, by any
/// member of either side, meet the same outcome whatever the points have become since.
bool SettleWar(const Call& call, Clan& clan, const std::string& eventId) {
    const JsonValue kept = clan.extra[Feature]["settled"][eventId];
    if (kept.IsBool()) return kept.AsBool();
    auto enemy = EnemyOf(call, clan, eventId);
    const std::int64_t own = SquadSummary(call, clan).points;
    const std::int64_t theirs = enemy ? SquadSummary(call, *enemy).points : 0;
    const auto settle = [&](Clan& side, bool won) {
        JsonValue state = side.extra[Feature].IsObject() ? side.extra[Feature] : JsonValue::Object();
        JsonValue settled = state["settled"].IsObject() ? state["settled"] : JsonValue::Object();
        settled.Set(eventId, won);
        state.Set("settled", settled);
        // A squad's trophies never go below none.
        state.Set("trophies", std::max(0, state["trophies"].AsInt() + (won ? TrophiesForAWin : TrophiesForALoss)));
        side.extra.Set(Feature, state);
        call.world.clans.Update(side);
    };
    settle(clan, own > theirs);
    if (enemy && !enemy->extra[Feature]["settled"][eventId].IsBool()) settle(*enemy, theirs > own);
    return own > theirs;
}

/// The receipt of a war's prize, in the client's receipt form: items by id ({"id"}, a boost once a unit), mods as
/// {"id", "level"}, and loot boxes as {"lootBoxID", "amount"}, opened when the result is claimed. A kind that the prize
/// does not name is left out.
JsonValue ReceiptOf(const JsonValue& prize) {
    JsonValue receipt = JsonValue::Object(
        {{"gold", prize["gold"].AsInt64()}, {"gems", prize["gems"].AsInt()}, {"tokens", prize["tokens"].AsInt()}});
    for (const char* kind : {"weapons", "gears", "temporaryBoosts"}) {
        if (!prize[kind].IsArray()) continue;
        JsonValue items = JsonValue::Array();
        for (const JsonValue& id : prize[kind].Items()) items.Append(JsonValue::Object({{"id", id}}));
        receipt.Set(kind, items);
    }
    for (const char* kind : {"mods", "specialBullets", "lootBoxes"}) {
        if (prize[kind].IsArray()) receipt.Set(kind, prize[kind]);
    }
    if (prize["currencies"].IsObject()) receipt.Set("currencies", prize["currencies"]);
    return receipt;
}

JsonValue GetWarResult(const Call& call) {
    Player& player = call.CurrentPlayer();
    const LiveEventWindow event = SquadWarsEvent(call, player);
    if (call.world.UnixNow() < event.end) return JsonValue::Object({{"hasProcessedWarEnd", false}});
    const std::string eventId = event.rules["id"].AsString();
    JsonValue state = player.features[Feature].IsObject() ? player.features[Feature] : JsonValue::Object();
    JsonValue results = state["results"].IsObject() ? state["results"] : JsonValue::Object();
    if (results.Contains(eventId)) {
        // Once claimed, the result no longer offers its rewards.
        JsonValue kept = results[eventId];
        if (IsStoredClaimClaimed(player, kept["claimableId"].AsString())) {
            kept.Remove("rewardsReceipt");
            kept.Remove("claimableId");
        }
        return kept;
    }
    const auto membership = SquadOf(call, player);
    auto clan = membership ? call.world.clans.Find(membership->clanId) : std::nullopt;
    if (!clan || !Participates(*clan)) return JsonValue::Object({{"hasProcessedWarEnd", true}, {"wonWar", false}});
    const bool won = SettleWar(call, *clan, eventId);
    const JsonValue receipt = ReceiptOf(event.rules["warRewards"][won ? "winReward" : "loseReward"]);
    // The squad's players each claim the war's rewards once, through the claim that the result names.
    JsonValue result = JsonValue::Object({{"hasProcessedWarEnd", true},
                                          {"wonWar", won},
                                          {"trophiesDelta", won ? TrophiesForAWin : TrophiesForALoss},
                                          {"rewardsReceipt", receipt},
                                          {"claimableId", AddClaimable(player, receipt)}});
    results.Set(eventId, result);
    state.Set("results", results);
    player.features[Feature] = state;
    return result;
}

KARVEX_ROUTE("metagame.squadWars.getSquadParticipation", GetSquadParticipation);
KARVEX_ROUTE("metagame.squadWars.setSquadParticipation", SetSquadParticipation);
KARVEX_ROUTE("metagame.squadWars.getWarStatus", GetWarStatus);
KARVEX_ROUTE("metagame.squadWars.getWarResult", GetWarResult);

}  // namespace

std::optional<JsonValue> SquadContribution(World& world, const std::string& userId, bool squadWar) {
    const auto membership = world.clans.MembershipOf(userId);
    if (!membership) return std::nullopt;
    const auto clan = world.clans.Find(membership->clanId);
    const bool counts = !squadWar || (clan && Participates(*clan));
    return ContributionOf(world, membership->clanId, counts ? Counted::Everyone : Counted::Nobody).json;
}

std::int64_t SquadWarPoints(World& world, const std::string& userId) {
    const auto membership = world.clans.MembershipOf(userId);
    if (!membership) return 0;
    std::int64_t total = 0;
    for (const Membership& member : world.clans.Members(membership->clanId)) {
        const std::int64_t points = PointsOf(world, member.userId);
        if (points > 0) total += points;
    }
    return total;
}

}  // namespace karvex::backend
