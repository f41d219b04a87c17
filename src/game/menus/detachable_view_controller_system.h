#pragma once

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/toasts/toast_view.h"
#include "game/store/shortfall/view_controller.h"

namespace karvex::menus {

/// Owns the controllers that belong to no screen and last as long as the scene's interface.
class DetachableViewControllerSystem {
public:
    explicit DetachableViewControllerSystem(const ui::ScreenViewControllerInput& input);

private:
    ui::ToastViewController _toastViewController;
    store::shortfall::ViewController _notEnoughCurrencyViewController;
};

}  // namespace karvex::menus
