#include "framework/core/dispatch/main_queue_dispatcher.h"

#include "engine/scene/engine.h"
#include "framework/core/dispatch/action_queue.h"
#include "framework/core/utils/wait_utils.h"

namespace karvex::core {

KARVEX_COMPONENT(MainQueueDispatcher);
KARVEX_STARTUP_HOOK(Startup::EngineCreated, &MainQueueDispatcher::Initialize);

namespace {

// Not in the component, which other threads must not reach: a restart destroys it while they may still post.
Global<std::mutex> lock;
Global<ActionQueue> queue{[] { return ActionQueue(*lock); }};
Global<AtomicSignal<>> actionsCalled;

}  // namespace

void MainQueueDispatcher::Dispatch(std::function<void()> action) {
    // A restart that destroys every object takes the instance with it until Initialize runs again. A post from the
    // main thread meanwhile makes it again, so that the action has a pass to run in; other threads cannot make scene
    // objects, and what they post waits in the queue for the next instance.
    if (Engine::IsMainThread() && !Application::IsQuitting()) Create();
    queue->Post(std::move(action));
}

// The wait starts on the instance here, with no instance form of this call beside it: its name, an underscore and a
// capital, is one the compiler keeps for itself, and the static form is its only caller.
void MainQueueDispatcher::DispatchAfter(float seconds, std::function<void()> action) {
    // Once the application is quitting no instance is made any more, and a delayed action has nothing to wait on.
    if (const Ref<MainQueueDispatcher> instance = Instance()) {
        instance->StartRoutine(KarvexUtils::WaitAndExecuteAction(seconds, std::move(action)));
    }
}

AtomicSignal<>& MainQueueDispatcher::ActionsCalled() {
    return *actionsCalled;
}

void MainQueueDispatcher::OnUpdate() {
    queue->RunGuarded("Exception ocurred on dispatcher list: ");
    (*actionsCalled)();
}

}  // namespace karvex::core
