#include "game/app/boot/loading_view_controller.h"

#include "engine/content/resources.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "game/app/boot/loading_view.h"

namespace karvex::app {

namespace {

Global<bool> isShowing{true};
Global<Signal<>> dismissed;

}  // namespace

LoadingViewController::LoadingViewController(const LoadProgresses& loads)
    : _loadingProgressMap(std::make_shared<LoadProgressMap>(loads)) {}

void LoadingViewController::ShowView(int stepAmount) {
    if (_view) return;
    _view = Instantiate(Resources::Load<LoadingView>(loadingScreenTemplateName));
    _view->Setup(_loadingProgressMap, stepAmount);
    _view->Show();
}

void LoadingViewController::SetStepState(int stepIndex, ui::StepView::State state) {
    // Before the view is shown, and once it has gone, there is no indicator to set.
    if (_view) _view->SetStepState(stepIndex, state);
}

void LoadingViewController::AddOrUpdateLoading(const LoadProgresses& loads) {
    _loadingProgressMap->AddOrUpdateLoadProgress(loads);
}

void LoadingViewController::Dismiss() {
    // Without a hide animation on the template the view's object goes at once; with one, once it has played.
    if (_view) std::exchange(_view, nullptr)->Dismiss();
    *isShowing = false;
    (*dismissed)();
}

Signal<>& LoadingViewController::Dismissed() {
    return *dismissed;
}

bool LoadingViewController::IsShowing() {
    return *isShowing;
}

}  // namespace karvex::app
