#pragma once

#include <functional>
#include <string_view>

#include "base/atomic_signal.h"
#include "framework/core/singleton.h"

namespace karvex::core {

/// Runs actions on the main thread in the next frame, in posting order.
class MainQueueDispatcher : public AutoCreateManager<MainQueueDispatcher> {
public:
    static constexpr std::string_view SingletonName = "Vorn.Core.MainQueueDispatcher";

    /// Done when the engine starts; a restart that destroys every object calls it again.
    static void Initialize() { Create(); }

    /// Any thread. What is posted after the application has quit never runs.
    static void Dispatch(std::function<void()> action);
    /// Main thread only; game time.
    static void DispatchAfter(float seconds, std::function<void()> action);

    /// Raised on the main thread after every frame's pass; subscribing and unsubscribing are safe from any thread.
    static AtomicSignal<>& ActionsCalled();

private:
    void OnUpdate() override;
};

}  // namespace karvex::core
