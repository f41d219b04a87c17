#include "game/menus/popups/confirm_popup.h"

#include "engine/widgets/label.h"
#include "framework/localization/localization.h"

namespace karvex::menus {

KARVEX_COMPONENT(ConfirmPopup);

void ConfirmPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_labelTitle", _labelTitle);
    fields.Required("_labelContent", _labelContent);
    fields.Required("_cancelLabel", _cancelLabel);
    fields.Required("_confirmLabel", _confirmLabel);
    fields.Method("Confirm", &ConfirmPopup::Confirm);
    fields.Method("Cancel", &ConfirmPopup::Cancel);
}

void ConfirmPopup::Show(const std::string& title, const std::string& content, Callback callback) {
    using localization::Localization;
    Show(title, content, Localization::Get(DefaultCancelKey), Localization::Get(DefaultConfirmKey),
         std::move(callback));
}

void ConfirmPopup::Show(const std::string& title, const std::string& content, const std::string& cancel,
                        const std::string& confirm, Callback callback) {
    _labelTitle->SetText(title);
    _labelContent->SetText(content);
    _cancelLabel->SetText(cancel);
    _confirmLabel->SetText(confirm);
    // A question asked without a callback only wants the popup closed; an empty handler would fail when answered.
    if (callback) PopupResult.Subscribe(std::move(callback));
    Show();
}

void ConfirmPopup::ResolvePopup(bool result) {
    if (!CanDismiss()) return;
    PopupResult(result);
    PopupResult.Clear();
    Dismiss();
}

void ConfirmPopup::OnDisable() {
    // A question closed by the back key must not take the answer to the next one.
    PopupResult.Clear();
    PopupView::OnDisable();
}

}  // namespace karvex::menus
