#include <benchmark/benchmark.h>

#include <fmt/core.h>
#include <chrono>
#include <cstdlib>

#include "backend/world.h"
#include "base/log.h"

namespace karvex::backend {
namespace {

constexpr int Population = 100'000;

/// One world of 100,000 players on disk, made once for all the benchmarks, and players spread over its ranking.
struct BigWorld {
    BigWorld() {
        char pattern[] = "/tmp/karvex-bench-world-XXXXXX";
        folder = mkdtemp(pattern);
        const auto start = std::chrono::steady_clock::now();
        world.emplace(Options{.dataFolder = folder,
                              .clock = [] { return DateTime::FromUnixMilliseconds(1'800'000'000'000); },
                              .population = Population,
                              .seed = 11});
        seedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // As after a restart of the stand-in: closing the database folds its journal into it.
        world.reset();
        world.emplace(
            Options{.dataFolder = folder, .clock = [] { return DateTime::FromUnixMilliseconds(1'800'000'000'000); }});
        world->Change([&](World& world) {
            // The members of some clans, who are drawn from all over the ranking.
            for (const Clan& clan : world.clans.Search("", "", std::nullopt, 0, 64)) {
                for (const Membership& member : world.clans.Members(clan.clanId)) spread.push_back(member.userId);
            }
            bottom = world.rankings.Top("arena", world.rankings.Count("arena")).back().userId;
        });
    }
    ~BigWorld() {
        world.reset();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::optional<World> world;
    std::vector<std::string> spread;
    std::string bottom;
    double seedSeconds = 0;
};

BigWorld& Big() {
    static BigWorld big;
    return big;
}

/// The page of 11 around a player, as a route asks for it: in a transaction of its own.
void RankingPageAroundAPlayer(benchmark::State& state) {
    BigWorld& big = Big();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& userId = big.spread[next++ % big.spread.size()];
        big.world->Change(
            [&](World& world) { benchmark::DoNotOptimize(world.rankings.Around(userId, "arena", 5, 5)); });
    }
    state.counters["players"] = Population;
    state.counters["seedSeconds"] = big.seedSeconds;
}
BENCHMARK(RankingPageAroundAPlayer)->Unit(benchmark::kMillisecond);

/// The worst place: the last, below every other player.
void RankingPageAroundTheLast(benchmark::State& state) {
    BigWorld& big = Big();
    for (auto _ : state) {
        big.world->Change(
            [&](World& world) { benchmark::DoNotOptimize(world.rankings.Around(big.bottom, "arena", 5, 5)); });
    }
}
BENCHMARK(RankingPageAroundTheLast)->Unit(benchmark::kMillisecond);

void RankingPageInTheCountry(benchmark::State& state) {
    BigWorld& big = Big();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& userId = big.spread[next++ % big.spread.size()];
        big.world->Change([&](World& world) {
            const Among country = Among::Country(world.players.at(userId).info.countryCode);
            benchmark::DoNotOptimize(world.rankings.Around(userId, "arena", 5, 5, country));
        });
    }
}
BENCHMARK(RankingPageInTheCountry)->Unit(benchmark::kMillisecond);

void TopFifty(benchmark::State& state) {
    BigWorld& big = Big();
    for (auto _ : state) {
        big.world->Change([&](World& world) { benchmark::DoNotOptimize(world.rankings.Top("tournament", 50)); });
    }
}
BENCHMARK(TopFifty)->Unit(benchmark::kMillisecond);

void RankingInTheClan(benchmark::State& state) {
    BigWorld& big = Big();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& userId = big.spread[next++ % big.spread.size()];
        big.world->Change([&](World& world) {
            const auto clan = world.clans.MembershipOf(userId);
            benchmark::DoNotOptimize(world.rankings.Around(userId, "arena", 5, 5, Among::Clan(clan->clanId)));
        });
    }
}
BENCHMARK(RankingInTheClan)->Unit(benchmark::kMillisecond);

/// A score that moves a player up the ranking, with the clan's score along.
void ScoreChange(benchmark::State& state) {
    BigWorld& big = Big();
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& userId = big.spread[next++ % big.spread.size()];
        big.world->Change([&](World& world) { world.rankings.AddScore(userId, "arena", 1); });
    }
}
BENCHMARK(ScoreChange)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvex::backend
