/*
 * Measures the processor's share of a frame for a crowded widget screen that stands still, scrolls
 * or changes one label. The constructor builds the screen and runs a few frames to settle it;
 * Measure then applies a change per frame, steps the engine and raises the frame signal, with
 * drawing outside the timer. Layouts, mesh rebuilds and allocations are reported per frame.
 */
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "allocations/allocation_counter.h"
#include "engine/render/graphics.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/label.h"
#include "once.h"
#include "support/engine/widget_fixture.h"

namespace karvex {
namespace {

/// A scrolling grid of 75 rows with four widgets each.
class BusyScreen : public TestEngine {
public:
    BusyScreen() {
        Graphics::OpenOffscreen();
        std::string rows;
        for (int row = 0; row < 75; ++row) {
            // The comma goes before each row but the first, so none trails after the last. Doubled
            // braces come out of fmt as single ones.
            rows += fmt::format(R"({0}"Row{1}": {{"base": "ui/ListRow", "override": {{
                "Title": {{"Label": {{"text": "Contract {1}"}}}}, "Detail": {{"Label": {{"text": "Harbour"}}}}}}}})",
                                row > 0 ? "," : "", row);
        }
        WidgetDriver(*this).ShowWidgets(R"("List": {"base": "ui/ScrollGrid", "override": {"Content": {
            "Grid": {"cell": [240, 64], "gap": 2}, "children": {)" +
                                        rows + "}}}}");
        // Until every list has its final capacity.
        for (int frame = 0; frame < 4; ++frame) {
            Step();
            Graphics::FrameStarting()();
            Graphics::DrawFrame();
        }
    }

    /// Measures all of a frame but the graphics device's own work.
    void Measure(benchmark::State& state, FunctionRef<void(int frame)> change) {
        // The statistics keep counting from earlier frames, so only the difference from this point
        // belongs to the loop.
        const WidgetStatistics before = WidgetSystem::Statistics();
        int frame = 0;
        std::size_t allocations = 0;
        for (auto _ : state) {
            // Counted around the same three steps as the time, so allocations made by DrawFrame
            // stay out as well.
            const std::size_t allocationsBefore = bench::AllocationCount();
            change(frame++);
            Step();
            Graphics::FrameStarting()();
            allocations += bench::AllocationCount() - allocationsBefore;

            state.PauseTiming();
            Graphics::DrawFrame();
            state.ResumeTiming();
        }
        const WidgetStatistics after = WidgetSystem::Statistics();
        // Divides by the iterations: 300 layouts in 100 frames are shown as 3.
        const auto perFrame = [](auto count) { return benchmark::Counter(count, benchmark::Counter::kAvgIterations); };
        state.counters["layouts"] = perFrame(after.layouts - before.layouts);
        state.counters["meshes"] = perFrame(after.meshRebuilds - before.meshRebuilds);
        state.counters["allocations"] = perFrame(allocations);
        // Draws once more after the loop; the draw calls read next are reported as they stand, not
        // averaged.
        Graphics::DrawFrame();
        state.counters["draw_calls"] = Graphics::Stats().drawCalls;
    }
};

void StillWidgets(benchmark::State& state) {
    // The temporary screen lives until the end of the full expression, so it outlasts the
    // measuring.
    BusyScreen().Measure(state, [](int) {});
}
BENCHMARK(StillWidgets)->Iterations(bench::Times(100));

void ScrollingWidgets(benchmark::State& state) {
    BusyScreen screen;
    auto& list = WidgetDriver::Part<ScrollView>("List");
    // Moves on by one unit a frame from 0 to 199, then jumps back to 0, so the position differs
    // from the last frame's every time.
    screen.Measure(state, [&](int frame) { list.SetPosition({0, static_cast<float>(frame % 200)}); });
}
BENCHMARK(ScrollingWidgets)->Iterations(bench::Times(100));

void WidgetsWithACounter(benchmark::State& state) {
    BusyScreen screen;
    auto& label = WidgetDriver::Part<Label>("Row0/Texts/Title");
    // The frame number never repeats from one frame to the next, so each call brings a new text.
    screen.Measure(state, [&](int frame) { label.SetText(std::to_string(frame)); });
}
BENCHMARK(WidgetsWithACounter)->Iterations(bench::Times(100));

}  // namespace
}  // namespace karvex
