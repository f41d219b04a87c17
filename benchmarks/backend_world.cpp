#include <benchmark/benchmark.h>

#include <fmt/core.h>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/log.h"

namespace karvex::backend {
namespace {

DateTime Now() {
    return DateTime::FromUnixMilliseconds(1'800'000'000'000);
}

/// A world of the given players on disk, made once for all the benchmarks of that size and opened again as a
/// restarted stand-in would open it, and players spread over its ranking to ask as.
struct BigWorld {
    explicit BigWorld(int population) : population(population) {
        char pattern[] = "/tmp/karvex-bench-world-XXXXXX";
        folder = mkdtemp(pattern);
        const auto start = std::chrono::steady_clock::now();
        {
            World seeded(Options{.dataFolder = folder, .clock = Now, .population = population, .seed = 11});
        }
        seedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // As after a restart of the stand-in: closing the database folded its journal into it.
        server = std::make_unique<Backend>(Options{.dataFolder = folder, .clock = Now});
        server->WithWorld([&](World& world) {
            // The members of some clans, who are drawn from all over the ranking.
            for (const Clan& clan : world.clans.Search("", "", std::nullopt, 0, 64)) {
                for (const Membership& member : world.clans.Members(clan.clanId)) spread.push_back(member.userId);
            }
            bottom = world.rankings.Bottom("arena", 1).front().userId;
        });
        unplaced = server->RunScript(JsonValue::Parse(R"([{"addPlayer": {"name": "Newcomer", "countryCode": "DE"}}])"))
                       .At(0)
                       .AsString();
    }
    ~BigWorld() {
        server.reset();
        std::filesystem::remove_all(folder);
    }

    /// Gives every ranked player of the world points in the week's marksman event, once, as a world whose whole
    /// population took part in it.
    void FillTheEvent() {
        if (eventFilled) return;
        eventFilled = true;
        server->WithWorld([&](World& world) {
            const std::vector<RankedPlayer> everyone =
                world.rankings.Top("arena", world.rankings.Count("arena", Among::Everyone()));
            std::int64_t next = 0;
            for (const RankedPlayer& player : everyone)
                world.rankings.SetScore(player.userId, "liveEvents.marksman-week", (next++ * 7919) % 20000);
        });
    }

