#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "drive/driver.h"
#include "game/app/app.h"
#include "game/profilehub/names/blacklist.h"
#include "once.h"

namespace karvex {
namespace {

using profilehub::BlacklistChecker;

/// Entries shaped like a real list: words of four to nine letters, some of two words.
std::vector<std::string> Entries(int count) {
    std::vector<std::string> entries;
    for (int i = 0; i < count; ++i) {
        std::string word;
        for (int letter = 0; letter < 4 + i % 6; ++letter) word += static_cast<char>('a' + (i * 7 + letter * 3) % 26);
        if (i % 10 == 0) word += " " + word.substr(0, 3);
        entries.push_back(word);
    }
    return entries;
}

/// The first checker of a run compiles the 2,000 patterns; every later one, as each name-change dialog makes, reuses
/// them.
void CompileBlacklist(benchmark::State& state) {
    drive::Driver game({.offline = true, .scene = ""});
    game.RunUntil([] { return app::App::IsValid(); });
    const std::vector<std::string> entries = Entries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BlacklistChecker checker;
        checker.Init(entries);
        benchmark::DoNotOptimize(checker.PatternCount());
    }
}
BENCHMARK(CompileBlacklist)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(bench::Times(3));

/// Checking a name of twenty characters against the 2,000 entries.
void CheckTwentyCharacterName(benchmark::State& state) {
    drive::Driver game({.offline = true, .scene = ""});
    game.RunUntil([] { return app::App::IsValid(); });
    BlacklistChecker checker;
    checker.Init(Entries(2000));
    const std::string name = "Sniper of Greywater 7";
    for (auto _ : state) benchmark::DoNotOptimize(checker.ReplaceText(name, "*"));
}
BENCHMARK(CheckTwentyCharacterName)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace karvex
