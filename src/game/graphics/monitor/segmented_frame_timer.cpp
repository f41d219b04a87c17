#include "game/graphics/monitor/segmented_frame_timer.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "base/errors.h"
#include "base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex::graphics {
namespace {

// Times are seconds on one stopwatch, which restarts as each time phase ends. The stopwatch is the moment it last
// restarted, none before the first time phase ends. The timer's values are kept with the engine rather than for the
// process, so that an engine started anew (a test's) installs its own timers and starts from zero.
struct Timer {
    std::optional<double> s_Stopwatch;
    bool s_Initialized = false;
    double s_InitializationTime = 0;
    double s_EndUpdateTimer = 0;
    double s_BeginRenderTime = 0;
    double s_EndRenderTime = 0;
    double s_EndFrameTime = 0;

    double LastUpdateInterval = 0;
    double LastRenderInterval = 0;
    double LastOtherInterval = 0;
    double LastTotalCPUInterval = 0;
    double LastFrameRoundtripInterval = 0;
};

Global<Timer> timer;

}  // namespace

void SegmentedFrameTimer::OnBeginFrame() {
    timer->s_EndFrameTime = SegmentedFrameTimer::CurrentTime();
    timer->LastOtherInterval = timer->s_EndFrameTime - timer->s_EndRenderTime + timer->s_InitializationTime;
    timer->LastTotalCPUInterval = timer->s_EndFrameTime;
}

void SegmentedFrameTimer::OnEndTimePhase() {
    timer->LastFrameRoundtripInterval = SegmentedFrameTimer::CurrentTime();
    timer->s_Stopwatch = Time::RealtimeSinceStartupAsDouble();
}

void SegmentedFrameTimer::OnEndInitialization() {
    timer->s_InitializationTime = SegmentedFrameTimer::CurrentTime();
}

void SegmentedFrameTimer::OnBeginFrameRendering() {
    timer->s_EndUpdateTimer = SegmentedFrameTimer::CurrentTime();
    timer->s_BeginRenderTime = timer->s_EndUpdateTimer;
}

void SegmentedFrameTimer::OnEndFrameRendering() {
    timer->s_EndRenderTime = SegmentedFrameTimer::CurrentTime();
}

void SegmentedFrameTimer::OnEndLatePhase() {
    timer->LastUpdateInterval = timer->s_EndUpdateTimer - timer->s_InitializationTime;
    timer->LastRenderInterval = timer->s_EndRenderTime - timer->s_BeginRenderTime;
}

FrameLoopHelper::Found FrameLoopHelper::FindSubSystem(std::string_view type, std::vector<FrameLoopSystem>& systems) {
    // Breadth first: each level of the tree is searched before the one below it.
    std::deque<std::vector<FrameLoopSystem>*> queue{&systems};
    while (!queue.empty()) {
        std::vector<FrameLoopSystem>& list = *queue.front();
        queue.pop_front();
        for (int index = 0; index < std::ssize(list); ++index) {
            if (list[index].type == type) return {&list, index};
            if (list[index].subSystemList) queue.push_back(&*list[index].subSystemList);
        }
    }
    return {};
}

FrameLoopSystem FrameLoopHelper::InsertFrameLoopSystemsInto(std::string_view phase, FrameLoopSystem root,
                                                            std::vector<FrameLoopInsertionData> systems) {
    const Found found = FindSubSystem(phase, *root.subSystemList);
    if (!found.list) throw ArgumentError("The frame loop has no phase " + std::string(phase));
    FrameLoopSystem& target = (*found.list)[found.index];
    target.subSystemList = InsertFrameLoopSystemsIntoArray(
        target.subSystemList.value_or(std::vector<FrameLoopSystem>()), std::move(systems));
    return root;
}

