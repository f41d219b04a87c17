// The weekly tournament: its periods on the stand-in's clock (the game's formula: from 2016-05-23 00:00 UTC, periods of
// the section's "tournamentDuration"), a level's start and result with its score milestones, and the prize of an ended
// period. Scores are the world's ranking "tournament", which the population's own points share. Each player's state is
// kept in features["tournament"]: {"period", "lastRewardIndex", "prizes": [pending prizes], "clanPrizes": [pending
// squad prizes]}; the world's in records["tournament"]["state"]: {"period", "entrants": [user ids who scored in it]}.
// A squad's prize goes to each of its members who scored in the period, by the squad's rank among the squads.
#include "backend/routes/tournament.h"

#include "backend/routes/time_limited_events.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "backend/routes/achievements.h"
#include "backend/routes/claims.h"
#include "backend/routes/energy.h"

namespace karvex::backend {
namespace {

constexpr std::int64_t FirstPeriodUnixSeconds = 1463961600;  // 2016-05-23 00:00:00 UTC
constexpr const char* Kind = "tournament";
constexpr const char* ClanKind = "clan-tournament";
/// Far above what one level can score, so that a forged report cannot buy the top of the ranking.
constexpr int MaxScorePerLevel = 100000;
/// The most targets that one level can hold.
constexpr int MaxKillsPerLevel = 200;
/// The achievement "Win N zivaz-aru missions", by its number.
constexpr int SpecialistAchievement = 8;

JsonValue Section(const World& world) {
    return world.backendConfig["tournamentConfig"];
}

bool Enabled(const World& world) {
    return Section(world)["enabled"].AsBool();
}

int Duration(const World& world) {
    return Section(world)["tournamentDuration"].AsInt(604800);
}

int PeriodAt(const World& world, std::int64_t unixSeconds) {
    const int duration = Duration(world);
    if (duration < 1) return 0;
    const double seconds = static_cast<double>(unixSeconds - FirstPeriodUnixSeconds);
    return static_cast<int>(seconds / static_cast<double>(duration));
}

JsonValue Rules(World& world) {
    return world.Content("backend/tournament.json");
}

int MaxSkulls(World& world) {
    return world.Content("backend/energies.json")["zivazAru"]["status"]["maxEnergy"].AsInt();
}

/// The band of a final rank: the first whose last rank it does not pass.
int BandOf(const JsonValue& rules, int rank, const char* table = "prizeBands") {
    const std::vector<JsonValue> bands = rules[table].Items();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const int last = bands[i]["lastRank"].AsInt(-1);
        if (last < 0 || rank <= last) return static_cast<int>(i);
    }
    return static_cast<int>(bands.size()) - 1;
}

JsonValue& StateOf(Player& player) {
    JsonValue& state = player.features[Kind];
    if (!state.IsObject()) {
        state = JsonValue::Object({{"period", -1}, {"lastRewardIndex", -1}, {"prizes", JsonValue::Array()}});
    }
    return state;
}

JsonValue PrizeOf(int period, const std::string& prefix, int band, int rank, const JsonValue& table) {
    return JsonValue::Object({{"id", prefix + std::to_string(period)},
                              {"tournament", std::to_string(period)},
                              {"index", band},
                              {"rank", rank},
                              {"weapon", table["weapon"].AsString()},
                              {"gems", table["gems"].AsInt()},
                              {"tokens", table["tokens"].AsInt()},
                              {"gold", table["gold"].AsInt64()}});
}

void AddPrize(Player& player, const char* list, JsonValue prize) {
    JsonValue& state = StateOf(player);
    JsonValue prizes = state[list].IsArray() ? state[list] : JsonValue::Array();
    prizes.Append(std::move(prize));
    state.Set(list, prizes);
}

/// The squads' places in the ended period, taken before its scores leave the ranking: each entrant's squad, once.
std::map<std::string, RankedClan> SquadsOfEntrants(World& world, const std::vector<JsonValue>& entrants) {
    std::map<std::string, RankedClan> squads;
    for (const JsonValue& entrant : entrants) {
        const std::optional<Membership> membership = world.clans.MembershipOf(entrant.AsString());
        if (!membership || squads.contains(membership->clanId)) continue;
        if (const std::optional<RankedClan> ranked = world.rankings.ClanMember(membership->clanId, Kind))
            squads.emplace(membership->clanId, *ranked);
    }
    return squads;
}

/// Gives each player who scored in the ended period its prize and takes them out of the ranking, once per period.
void ClosePeriod(World& world, int period) {
    JsonValue& record = world.records[Kind]["state"];
    const int stored = record["period"].AsInt(-1);
    if (stored == period) return;
    if (stored >= 0) {
        const JsonValue rules = Rules(world);
        const std::vector<JsonValue> bands = rules["prizeBands"].Items();
        const std::vector<JsonValue> clanBands = rules["clanPrizeBands"].Items();
        const std::vector<JsonValue> entrants = record["entrants"].Items();
        const std::map<std::string, RankedClan> squads = SquadsOfEntrants(world, entrants);
        for (const JsonValue& entrant : entrants) {
            const std::string userId = entrant.AsString();
            Player* player = world.players.Find(userId);
            if (!player) continue;
            const std::optional<RankedPlayer> ranked = world.rankings.Member(userId, Kind);
            world.rankings.RemoveScore(userId, Kind);
            if (!ranked || ranked->score <= 0) continue;
            if (!bands.empty()) {
                const int band = BandOf(rules, ranked->rank);
                JsonValue prize = bands[static_cast<std::size_t>(band)];
                // While a time-limited event runs, its rifle is the first prize, as the game shows it.
                if (const std::string weapon = TimeLimitedEventTournamentWeapon(world); band == 0 && !weapon.empty()) {
                    prize.Set("weapon", weapon);
                }
                AddPrize(*player, "prizes", PrizeOf(stored, "tournament-", band, ranked->rank, prize));
            }
            const std::optional<Membership> membership = world.clans.MembershipOf(userId);
            const auto squad = membership ? squads.find(membership->clanId) : squads.end();
            if (squad == squads.end() || squad->second.score <= 0 || clanBands.empty()) continue;
            const int band = BandOf(rules, squad->second.rank, "clanPrizeBands");
            AddPrize(*player, "clanPrizes",
                     PrizeOf(stored, "clan-tournament-", band, squad->second.rank,
                             clanBands[static_cast<std::size_t>(band)]));
        }
    }
    record = JsonValue::Object({{"period", period}, {"entrants", JsonValue::Array()}});
}

int CurrentPeriod(World& world) {
    const int period = PeriodAt(world, world.UnixNow());
    ClosePeriod(world, period);
    return period;
}

/// The player's state in the current period: a new period starts its milestones anew.
JsonValue& CurrentState(World& world, Player& player) {
    const int period = CurrentPeriod(world);
    JsonValue& state = StateOf(player);
    if (state["period"].AsInt(-1) != period) {
        state.Set("period", period);
        state.Set("lastRewardIndex", -1);
    }
    return state;
}

void AddEntrant(World& world, const std::string& userId) {
    JsonValue& record = world.records[Kind]["state"];
    JsonValue entrants = record["entrants"];
    for (const JsonValue& entrant : entrants.Items()) {
        if (entrant.AsString() == userId) return;
    }
    entrants.Append(userId);
    record.Set("entrants", entrants);
}

JsonValue StartLevel(const Call& call) {
    Player& player = call.CurrentPlayer();
    if (!Enabled(call.world)) throw Refusal("KVX-403", "the tournament is off");
    CurrentState(call.world, player);
    Energy& energy = CurrentEnergy(call.world, player, "zivazAru");
    // The game spends its own copy of the energy when the level starts; this one follows, so that a resync agrees.
    if (energy.energy > 0) {
        if (energy.energy == MaxSkulls(call.world)) energy.startDate = call.world.UnixNow();
        --energy.energy;
    }
    return {};
}

JsonValue ReportLevelResult(const Call& call) {
    Player& player = call.CurrentPlayer();
    if (!Enabled(call.world)) throw Refusal("KVX-403", "the tournament is off");
    JsonValue& state = CurrentState(call.world, player);
    const JsonValue result = call.body["result"];
    const int delta = std::clamp(result["scoreDelta"].AsInt(), 0, MaxScorePerLevel);
    const std::string& userId = player.info.userId;
    const std::int64_t score = call.world.rankings.AddScore(userId, Kind, delta);
    AddEntrant(call.world, userId);
    if (result["won"].AsBool()) CountTowardsAchievement(player, SpecialistAchievement);
    // The player's career in the tournament's levels, which the Nest's zivaz-aru tab shows; a level's headshots are
    // some of its kills.
    const int kills = std::clamp(result["kills"].AsInt(), 0, MaxKillsPerLevel);
    AddToMetric(player, "zaru_kills", kills);
    AddToMetric(player, "zaru_headshots", std::clamp(result["headshots"].AsInt(), 0, kills));

    const std::vector<JsonValue> milestones = Rules(call.world)["scoreRewards"].Items();
    int last = state["lastRewardIndex"].AsInt(-1);
    std::int64_t gold = 0;
    int gems = 0;
    int skulls = 0;
    int count = 0;
    for (int index = last + 1; index < static_cast<int>(milestones.size()); ++index) {
        const JsonValue& milestone = milestones[static_cast<std::size_t>(index)];
        if (milestone["score"].AsInt64() > score) break;
        gold += milestone["gold"].AsInt64();
        gems += milestone["gems"].AsInt();
        skulls += milestone["zivazAruEnergy"].AsInt();
        last = index;
        ++count;
        RecordGrant(
            call.world, player,
            "tournament:period" + std::to_string(state["period"].AsInt()) + ":milestone" + std::to_string(index));
    }
    state.Set("lastRewardIndex", last);
    player.info.gold += gold;
    player.info.gems += gems;
    if (skulls > 0) {
        Energy& energy = CurrentEnergy(call.world, player, "zivazAru");
        energy.energy = std::min(MaxSkulls(call.world), energy.energy + skulls);
    }
    return JsonValue::Object(
        {{"scoreRewards",
          JsonValue::Object(
              {{"rewards",
                JsonValue::Object(
                    {{"gold", gold}, {"gems", gems}, {"tokens", 0}, {"pvpEnergy", 0}, {"zivazAruEnergy", skulls}})},
               {"lastRewardIndex", last},
               {"rewardsCount", count}})}});
}

/// The periods move on the clock even while nobody plays, so that their prizes wait for the players.
void MoveTournament(World& world, const Tick& tick) {
    if (!Enabled(world)) return;
    ClosePeriod(world, PeriodAt(world, tick.at.ToUnixSeconds()));
}

KARVEX_ROUTE("metagame.zivazAruHandler.startLevel", StartLevel);
KARVEX_ROUTE("metagame.zivazAruHandler.reportLevelResult", ReportLevelResult);
KARVEX_CLOCK_WORK("tournament", MoveTournament);

}  // namespace

