/*
 * Builds the shared frame of a mission's side-bar screens: a top bar, an optional fade behind it,
 * and a slot for the derived screen's own window. The three constructors chain into the last one,
 * which registers the top bar first and the fade second. The two insertion helpers rely on that
 * order when a derived constructor places its window. Presenting and dismissing then drive the
 * fade, the derived screen's hook and the base class, in that order.
 */
#include "game/level/screens/level_screen.h"

#include <vector>

#include "framework/ui/popups/ui_bg_fade_window_view.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/home/topbar/top_bar_view_controller.h"

namespace karvex::level {

void LockTopBar(bool locked) {
    home::TopBarView::SetLocked(locked);
}

SideBarScreenViewController::SideBarScreenViewController(menus::MenusScreen type,
                                                         const ui::ScreenViewControllerInput& input, Fade fade)
    : SideBarScreenViewController(type, input, fade, App::CurrentGameMode()) {}

SideBarScreenViewController::SideBarScreenViewController(menus::MenusScreen type,
                                                         const ui::ScreenViewControllerInput& input, Fade fade,
                                                         app::GameMode gameMode)
    : SideBarScreenViewController(
          type, input, fade, home::TopBarViewControllerFactory::GetInGameTopBarViewController(gameMode, input, false)) {
}

SideBarScreenViewController::SideBarScreenViewController(menus::MenusScreen type,
                                                         const ui::ScreenViewControllerInput& input, Fade fade,
                                                         std::shared_ptr<home::TopBarViewController> topBar)
    : ScreenViewController(type),
      _viewPresenter(input.ViewPresenter),
      _topbarViewController(std::move(topBar)),
      _fade(fade) {
    AddWindowViewController(_topbarViewController);
    // Leaves `_fadeBg` null, which OnDismiss checks for; OnPresent touches it only for Regular and
    // Lost, which get past this return.
    if (fade == Fade::None) return;
    _fadeBg = input.WindowRepository()->GetPreloaded<ui::UiBgFadeWindowView>();
    AddWindowView(_fadeBg);
}

void SideBarScreenViewController::AddWindowViewAfterTopBar(const Ref<ui::WindowView>& view) {
    // A copy, because the removals and additions below change the screen's own list.
    const std::vector<Ref<ui::WindowView>> added = Windows();
    // Starts at 1 to keep the top bar in place: [top bar, fade] becomes [top bar, view, fade].
    // With one window or none, the view is simply appended.
    for (std::size_t i = 1; i < added.size(); ++i) RemoveWindowView(added[i]);
    AddWindowView(view);
    for (std::size_t i = 1; i < added.size(); ++i) AddWindowView(added[i]);
}

void SideBarScreenViewController::AddWindowViewFirst(const Ref<ui::WindowView>& view) {
    const std::vector<Ref<ui::WindowView>> added = Windows();
    // Windows can only be appended here, so all come off and return in their old order behind the
    // new one.
    for (const Ref<ui::WindowView>& window : added) RemoveWindowView(window);
    AddWindowView(view);
    for (const Ref<ui::WindowView>& window : added) AddWindowView(window);
}

void SideBarScreenViewController::OnPresent() {
    if (_fade == Fade::Regular) _fadeBg->ShowFadeForScreenRegular();
    if (_fade == Fade::Lost) _fadeBg->ShowFadeForScreenLost();
    OnFadeStarted();
    ScreenViewController::OnPresent();
}

void SideBarScreenViewController::OnDismiss() {
    if (_fadeBg) _fadeBg->DismissFadeScreen();
    OnFadeDismissed();
    ScreenViewController::OnDismiss();
}

}  // namespace karvex::level
