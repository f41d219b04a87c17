/*
 * Measures drawing and per-frame logic in four separate scenes. The boxes and the city are drawn
 * offscreen through MeasureDrawing, which times whole frames and reports draw calls and triangles.
 * The blob shadows and the monitor go through MeasureAllocations, which steps the engine under the
 * allocation counter. Each scene is fully built on its own engine before either helper is called.
 */
#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include "allocations/allocation_counter.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/application.h"
#include "game/graphics/monitor/teskel.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "support/engine/engine_test.h"
#include "support/game/pretend_level.h"

namespace karvex::graphics {
namespace {

// One frame is drawn and finished before the loop, so work done only on the first draw stays out
// of the timing. Finish is called in each iteration, so the time it takes counts towards that
// frame.
void MeasureDrawing(benchmark::State& state) {
    Graphics::DrawFrame();
    Graphics::Finish();
    for (auto _ : state) {
        Graphics::DrawFrame();
        Graphics::Finish();
    }
    state.counters["draw_calls"] = Graphics::Stats().drawCalls;
    state.counters["triangles"] = Graphics::Stats().triangles;
}

// Steps five frames first, so that what the scene allocates while starting up is not counted as
// the cost of a steady frame.
void MeasureAllocations(benchmark::State& state, TestEngine& engine) {
    engine.StepFrames(5);
    bench::CountAllocations(state, [&] { engine.Step(); });
}

/// 500 boxes of four materials that cannot be merged with one another.
void StaticBoxes(benchmark::State& state) {
    TestEngine engine;
    Graphics::OpenOffscreen();
    engine.Spawn(R"({"position": [0, 0, -30], "Camera": {}})");
    for (int box = 0; box < 500; ++box) {
        // Lays out 25 columns and 20 rows: box 0 is at x -12, y -10 and box 499 at x 12, y 9. The
        // gloss runs from 0.0 to 0.3 by box % 4, which gives the four materials. Doubled braces
        // are fmt's escape for literal ones.
        engine.Spawn(fmt::format(R"({{"static": true, "position": [{}, {}, 0], "scale": 0.8,
            "MeshRenderer": {{"mesh": "Meshes/Box", "material": {{"values": {{"_Gloss": 0.{}}}}}}}}})",
                                 box % 25 - 12, box / 25 - 10, box % 4));
    }
    MeasureDrawing(state);
}
BENCHMARK(StaticBoxes)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The first city with 25 people, from a roof at 1280 by 720, at each base quality.
void CityWithPeople(benchmark::State& state) {
    TestEngine engine;
    Graphics::OpenOffscreen();
    const PretendLevel level;
    // Set before anything is spawned, so the whole scene is created under the quality being
    // measured.
    KarvexQualitySettings::InForce().SetQuality(static_cast<KarvexBaseQuality>(state.range(0)), true);
    engine.Spawn(R"({"base": "Greywater"})");
    engine.Spawn(R"({"base": "daytime/CityDay"})");
    engine.Spawn(R"({"position": [0, 19.5, -37], "rotation": [14, 0, 0], "Camera": {}})");
    for (int person = 0; person < 25; ++person) {
        // A grid of five by five, six units apart: person 7 stands at x 0, z -3.
        engine.Spawn(fmt::format(
            R"({{"base": "ManPoliceBody", "position": [{}, 0.2, {}], "children": {{"Blob": {{"base": "effects/BlobShadow"}}}}}})",
            person % 5 * 6 - 12, person / 5 * 6 - 9));
    }
    // The frames are stepped here because MeasureDrawing itself makes no Step call.
    engine.StepFrames(25);
    MeasureDrawing(state);
}
BENCHMARK(CityWithPeople)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BlobShadows(benchmark::State& state) {
    TestEngine engine;
    const PretendLevel level;
    // The collider reaches from y -1.5 to -0.5, so its top lies half a unit below the origin.
    engine.Spawn(R"({"BoxCollider": {"center": [0, -1, 0], "size": [100, 1, 100]}})");
    for (int blob = 0; blob < 30; ++blob) engine.Spawn(R"({"children": {"Blob": {"base": "effects/BlobShadow"}}})");
    MeasureAllocations(state, engine);
}
BENCHMARK(BlobShadows)->Unit(benchmark::kMicrosecond);

void MonitorTick(benchmark::State& state) {
    TestEngine engine;
    Application::SetTargetFrameRate(60);
    Teskel::Configure({{"FrameRateLogger"},
                       {"FrameTimeLogger"},
                       {"SegmentedUpdateTimeLogger"},
                       {"SegmentedRenderTimeLogger"},
                       {"SegmentedOtherTimeLogger"},
                       {"SegmentedIdleTimeLogger"},
                       {"AllocatedMemoryLogger"},
                       {"UnusedMemoryLogger"},
                       {"ReservedMemoryLogger"},
                       {"TotalGCLogger"},
                       {"BatteryLogger"},
                       {"NetworkLogger"}},
                      0, 0);
    // Never stopped here, so the marker is still open during the counted steps. At 25 characters,
    // the name is too long for the inline buffer of common std::string implementations, so copying
    // it into one allocates.
    Teskel::StartMarker("A marker with a long name");
    MeasureAllocations(state, engine);
}
BENCHMARK(MonitorTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace karvex::graphics
