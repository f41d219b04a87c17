/*
 * Times writing a save document to its binary form and loading it back, with documents built in
 * memory to a requested number of values. Both directions share one builder and one key, so the
 * reader loads exactly what the writer produces.
 */
#include "framework/core/save/save_document.h"

#include <benchmark/benchmark.h>

#include <string>

namespace karvex::core {
namespace {

constexpr std::string_view Key = "0123456789abcdef";

/// Shaped like a real save: many small sections with the same five keys.
SaveDocument DocumentOf(std::int64_t valueCount) {
    SaveDocument document;
    // Each section holds five values, so 1,000 values make 200 sections; a remainder below five is
    // dropped.
    for (int item = 0; item < valueCount / 5; ++item) {
        SaveObject section;
        section.Set("LongAmount", std::to_string(item)).Set("Amount", item).Set("Seen", true);
        section.Set("Level", item % 7).Set("Accuracy", 0.5);
        document.Root().Set("item" + std::to_string(item), section);
    }
    return document;
}

void WriteSave(benchmark::State& state) {
    const SaveDocument document = DocumentOf(state.range());
    for (auto _ : state) benchmark::DoNotOptimize(document.SaveToBinary(Key));
    state.SetComplexityN(state.range());
}
BENCHMARK(WriteSave)
    ->RangeMultiplier(10)
    ->Range(1000, 100'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void ReadSave(benchmark::State& state) {
    // Built and saved once, before the loop, so that only loading is timed.
    const std::string bytes = DocumentOf(state.range()).SaveToBinary(Key);
    for (auto _ : state) benchmark::DoNotOptimize(SaveDocument::LoadFromBinary(bytes, Key));
}
BENCHMARK(ReadSave)->Arg(10'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvex::core
