#include <benchmark/benchmark.h>

#include "drive/driver.h"
#include "framework/core/save/save_document.h"
#include "game/app/app.h"

namespace karvex {
namespace {

/// From a new engine, through the boot scene, to the end of App's creation.
void StartToLateAwake(benchmark::State& state) {
    for (auto _ : state) {
        std::optional<drive::Driver> game(drive::DriverOptions{.offline = true});
        game->RunUntil([] { return App::IsValid(); });
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(StartToLateAwake)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BuildAndEncodeTheSave(benchmark::State& state) {
    drive::Driver game({.offline = true, .scene = ""});
    const std::string key = App::SaveGameKey();
    for (auto _ : state) benchmark::DoNotOptimize(App::CreateGameSaveDocument().SaveToBinary(key));
}
BENCHMARK(BuildAndEncodeTheSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvex
