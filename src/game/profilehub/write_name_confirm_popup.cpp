#include "game/profilehub/write_name_confirm_popup.h"

#include <utility>

#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/profile/profile.h"

namespace karvex::profilehub {
namespace {

/// A player without a name types a stand-in text instead: matching the empty name would never enable the button, and
/// such a player could never delete the account.
std::string NameToType() {
    const std::string name = App::User().PlayerName();
    return name.empty() ? localization::Localization::Get("WriteNameAnonymous") : name;
}

}  // namespace

KARVEX_COMPONENT(WriteNameConfirmPopup);

void WriteNameConfirmPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_title", _title);
    fields.Required("_description", _description);
    fields.Required("_inputName", _inputName);
    fields.Required("_inputPlaceHolder", _inputPlaceHolder);
    fields.Required("_confirmButton", _confirmButton);
    fields("_groupDisabledAlpha", _groupDisabledAlpha);
    fields("_textDisabledAlpha", _textDisabledAlpha);
    fields.Method("OnChangeInputValue", &WriteNameConfirmPopup::OnChangeInputValue);
    fields.Method("ConfirmButton", &WriteNameConfirmPopup::ConfirmButton);
    fields.Method("CancelButton", &WriteNameConfirmPopup::CancelButton);
    fields.Method("ResolvePopup", &WriteNameConfirmPopup::ResolvePopup);
}

void WriteNameConfirmPopup::OnStart() {
    LookUpConfirmButton();
    // The template's confirm button may be drawn enabled: until the name is typed it is faded, as set-up leaves it.
    OnChangeInputValue(_inputName->Text());
}

void WriteNameConfirmPopup::LookUpConfirmButton() {
    if (_confirmButtonGroup) return;
    _confirmButtonGroup = _confirmButton->GetComponent<CanvasGroup>();
    // A template whose button has no group of its own gets one, so that the button can still be faded and locked.
    if (!_confirmButtonGroup)
        _confirmButtonGroup = Ref<CanvasGroup>(&_confirmButton->GetSceneObject().AddComponent<CanvasGroup>());
    _confirmButtonText = _confirmButton->GetComponentInChildren<Label>(true);
}

WriteNameConfirmPopup& WriteNameConfirmPopup::SetInfo(const std::string& titleKey, const std::string& descriptionKey,
                                                      std::function<void(bool)> callback) {
    _title->SetKey(titleKey);
    _description->SetText(localization::Localization::Get(descriptionKey));
    _callback = std::move(callback);
    _inputName->SetText("");
    _inputPlaceHolder->SetText(NameToType());
    OnChangeInputValue(_inputName->Text());
    return *this;
}

bool WriteNameConfirmPopup::CanConfirm() const {
    return CanConfirm(_inputName->Text());
}

bool WriteNameConfirmPopup::CanConfirm(const std::string& typed) {
    return !typed.empty() && typed == NameToType();
}

// Until the name is typed exactly, the confirm button is faded and takes no taps.
void WriteNameConfirmPopup::OnChangeInputValue(const std::string& value) {
    const bool enabled = CanConfirm(value);
    LookUpConfirmButton();
    _confirmButtonGroup->SetInteractable(enabled);
    _confirmButtonGroup->SetAlpha(enabled ? 1 : _groupDisabledAlpha);
    if (_confirmButtonText) _confirmButtonText->SetAlpha(enabled ? 1 : _textDisabledAlpha);
}

// The callback is taken on the first answer, so a second tap during the dismissal does not continue the flow twice.
void WriteNameConfirmPopup::ResolvePopup(bool confirmed) {
    Dismiss();
    if (const auto callback = std::exchange(_callback, {})) callback(confirmed);
}

}  // namespace karvex::profilehub
