#pragma once

#include "game/achievements/core/step_providers.h"

namespace karvex::achievements {

/// For a step whose status only the server decides: the progress never changes it.
class RemoveAchievementStepStatusDecorator final : public IStepStatusDecorator {
public:
    StepStatus UpdateStatusBasedOnProgress(StepStatus currentStatus, float) const override { return currentStatus; }
};

/// For a step that the device decides: it completes once its progress reaches 1, from any status.
class LocalAchievementStepStatusDecorator final : public IStepStatusDecorator {
public:
    StepStatus UpdateStatusBasedOnProgress(StepStatus currentStatus, float newProgress) const override {
        return newProgress >= 1.0f ? StepStatus::Completed : currentStatus;
    }
};

/// Turns a raw value into a step's progress, 0 to 1.
template <class T>
class IProgressDecorator {
public:
    virtual ~IProgressDecorator() = default;

    virtual float Decorate(T value) const = 0;
};

/// Maps a count onto 0..1 between two bounds.
class LerpProgressDecorator final : public IProgressDecorator<int> {
public:
    LerpProgressDecorator(int min, int max) : _min(min), _max(max) {}

    float Decorate(int value) const override;

private:
    int _min;
    int _max;
};

}  // namespace karvex::achievements
