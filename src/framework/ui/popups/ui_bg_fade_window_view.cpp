#include "framework/ui/popups/ui_bg_fade_window_view.h"

#include <algorithm>

#include "base/errors.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/widget.h"
#include "framework/ui/layout/widget_helpers.h"
#include "framework/ui/screens/ui_control.h"

namespace karvex::ui {

KARVEX_COMPONENT(UiBgFadeWindowView);

void FadeForPopup::Describe(Fields& fields) {
    fields.Required("FadeParent", FadeParent);
    fields.Required("ForegroundFadeTween", ForegroundFadeTween);
}

void UiBgFadeWindowView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("_regularFadeColor", _regularFadeColor);
    fields("_lostFadeColor", _lostFadeColor);
    fields.Required("_fadeForScreens", _fadeForScreens);
    fields.Required("fadeBackgroundButton", _fadeBackgroundButton);
    fields("_fadeForPopup", _fadeForPopup);
    fields("_uiControl", _uiControl);
    fields("popupsToIgnoreFade", _popupsToIgnoreFade);
}

void UiBgFadeWindowView::OnCreate() {
    WindowView::OnCreate();
    _fadeScreenTexture = _fadeForScreens->GetComponentInChildren<Widget>(true);
    _fadeBackgroundButton->Clicked.Subscribe(this, &UiBgFadeWindowView::OnFadeBackgroundClick);
    // The fade may be placed in a template that cannot name the scene's shell; it is found in the scene then. A scene
    // without a shell has no popups to follow. Nothing is unsubscribed when the view is destroyed: a signal forgets a
    // subscriber that has gone, whether or not the shell is still there.
    if (!_uiControl) _uiControl = FindObjectOfType<UiControl>();
    if (!_uiControl) return;
    _uiControl->PopupViewPresented.Subscribe(this, &UiBgFadeWindowView::OnPopupShow);
    _uiControl->PopupViewDismissed.Subscribe(this, &UiBgFadeWindowView::OnPopupDismiss);
}

void UiBgFadeWindowView::DismissAllFades() {
    DismissFadeScreen();
    DismissFadePopup();
}

void UiBgFadeWindowView::ShowFade(FadeType fadeType) {
    if (!IsDefined(fadeType)) throw OutOfRangeError("fadeType");
    const bool forPopup = fadeType == FadeType::Popup;
    (forPopup ? *_fadeForPopup.FadeParent : _fadeForScreens->GetSceneObject()).SetActive(true);
    const Ref<Tweener>& fade = forPopup ? _fadeForPopup.ForegroundFadeTween : _fadeForScreens;
    if (!forPopup || fade->GetSceneObject().ActiveInHierarchy()) fade->Replay();
}

// The fade is switched off even while the window itself is hidden, so that it does not come back on with the window.
void UiBgFadeWindowView::DismissFadeType(FadeType fadeType) {
    if (!IsDefined(fadeType)) throw OutOfRangeError("fadeType");
    if (fadeType == FadeType::Popup && _fadeForPopup.FadeParent->ActiveInHierarchy())
        _fadeForPopup.ForegroundFadeTween->ResetToBeginning();
    (fadeType == FadeType::Popup ? *_fadeForPopup.FadeParent : _fadeForScreens->GetSceneObject()).SetActive(false);
}

void UiBgFadeWindowView::ShowScreenFade(Color tint) {
    _fadeScreenTexture->SetColor(tint);
    ShowFade(FadeType::Screen);
}

void UiBgFadeWindowView::OnPopupShow(PopupView& popupView) {
    if (std::ranges::count(_popupsToIgnoreFade, Ref(&popupView)) > 0) return;
    // A popup reported twice is counted once, or the fade would outlast it.
    std::erase(_popupViews, &popupView);
    _popupViews.push_back(&popupView);
    AdjustDepth();
    if (_popupViews.size() == 1) ShowFadeForPopups();
}

// A popup destroyed while up never reports its closing: it goes from the list with the next one that does.
void UiBgFadeWindowView::OnPopupDismiss(PopupView& popupView) {
    std::erase_if(_popupViews, [&](const Ref<PopupView>& popup) { return !popup || popup == &popupView; });
    AdjustDepth();
    // Popups close as the scene is torn down, when the fade's own object may already have gone.
    if (_popupViews.empty() && _fadeForPopup.FadeParent) DismissFadePopup();
}

void UiBgFadeWindowView::OnFadeBackgroundClick() {
    for (const Ref<PopupView>& popup : std::vector(_popupViews)) {
        // One destroyed while up is no longer there to stop the walk or to close.
        if (!popup) continue;
        if (!_closeAfterBackgroundClickPolicy.CanDismiss(*popup) || popup->TryForceDismiss()) return;
    }
}

// The fade's tweener may have gone with the scene before the last popups close. A panel's depth is also its sort
// order here, so setting the depth is all there is to it; a template that put no panel on the tweener's object gets
// one.
void UiBgFadeWindowView::AdjustDepth() {
    if (_popupViews.empty() || !_fadeForPopup.ForegroundFadeTween) return;
    const Ref<PopupView>& newest = _popupViews.back();
    WidgetExtensions::SetDepth(_fadeForPopup.ForegroundFadeTween->GetOrAddComponent<Panel>(),
                               newest ? newest->PanelDepth() - 2 : 0);
}

}  // namespace karvex::ui
