#pragma once

#include "base/ref.h"
#include "base/signal.h"
#include "engine/routines/routine.h"
#include "game/app/services/routine_runner.h"

namespace karvex::app {

/// Has App created once, from its template, and tells when its creation has ended.
class AppInitializer : public Tracked {
public:
    explicit AppInitializer(IRoutineRunner& routineRunner) : _routineRunner(routineRunner) {}

    /// Starts `CreateAppAsync` on the runner.
    void Initialize();
    /// Raises `AppCreated` at once when App exists already.
    Routine CreateAppAsync();

    /// Raised once App has finished its creation.
    Signal<> AppCreated;

private:
    void OnAppLateAwake();

    IRoutineRunner& _routineRunner;
};

}  // namespace karvex::app
