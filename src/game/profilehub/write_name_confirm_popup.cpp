#include "game/profilehub/write_name_confirm_popup.h"

#include <utility>

#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/profile/profile.h"

namespace karvex::profilehub {
namespace {

/// A player without a name must type something too.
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
    fields.Required("_confirmButton", _confirmButton);
    fields.Method("OnChangeInputValue", &WriteNameConfirmPopup::OnChangeInputValue);
    fields.Method("ConfirmButton", &WriteNameConfirmPopup::ConfirmButton);
    fields.Method("CancelButton", &WriteNameConfirmPopup::CancelButton);
}

void WriteNameConfirmPopup::SetInfo(const std::string& titleKey, const std::string& descriptionKey,
                                    std::function<void(bool)> callback) {
    _title->SetKey(titleKey);
    _description->SetText(localization::Localization::Format(descriptionKey, NameToType()));
    _callback = std::move(callback);
    _inputName->SetText("");
    OnChangeInputValue();
}

void WriteNameConfirmPopup::OnChangeInputValue() {
    _confirmButton->SetInteractable(_inputName->Text() == NameToType());
}

void WriteNameConfirmPopup::ResolvePopup(bool confirmed) {
    Dismiss();
    if (const auto callback = std::exchange(_callback, {})) callback(confirmed);
}

}  // namespace karvex::profilehub