std::optional<TournamentWeek> CurrentTournamentWeek(const World& world) {
    const int duration = Duration(world);
    if (!Enabled(world) || duration < 1) return std::nullopt;
    const int period = PeriodAt(world, world.UnixNow());
    return TournamentWeek{
        period, DateTime::FromUnixSeconds(FirstPeriodUnixSeconds + static_cast<std::int64_t>(period + 1) * duration)};
}

int TournamentBandOfRank(World& world, int rank) {
    return std::max(0, BandOf(Rules(world), rank));
}

int TournamentSquadBandOfRank(World& world, int rank) {
    return std::max(0, BandOf(Rules(world), rank, "clanPrizeBands"));
}

JsonValue RetrieveTournamentPrize(const Call& call, bool isSquads) {
    const char* kind = isSquads ? ClanKind : Kind;
    const char* list = isSquads ? "clanPrizes" : "prizes";
    Player& player = call.CurrentPlayer();
    CurrentState(call.world, player);
    JsonValue& state = StateOf(player);
    std::vector<JsonValue> prizes = state[list].Items();
    if (prizes.empty()) return JsonValue::Object({{"id", ""}, {"type", kind}});
    // Only the latest period's prize is handed out.
    JsonValue prize = prizes.back();
    state.Set(list, JsonValue::Array());
    // Its currencies go to the wallet now; the game grants the same when the player collects it.
    player.info.gold += prize["gold"].AsInt64();
    player.info.gems += prize["gems"].AsInt();
    player.info.tokens += prize["tokens"].AsInt();
    if (const std::string weapon = prize["weapon"].AsString(); !weapon.empty()) player.GrantWeapon(weapon);
    RecordGrant(call.world, player,
                std::string(isSquads ? "tournamentSquadPrizes:" : "tournamentPrizes:") + prize["id"].AsString());
    prize.Set("type", kind);
    return prize;
}

}  // namespace karvex::backend
