/*
 * Runs a menu screen's presenting and dismissing in a fixed order around its optional mini cards.
 * Presenting goes from the base to the derived screen's hook and then to the cards, and dismissing
 * runs back through the same three in reverse.
 */
#include "game/menus/screens/menu_screen_view_controller.h"

#include "engine/scene/transform.h"
#include "framework/ui/windows/window_factory.h"
#include "game/home/topbar/top_bar_view_controller.h"

namespace karvex::menus {

MenuScreenViewController::MenuScreenViewController(MenusScreen type, const ui::ScreenViewControllerInput& input)
    : ScreenViewController(type), _input(input) {}

void MenuScreenViewController::OnPresent() {
    ScreenViewController::OnPresent();
    OnPresentBeforeMiniCards();
    if (_miniCards) _miniCards->OnPresent();
}

void MenuScreenViewController::OnDismiss() {
    // The cards are switched off before the hook runs, so a visibility change raised while the
    // derived screen tidies up no longer restacks them.
    if (_miniCards) _miniCards->OnDismiss();
    OnDismissAfterMiniCards();
    ScreenViewController::OnDismiss();
}

Ref<ui::WindowView> MenuScreenViewController::ScreenBackgroundWindow() const {
    const Ref<ui::WindowView> background = _input.WindowRepository()->Get<ui::WindowView>("ScreenBackgroundView");
    background->GetTransform().SetAsFirstSibling();
    return background;
}

void MenuScreenViewController::AddMiniCards(MiniCardPosition position, bool keepShowingWhenFull) {
    // A second call replaces the earlier setup, and the new one stays idle until the next
    // `OnPresent`.
    _miniCards.emplace(Windows(), position, keepShowingWhenFull);
}

std::shared_ptr<home::TopBarViewController> MenuScreenViewController::AddTopBar(app::GameMode gameMode) {
    std::shared_ptr<home::TopBarViewController> topBar =
        home::TopBarViewControllerFactory::GetMenuTopBarViewController(gameMode, _input);
    AddWindowViewController(topBar);
    return topBar;
}

std::shared_ptr<ui::ScreenViewController> MenuScreenViewController::Present(MenusScreen screen) const {
    return _input.ViewPresenter->PresentScreenViewController(screen);
}

}  // namespace karvex::menus
