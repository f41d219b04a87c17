// The PvP hub's routes: its configuration, the player's league progress with its reward track and feature unlocks,
// their claims, the player's league information and the players of his league step, and the weekly competitions'
// prizes. The player's state is kept in features["pvp"]: {"trophies", "allTimeHigh", "matchesEnded", "wins", "kills",
// "deaths", "collected": [ids], "league": the step, "leagueSince": when it began, "matchesInLeague", "winStreak",
// "lastMatch": {"id", "players": [public ids]}}. Reports of a match's players are kept in "arenaReports", one for each
// reporter, match and reported player.
#include "backend/routes/pvp_hub.h"

#include <algorithm>
#include <string>
#include <vector>

#include "backend/routes.h"
#include "backend/routes/tournament.h"
#include "backend/world/rankings.h"

namespace karvex::backend {
namespace {

constexpr const char* Leagues[] = {"Steel", "Copper", "Silver", "Gold", "Platinum", "Master", "GrandMaster"};
constexpr const char* Divisions[] = {"V", "IV", "III", "II", "I"};
/// Five leagues of five divisions, then Master and GrandMaster.
constexpr int LadderSteps = 27;

JsonValue& StateOf(Player& player) {
    JsonValue& state = player.features["pvp"];
    if (!state.IsObject()) {
        state = JsonValue::Object({{"trophies", 0},
                                   {"allTimeHigh", 0},
                                   {"matchesEnded", 0},
                                   {"wins", 0},
                                   {"kills", 0},
                                   {"deaths", 0},
                                   {"collected", JsonValue::Array()}});
    }
    return state;
}

/// The section "LeagueConfig" of the stand-in's configuration, or the shipped one.
JsonValue LeagueConfig(const Call& call) {
    const JsonValue section = call.world.backendConfig["LeagueConfig"];
    return section.IsObject() ? section : call.world.Content("backend/pvp_leagues.json");
}

int PointsOfStep(const JsonValue& config, int step) {
    return step * std::max(1, config["trophiesPerStep"].AsInt());
}

int StepOfTrophies(const JsonValue& config, int trophies) {
    int step = 0;
    while (step + 1 < LadderSteps && PointsOfStep(config, step + 1) <= trophies) ++step;
    return step;
}

std::string LeagueOfStep(int step) {
    return Leagues[std::min(step / 5, 6)];
}

std::string DivisionOfStep(int step) {
    return step < 25 ? Divisions[step % 5] : "";
}

bool IsCollected(const JsonValue& state, const std::string& id) {
    const JsonValue collected = state["collected"];
    for (const JsonValue& item : collected.Items()) {
        if (item.AsString() == id) return true;
    }
    return false;
}

void MarkCollected(JsonValue& state, const std::string& id) {
    JsonValue collected = state["collected"];
    collected.Append(id);
    state.Set("collected", collected);
}

JsonValue Currency(std::int64_t gold, int gems, int tokens) {
    return JsonValue::Object({{"currency", JsonValue::Object({{"gold", gold}, {"gems", gems}, {"tokens", tokens}})}});
}

JsonValue LeagueReward(const JsonValue& config, const JsonValue& state, int step) {
    const std::string id = "league-" + std::to_string(step);
    const bool collected = IsCollected(state, id);
    // The stand-in's steps have no promotion series: a step counts as won once its trophies have been reached.
    const bool won = state["allTimeHigh"].AsInt() >= PointsOfStep(config, step);
    const std::int64_t gold = config["goldPerStep"].AsInt64() * step;
    const int tokens = config["tokensPerStep"].AsInt() * step;
    return JsonValue::Object({{"rewardId", id},
                              {"pointsToUnlock", PointsOfStep(config, step)},
                              {"hasCollected", collected},
                              {"league", LeagueOfStep(step)},
                              {"division", DivisionOfStep(step)},
                              {"promotionSeries", JsonValue::Object({{"type", 0},
                                                                     {"isActive", false},
                                                                     {"hasWon", won},
                                                                     {"numberOfPlayedMatches", 0},
                                                                     {"matchResults", JsonValue::Array()}})},
                              {"reward", Currency(gold, 0, tokens)},
                              {"collectedReward", collected ? Currency(gold, 0, tokens) : JsonValue()}});
}

JsonValue FeatureUnlock(const JsonValue& feature, const JsonValue& state) {
    const std::string id = feature["rewardId"].AsString();
    return JsonValue::Object({{"rewardId", id},
                              {"pointsToUnlock", feature["pointsToUnlock"].AsInt()},
                              {"hasCollected", IsCollected(state, id)},
                              {"featureType", feature["featureType"].AsInt()}});
}

JsonValue GetConfig(const Call& call) {
    const JsonValue section = call.world.backendConfig["PvpConfig"];
    const JsonValue config = section.IsObject() ? section : call.world.Content("backend/pvp_config.json");
    return JsonValue::Object({{"pvpRevamp", config["pvpRevamp"]}});
}

JsonValue StartInteraction(const Call& call) {
    JsonValue& state = StateOf(call.CurrentPlayer());
    return JsonValue::Object({{"endOfMatchUnixTime", state["endOfMatchUnixTime"].AsInt64()}});
}

/// A report of a player of the reporter's last match; the same report again changes nothing.
JsonValue ReportPlayer(const Call& call) {
    Player& player = call.CurrentPlayer();
    const std::string matchId = call.body["matchId"].AsString();
    const std::string reported = call.body["reportedPlayerPublicID"].AsString();
    const std::string reason = call.body["reason"].AsString();
    if (reported.empty() || reason.empty()) throw Refusal("KVX-400", "no player or reason reported");
    if (reported == player.info.publicId) throw Refusal("KVX-400", "a player cannot report himself");
    const JsonValue& last = StateOf(player)["lastMatch"];
    const std::vector<JsonValue> players = last["players"].Items();
    const bool played = std::ranges::any_of(players, [&](const JsonValue& id) { return id.AsString() == reported; });
    if (matchId.empty() || last["id"].AsString() != matchId || !played) {
        throw Refusal("KVX-400", "the player was not in the reporter's last match");
    }
    const std::string key = player.info.publicId + "/" + matchId + "/" + reported;
    auto& reports = call.world.records["arenaReports"];
    if (!reports.contains(key)) {
        reports.insert_or_assign(key, JsonValue::Object({{"reporter", player.info.publicId},
                                                         {"matchId", matchId},
                                                         {"reported", reported},
                                                         {"reason", reason},
                                                         {"at", call.world.UnixNow()}}));
    }
    return {};
}

JsonValue GetMetadata(const Call& call) {
    const JsonValue config = LeagueConfig(call);
    JsonValue& state = StateOf(call.CurrentPlayer());
    const int trophies = state["trophies"].AsInt();
    const int step = StepOfTrophies(config, trophies);
    JsonValue rewards = JsonValue::Array();
    for (int index = 1; index < LadderSteps; ++index) rewards.Append(LeagueReward(config, state, index));
    JsonValue features = JsonValue::Array();
    for (const JsonValue& unlock : config["featureUnlocks"].Items()) features.Append(FeatureUnlock(unlock, state));
    const std::vector<JsonValue> bonus = config["bonusPerLeague"].Items();
    const std::size_t league = static_cast<std::size_t>(std::min(step / 5, 6));
    const int percent = league < bonus.size() ? bonus[league].AsInt() : 0;
    return JsonValue::Object(
        {{"currentProgress", trophies},
         {"allTimeHighestProgress", state["allTimeHigh"].AsInt()},
         {"extraBattleTokensPercent", percent},
         {"extraScorePercent", percent},
         {"leagueRewards", rewards},
         {"unlockedFeatures", features},
         {"matchesEnded", state["matchesEnded"].AsInt()},
         {"metrics", JsonValue::Object({{"wins", state["wins"].AsInt64()},
                                        {"kills", state["kills"].AsInt64()},
                                        {"deaths", state["deaths"].AsInt64()},
                                        {"highestLeague", StepOfTrophies(config, state["allTimeHigh"].AsInt())}})}});
}

/// A reward is collected once, and only when its trophies have been reached at some time.
JsonValue CollectLeagueReward(const Call& call) {
    const JsonValue config = LeagueConfig(call);
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    const std::string id = call.body["rewardId"].AsString();
    for (int step = 1; step < LadderSteps; ++step) {
        if ("league-" + std::to_string(step) != id) continue;
        if (state["allTimeHigh"].AsInt() < PointsOfStep(config, step)) throw Refusal("KVX-400", "reward not reached");
        if (IsCollected(state, id)) throw Refusal("KVX-409", "reward already collected");
        const double multiplier = std::clamp(call.body["softMultiplier"].AsDouble(), 1.0, 10.0);
        player.info.gold +=
            static_cast<std::int64_t>(static_cast<double>(config["goldPerStep"].AsInt64() * step) * multiplier);
        player.info.tokens += config["tokensPerStep"].AsInt() * step;
        MarkCollected(state, id);
        return JsonValue::Object({{"leagueReward", LeagueReward(config, state, step)}});
    }
    throw Refusal("KVX-404", "unknown reward");
}

JsonValue CollectFeatureUnlock(const Call& call) {
    const JsonValue config = LeagueConfig(call);
    JsonValue& state = StateOf(call.CurrentPlayer());
    const std::string id = call.body["rewardId"].AsString();
    for (const JsonValue& unlock : config["featureUnlocks"].Items()) {
        if (unlock["rewardId"].AsString() != id) continue;
        if (state["allTimeHigh"].AsInt() < unlock["pointsToUnlock"].AsInt())
            throw Refusal("KVX-400", "feature not reached");
        if (!IsCollected(state, id)) MarkCollected(state, id);
        return JsonValue::Object({{"unlockedFeature", FeatureUnlock(unlock, state)}});
    }
    throw Refusal("KVX-404", "unknown feature");
}

/// The league step that the trophies reach now. A step other than the one kept starts the new one on the stand-in's
/// clock: its matches count from none.
int KeepLeagueStep(const Call& call, JsonValue& state) {
    const int step = StepOfTrophies(LeagueConfig(call), state["trophies"].AsInt());
    if (!state.Contains("league") || state["league"].AsInt() != step) {
        state.Set("league", step);
        state.Set("leagueSince", call.world.UnixNow());
        state.Set("matchesInLeague", 0);
    }
    return step;
}

/// The extra PvP coins of a step's league, as a share.
double ExtraTokensOfStep(const Call& call, int step) {
    const std::vector<JsonValue> bonus = LeagueConfig(call)["bonusPerLeague"].Items();
    const auto league = static_cast<std::size_t>(std::min(step / 5, 6));
    return league < bonus.size() ? bonus[league].AsDouble() / 100.0 : 0.0;
}

JsonValue LeagueRecord(const Call& call, const std::string& publicId, const std::string& name, int trophies, int patent,
                       int step, int wins, int matchesInLeague, int winStreak) {
    return JsonValue::Object({{"publicId", publicId},
                              {"name", name},
                              {"trophies", trophies},
                              {"currentPatent", patent},
                              {"currentLeague", step},
                              {"wins", wins},
                              {"matchesInLeague", matchesInLeague},
                              {"extraBtMult", ExtraTokensOfStep(call, step)},
                              {"winStreak", winStreak},
                              {"streakInfo", ""}});
}

JsonValue OwnLeagueRecord(const Call& call, Player& player) {
    JsonValue& state = StateOf(player);
    const int step = KeepLeagueStep(call, state);
    JsonValue record =
        LeagueRecord(call, player.info.publicId, player.info.name, state["trophies"].AsInt(), player.info.currentPatent,
                     step, state["wins"].AsInt(), state["matchesInLeague"].AsInt(), state["winStreak"].AsInt());
    return record;
}

/// The player's league and his place among the world's players by trophies (1 first).
JsonValue FetchPlayerLeagueInfo(const Call& call) {
    Player& player = call.CurrentPlayer();
    const int trophies = StateOf(player)["trophies"].AsInt();
    int position = 1;
    for (const auto& [userId, other] : call.world.players) {
        if (&other == &player) continue;
        const auto found = other.features.find("pvp");
        if (found != other.features.end() && found->second["trophies"].AsInt() > trophies) ++position;
    }
    JsonValue record = OwnLeagueRecord(call, player);
    record.Set("rank", position);
    return JsonValue::Object({{"playerInfo", record}});
}

/// The player's record and those of the world's players of his league step, by their arena scores, which the
/// population's own matches move on the stand-in's clock.
JsonValue FetchPlayersFromSameLeague(const Call& call) {
    constexpr int SampleSide = 15;
    const JsonValue config = LeagueConfig(call);
    Player& player = call.CurrentPlayer();
    const JsonValue own = OwnLeagueRecord(call, player);
    const int step = own["currentLeague"].AsInt();
    JsonValue others = JsonValue::Array();
    for (const RankedPlayer& row : call.world.rankings.Near("arena", own["trophies"].AsInt64(), SampleSide)) {
        if (row.userId == player.info.userId) continue;
        const int score = static_cast<int>(row.score);
        if (StepOfTrophies(config, score) != step) continue;
        others.Append(LeagueRecord(call, row.publicId, row.name, score, row.patent, step, 0, 0, 0));
    }
    return JsonValue::Object({{"localPlayerInfo", own}, {"otherPlayersInfos", others}});
}

/// The tournament's prize; no other weekly competition runs on the stand-in yet: no prize, which the client reads from
/// an empty id.
JsonValue RetrievePrize(const Call& call) {
    if (call.body["type"].AsString() == "tournament") return RetrieveTournamentPrize(call);
    if (call.body["type"].AsString() == "clan-tournament") return RetrieveTournamentPrize(call, true);
    call.CurrentPlayer();
    return JsonValue::Object({{"id", ""}, {"type", call.body["type"].AsString()}});
}

}  // namespace

int ArenaLeagueOfTrophies(const Call& call, int trophies) {
    return StepOfTrophies(LeagueConfig(call), trophies);
}

namespace {

KARVEX_ROUTE("metagame.pvpRevampHandler.getConfig", GetConfig);
KARVEX_ROUTE("metagame.pvpRevampHandler.startInteraction", StartInteraction);
KARVEX_ROUTE("metagame.pvpRevampHandler.reportPlayer", ReportPlayer);
KARVEX_ROUTE("metagame.arenaProgressRewardsHandler.getMetadata", GetMetadata);
KARVEX_ROUTE("metagame.arenaProgressRewardsHandler.collectLeagueReward", CollectLeagueReward);
KARVEX_ROUTE("metagame.arenaProgressRewardsHandler.collectFeatureUnlock", CollectFeatureUnlock);
KARVEX_ROUTE("metagame.leagueHandler.fetchPlayerLeagueInfo", FetchPlayerLeagueInfo);
KARVEX_ROUTE("metagame.leagueHandler.fetchPlayersFromSameLeague", FetchPlayersFromSameLeague);
KARVEX_ROUTE("metagame.prizeHandler.retrieve", RetrievePrize);

}  // namespace

void RecordArenaPlayers(Player& player, const std::string& matchId, const std::vector<std::string>& publicIds) {
    JsonValue players = JsonValue::Array();
    for (const std::string& id : publicIds) {
        if (id != player.info.publicId) players.Append(id);
    }
    StateOf(player).Set("lastMatch", JsonValue::Object({{"id", matchId}, {"players", players}}));
}

void RecordArenaResult(Player& player, int trophiesDelta, bool won, int kills, int deaths) {
    JsonValue& state = StateOf(player);
    const int trophies = std::max(0, state["trophies"].AsInt() + trophiesDelta);
    state.Set("trophies", trophies);
    state.Set("allTimeHigh", std::max(trophies, state["allTimeHigh"].AsInt()));
    state.Set("matchesEnded", state["matchesEnded"].AsInt() + 1);
    state.Set("wins", state["wins"].AsInt64() + (won ? 1 : 0));
    state.Set("kills", state["kills"].AsInt64() + kills);
    state.Set("deaths", state["deaths"].AsInt64() + deaths);
    state.Set("matchesInLeague", state["matchesInLeague"].AsInt() + 1);
    state.Set("winStreak", won ? state["winStreak"].AsInt() + 1 : 0);
}

}  // namespace karvex::backend
