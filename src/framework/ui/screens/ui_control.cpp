#include "framework/ui/screens/ui_control.h"

#include "engine/input/input.h"
#include "framework/ui/screens/back_key.h"
#include "framework/ui/screens/screen_view_controller.h"

namespace karvex::ui {

KARVEX_COMPONENT(UiControl);

namespace {

bool Delegate(IBackButtonController* controller) {
    if (!controller || !controller->HasBackButtonControl()) return false;
    controller->OnGoBackClicked();
    return true;
}

}  // namespace

bool UiControl::CheckBackButtonDelegation(ScreenViewController* controller) {
    return Delegate(dynamic_cast<IBackButtonController*>(controller));
}

bool UiControl::CheckBackButtonDelegation(PopupView* popupView) {
    return Delegate(dynamic_cast<IBackButtonController*>(popupView));
}

// A press that a view took for itself (a live-ops popup's back button) is that view's, not the shell's, to answer.
void UiControl::OnUpdate() {
    if (Input::KeyUp(Key::Escape) && !BackKey::ReleaseClaim()) OnBackAction();
}

}  // namespace karvex::ui
