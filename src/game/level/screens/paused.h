#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/windows/lazy_view.h"
#include "framework/ui/windows/window_view.h"
#include "game/level/screens/retry_buttons.h"

namespace karvex {
class Button;
}

namespace karvex::home {
class TopBarViewController;
}
namespace karvex::menus {
class Options;
}
namespace karvex::ui {
class ScreenViewPresenter;
}

namespace karvex::level {

class LevelController;

/// Repeats the briefing while the mission stands still.
class Paused : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void SetInfo(const std::string& briefShort, const std::string& briefing);
    void OnResume() { Resume(); }
    void OnMenu() { Menu(); }
    void OnRetry() { Retry(); }

private:
    Ref<Label> _briefShort;
    Ref<Label> _briefing;
    /// The scene's `_retryButton` and `_retryButtonNoEnergy`, kept in the helper that the failed window shares.
    RetryButtons _retryButtons;

public:
    Signal<> Resume;
    Signal<> Menu;
    Signal<> Retry;
};

/// The pause window of a match against other players, which does not stop while it is open. Its owner fills in what
/// giving up and going back to the match do.
class MultiplayerPauseScreen : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void OnGiveUp();
    /// Closes it without going back to the match: no `OnResume`.
    void Close();

protected:
    void OnWillDismiss() override;

private:
    Ref<Button> _buttonGiveUp;

public:
    std::function<void()> OnQuit;
    std::function<void()> OnResume;
};

/// The pause screen. The top bar shows its options button, and only that of its buttons; the back key resumes.
class PauseScreenViewController : public ui::ScreenViewController, public ui::IBackButtonController {
public:
    explicit PauseScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override { _regularPauseView->OnResume(); }

private:
    void OnOptionsClick();
    void OnResume();
    /// The current mission's level controller.
    static Ref<LevelController> levelController();

    Ref<Paused> _regularPauseView;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    /// The in-game top bar of the current game mode.
    std::shared_ptr<home::TopBarViewController> _topbarController;
    /// The options popup without its social buttons, made when the options button is first pressed.
    ui::LazyViewReference<menus::Options> _optionsViewReference;
};

}  // namespace karvex::level
