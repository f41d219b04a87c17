/*
 * Measures engine work by running one operation repeatedly on a fresh test engine and counting its
 * allocations. Each benchmark sets up its scene first, then hands a closure to a shared helper
 * that warms it up and measures it. Several share one crowd size, so plain calls, component
 * updates and routines can be compared.
 */
#include <benchmark/benchmark.h>

#include "allocations/allocation_counter.h"
#include "base/signal.h"
#include "engine/widgets/image.h"
#include "framework/core/tasks/web_request_task.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

constexpr int Crowd = 10'000;

struct Ticker : Component {
    void Describe(Fields& fields) override {
        fields("ticks", ticks);
        fields("next", next);
    }
    void OnUpdate() override { ++ticks; }
    virtual void Tick() { ++ticks; }

    int ticks = 0;
    Ref<Transform> next;
};
KARVEX_COMPONENT(Ticker);

// Has no OnUpdate of its own, so its frame against Ticker's shows what the updates add.
struct Idler : Component {};

template <class Work>
void Measure(benchmark::State& state, Work work) {
    // Work done only on the first calls, such as growing buffers, stays out of the measured
    // passes.
    for (int warmUp = 0; warmUp < 3; ++warmUp) work();
    bench::CountAllocations(state, [&] { work(); });
}

/// The baseline: the same components, called in a plain loop.
void PlainVirtualCalls(benchmark::State& state) {
    TestEngine engine;
    std::vector<Ticker*> tickers;
    for (int index = 0; index < Crowd; ++index) tickers.push_back(&engine.Add<Ticker>());
    Measure(state, [&] {
        for (Ticker* ticker : tickers) {
            // Makes the pointer opaque to the compiler, which then can't assume the object's type
            // and skip the virtual call.
            benchmark::DoNotOptimize(ticker);
            ticker->Tick();
        }
    });
}
BENCHMARK(PlainVirtualCalls);

template <class T>
void FrameWith(benchmark::State& state) {
    TestEngine engine;
    for (int index = 0; index < Crowd; ++index) engine.Add<T>();
    Measure(state, [&] { engine.Step(); });
}
BENCHMARK(FrameWith<Ticker>);
BENCHMARK(FrameWith<Idler>);

/// Both dispatchers run, and the task updater polls one task.
void IdleFrame(benchmark::State& state) {
    TestEngine engine;
    const auto task = core::WebRequestTask::Get("http://127.0.0.1/never-sent");
    task->Cancel();
    Measure(state, [&] { engine.Step(); });
}
BENCHMARK(IdleFrame);

// Never finishes, so the crowd of routines stays the same size however many frames are measured.
Routine Spin() {
    while (true) co_await NextFrame();
}

void FrameWithRoutines(benchmark::State& state) {
    TestEngine engine;
    Idler& host = engine.Add<Idler>();
    for (int index = 0; index < Crowd; ++index) host.StartRoutine(Spin());
    Measure(state, [&] { engine.Step(); });
}
BENCHMARK(FrameWithRoutines);

void RaiseSignal(benchmark::State& state) {
    TestEngine engine;
    Signal<> signal;
    for (int index = 0; index < 10; ++index) signal.Subscribe(&engine.Add<Ticker>(), &Ticker::Tick);
    Measure(state, [&] { signal(); });
}
BENCHMARK(RaiseSignal);

void InstantiateAndDestroy(benchmark::State& state) {
    TestEngine engine;
    JsonValue children = JsonValue::Object();
    for (int index = 0; index < state.range(0); ++index) {
        // Each child's `next` names Node0, even Node0's own, so the tree holds object references
        // as well as plain values.
        children.Set("Node" + std::to_string(index), JsonValue::Parse(R"({"Ticker": {"ticks": 1, "next": "Node0"}})"));
    }
    engine.AddResource("Crowd", JsonValue::Object({{"children", children}}).Dump());
    const Ref<SceneObject> original = Resources::Load<SceneObject>("Crowd");
    Measure(state, [&] {
        // The copy is destroyed within the pass that made it, so copies don't pile up as passes
        // repeat.
        DestroyImmediate(Instantiate(original));
        engine.Step();
    });
}
BENCHMARK(InstantiateAndDestroy)->Arg(100)->Arg(1000);

/// What an animation of a picture's border colour does to it in each frame, a hundred times.
void AnimateAField(benchmark::State& state) {
    TestEngine engine;
    Image& image = engine.Spawn<Image>(R"({"Image": {"border": 2}})");
    const JsonValue colour = JsonValue::Array({0.5, 0.25, 1.0, 1.0});
    Measure(state, [&] {
        // One measured pass covers a hundred sets; divide by 100 for the cost of one.
        for (int frame = 0; frame < 100; ++frame) benchmark::DoNotOptimize(image.SetField("borderColor", colour));
    });
}
BENCHMARK(AnimateAField);

}  // namespace
}  // namespace karvex
