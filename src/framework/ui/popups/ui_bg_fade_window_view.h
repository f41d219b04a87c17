#pragma once

#include <vector>

#include "engine/math/color.h"
#include "framework/ui/popups/popup_closure_policy.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Button;
class Widget;
}  // namespace karvex

namespace karvex::ui {

class UiControl;

KARVEX_ENUM(FadeType, Screen, Popup);

/// The fade below the popups: the object that holds it, and its alpha tweener, whose panel sets its depth.
struct FadeForPopup {
    void Describe(Fields& fields);

    Ref<SceneObject> FadeParent;
    Ref<Tweener> ForegroundFadeTween;
};

/// Dims a scene's interface: below the newest popup by itself, and behind a screen when that asks. A tap on the popup
/// fade closes the oldest popup if the policy lets it and it is on top; any other popup there keeps them all open.
class UiBgFadeWindowView : public WindowView {
public:
    void Describe(Fields& fields) override;

    void ShowFadeForPopups() { ShowFade(FadeType::Popup); }
    void DismissFadePopup() { DismissFadeType(FadeType::Popup); }
    void ShowFadeForScreenRegular() { ShowScreenFade(_regularFadeColor); }
    void ShowFadeForScreenLost() { ShowScreenFade(_lostFadeColor); }
    void DismissFadeScreen() { DismissFadeType(FadeType::Screen); }
    void DismissAllFades();
    void ShowFade(FadeType fadeType);
    void DismissFadeType(FadeType fadeType);

private:
    void OnCreate() override;
    void ShowScreenFade(Color tint);
    void OnPopupShow(PopupView& popupView);
    void OnPopupDismiss(PopupView& popupView);
    void OnFadeBackgroundClick();
    void AdjustDepth();

    Color _regularFadeColor;
    Color _lostFadeColor;
    Ref<Tweener> _fadeForScreens;
    Ref<Button> _fadeBackgroundButton;
    FadeForPopup _fadeForPopup;
    Ref<UiControl> _uiControl;
    std::vector<Ref<PopupView>> _popupsToIgnoreFade;
    /// The tint among the screen fade's children, found when the view is made; the view's template always has one.
    Ref<Widget> _fadeScreenTexture;
    std::vector<Ref<PopupView>> _popupViews;
    PopupClosureWithOutsideClickPolicy _closeAfterBackgroundClickPolicy;
};

}  // namespace karvex::ui
