#pragma once

#include <memory>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/achievements/core/achievement_types.h"
#include "game/achievements/core/step_providers.h"

namespace karvex::achievements {

/// One step of an achievement: its status and progress follow its two providers, and the decorator may raise the
/// status when the progress moves.
class AchievementStep : public Tracked {
public:
    /// The decorator may be shared; without one the step completes on its own once its progress reaches 1.
    AchievementStep(std::unique_ptr<IStepStatusProvider> statusProvider,
                    std::unique_ptr<IStepProgressProvider> progressProvider,
                    std::shared_ptr<const IStepStatusDecorator> statusDecorator);
    AchievementStep(std::unique_ptr<IStepStatusProvider> statusProvider,
                    std::unique_ptr<IStepProgressProvider> progressProvider);
    ~AchievementStep() override;

    Signal<AchievementStep&> StatusChanged;
    Signal<AchievementStep&> ProgressChanged;

    StepStatus Status() const { return _stepStatus; }
    void SetStatus(StepStatus status);
    float Progress() const { return _progress; }
    void SetProgress(float progress);

    /// Asks both providers to refresh, unless the step is collected.
    void Update();
    void SetStarted() { SetStatus(StepStatus::InProgress); }
    void SetCollected() { SetStatus(StepStatus::Collected); }

private:
    /// False when the value is the one stored.
    bool TakeProgress(float progress);
    void OnProgressUpdated();
    void OnStatusUpdated();

    StepStatus _stepStatus = StepStatus::AwaitingStart;
    float _progress = 0;
    std::unique_ptr<IStepProgressProvider> _stepProgressProvider;
    std::unique_ptr<IStepStatusProvider> _stepStatusProvider;
    std::shared_ptr<const IStepStatusDecorator> _stepStatusDecorator;
};

/// The steps of one achievement in order; a step's index is its number.
class AchievementStepChain : public Tracked {
public:
    explicit AchievementStepChain(std::vector<std::unique_ptr<AchievementStep>> steps);
    ~AchievementStepChain() override;

    /// With the step whose status changed.
    Signal<AchievementStep&> StatusChanged;

    int Count() const { return static_cast<int>(_steps.size()); }
    AchievementStep& operator[](int index) const { return *_steps.at(index); }
    auto begin() const { return _steps.begin(); }
    auto end() const { return _steps.end(); }

    /// The first step in progress, or completed with an unstarted one after it; else the last.
    int GetCurrentStep() const;
    int StepNumber() const { return GetCurrentStep(); }
    AchievementStep& CurrentStep() const { return (*this)[GetCurrentStep()]; }
    int IndexOf(const AchievementStep& step) const;

    void SetStepCollected(int index);
    /// Updates the current step.
    void Update();

private:
    void OnStatusChanged(AchievementStep& step);

    std::vector<std::unique_ptr<AchievementStep>> _steps;
};

}  // namespace karvex::achievements