std::vector<FrameLoopSystem> FrameLoopHelper::InsertFrameLoopSystemsIntoArray(
    std::vector<FrameLoopSystem> current, std::vector<FrameLoopInsertionData> systems) {
    using enum FrameLoopInsertionPoint;
    const int count = static_cast<int>(current.size());
    for (FrameLoopInsertionData& data : systems) {
        if (data.InsertionPoint == Beginning || data.InsertionPoint == End) {
            data.Index = data.InsertionPoint == Beginning ? 0 : count;
            continue;
        }
        const auto reference = std::ranges::find(current, data.ReferenceSystem, &FrameLoopSystem::type);
        if (reference != current.end()) {
            data.Index =
                static_cast<int>(reference - current.begin()) + (data.InsertionPoint == AfterReference ? 1 : 0);
            continue;
        }
        const bool atEnd = data.InsertionPoint == AfterReference;
        Log::Warning("There is no {} to place {} by; it goes to the {}", data.ReferenceSystem, data.System.type,
                     atEnd ? "end" : "beginning");
        data.Index = atEnd ? count : 0;
    }
    std::ranges::stable_sort(systems, {}, &FrameLoopInsertionData::Index);
    for (int placed = 0; placed < std::ssize(systems); ++placed) systems[placed].Index += placed;

    std::vector<FrameLoopSystem> result;
    result.reserve(current.size() + systems.size());
    auto next = systems.begin();
    auto old = current.begin();
    for (int position = 0; position < count + std::ssize(systems); ++position) {
        if (next != systems.end() && next->Index == position) {
            result.push_back(std::move(next++->System));
        } else {
            result.push_back(std::move(*old++));
        }
    }
    return result;
}

// The early-update phase of this engine is Input, the first after the time phase.
// This engine draws a frame in a phase of its own, Draw, rather than in a step of the phase that closes the frame.
// So the timers around drawing go into that phase, before and after its first step of drawing, and the end of the
// frame's timed work is the end of that phase: what runs after it, the end-of-frame routines and destruction, is
// counted, as is everything between drawing and the next frame, in the other time.
void SegmentedFrameTimer::InitializeFrameLoopTimers() {
    using enum FrameLoopInsertionPoint;
    if (timer->s_Initialized) return;
    const auto step = [](std::string type, void (*work)()) {
        return FrameLoopSystem{.type = std::move(type), .updateDelegate = work};
    };
    FrameLoopSystem loop = frame_loop::Current();
    loop = FrameLoopHelper::InsertFrameLoopSystemsInto(phase::Time, std::move(loop),
                                                       {{step("TeskelStartOfFrameTimer", OnBeginFrame), Beginning},
                                                        {step("TeskelInitializationTimer", OnEndTimePhase), End}});
    loop = FrameLoopHelper::InsertFrameLoopSystemsInto(
        phase::Input, std::move(loop), {{step("TeskelEarlyUpdateTimer", OnEndInitialization), Beginning}});
    loop = FrameLoopHelper::InsertFrameLoopSystemsInto(
        phase::Draw, std::move(loop),
        {{step("TeskelRenderBeginTimer", OnBeginFrameRendering), BeforeReference, std::string(phase::Draw)},
         {step("TeskelRenderEndTimer", OnEndFrameRendering), AfterReference, std::string(phase::Draw)},
         {step("TeskelEndOfFrameTimer", OnEndLatePhase), End}});
    frame_loop::Set(loop);
    timer->s_Initialized = true;
}

double SegmentedFrameTimer::LastUpdateInterval() {
    return timer->LastUpdateInterval;
}
double SegmentedFrameTimer::LastRenderInterval() {
    return timer->LastRenderInterval;
}
double SegmentedFrameTimer::LastOtherInterval() {
    return timer->LastOtherInterval;
}
double SegmentedFrameTimer::LastTotalCPUInterval() {
    return timer->LastTotalCPUInterval;
}
double SegmentedFrameTimer::LastFrameRoundtripInterval() {
    return timer->LastFrameRoundtripInterval;
}
double SegmentedFrameTimer::CurrentTime() {
    return timer->s_Stopwatch ? Time::RealtimeSinceStartupAsDouble() - *timer->s_Stopwatch : 0;
}
void SegmentedFrameTimer::ResetTimer() {
    timer->s_Stopwatch = Time::RealtimeSinceStartupAsDouble();
}

}  // namespace karvex::graphics
