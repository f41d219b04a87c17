#pragma once

#include <memory>

#include "base/ref.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex::menus {
class EmptyLoadingWindow;
}

namespace karvex::pvp {

class MultiplayerArenaWindow;
class IPvpConfigService;

/// Picks the PvP screen by the server's PvP configuration: the hub when it is on, the older arena window when it is
/// off, and a waiting screen until it has been fetched.
struct PvpScreenViewControllerFactory {
    static std::shared_ptr<ui::ScreenViewController> CreatePvpScreenViewController(
        const ui::ScreenViewControllerInput& input);
};

/// Waits, on an empty loading window, for the PvP configuration, then asks for the PvP screen again. The window is
/// taken from the window factory when the proxy is first presented.
class PvpArenaScreenProxyViewController : public menus::MenuScreenViewController {
public:
    explicit PvpArenaScreenProxyViewController(const ui::ScreenViewControllerInput& input);
    ~PvpArenaScreenProxyViewController() override;

    void OnPresent() override;
    void OnDismiss() override;

private:
    void PresentAgain();

    /// Kept when the screen is presented, so none for a proxy dropped unshown; the service also goes with the app,
    /// which may end before the screen. The disposal and the dismissal check it.
    Ref<IPvpConfigService> _pvpConfig;
    ui::LazyViewReference<menus::EmptyLoadingWindow> _emptyLoadingWindowLazy;
};

/// The older PvP arena screen: its window, and the top bar of the PvP mode.
class PvpArenaScreenViewController : public menus::MenuScreenViewController {
public:
    explicit PvpArenaScreenViewController(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;

private:
    Ref<MultiplayerArenaWindow> _window;
};

}  // namespace karvex::pvp
