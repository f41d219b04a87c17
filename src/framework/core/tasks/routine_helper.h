#pragma once

#include "engine/scene/component.h"

namespace karvex::core {

/// Where objects that are not components run their routines. Such a routine outlives its starter unless it is stopped.
class IRoutineHelper {
public:
    virtual ~IRoutineHelper() = default;

    /// Gives an empty handle, and runs nothing, when the helper is inactive.
    virtual RoutineHandle StartRoutine(Routine routine) = 0;
    /// Clears the handle.
    virtual void StopRoutine(RoutineHandle& handle) = 0;
};

/// The component that runs those routines for as long as the application lives.
class RoutineHelper : public Component, public IRoutineHelper {
public:
    /// The application publishes its helper here.
    static void SetShared(const Ref<IRoutineHelper>& helper);
    /// The published helper, which the game reaches as App::RoutineHelper(). The framework below the App reaches it
    /// here; until the App has published one (in the framework's own tests, which run without an App) this makes a
    /// helper on a kept object of its own, and once the application has quit it gives one that runs nothing, so that
    /// no routine starts during the teardown.
    static IRoutineHelper& Shared();

    RoutineHandle StartRoutine(Routine routine) override;
    void StopRoutine(RoutineHandle& handle) override { handle.Stop(); }
};

}  // namespace karvex::core