    int population;
    bool eventFilled = false;
    std::filesystem::path folder;
    std::unique_ptr<Backend> server;
    std::vector<std::string> spread;
    std::string bottom;
    std::string unplaced;
    double seedSeconds = 0;
};

BigWorld& Big(int population) {
    static std::map<int, std::unique_ptr<BigWorld>> worlds;
    auto& world = worlds[population];
    if (!world) world = std::make_unique<BigWorld>(population);
    return *world;
}

/// Asks a route as a player of the world would, through the services as a connection's request runs, in a
/// transaction of its own; fails the benchmark when the route refuses.
void Ask(benchmark::State& state, BigWorld& big, const std::string& userId, const std::string& route,
         const JsonValue& body) {
    const JsonValue answer = big.server->ActAs(userId, route, body);
    if (answer.Contains("code") && answer["code"].AsString() != "KVX-200")
        state.SkipWithError(fmt::format("{} answered {}", route, answer.Dump()).c_str());
    benchmark::DoNotOptimize(answer);
}

void Counters(benchmark::State& state, const BigWorld& big) {
    state.counters["players"] = big.population;
    state.counters["seedSeconds"] = big.seedSeconds;
}

/// A ranking route asked by players all over the ranking, one after another.
void RankingRoute(benchmark::State& state, const std::string& route, const JsonValue& body) {
    BigWorld& big = Big(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) Ask(state, big, big.spread[next++ % big.spread.size()], route, body);
    Counters(state, big);
}

JsonValue Ranking(const char* kind, const char* scope) {
    return JsonValue::Object({{"kind", kind}, {"scope", scope}});
}

void ArenaAround(benchmark::State& state) {
    RankingRoute(state, "metagame.rankingsHandler.getAround", Ranking("arena", "global"));
}
void ArenaAroundInTheCountry(benchmark::State& state) {
    RankingRoute(state, "metagame.rankingsHandler.getAround", Ranking("arena", "local"));
}
void ArenaAroundTheClan(benchmark::State& state) {
    RankingRoute(state, "metagame.rankingsHandler.getAround", Ranking("arena", "clan"));
}
void ArenaTop(benchmark::State& state) {
    RankingRoute(state, "metagame.rankingsHandler.getTop", Ranking("arena", "global"));
}
void ArenaTopInTheCountry(benchmark::State& state) {
    RankingRoute(state, "metagame.rankingsHandler.getTop", Ranking("arena", "local"));
}
void ArenaTopOfClans(benchmark::State& state) {
    RankingRoute(state, "metagame.rankingsHandler.getTop", Ranking("arena", "clan"));
}
void ArenaMember(benchmark::State& state) {
    RankingRoute(state, "metagame.rankingsHandler.getMember", Ranking("arena", "global"));
}
void TournamentAround(benchmark::State& state) {
    RankingRoute(state, "metagame.rankingsHandler.getAround", Ranking("tournament", "global"));
}
void TournamentTop(benchmark::State& state) {
    RankingRoute(state, "metagame.rankingsHandler.getTop", Ranking("tournament", "global"));
}
void PowerLeaderboard(benchmark::State& state) {
    RankingRoute(state, "metagame.powerLeaderboardsHandler.getLeaderboard",
                 JsonValue::Object({{"leaderboardKind", "totalCollectionPower"}, {"leaderboardScope", "global"}}));
}
void PowerLeaderboardInTheCountry(benchmark::State& state) {
    RankingRoute(state, "metagame.powerLeaderboardsHandler.getLeaderboard",
                 JsonValue::Object({{"leaderboardKind", "totalCollectionPower"}, {"leaderboardScope", "local"}}));
}

/// The leaderboard of a live event that the whole world plays, as its tab asks for it.
void EventLeaderboard(benchmark::State& state) {
    Big(static_cast<int>(state.range(0))).FillTheEvent();
    RankingRoute(state, "metagame.liveEventsHandler.fetchEventLeaderboard",
                 JsonValue::Object({{"eventId", "marksman-week"}}));
}

/// The worst places: the page of the last player, and the last page that a player without a place is shown.
void ArenaAroundTheLast(benchmark::State& state) {
    BigWorld& big = Big(static_cast<int>(state.range(0)));
    for (auto _ : state) Ask(state, big, big.bottom, "metagame.rankingsHandler.getAround", Ranking("arena", "global"));
    Counters(state, big);
}
void ArenaAroundWithoutAPlace(benchmark::State& state) {
    BigWorld& big = Big(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Ask(state, big, big.unplaced, "metagame.rankingsHandler.getAround", Ranking("arena", "global"));
    Counters(state, big);
}

/// A score that moves a player up the ranking, with the clan's score along.
void ScoreChange(benchmark::State& state) {
    BigWorld& big = Big(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& userId = big.spread[next++ % big.spread.size()];
        big.server->WithWorld([&](World& world) { world.rankings.AddScore(userId, "arena", 1); });
    }
    Counters(state, big);
}

// Each size's world is seeded when its first benchmark runs: the 1,000,000 takes minutes.
#define KARVEX_SIZES(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)
KARVEX_SIZES(ArenaAround);
KARVEX_SIZES(ArenaAroundTheLast);
KARVEX_SIZES(ArenaAroundWithoutAPlace);
KARVEX_SIZES(ArenaAroundInTheCountry);
KARVEX_SIZES(ArenaAroundTheClan);
KARVEX_SIZES(ArenaMember);
KARVEX_SIZES(ArenaTop);
KARVEX_SIZES(ArenaTopInTheCountry);
KARVEX_SIZES(ArenaTopOfClans);
KARVEX_SIZES(TournamentAround);
KARVEX_SIZES(TournamentTop);
KARVEX_SIZES(PowerLeaderboard);
KARVEX_SIZES(PowerLeaderboardInTheCountry);
KARVEX_SIZES(EventLeaderboard);
KARVEX_SIZES(ScoreChange);

}  // namespace
}  // namespace karvex::backend
