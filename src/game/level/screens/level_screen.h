#pragma once

#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"

#include <memory>

namespace karvex::app {
enum class GameMode;
}
namespace karvex::home {
class TopBarViewController;
}
namespace karvex::ui {
class UiBgFadeWindowView;
}

namespace karvex::level {

/// While it is locked, the top bar's amounts hold still.
void LockTopBar(bool locked);

/// A mission's screen that sits in the side bar, beside the narrowed view of the scene and under the top bar.
class SideBarScreenViewController : public ui::ScreenViewController {
public:
    void OnPresent() override;
    void OnDismiss() override;

protected:
    enum class Fade { None, Regular, Lost };

    SideBarScreenViewController(menus::MenusScreen type, const ui::ScreenViewControllerInput& input, Fade fade);
    /// Under the top bar of that game mode's energy rather than the current one's.
    SideBarScreenViewController(menus::MenusScreen type, const ui::ScreenViewControllerInput& input, Fade fade,
                                app::GameMode gameMode);
    /// Under this top bar, which a mode with an energy of its own makes.
    SideBarScreenViewController(menus::MenusScreen type, const ui::ScreenViewControllerInput& input, Fade fade,
                                std::shared_ptr<home::TopBarViewController> topBar);

    /// Between the start of the screen's fade and the presenting of its view controllers.
    virtual void OnFadeStarted() {}
    /// Between the dismissal of the screen's fade and the dismissal of its view controllers.
    virtual void OnFadeDismissed() {}
    /// The screen's own window, between the top bar and the fade that this base has added.
    void AddWindowViewAfterTopBar(const Ref<ui::WindowView>& view);
    /// The screen's own window, before the top bar and the fade.
    void AddWindowViewFirst(const Ref<ui::WindowView>& view);

    Ref<ui::ScreenViewPresenter> _viewPresenter;
    std::shared_ptr<home::TopBarViewController> _topbarViewController;

private:
    Fade _fade;
    /// None for a screen made without a fade.
    Ref<ui::UiBgFadeWindowView> _fadeBg;
};

}  // namespace karvex::level
