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
    fields.Required("_input", _input);
    fields.Required("_confirmButton", _confirmButton);
    fields.Method("OnNameChanged", &WriteNameConfirmPopup::OnNameChanged);
    fields.Method("OnConfirm", &WriteNameConfirmPopup::OnConfirm);
    fields.Method("OnCancel", &WriteNameConfirmPopup::OnCancel);
}

void WriteNameConfirmPopup::SetInfo(const std::string& titleKey, const std::string& descriptionKey,
                                    std::function<void(bool)> callback) {
    _title->SetKey(titleKey);
    _description->SetText(localization::Localization::Format(descriptionKey, NameToType()));
    _callback = std::move(callback);
    _input->SetText("");
    OnNameChanged();
}

void WriteNameConfirmPopup::OnNameChanged() {
    _confirmButton->SetInteractable(_input->Text() == NameToType());
}

void WriteNameConfirmPopup::Answer(bool confirmed) {
    Dismiss();
    if (const auto callback = std::exchange(_callback, {})) callback(confirmed);
}

}  // namespace karvex::profilehub
