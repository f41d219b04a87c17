/*
 * Feeds the start-up screen's bar from sources held by key, and keeps the screen up briefly once
 * the work ends. Initialize comes first, as step states set before the view exists are dropped.
 * Tasks count as 0 until they are marked done.
 */
#include "game/app/boot/initial_loading_controller.h"

namespace karvex::app {

InitialLoadingController::InitialLoadingController(Component& routineHost)
    : _initialFakeProgress(
          std::make_shared<FakeDelayedLoadingProgress>(routineHost, initialFakeProgressKey, fakeProgressDuration)),
      _endFakeDelay(routineHost, endFakeDelayKey, fakeAdditionalDelay),
      _loadingController({_initialFakeProgress}) {}

void InitialLoadingController::Initialize(int stepAmount) {
    _loadingController.InitializeLoading(stepAmount);
    _initialFakeProgress->Run();
}

void InitialLoadingController::SetStepState(int stepIndex, ui::StepView::State state) {
    _loadingController.SetStepState(stepIndex, state);
}

void InitialLoadingController::AddTask(const std::vector<std::string>& keys) {
    LoadProgresses tasks;
    for (const std::string& key : keys) tasks.push_back(std::make_shared<ZeroLoadProgress>(key));
    _loadingController.AddOrUpdateLoading(tasks);
}

// The full source takes the place of the waiting one with the same key. With the self-filling
// source full and one of four tasks done, the bar stands at (1 + 1) / 5 = 0.4.
void InitialLoadingController::SetTaskDone(const std::string& key) {
    _loadingController.AddOrUpdateLoading({std::make_shared<OneLoadProgress>(key)});
}

// A second call during the delay starts it again and drops the first callback.
void InitialLoadingController::FinishLoading(std::function<void()> completionCallback) {
    // The delay is a member, and stops when it ends.
    _endFakeDelay.Run([this, completionCallback = std::move(completionCallback)] {
        DismissLoading();
        if (completionCallback) completionCallback();
    });
}

void InitialLoadingController::DismissLoading() {
    _loadingController.Dismiss();
}

}  // namespace karvex::app
