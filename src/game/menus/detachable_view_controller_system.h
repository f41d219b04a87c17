#pragma once

#include <memory>

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/toasts/toast_view.h"
#include "game/store/shortfall/view_controller.h"

namespace karvex::achievements {
class LoginRewardsPopupViewController;
}

namespace karvex::offers {
class NewPlayerBundlePopupScreenViewController;
}

namespace karvex::menus {

/// Owns the controllers that belong to no screen and last as long as the scene's interface.
class DetachableViewControllerSystem {
public:
    explicit DetachableViewControllerSystem(const ui::ScreenViewControllerInput& input);
    ~DetachableViewControllerSystem();

private:
    /// The toast and not-enough-currency controllers are members, made first and in that order; then the login
    /// rewards and the new-player bundle.
    void CreateDetachableViewControllers(const ui::ScreenViewControllerInput& input);
    void CreateLoginRewards(const ui::ScreenViewControllerInput& input);
    void CreateNewPlayerBundle(const ui::ScreenViewControllerInput& input);

    ui::ToastViewController _toastViewController;
    store::shortfall::ViewController _notEnoughCurrencyViewController;
    std::unique_ptr<achievements::LoginRewardsPopupViewController> _loginRewardsPopupViewController;
    std::unique_ptr<offers::NewPlayerBundlePopupScreenViewController> _newPlayerBundlePopupViewController;
};

}  // namespace karvex::menus
