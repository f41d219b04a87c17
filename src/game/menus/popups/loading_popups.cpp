/*
 * Runs the popups that cover a wait, and lets callers show and close either kind of waiting popup
 * through a plain `PopupView` reference. `WaitingPopup` picks the kind, `ShowWaitingPopup` finds
 * it again by casting, and the reference it returns goes to `DismissWaitingPopup`.
 * `LoadingErrorPopup` holds a loading half and an error half in one view: a request starts with
 * `ShowLoading` and, if it fails, `ShowError` swaps the halves in place.
 */
#include "game/menus/popups/loading_popups.h"

#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/menus/menu_music.h"

namespace karvex::menus {

using localization::Localization;

KARVEX_COMPONENT(LoadingPopup);
KARVEX_COMPONENT(LoadingErrorPopup);

void LoadingPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_inputLocker", _inputLocker);
    fields.Required("_labelLoadingText", _labelLoadingText);
    fields.Required("_bgInput", _bgInput);
    fields.Required("_closeButton", _closeButton);
    fields("_defaultLoadingText", _defaultLoadingText);
}

void LoadingPopup::OnCreate() {
    PopupView::OnCreate();
    // A touch on the background does nothing until `SetCloseInput` turns it on.
    _bgInput->SetInteractable(false);
}

void LoadingPopup::Show(bool showCloseButton, bool enableCloseOnInputBg) {
    // Both ways of closing and the text are set again at each showing, since the popup is reused.
    // A caller's own text therefore has to be set after this call, or the default replaces it.
    SetCloseInput(showCloseButton, enableCloseOnInputBg);
    SetDefaultText();
    Show();
}

void LoadingPopup::SetCloseInput(bool showCloseButton, bool enableCloseOnInputBg) {
    _closeButton->SetActive(showCloseButton);
    _bgInput->SetInteractable(enableCloseOnInputBg);
}

void LoadingPopup::SetDefaultText() {
    SetLoadingText(Localization::Get(_defaultLoadingText));
}

// Our labels lay themselves out again as their text is set, so there is no layout to refresh afterwards.
void LoadingPopup::SetLoadingText(const std::string& newText) {
    _labelLoadingText->SetText(newText);
}

Ref<ui::PopupView> WaitingPopup(ui::PopupFactory& popups, bool revamped) {
    return revamped ? Ref<ui::PopupView>(popups.Get<ui::LoadingPopupRevamped>())
                    : Ref<ui::PopupView>(popups.Get<LoadingPopup>());
}

Ref<ui::PopupView> ShowWaitingPopup(ui::PopupFactory& popups, bool revamped) {
    const Ref<ui::PopupView> popup = WaitingPopup(popups, revamped);
    ShowWaitingPopup(popup);
    return popup;
}

void ShowWaitingPopup(const Ref<ui::PopupView>& popup) {
    // An empty reference fails both casts, so nothing is shown.
    if (auto* revamped = dynamic_cast<ui::LoadingPopupRevamped*>(popup.Get())) {
        // Its loading state, whatever an earlier request left on it: the spinner, the loading title, no code.
        revamped->ShowLoading(false);
    } else if (auto* loading = dynamic_cast<ui::ILoadingPopup*>(popup.Get())) {
        loading->Show(false, false);
    }
}

void DismissWaitingPopup(const Ref<ui::PopupView>& popup) {
    if (auto* loading = dynamic_cast<ui::ILoadingPopup*>(popup.Get())) loading->Dismiss(false);
}

void LoadingErrorPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("loading", _loading);
    fields.Required("error", _error);
    fields.Required("titleText", _titleText);
    fields.Required("messageText", _messageText);
    fields.Required("errorCode", _errorCode);
    fields.Required("dismissButton", _dismissButton);
}

void LoadingErrorPopup::OnCreate() {
    PopupView::OnCreate();
    _dismissButton->Clicked.Subscribe(this, &LoadingErrorPopup::OnDismissPressed);
}

void LoadingErrorPopup::ShowLoading(bool canDismiss) {
    _loading->SetActive(true);
    _error->SetActive(false);
    SetCanDismiss(canDismiss);
    Show();
}

// The title and message are looked up here, because the longer overload takes ready texts and not
// keys.
void LoadingErrorPopup::ShowError(const std::string& code) {
    ShowError(Localization::Get(localizationKeyDefaultTitle), Localization::Get(localizationKeyDefaultMessage), code);
}

void LoadingErrorPopup::ShowError(const std::string& title, const std::string& message, const std::string& code) {
    // A request that fails while its scene is torn down finds the popup without its view.
    if (!_titleText || !_messageText) return;
    // The wait may have been shown with `ShowLoading(false)`; without this the player could not
    // leave the error.
    SetCanDismiss(true);
    _titleText->SetText(title);
    _messageText->SetText(message);
    _errorCode->SetText(code);
    _loading->SetActive(false);
    _error->SetActive(true);
    Show();
}

// Neither half stays on after closing, so each opening shows just the half that `ShowLoading` or
// `ShowError` turns on.
void LoadingErrorPopup::OnDisable() {
    PopupView::OnDisable();
    _loading->SetActive(false);
    _error->SetActive(false);
}

void LoadingErrorPopup::OnDismissPressed() {
    App::MenuMusic().PlayBackButtonClip();
    Dismiss();
}

}  // namespace karvex::menus
