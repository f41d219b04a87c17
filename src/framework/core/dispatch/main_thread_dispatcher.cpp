/*
 * Carries actions from any thread to the main thread. The static calls go to one LazyDispatcher,
 * which stores actions until Initialize gives it the host component, and forwards them from then
 * on. The host queues them and runs the queue in OnUpdate. When the host is destroyed, the
 * LazyDispatcher goes back to storing.
 */
#include "framework/core/dispatch/main_thread_dispatcher.h"

#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "framework/core/utils/wait_utils.h"

namespace karvex::core {

KARVEX_COMPONENT(EngineMainThreadDispatcher);
KARVEX_STARTUP_HOOK(Startup::EngineCreated, &EngineMainThreadDispatcher::Initialize);

namespace {

Global<LazyDispatcher> defaultDispatcher;
Global<Ref<EngineMainThreadDispatcher>> host;
/// The one lock of the host class, shared by every instance.
Global<std::mutex> Lock;

}  // namespace

void LazyDispatcher::Dispatch(std::function<void()> action) {
    // Held while forwarding too, so that SetDispatcher cannot detach the host in the middle of a
    // call. The queue's own lock is taken inside this one.
    const std::lock_guard lock(_mutex);
    if (_dispatcher) {
        _dispatcher->Dispatch(std::move(action));
    } else {
        _actions.push_back(std::move(action));
    }
}

void LazyDispatcher::DispatchAfter(float seconds, std::function<void()> action) {
    const std::lock_guard lock(_mutex);
    if (_dispatcher) {
        _dispatcher->DispatchAfter(seconds, std::move(action));
    } else {
        _delayedActions.emplace_back(seconds, std::move(action));
    }
}

void LazyDispatcher::SetDispatcher(IThreadDispatcher* dispatcher) {
    const std::lock_guard lock(_mutex);
    // Set before the stored actions are sent, or they would just be stored again, which is what
    // happens with a null dispatcher. Dispatch locks _mutex again from here, so it has to be a
    // mutex that its holder can relock. A stored delay counts from the handover: 5 seconds asked
    // for earlier still means 5 seconds from then.
    _dispatcher = dispatcher;
    for (auto& action : std::exchange(_actions, {})) Dispatch(std::move(action));
    for (auto& [seconds, action] : std::exchange(_delayedActions, {})) DispatchAfter(seconds, std::move(action));
}

IThreadDispatcher& ThreadDispatcher::DefaultDispatcher() {
    return *defaultDispatcher;
}

void MainThreadDispatcher::Dispatch(std::function<void()> action) {
    defaultDispatcher->Dispatch(std::move(action));
}

void MainThreadDispatcher::DispatchAfter(float seconds, std::function<void()> action) {
    defaultDispatcher->DispatchAfter(seconds, std::move(action));
}

void EngineMainThreadDispatcher::Initialize() {
    if (*host) return;
    *host = &Create();
    // Hands over whatever was dispatched before the host existed.
    if (auto* lazy = dynamic_cast<LazyDispatcher*>(&ThreadDispatcher::DefaultDispatcher())) {
        lazy->SetDispatcher(host->Get());
    }
}

EngineMainThreadDispatcher::EngineMainThreadDispatcher() : _queue(*Lock) {}

EngineMainThreadDispatcher& EngineMainThreadDispatcher::Create() {
    SceneObject& object = SceneObject::Create("Vorn.Modules.MainThreadDispatcher");
    auto& dispatcher = object.AddComponent<EngineMainThreadDispatcher>();
    object.KeepAcrossScenes();
    return dispatcher;
}

Ref<EngineMainThreadDispatcher> EngineMainThreadDispatcher::Instance() {
    return *host;
}

void EngineMainThreadDispatcher::Dispatch(std::function<void()> action) {
    // An empty function would throw when called, so it is dropped here.
    if (action) _queue.Post(std::move(action));
}

// The routine is started by the queue's pass on the main thread, so any thread may call this, and
// the wait begins with that pass rather than with the call.
void EngineMainThreadDispatcher::DispatchAfter(float seconds, std::function<void()> action) {
    if (!action) return;
    // Only this component runs its own queue, so it is there when the action is.
    _queue.Post([this, seconds, action = std::move(action)] {
        StartRoutine(KarvexUtils::WaitAndExecuteAction(seconds, action));
    });
}

void EngineMainThreadDispatcher::OnUpdate() {
    if (_shouldThrow) {
        _queue.RunUnguarded();
    } else {
        _queue.RunGuarded("Exception occurred on dispatcher list: ");
    }
}

void EngineMainThreadDispatcher::OnDestroy() {
    // An instance that is not the host must not detach the one that is.
    if (*host == this) defaultDispatcher->SetDispatcher(nullptr);
}

}  // namespace karvex::core
