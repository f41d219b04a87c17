#include "framework/ui/popups/general_processing_view.h"

#include "framework/ui/controls/loading_circle.h"

#include <memory>
#include <utility>

#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/core/tasks/routine_helper.h"

namespace karvex::ui {

KARVEX_COMPONENT(GeneralProcessingView);

void GeneralProcessingView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("messageLabel", _messageLabel);
    fields.Required("loadingView", _loadingView);
}

void GeneralProcessingView::ShowProcessing() {
    _messageLabel->GetSceneObject().SetActive(false);
    ShowSpinner();
}

void GeneralProcessingView::ShowProcessing(const std::string& message) {
    SetMessage(message);
    ShowSpinner();
}

void GeneralProcessingView::ShowProcessing(const std::string& message, float duration, std::function<void()> ended) {
    ShowProcessing(message);
    StartTimer(duration, std::move(ended));
}

// The spinner and the message stand in the plate's column, which lays them out again in the frame's layout pass
// whenever one of them is switched on or off, so nothing here repositions them.
void GeneralProcessingView::ShowMessage(const std::string& message, float duration, std::function<void()> ended) {
    Show();
    _loadingView->Hide();
    SetMessage(message);
    StartTimer(duration, std::move(ended));
}

void GeneralProcessingView::OnWillDismiss() {
    _routineControl.Stop();
    PopupView::OnWillDismiss();
}

void GeneralProcessingView::ShowSpinner() {
    Show(std::make_shared<OverlayDepthDecorator>());
    SetCanDismiss(false);
    _loadingView->Show();
}

void GeneralProcessingView::SetMessage(const std::string& message) {
    _messageLabel->GetSceneObject().SetActive(true);
    _messageLabel->SetText(ToUpper(message));
}

// The runner is the application's, which it publishes to this layer; it is asked for at each timer rather than kept
// from creation, since the view lasts across scenes and a restart of the game publishes a new one.
void GeneralProcessingView::StartTimer(float duration, std::function<void()> ended) {
    _routineControl.Stop();
    _routineControl = core::RoutineHelper::Shared().StartRoutine(CloseAfter(this, duration, std::move(ended)));
}

Routine GeneralProcessingView::CloseAfter(Ref<GeneralProcessingView> view, float duration,
                                          std::function<void()> ended) {
    // Real time, or the overlay would block a paused game for good.
    co_await RealSeconds(duration);
    // The shared runner outlives the view, which a restart of the game may have destroyed meanwhile.
    if (!view) co_return;
    view->_routineControl = {};
    view->Dismiss(false);
    if (ended) ended();
}

}  // namespace karvex::ui
