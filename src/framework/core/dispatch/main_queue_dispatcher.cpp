#include "framework/core/dispatch/main_queue_dispatcher.h"

#include "engine/scene/engine.h"
#include "framework/core/dispatch/action_queue.h"
#include "framework/core/utils/wait_utils.h"

namespace karvex::core {

KARVEX_COMPONENT(MainQueueDispatcher);
KARVEX_STARTUP_HOOK(Startup::EngineCreated, &MainQueueDispatcher::Initialize);

namespace {

// Not in the component, which other threads must not reach.
Global<ActionQueue> queue;
Global<Signal<>> actionsCalled;

}  // namespace

void MainQueueDispatcher::Dispatch(std::function<void()> action) {
    if (Engine::IsMainThread() && !Application::IsQuitting()) Create();
    queue->Post(std::move(action));
}

void MainQueueDispatcher::DispatchAfter(float seconds, std::function<void()> action) {
    if (const Ref<MainQueueDispatcher> instance = Instance()) {
        instance->StartRoutine(KarvexUtils::WaitAndExecuteAction(seconds, std::move(action)));
    }
}

Signal<>& MainQueueDispatcher::ActionsCalled() {
    return *actionsCalled;
}

void MainQueueDispatcher::OnUpdate() {
    queue->RunGuarded("Exception ocurred on dispatcher list: ");
    (*actionsCalled)();
}

}  // namespace karvex::core
