#pragma once

#include <string_view>

#include "base/ref.h"
#include "framework/core/tasks/routine_helper.h"

namespace karvex::app {

/// The interface of the framework's routine helper is the runner's too: the services take either, the runner made for
/// them or the application's shared helper.
using IRoutineRunner = core::IRoutineHelper;

/// Runs the routines of plain objects on a kept scene object of its own, which ends with the runner or at a restart.
class RoutineRunner : public Tracked, public IRoutineRunner {
public:
    explicit RoutineRunner(std::string_view name = {});
    RoutineRunner(const RoutineRunner&) = delete;
    ~RoutineRunner() override;

    /// Gives an empty handle once the runner's object is gone.
    RoutineHandle StartRoutine(Routine routine) override;
    /// A started routine is reached only through its handle, so there is no stop that takes the routine itself.
    void StopRoutine(RoutineHandle& handle) override { handle.Stop(); }
    /// Every routine stops, and the object stays. Destroying the runner also removes the object, so there is no
    /// separate call for that. The application's own routine helper, which shares the interface, is never disposed,
    /// so the interface does not name it.
    void Dispose();

private:
    Ref<Component> _stubComponent;
};

}  // namespace karvex::app
