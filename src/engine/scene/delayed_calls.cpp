/*
 * Keeps a list of method calls with the game time at which each is due, and `RunDue` makes those
 * whose time has come. Cancelling or finishing a call only clears its target; the entries are
 * erased after the loop, so indexes hold while the called methods add or cancel calls.
 */
#include "engine/scene/delayed_calls.h"

#include <algorithm>

#include "base/log.h"
#include "engine/scene/frame_clock.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_runtime.h"

namespace karvex {

namespace {
Global<DelayedCalls> delayedCalls;
}

bool DelayedCalls::Call::Matches(const Component& component, std::string_view name) const {
    return target.Get() == &component && (name.empty() || name == method);
}

DelayedCalls& DelayedCalls::Get() {
    return *delayedCalls;
}

void DelayedCalls::Add(Component& target, std::string_view method, float delay, float interval) {
    if (!target.HasMethod(method)) {
        Log::Error("{} describes no method {}", target.ClassName(), method);
        return;
    }
    _calls.push_back({&target, std::string(method), FrameClock::Get().time + delay, interval});
}

void DelayedCalls::Cancel(const Component& target, std::string_view method) {
    for (Call& call : _calls) {
        if (call.Matches(target, method)) call.target = nullptr;
    }
}

bool DelayedCalls::Has(const Component& target, std::string_view method) const {
    return std::ranges::any_of(_calls, [&](const Call& call) { return call.Matches(target, method); });
}

void DelayedCalls::RunDue() {
    const double now = FrameClock::Get().time;
    // Calls added by the methods run here lie past this count and wait for the next run, even with
    // a delay of 0.
    const std::size_t count = _calls.size();
    for (std::size_t index = 0; index < count; ++index) {
        Call& call = _calls[index];
        if (!call.target || call.due > now + FrameClock::Tolerance) continue;
        Component& target = *call.target;
        if (call.interval > 0) {
            // Missed repeats do not pile up: due at 1.0 with an interval of 0.5, a call made at
            // 3.0 is next due at 3.0, not 1.5.
            call.due = std::max(call.due + call.interval, now);
        } else {
            call.target = nullptr;
        }
        // The name is copied because the method may add calls and so move the vector's storage.
        CallGuarded(target, [method = call.method](Component& component) { component.CallMethod(method); });
    }
    std::erase_if(_calls, [](const Call& call) { return !call.target; });
}

}  // namespace karvex
