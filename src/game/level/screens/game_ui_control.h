#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/windows/window_factory.h"

namespace karvex::ui {
class WindowManager;
}

namespace karvex::level {

/// The shell of a mission's interface: it knows the mission's screens, shows their windows and routes the back key.
/// The popup factory and the popup stack are the screen presenter's, which the menus share. A popup shows through the
/// one stack that set it up, so a stack of the shell's own over the same factory would take the popups from the
/// presenter's and split one screen's popups over two stacks, neither knowing all that is up. So the shell reaches
/// both through the presenter.
class GameUiControl : public ui::UiControl, public ui::IRootViewControllerFactory {
public:
    void Describe(Fields& fields) override;

    std::shared_ptr<ui::ScreenViewController> ShowScreen(menus::MenusScreen screenType);
    std::shared_ptr<ui::ScreenViewController> ShowScreenOverTop(menus::MenusScreen screenType, bool replaceTopScreen);
    /// The same, as the caller's class; a controller of another class is a cast error, and is not presented.
    template <class T>
    std::shared_ptr<T> ShowScreenOverTop(menus::MenusScreen screenType, bool replaceTopScreen) {
        if (replaceTopScreen) _viewPresenter->DismissCurrentScreenViewController();
        return _viewPresenter->PresentScreenViewController<T>(screenType);
    }
    template <class T>
    std::shared_ptr<T> ShowScreen(menus::MenusScreen screenType) {
        return ShowScreenOverTop<T>(screenType, false);
    }
    /// The screen that is up, by its id: the mission's screens are windows that its screen controllers show, so the
    /// current screen controller is what names it.
    std::optional<menus::MenusScreen> GetActiveScreen() const;

    /// The mission's one window of that class. A mission's screens are windows that its screen controllers show, by
    /// screen id, so the shell keeps no list of them to switch by class.
    template <class T>
    Ref<T> GetScreen() const {
        return _viewPresenter->WindowFactory().GetPreloaded<T>();
    }

    /// The mission's one popup of that class.
    template <class T>
    Ref<T> GetPopup() const {
        return GetPopupFactory().GetPreloaded<T>();
    }

    /// At once when no popup is up; otherwise once those are closed, after the others that wait, oldest first.
    template <class T>
    void ShowPopup() {
        const Ref<T> popup = GetPopup<T>();
        if (!popup) return;
        if (IsShowingPopup()) {
            _popupToShow.push_back(popup);
        } else {
            popup->Show();
        }
    }

    /// The key's text is "title|content".
    Ref<ui::PopupView> ShowDialog(const std::string& textKey) const;
    ui::PopupFactory& GetPopupFactory() const { return _viewPresenter->PopupFactory(); }
    /// The popup stack's. The shell does not reload its screens: the engine has no way to run a component's creation
    /// step a second time, only its start.
    bool IsShowingPopup() const;
    /// A popup has closed: the oldest that waits comes up.
    void OnClosePopup();

    std::shared_ptr<ui::RootViewController> CreateRoot(SceneObject& viewsRoot,
                                                       ui::ScreenViewPresenter& presenter) override;

    /// Later purchases name it as their source.
    void SetAnalyticsCurrentScreen() const;
    /// The presenter's request to go back from its current screen.
    void GoBack();
    /// Shows the windows of the screen just presented.
    void OnScreenViewControllerPresented(ui::ScreenViewController& screen);
    /// The device's back key.
    void OnBackAction() override;

private:
    void OnCreate() override;
    void OnPopupViewPresented(ui::PopupView& popupView) override;
    void OnPopupViewDismissed(ui::PopupView& popupView) override;
    static void PlayBackSound();
    /// Whether the back was taken.
    bool DelegateBack();

    Ref<ui::ScreenViewPresenter> _viewPresenter;
    Ref<ui::WindowManager> _windowManager;
    /// What `ShowPopup` holds back while a popup is up, oldest first.
    std::deque<Ref<ui::PopupView>> _popupToShow;
    /// The popup that the queue brought up last; none once it has closed.
    Ref<ui::PopupView> _showingPopup;
};

}  // namespace karvex::level
