#pragma once

#include <string_view>

#include "base/ref.h"
#include "framework/core/tasks/routine_helper.h"

namespace karvex::app {

/// Where plain objects run their routines. It is the framework's routine helper with a way to stop everything it
/// runs. A started routine is reached only through its handle: the coroutine is moved into the runner as it starts, so
/// there is no stop that takes the routine itself.
class IRoutineRunner : public core::IRoutineHelper {
public:
    /// Stops every routine that it runs.
    virtual void Dispose() = 0;
};

/// Runs the routines of plain objects on a kept scene object of its own, which ends with `Destroy` or at a restart.
class RoutineRunner : public Tracked, public IRoutineRunner {
public:
    explicit RoutineRunner(std::string_view name = {});
    RoutineRunner(const RoutineRunner&) = delete;
    /// Destroys the runner's object, as `Destroy` does: a runner that goes leaves no object behind.
    ~RoutineRunner() override;

    /// Gives an empty handle once the runner's object is gone.
    RoutineHandle StartRoutine(Routine routine) override;
    void StopRoutine(RoutineHandle& handle) override { handle.Stop(); }
    /// Every routine stops, and the object stays.
    void Dispose() override;
    /// Every routine stops, and the object goes.
    void Destroy();

private:
    Ref<SceneObject> _sceneObject;
    Ref<Component> _stubComponent;
};

}  // namespace karvex::app
