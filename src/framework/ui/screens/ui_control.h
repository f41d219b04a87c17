#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/ui/screens/screen_id.h"

namespace karvex::ui {

class PopupView;
class ScreenViewController;

/// For screens and popups that handle the back key themselves.
class IBackButtonController {
public:
    virtual ~IBackButtonController() = default;

    virtual bool HasBackButtonControl() const = 0;
    virtual void OnGoBackClicked() = 0;
};

/// The base of the menus' shell and the level's.
class UiControl : public Component {
public:
    Signal<PopupView&> PopupViewPresented;
    Signal<PopupView&> PopupViewDismissed;
    /// The menus' shell raises it once a screen's windows are shown. It is declared here, on the base, because the
    /// toaster of this layer follows the screen and cannot know the menus' shell.
    Signal<MenusScreen> ScreenChanged;

protected:
    virtual void OnPopupViewPresented(PopupView& popupView) { PopupViewPresented(popupView); }
    virtual void OnPopupViewDismissed(PopupView& popupView) { PopupViewDismissed(popupView); }
    /// The back key was released. The top popup hears of it later in the frame.
    virtual void OnBackAction() {}

    /// Hands the back key to a controller or popup that wants it, and answers whether it did.
    static bool CheckBackButtonDelegation(ScreenViewController* controller);
    static bool CheckBackButtonDelegation(PopupView* popupView);

    /// Reads the back key; an override calls it.
    void OnUpdate() override;
};

}  // namespace karvex::ui
