/*
 * Keeps each step's status and progress in line with its two providers, and moves a chain of steps
 * forward as they complete. A provider's signal makes the step read the value again, store it, and
 * raise its own signal only when the value differs. Each progress signal also runs the decorator,
 * whose answer becomes the status. The chain listens to the status of all its steps, starts the
 * next one on a completion and passes every status change on to its own listeners.
 */
#include "game/achievements/core/achievement_step.h"

#include <cmath>
#include <limits>

#include "game/achievements/core/status_decorators.h"

namespace karvex::achievements {

AchievementStep::AchievementStep(std::unique_ptr<IStepStatusProvider> statusProvider,
                                 std::unique_ptr<IStepProgressProvider> progressProvider,
                                 std::shared_ptr<const IStepStatusDecorator> statusDecorator)
    : _stepProgressProvider(std::move(progressProvider)),
      _stepStatusProvider(std::move(statusProvider)),
      _stepStatusDecorator(std::move(statusDecorator)) {
    // Both starting values are read before the subscriptions and stored without raising a signal.
    // The decorator is not asked here, so a step built with full progress keeps the provider's
    // status until the next progress signal.
    TakeProgress(_stepProgressProvider->NormalizedProgress());
    _stepStatus = _stepStatusProvider->Status();
    _stepProgressProvider->ProgressAvailable().Subscribe(this, &AchievementStep::OnProgressUpdated);
    _stepStatusProvider->StatusAvailable().Subscribe(this, &AchievementStep::OnStatusUpdated);
}

AchievementStep::AchievementStep(std::unique_ptr<IStepStatusProvider> statusProvider,
                                 std::unique_ptr<IStepProgressProvider> progressProvider)
    : AchievementStep(std::move(statusProvider), std::move(progressProvider),
                      std::make_shared<LocalAchievementStepStatusDecorator>()) {}

AchievementStep::~AchievementStep() {
    _stepProgressProvider->ProgressAvailable().UnsubscribeAll(this);
    _stepStatusProvider->StatusAvailable().UnsubscribeAll(this);
}

void AchievementStep::SetStatus(StepStatus status) {
    if (status == _stepStatus) return;
    // Stored before the signal is raised, because listeners such as the chain read the new value
    // back through Status(). No order of statuses is enforced here.
    _stepStatus = status;
    StatusChanged(*this);
}

void AchievementStep::SetProgress(float progress) {
    if (TakeProgress(progress)) ProgressChanged(*this);
}

bool AchievementStep::TakeProgress(float progress) {
    // Two different finite floats differ by at least the smallest denormal, so any real change
    // passes and an equal value does not. The negated comparison also turns away NaN, for which >=
    // is false, and the stored progress stays as it was.
    if (!(std::abs(progress - _progress) >= std::numeric_limits<float>::denorm_min())) return false;
    _progress = progress;
    return true;
}

void AchievementStep::Update() {
    // Collected ends the refreshing: neither provider is asked again, though a signal they raise
    // would still be handled.
    if (_stepStatus == StepStatus::Collected) return;
    _stepStatusProvider->RequestStatus();
    _stepProgressProvider->RequestProgress();
}

void AchievementStep::OnProgressUpdated() {
    SetProgress(_stepProgressProvider->NormalizedProgress());
    // Runs even when the progress did not change, and passes the stored value, so a rejected NaN
    // never reaches the decorator.
    SetStatus(_stepStatusDecorator->UpdateStatusBasedOnProgress(_stepStatus, _progress));
}

void AchievementStep::OnStatusUpdated() {
    SetStatus(_stepStatusProvider->Status());
}

AchievementStepChain::AchievementStepChain(std::vector<std::unique_ptr<AchievementStep>> steps)
    : _steps(std::move(steps)) {
    // Done before the chain subscribes, so the chain raises no StatusChanged for this start;
    // listeners already on the step itself still get theirs.
    if (!_steps.empty() && _steps[0]->Status() == StepStatus::AwaitingStart) _steps[0]->SetStarted();
    for (const auto& step : _steps) step->StatusChanged.Subscribe(this, &AchievementStepChain::OnStatusChanged);
}

AchievementStepChain::~AchievementStepChain() {
    for (const auto& step : _steps) step->StatusChanged.UnsubscribeAll(this);
}

// With Collected, Completed, AwaitingStart the answer is 1; once the third step is InProgress it
// is 2. An empty chain gives -1, which CurrentStep() cannot use: at() throws for it.
int AchievementStepChain::GetCurrentStep() const {
    const int count = Count();
    for (int i = 0; i < count; ++i) {
        const StepStatus status = _steps[i]->Status();
        if (status == StepStatus::InProgress) return i;
        if (status == StepStatus::Completed && i + 1 < count && _steps[i + 1]->Status() == StepStatus::AwaitingStart)
            return i;
    }
    return count - 1;
}

int AchievementStepChain::IndexOf(const AchievementStep& step) const {
    for (int i = 0; i < Count(); ++i) {
        if (_steps[i].get() == &step) return i;
    }
    return -1;
}

void AchievementStepChain::SetStepCollected(int index) {
    // A step number the chain does not have (an answer about a step the shipped data lacks) is ignored.
    if (index >= 0 && index < Count()) _steps[index]->SetCollected();
}

void AchievementStepChain::Update() {
    // An achievement listed with no steps has no current step to refresh.
    if (!_steps.empty()) CurrentStep().Update();
}

void AchievementStepChain::OnStatusChanged(AchievementStep& step) {
    if (step.Status() == StepStatus::Completed) {
        bool allDone = true;
        for (const auto& each : _steps) {
            if (each->Status() != StepStatus::Completed && each->Status() != StepStatus::Collected) allDone = false;
        }
        const int next = GetCurrentStep() + 1;
        // When step 0 of three completes and the others await their start, the current step is
        // still 0, so step 1 is started. When the last step completes after collected ones, next
        // equals Count() and nothing is started.
        if (!allDone && next < Count()) _steps[next]->SetStarted();
    }
    StatusChanged(step);
}

}  // namespace karvex::achievements
