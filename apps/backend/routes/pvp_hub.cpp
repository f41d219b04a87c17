// The PvP hub's routes: its configuration, the player's league progress with its reward track and feature unlocks,
// their claims, the player's league information and the players of his league step, and the weekly competitions'
// prizes. The player's state is kept in features["pvp"]: {"trophies", "allTimeHigh", "matchesEnded", "wins", "kills",
// "deaths", "collected": [ids], "collectedRewards": {id: what its collection gave}, "league": the step, "leagueSince":
// when it began, "matchesInLeague", "winStreak", "lastMatch": {"id", "players": [public ids]},
// "shots", "headshots", "maxKillStreak", "series": {step:
// {"open", "hasWon", "results": [1 lost, 2 won]}}}. A step that the configuration's "promotionSeries" guards stops the
// trophies at its threshold until its series is won. Reports of a match's players are kept in "arenaReports", one for
// each reporter, match and reported player.
#include "backend/routes/pvp_hub.h"

#include <algorithm>
#include <string>
#include <vector>

#include "backend/routes.h"
#include "backend/routes/claims.h"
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
JsonValue LeagueConfig(World& world) {
    const JsonValue section = world.backendConfig["LeagueConfig"];
    return section.IsObject() ? section : world.Content("backend/pvp_leagues.json");
}

JsonValue LeagueConfig(const Call& call) {
    return LeagueConfig(call.world);
}

int PointsOfStep(const JsonValue& config, int step) {
    return step * std::max(1, config["trophiesPerStep"].AsInt());
}

/// Where a step's reward is reached: its step's threshold, and for the first step, which every player is in, the
/// configuration's "firstRewardPoints".
int PointsOfReward(const JsonValue& config, int step) {
    return step == 0 ? std::max(1, config["firstRewardPoints"].AsInt()) : PointsOfStep(config, step);
}

/// A step's reward gives at least the first step's share.
std::int64_t GoldOfStep(const JsonValue& config, int step) {
    return config["goldPerStep"].AsInt64() * std::max(1, step);
}

