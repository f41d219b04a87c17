#include "game/graphics/monitor/segmented_frame_timer.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex::graphics {
namespace {

/// Beyond any order that ordinary work in a phase has.
constexpr int OutermostOrder = 1'000'000;

struct Timer {
    bool initialized = false;
    std::optional<double> startedAt;
    double initializationTime = 0;
    double beginRenderTime = 0;
    double endRenderTime = 0;

    double update = 0;
    double render = 0;
    double other = 0;
    double totalCpu = 0;
    double roundtrip = 0;
};

Global<Timer> timer;
Global<int> insertedCount;

void OnBeginFrame() {
    timer->totalCpu = SegmentedFrameTimer::CurrentTime();
    timer->other = timer->totalCpu - timer->endRenderTime + timer->initializationTime;
}

void OnEndTimePhase() {
    timer->roundtrip = SegmentedFrameTimer::CurrentTime();
    SegmentedFrameTimer::ResetTimer();
}

void OnEndInitialization() {
    timer->initializationTime = SegmentedFrameTimer::CurrentTime();
}
void OnBeginFrameRendering() {
    timer->beginRenderTime = SegmentedFrameTimer::CurrentTime();
}
void OnEndFrameRendering() {
    timer->endRenderTime = SegmentedFrameTimer::CurrentTime();
}

void OnEndLatePhase() {
    timer->update = timer->beginRenderTime - timer->initializationTime;
    timer->render = timer->endRenderTime - timer->beginRenderTime;
}

}  // namespace

// The engine's frame is not a tree of systems to read, change and hand back but a list of named phases, each with
// its work in order. So the beginning and end of a phase are the ends of its order, and a system placed by another
// becomes a phase of its own beside that phase: drawing, which the closing part of a frame would hold as one of its
// steps, is a phase here.
void FrameLoopHelper::InsertFrameLoopSystemsInto(std::string_view phase, std::vector<FrameLoopInsertionData> systems) {
    using enum FrameLoopInsertionPoint;
    Engine& engine = Engine::Current();
    const std::vector<std::string> phases = engine.PhaseNames();
    for (auto& [name, callback, point, reference] : systems) {
        if ((point == BeforeReference || point == AfterReference) &&
            std::ranges::find(phases, reference) == phases.end()) {
            point = point == AfterReference ? End : Beginning;
            Log::Warning("There is no {} to place {} by; it goes to the {}", reference, name,
                         point == End ? "end" : "beginning");
        }
        if (point == BeforeReference) {
            engine.InsertPhaseBefore(reference, name, std::move(callback));
        } else if (point == AfterReference) {
            engine.InsertPhaseAfter(reference, name, std::move(callback));
        } else {
            const int order = OutermostOrder + ++*insertedCount;
            engine.AddToPhase(phase, std::move(callback), point == End ? order : -order);
        }
    }
}

void SegmentedFrameTimer::InitializeFrameLoopTimers() {
    using enum FrameLoopInsertionPoint;
    if (std::exchange(timer->initialized, true)) return;
    FrameLoopHelper::InsertFrameLoopSystemsInto(phase::Time, {{"TeskelStartOfFrameTimer", OnBeginFrame, Beginning},
                                                              {"TeskelInitializationTimer", OnEndTimePhase, End}});
    FrameLoopHelper::InsertFrameLoopSystemsInto(phase::Input,
                                                {{"TeskelEarlyUpdateTimer", OnEndInitialization, Beginning}});
    FrameLoopHelper::InsertFrameLoopSystemsInto(
        phase::Destruction, {{"TeskelRenderBeginTimer", OnBeginFrameRendering, BeforeReference, phase::Draw},
                             {"TeskelRenderEndTimer", OnEndFrameRendering, AfterReference, phase::Draw},
                             {"TeskelEndOfFrameTimer", OnEndLatePhase, End}});
}

double SegmentedFrameTimer::LastUpdateInterval() {
    return timer->update;
}
double SegmentedFrameTimer::LastRenderInterval() {
    return timer->render;
}
double SegmentedFrameTimer::LastOtherInterval() {
    return timer->other;
}
double SegmentedFrameTimer::LastTotalCPUInterval() {
    return timer->totalCpu;
}
double SegmentedFrameTimer::LastFrameRoundtripInterval() {
    return timer->roundtrip;
}
double SegmentedFrameTimer::CurrentTime() {
    return timer->startedAt ? Time::RealtimeSinceStartupAsDouble() - *timer->startedAt : 0;
}
void SegmentedFrameTimer::ResetTimer() {
    timer->startedAt = Time::RealtimeSinceStartupAsDouble();
}

}  // namespace karvex::graphics
