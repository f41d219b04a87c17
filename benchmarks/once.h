#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace karvex::bench {

/// Whether the run only shows that each benchmark still builds and runs (`scripts/bench --once`, which sets
/// KARVEX_BENCH_ONCE): each then runs a single short iteration, and its figures mean nothing.
inline bool Once() {
    static const bool once = std::getenv("KARVEX_BENCH_ONCE") != nullptr;
    return once;
}

/// `count`, or 1 in a run that only shows that the benchmark runs: for a benchmark's iterations, and for the frames or
/// the rounds that one iteration plays.
inline int Times(int count) {
    return Once() ? 1 : count;
}

/// For `Apply`: runs for at least two seconds, or a single iteration in a run that only shows that the benchmark runs.
inline void ForTwoSeconds(benchmark::internal::Benchmark* benchmark) {
    if (Once()) {
        benchmark->Iterations(1);
    } else {
        benchmark->MinTime(2.0);
    }
}

}  // namespace karvex::bench
