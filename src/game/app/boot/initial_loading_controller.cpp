#include "game/app/boot/initial_loading_controller.h"

#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"

namespace karvex::app {

namespace {

constexpr float FakeProgressDuration = 2.5F;
constexpr float FakeAdditionalDelay = 1;

}  // namespace

InitialLoadingController::InitialLoadingController(Component& routineHost)
    : _initialFakeProgress(std::make_shared<FakeDelayedLoadingProgress>(routineHost, FakeProgressDuration)),
      _endFakeDelay(routineHost, FakeAdditionalDelay) {
    _loadingProgressMap->AddOrUpdateLoadProgress("initial:fake_progress", _initialFakeProgress);
}

void InitialLoadingController::Initialize(int stepAmount) {
    if (!_view) {
        _view = Instantiate(Resources::Load<LoadingView>());
        _view->Setup(_loadingProgressMap, stepAmount);
    }
    _initialFakeProgress->Run();
}

void InitialLoadingController::SetStepState(int stepIndex, ui::StepView::State state) {
    _view->SetStepState(stepIndex, state);
}

void InitialLoadingController::AddTask(const std::string& key) {
    _loadingProgressMap->AddOrUpdateLoadProgress(key, std::make_shared<FixedLoadProgress>(0));
}

void InitialLoadingController::SetTaskDone(const std::string& key) {
    _loadingProgressMap->AddOrUpdateLoadProgress(key, std::make_shared<FixedLoadProgress>(1));
}

void InitialLoadingController::FinishLoading(std::function<void()> completionCallback) {
    // The delay is a member, and stops when it ends.
    _endFakeDelay.Run([this, completionCallback = std::move(completionCallback)] {
        DismissLoading();
        if (completionCallback) completionCallback();
    });
}

void InitialLoadingController::DismissLoading() {
    if (_view) Destroy(std::exchange(_view, nullptr)->GetSceneObject());
}

}  // namespace karvex::app
