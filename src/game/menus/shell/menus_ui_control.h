#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/screens/ui_control.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/back_guard.h"

namespace karvex::ui {
class WindowManager;
}

namespace karvex::weapons {
class Arsenal;
}

namespace karvex::menus {

/// The shell of the menus: it opens the first screens, shows the current screen's windows and decides what back does.
class MenusUiControl : public ui::UiControl, public ui::IRootViewControllerFactory {
public:
    using Screen = std::shared_ptr<ui::ScreenViewController>;

    /// Empty outside the menus.
    static Ref<MenusUiControl> Find();

    /// Back does nothing while the guard in force answers false. The override, when set, is the one in force. Reading
    /// `CanGoBack` gives the plain guard itself, which features add their checks to and take them out of; the choice
    /// between the override and the plain guard is made where back is asked for (`IsBackAllowed`).
    BackGuard CanGoBack;
    std::function<bool()> CanGoBackOverride;
    /// What the game asked for when it came to the menus. The arsenal's parameter is a `Ref<WeaponData>`.
    MenusScreen StartupScreen = MenusScreen::Home;
    std::any StartupScreenParameter;

    void Describe(Fields& fields) override;

    Screen ShowScreen(MenusScreen screen) { return ShowScreenOverTop(screen, false); }
    Screen ShowScreenOverTop(MenusScreen screen, bool replaceTopScreen);
    /// The same, as the caller's class; a controller of another class is a cast error, and is not presented: the caller
    /// cannot drive it, and a screen shown that way would stay on the stack unset.
    template <class T>
    std::shared_ptr<T> ShowScreenOverTop(MenusScreen screen, bool replaceTopScreen) {
        if (replaceTopScreen) _viewPresenter->DismissCurrentScreenViewController();
        return _viewPresenter->PresentScreenViewController<T>(screen);
    }
    template <class T>
    std::shared_ptr<T> ShowScreen(MenusScreen screen) {
        return ShowScreenOverTop<T>(screen, false);
    }
    /// Only the arsenal reads the parameter.
    void ShowScreen(MenusScreen screen, const std::any& parameter);
    void ShowScreen(Screen controller);
    void ShowArsenalScreenConsideringParam(const std::any& parameter);
    /// A new controller, not presented.
    Screen GetScreenViewController(MenusScreen screen) const;

    Screen CurrentScreen() const;
    std::optional<MenusScreen> CurrentScreenType() const;
    std::string CurrentScreenName() const;
    /// Top first.
    std::vector<Screen> AllOpenScreens() const;
    bool CanShowBackButton() const;
    bool IsWindowOnStack(const ui::WindowView& window) const;
    /// Logs the popup's showing or its dismissal alone, against the current screen.
    void DoPopupAnalytics(const ui::PopupView& popup, bool show) const;
    bool IsRunningStartRoutine() const { return _isRunningStartRoutine; }

    ui::ScreenViewPresenter& ViewPresenter() const { return *_viewPresenter; }
    ui::WindowManager& WindowManager() const { return *_windowManager; }
    /// The menus' one arsenal window.
    Ref<weapons::Arsenal> Arsenal() const;
    ui::PopupViewStack& PopupStack() const { return _viewPresenter->PopupStack(); }

    /// What the back key does: popups first, then screens, then the question whether to quit.
    void BackAction();
    void GoBack();
    void GoBackForPopups();
    /// Closes the top screens while they are among those given. No flow of ours closes screens by a list yet.
    void CloseScreensFromList(const std::vector<MenusScreen>& screens);
    /// Back down to the hub after equipping. Our equip screens go back one screen at a time, so nothing calls it yet.
    void GoBackToLastScreenFromEquip(bool fromTutorial);
    void DisplayCurrentScreen();

    std::shared_ptr<ui::RootViewController> CreateRoot(SceneObject& viewsRoot,
                                                       ui::ScreenViewPresenter& presenter) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnPopupViewPresented(ui::PopupView& popupView) override;
    void OnPopupViewDismissed(ui::PopupView& popupView) override;
    void OnBackAction() override { BackAction(); }

    Routine ShowFirstScreens();
    Routine ShowStartupScreen();
    Routine ShowQueuedScreens();
    bool IsBackAllowed() const;
    /// Answers whether the top bar had one open.
    bool CloseBalanceList() const;
    void UpdatePurchaseSource() const;

    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<ui::WindowManager> _windowManager;
    bool _isRunningStartRoutine = false;
};

}  // namespace karvex::menus
