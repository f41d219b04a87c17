#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/errors.h"
#include "drive/driver.h"
#include "engine/scene/time.h"
#include "framework/core/save/save_document.h"
#include "game/app/app.h"
#include "once.h"
#include "support/game/game_test.h"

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

/// A new folder, removed with it.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "karvex-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw IoError("Cannot make " + pattern);
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    std::filesystem::path path;
};

/// Plays once into the folder as a player past the tutorial, whose start then goes to the menus' home screen.
class Veteran : public GameTest {
public:
    Veteran(const std::filesystem::path& folder, bool offline) {
        Boot(karvex::Veteran, {.dataFolder = folder, .offline = offline});
        Game().Wait("QuickPlay", 60);
    }
    void TestBody() override {}
};

/// From a new engine to the home screen that a player can touch (its bar's Quick play, neither covered by the loading
/// screen nor fading), for a player past the tutorial; offline (0), or online (1) against the driver's own stand-in.
/// The driver steps time without waiting, so the wall's milliseconds are what the start costs the processor, and the
/// game's seconds what a player would wait: they hold the start-up's fixed waits, the 0.75 s after the first scene
/// before the start is logged and the loading screen's closing delay of 1.0 s.
void StartToTheHomeScreen(benchmark::State& state) {
    const bool offline = state.range(0) == 0;
    const ScratchFolder scratch;
    const std::filesystem::path folder = scratch.path / "data";
    std::optional<Veteran>(std::in_place, folder, offline).reset();
    double lateAwakeMilliseconds = 0;
    double homeSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<drive::Driver> game(drive::DriverOptions{.dataFolder = folder, .offline = offline});
        const int firstFrame = Time::FrameCount();
        if (!game->RunUntil([] { return App::IsValid(); }, 30)) return state.SkipWithError("App was not created");
        lateAwakeMilliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        game->Wait("QuickPlay", 90);
        homeSeconds = static_cast<double>(Time::FrameCount() - firstFrame) / drive::Driver::FramesPerSecond;
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    state.counters["late_awake_ms"] = lateAwakeMilliseconds;
    state.counters["home_game_s"] = homeSeconds;
    state.counters["fixed_waits_s"] = 0.75 + 1.0;
}
BENCHMARK(StartToTheHomeScreen)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::Times(3));

void BuildAndEncodeTheSave(benchmark::State& state) {
    drive::Driver game({.offline = true, .scene = ""});
    const std::string key = App::SaveGameKey();
    for (auto _ : state) benchmark::DoNotOptimize(App::CreateGameSaveDocument().SaveToBinary(key));
}
BENCHMARK(BuildAndEncodeTheSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvex
