#pragma once

#include "base/signal.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex::achievements {

/// Where a step's progress comes from; it answers a request at once or later, through its event.
class IStepProgressProvider {
public:
    virtual ~IStepProgressProvider() = default;

    /// 0 to 1.
    virtual float NormalizedProgress() const = 0;
    virtual Signal<>& ProgressAvailable() = 0;
    virtual void RequestProgress() = 0;
};

/// A progress that the device computes; seeded from the cached progress before its step is built. It derives from
/// the step's provider interface, which every local provider also implements, so that the factory can hand one object
/// to the step after seeding it. Its writable NormalizedProgress is the setter below beside the inherited getter.
class ILocalStepProgressProvider : public IStepProgressProvider {
public:
    virtual void SetNormalizedProgress(float progress) = 0;
};

class IStepStatusProvider {
public:
    virtual ~IStepStatusProvider() = default;

    virtual StepStatus Status() const = 0;
    virtual Signal<>& StatusAvailable() = 0;
    virtual void RequestStatus() = 0;
};

/// Turns a new progress into a status.
class IStepStatusDecorator {
public:
    virtual ~IStepStatusDecorator() = default;

    virtual StepStatus UpdateStatusBasedOnProgress(StepStatus currentStatus, float newProgress) const = 0;
};

}  // namespace karvex::achievements
