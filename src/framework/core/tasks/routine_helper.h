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
    /// The published helper. Until there is one, a helper on a kept object of its own; one that runs nothing once the
    /// application has quit and its own is gone.
    static IRoutineHelper& Shared();

    RoutineHandle StartRoutine(Routine routine) override;
    void StopRoutine(RoutineHandle& handle) override { handle.Stop(); }
};

}  // namespace karvex::core
