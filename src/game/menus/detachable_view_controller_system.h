#pragma once

#include <memory>
#include <optional>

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
    /// Disposes of what `Dispose` has not.
    ~DetachableViewControllerSystem();

    /// Disposes of the four in the order they were made: toasts, not-enough-currency, login rewards, new-player bundle.
    void Dispose();

private:
    void CreateDetachableViewControllers();
    void CreateLoginRewards();
    void CreateNewPlayerBundle();

    ui::ScreenViewControllerInput _input;
    std::optional<ui::ToastViewController> _toastViewController;
    /// Its disposal is its destructor, so it is disposed of by being reset.
    std::optional<store::shortfall::ViewController> _notEnoughCurrencyViewController;
    std::unique_ptr<achievements::LoginRewardsPopupViewController> _loginRewardsPopupViewController;
    std::unique_ptr<offers::NewPlayerBundlePopupScreenViewController> _newPlayerBundlePopupScreenViewController;
};

}  // namespace karvex::menus