int TokensOfStep(const JsonValue& config, int step) {
    return config["tokensPerStep"].AsInt() * std::max(1, step);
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

/// The promotion series' type of a step: 0 none, 1 best of 3, 2 best of 5.
int SeriesTypeOf(const JsonValue& config, int step) {
    for (const JsonValue& series : config["promotionSeries"].Items()) {
        if (series["step"].AsInt() == step) return std::clamp(series["type"].AsInt(), 0, 2);
    }
    return 0;
}

int SeriesMatches(int type) {
    return type == 2 ? 5 : 3;
}

int SeriesWinsNeeded(int type) {
    return type == 2 ? 3 : 2;
}

JsonValue SeriesOf(const JsonValue& state, int step) {
    return state["series"][std::to_string(step)];
}

/// A series counts as won once its wins are in, or once the player has been beyond its threshold without one.
bool HasWonSeries(const JsonValue& config, const JsonValue& state, int step) {
    return SeriesOf(state, step)["hasWon"].AsBool() || state["allTimeHigh"].AsInt() > PointsOfStep(config, step);
}

void SetSeries(JsonValue& state, int step, JsonValue series) {
    JsonValue all = state["series"].IsObject() ? state["series"] : JsonValue::Object();
    all.Set(std::to_string(step), std::move(series));
    state.Set("series", all);
}

/// The step whose series the player is playing, 0 for none.
int OpenSeriesStep(const JsonValue& config, const JsonValue& state) {
    for (int step = 1; step < LadderSteps; ++step) {
        if (SeriesTypeOf(config, step) != 0 && SeriesOf(state, step)["open"].AsBool() &&
            !HasWonSeries(config, state, step)) {
            return step;
        }
    }
    return 0;
}

/// The player's step: that of his trophies, short of a step whose promotion series he has not won.
int StepOfPlayer(const JsonValue& config, const JsonValue& state) {
    const int step = StepOfTrophies(config, state["trophies"].AsInt());
    for (int guarded = 1; guarded <= step; ++guarded) {
        if (SeriesTypeOf(config, guarded) != 0 && !HasWonSeries(config, state, guarded)) return guarded - 1;
    }
    return step;
}

JsonValue PromotionSeries(const JsonValue& config, const JsonValue& state, int step) {
    const int type = SeriesTypeOf(config, step);
    // A step without a series counts as won once its trophies have been reached.
    if (type == 0) {
        return JsonValue::Object({{"type", 0},
                                  {"isActive", false},
                                  {"hasWon", state["allTimeHigh"].AsInt() >= PointsOfReward(config, step)},
                                  {"numberOfPlayedMatches", 0},
                                  {"matchResults", JsonValue::Array()}});
    }
    const JsonValue series = SeriesOf(state, step);
    const bool won = HasWonSeries(config, state, step);
    const std::vector<JsonValue> played = series["results"].Items();
    JsonValue results = JsonValue::Array();
    for (int match = 0; match < SeriesMatches(type); ++match) {
        results.Append(match < static_cast<int>(played.size()) ? played[static_cast<std::size_t>(match)].AsInt() : 0);
    }
    return JsonValue::Object({{"type", type},
                              {"isActive", series["open"].AsBool() && !won},
                              {"hasWon", won},
                              {"numberOfPlayedMatches", static_cast<int>(played.size())},
                              {"matchResults", results}});
}

/// A match of the series under way: its result is kept; the wins needed win it, and too many losses end it and send
/// the player back below its threshold, from where a new series starts.
int PlaySeriesMatch(const JsonValue& config, JsonValue& state, int step, bool won) {
    const int type = SeriesTypeOf(config, step);
    JsonValue series = SeriesOf(state, step);
    JsonValue results = series["results"].IsArray() ? series["results"] : JsonValue::Array();
    results.Append(won ? 2 : 1);
    int wins = 0;
    int losses = 0;
    for (const JsonValue& result : results.Items()) (result.AsInt() == 2 ? wins : losses) += 1;
    const int threshold = PointsOfStep(config, step);
    if (wins >= SeriesWinsNeeded(type)) {
        SetSeries(state, step, JsonValue::Object({{"open", false}, {"hasWon", true}, {"results", results}}));
        return threshold;
    }
    if (losses > SeriesMatches(type) - SeriesWinsNeeded(type)) {
        SetSeries(state, step,
                  JsonValue::Object({{"open", false}, {"hasWon", false}, {"results", JsonValue::Array()}}));
        return std::max(0, threshold - std::max(1, config["trophiesPerStep"].AsInt()) / 4);
    }
    SetSeries(state, step, JsonValue::Object({{"open", true}, {"hasWon", false}, {"results", results}}));
    return threshold;
}

/// The trophies after a match outside a series: the first guarded threshold that they reach holds them, and opens its
/// series.
int MoveTrophies(const JsonValue& config, JsonValue& state, int trophies, int delta) {
    const int moved = std::max(0, trophies + delta);
    for (int step = 1; step < LadderSteps; ++step) {
        const int threshold = PointsOfStep(config, step);
        if (threshold <= trophies || threshold > moved) continue;
        if (SeriesTypeOf(config, step) == 0 || HasWonSeries(config, state, step)) continue;
        SetSeries(state, step, JsonValue::Object({{"open", true}, {"hasWon", false}, {"results", JsonValue::Array()}}));
        return threshold;
    }
    return moved;
}

JsonValue LeagueReward(const JsonValue& config, const JsonValue& state, int step) {
    const std::string id = "league-" + std::to_string(step);
    const bool collected = IsCollected(state, id);
    const JsonValue series = PromotionSeries(config, state, step);
    const std::int64_t gold = GoldOfStep(config, step);
    const int tokens = TokensOfStep(config, step);
    // What the collection gave, its gold multiplied as it was then; a collection kept before that was recorded gave
    // the base amounts.
    const JsonValue given = state["collectedRewards"][id];
    const JsonValue collectedReward = !collected         ? JsonValue()
                                      : given.IsObject() ? JsonValue::Object({{"currency", given}})
                                                         : Currency(gold, 0, tokens);
    return JsonValue::Object({{"rewardId", id},
                              {"pointsToUnlock", PointsOfReward(config, step)},
                              {"hasCollected", collected},
                              {"league", LeagueOfStep(step)},
                              {"division", DivisionOfStep(step)},
                              {"promotionSeries", series},
                              {"reward", Currency(gold, 0, tokens)},
                              {"collectedReward", collectedReward}});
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
    const int step = StepOfPlayer(config, state);
    JsonValue rewards = JsonValue::Array();
    for (int index = 0; index < LadderSteps; ++index) rewards.Append(LeagueReward(config, state, index));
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
    for (int step = 0; step < LadderSteps; ++step) {
        if ("league-" + std::to_string(step) != id) continue;
        if (state["allTimeHigh"].AsInt() < PointsOfReward(config, step)) throw Refusal("KVX-400", "reward not reached");
        if (!PromotionSeries(config, state, step)["hasWon"].AsBool()) {
            throw Refusal("KVX-400", "promotion series not won");
        }
        if (IsCollected(state, id)) throw Refusal("KVX-409", "reward already collected");
        const double multiplier = std::clamp(call.body["softMultiplier"].AsDouble(), 1.0, 10.0);
        const auto gold = static_cast<std::int64_t>(static_cast<double>(GoldOfStep(config, step)) * multiplier);
        const int tokens = TokensOfStep(config, step);
        player.info.gold += gold;
        player.info.tokens += tokens;
        MarkCollected(state, id);
        JsonValue given = state["collectedRewards"].IsObject() ? state["collectedRewards"] : JsonValue::Object();
        given.Set(id, JsonValue::Object({{"gold", gold}, {"gems", 0}, {"tokens", tokens}}));
        state.Set("collectedRewards", given);
        RecordGrant(call.world, player, "leagueRewards:" + id);
        return JsonValue::Object({{"leagueReward", LeagueReward(config, state, step)}});
    }
    throw Refusal("KVX-404", "unknown reward");
}

JsonValue CollectFeatureUnlock(const Call& call) {
    const JsonValue config = LeagueConfig(call);
    Player& player = call.CurrentPlayer();
    JsonValue& state = StateOf(player);
    const std::string id = call.body["rewardId"].AsString();
    for (const JsonValue& unlock : config["featureUnlocks"].Items()) {
        if (unlock["rewardId"].AsString() != id) continue;
        if (state["allTimeHigh"].AsInt() < unlock["pointsToUnlock"].AsInt())
            throw Refusal("KVX-400", "feature not reached");
        if (!IsCollected(state, id)) {
            MarkCollected(state, id);
            RecordGrant(call.world, player, "featureUnlocks:" + id);
        }
        return JsonValue::Object({{"unlockedFeature", FeatureUnlock(unlock, state)}});
    }
    throw Refusal("KVX-404", "unknown feature");
}

/// The league step that the trophies reach now. A step other than the one kept starts the new one on the stand-in's
/// clock: its matches count from none.
int KeepLeagueStep(const Call& call, JsonValue& state) {
    const int step = StepOfPlayer(LeagueConfig(call), state);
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
                       int step, int wins, int matchesInLeague, int winStreak, const std::string& streakInfo = {}) {
    return JsonValue::Object({{"publicId", publicId},
                              {"name", name},
                              {"trophies", trophies},
                              {"currentPatent", patent},
                              {"currentLeague", step},
                              {"wins", wins},
                              {"matchesInLeague", matchesInLeague},
                              {"extraBtMult", ExtraTokensOfStep(call, step)},
                              {"winStreak", winStreak},
                              {"streakInfo", streakInfo}});
}

/// The promotion series the player is playing, as the older league list reads it: its kind (1 best of 3, 2 best of
/// 5), "_", then one digit a match, 2 won, 1 lost and 0 still to play ("1_210"); empty outside a series.
std::string StreakInfoOf(const JsonValue& config, const JsonValue& state) {
    const int step = OpenSeriesStep(config, state);
    if (step == 0) return {};
    const int type = SeriesTypeOf(config, step);
    const std::vector<JsonValue> played = SeriesOf(state, step)["results"].Items();
    std::string text = std::to_string(type) + "_";
    for (int match = 0; match < SeriesMatches(type); ++match)
        text += match < static_cast<int>(played.size())
                    ? std::to_string(played[static_cast<std::size_t>(match)].AsInt())
                    : "0";
    return text;
}

JsonValue OwnLeagueRecord(const Call& call, Player& player) {
    JsonValue& state = StateOf(player);
    const int step = KeepLeagueStep(call, state);
    JsonValue record =
        LeagueRecord(call, player.info.publicId, player.info.name, state["trophies"].AsInt(), player.info.currentPatent,
                     step, state["wins"].AsInt(), state["matchesInLeague"].AsInt(), state["winStreak"].AsInt(),
                     StreakInfoOf(LeagueConfig(call), state));
    return record;
}

/// The player's league and his place in the arena's ranking, the same place that the ranking screens show: 1 first,
/// of equal trophies the player who joined first, and 0 while he has no trophy and so no place.
JsonValue FetchPlayerLeagueInfo(const Call& call) {
    Player& player = call.CurrentPlayer();
    JsonValue record = OwnLeagueRecord(call, player);
    KeepArenaScore(call.world, player);
    const auto own = call.world.rankings.Member(player.info.userId, "arena");
    record.Set("rank", own ? own->rank : 0);
    return JsonValue::Object({{"playerInfo", record}});
}

/// The player's record and those of the world's players of his league step, by their arena scores, which the
/// population's own matches move on the stand-in's clock. A player who plays the arena in the game brings his wins,
/// his matches in the step, his streak and his series; the population's matches move only their scores, so theirs
/// are none.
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
        JsonValue state;
        if (Player* other = call.world.players.FindByPublicId(row.publicId)) {
            if (const auto found = other->features.find("pvp"); found != other->features.end()) state = found->second;
        }
        if (!state.IsObject()) {
            others.Append(LeagueRecord(call, row.publicId, row.name, score, row.patent, step, 0, 0, 0));
            continue;
        }
        // Read, not kept: the count of matches in the step is his only while the step he last played is this one.
        const bool sameStep = state.Contains("league") && state["league"].AsInt() == step;
        others.Append(LeagueRecord(call, row.publicId, row.name, score, row.patent, step, state["wins"].AsInt(),
                                   sameStep ? state["matchesInLeague"].AsInt() : 0, state["winStreak"].AsInt(),
                                   StreakInfoOf(config, state)));
    }
    return JsonValue::Object({{"localPlayerInfo", own}, {"otherPlayersInfos", others}});
}

