#pragma once

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/toasts/toast_view.h"

namespace karvex::menus {

/// Owns the controllers that belong to no screen and last as long as the scene's interface.
class DetachableViewControllerSystem {
public:
    explicit DetachableViewControllerSystem(const ui::ScreenViewControllerInput& input);

private:
    ui::ToastViewController _toastViewController;
};

}  // namespace karvex::menus
