#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "base/bytes.h"
#include "drive/driver.h"
#include "engine/http/network_io.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "once.h"
#include "support/game/bundle_host.h"

namespace karvex {
namespace {

/// Unlike wall time, it does not count the turns of other programs.
double ThreadMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

/// Frames run at a display's pace, without waiting for the network between them.
void DownloadTwentyMegabytes(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BundleHost host;
    host.Add("Large", {{"Noise.bin", RandomBytes(20 << 20)}});
    drive::Driver game({.scene = "", .prepare = [&host] { host.PointGameAtIt(); }});
    bundles::Bundles& manager = App::Bundles();
    game.Frames(10);
    // From here the frames are run at a display's pace, not settled between: each takes in what has come by its
    // start, as a player's game does, or the download would never reach one.
    network_io::SetSettledBetweenFrames(false);
    const bundles::BundleSet large = manager.GetBundlesByName({"Large"});

    std::chrono::duration<double, std::milli> longestFrame{};
    double longestWork = 0;
    for (auto _ : state) {
        while (!manager.Request(large)) {
            game.Clock().Advance(1.0 / drive::Driver::FramesPerSecond);
            const auto start = Clock::now();
            const double workBefore = ThreadMilliseconds();
            Engine::Current().RunFrame();
            longestWork = std::max(longestWork, ThreadMilliseconds() - workBefore);
            longestFrame = std::max<decltype(longestFrame)>(longestFrame, Clock::now() - start);
            std::this_thread::sleep_until(start + std::chrono::milliseconds(16));
        }
        manager.UncacheBundles(large);
        game.Clock().Advance(bundles::Bundles::RetryInterval);
        state.counters["longest_frame_ms"] = longestFrame.count();
        state.counters["longest_frame_cpu_ms"] = longestWork;
    }
}
BENCHMARK(DownloadTwentyMegabytes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Times(3));

}  // namespace
}  // namespace karvex