/// The tournament's and the weekly PvP competition's prizes; any other kind has none, which the client reads from an
/// empty id.
JsonValue RetrievePrize(const Call& call) {
    if (call.body["type"].AsString() == "tournament") return RetrieveTournamentPrize(call);
    if (call.body["type"].AsString() == "clan-tournament") return RetrieveTournamentPrize(call, true);
    if (call.body["type"].AsString() == "arena") return RetrieveArenaWeeklyPrize(call, false);
    if (call.body["type"].AsString() == "clan-arena") return RetrieveArenaWeeklyPrize(call, true);
    call.CurrentPlayer();
    return JsonValue::Object({{"id", ""}, {"type", call.body["type"].AsString()}});
}

}  // namespace

int ArenaLeagueOfTrophies(const Call& call, int trophies) {
    return StepOfTrophies(LeagueConfig(call), trophies);
}

int ArenaLeagueOfRanked(const Call& call, const std::string& userId, int trophies) {
    // Only the asker's own row is read from their state; the others' are told by their trophies alone.
    if (call.session.userId != userId) return ArenaLeagueOfTrophies(call, trophies);
    Player* player = call.world.FindPlayer(userId);
    if (!player) return ArenaLeagueOfTrophies(call, trophies);
    // A ranking is only read: a player who has no arena state yet keeps none, so that nothing is saved over his
    // ranked score.
    const auto found = player->features.find("pvp");
    if (found == player->features.end()) return ArenaLeagueOfTrophies(call, trophies);
    return StepOfPlayer(LeagueConfig(call), found->second);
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

void RecordArenaMatchEnd(Player& player, std::int64_t endUnixSeconds) {
    StateOf(player).Set("endOfMatchUnixTime", endUnixSeconds);
}

void RecordArenaPlayers(Player& player, const std::string& matchId, const std::vector<std::string>& publicIds) {
    JsonValue players = JsonValue::Array();
    for (const std::string& id : publicIds) {
        if (id != player.info.publicId) players.Append(id);
    }
    StateOf(player).Set("lastMatch", JsonValue::Object({{"id", matchId}, {"players", players}}));
}

int RecordArenaResult(World& world, Player& player, int trophiesDelta, bool won, int kills, int deaths) {
    const JsonValue config = LeagueConfig(world);
    JsonValue& state = StateOf(player);
    const int before = state["trophies"].AsInt();
    const int seriesStep = OpenSeriesStep(config, state);
    const int trophies = seriesStep != 0 ? PlaySeriesMatch(config, state, seriesStep, won)
                                         : MoveTrophies(config, state, before, trophiesDelta);
    state.Set("trophies", trophies);
    state.Set("allTimeHigh", std::max(trophies, state["allTimeHigh"].AsInt()));
    state.Set("matchesEnded", state["matchesEnded"].AsInt() + 1);
    state.Set("wins", state["wins"].AsInt64() + (won ? 1 : 0));
    state.Set("kills", state["kills"].AsInt64() + kills);
    state.Set("deaths", state["deaths"].AsInt64() + deaths);
    state.Set("matchesInLeague", state["matchesInLeague"].AsInt() + 1);
    state.Set("winStreak", won ? state["winStreak"].AsInt() + 1 : 0);
    // The rankings count the match at once, his and his squad's, whether or not he ever looks at them again.
    KeepArenaScore(world, player);
    return trophies - before;
}

void RecordArenaShots(Player& player, int shots, int headshots, int bestKillStreak) {
    JsonValue& state = StateOf(player);
    state.Set("shots", state["shots"].AsInt64() + shots);
    state.Set("headshots", state["headshots"].AsInt64() + headshots);
    state.Set("maxKillStreak", std::max(state["maxKillStreak"].AsInt(), bestKillStreak));
}

JsonValue ArenaMetricsOf(World& world, Player& player) {
    // Only read: a player who has never played the arena keeps no state and counts nothing.
    const auto found = player.features.find("pvp");
    const JsonValue state = found != player.features.end() ? found->second : JsonValue::Object();
    // A head shot takes all of the target's health, so every head shot that lands kills.
    return JsonValue::Object({{"pvp_max_league", StepOfTrophies(LeagueConfig(world), state["allTimeHigh"].AsInt())},
                              {"pvp_rounds", state["matchesEnded"].AsInt64()},
                              {"pvp_wins", state["wins"].AsInt64()},
                              {"pvp_shots", state["shots"].AsInt64()},
                              {"pvp_headshots", state["headshots"].AsInt64()},
                              {"pvp_kills", state["kills"].AsInt64()},
                              {"pvp_max_kill_streak", state["maxKillStreak"].AsInt64()},
                              {"pvp_fatal_headshots", state["headshots"].AsInt64()}});
}

}  // namespace karvex::backend
