#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>

namespace karvex::bench {

/// How many times the calling thread has called the global `operator new` since the program started. A benchmark that
/// includes this header is linked with the counting replacements of the global allocation functions.
std::size_t AllocationCount();

/// Starts or stops recording the call stack of each allocation of the calling thread (up to a few thousand).
void TraceAllocations(bool on);

/// Writes the recorded call stacks as raw return addresses, one allocation a line, for a symbolizer, and forgets them.
void PrintAllocationTraces(std::FILE* to);

/// Runs `body` once per iteration of `state` and reports its allocations, on average per iteration, as the counter
/// "allocations".
template <typename Body>
void CountAllocations(benchmark::State& state, Body&& body) {
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = AllocationCount();
        body();
        allocations += AllocationCount() - before;
    }
    state.counters["allocations"] = {static_cast<double>(allocations), benchmark::Counter::kAvgIterations};
}

}  // namespace karvex::bench
