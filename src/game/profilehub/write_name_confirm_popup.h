#pragma once

#include <functional>
#include <string>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Button;
class Label;
class TextInput;
}  // namespace karvex

namespace karvex::profilehub {

/// Has the player confirm a grave step by typing their name.
class WriteNameConfirmPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    /// The description's text is formatted with the name.
    void SetInfo(const std::string& titleKey, const std::string& descriptionKey,
                 std::function<void(bool confirmed)> callback);

private:
    void OnChangeInputValue();
    void ConfirmButton() { ResolvePopup(true); }
    void CancelButton() { ResolvePopup(false); }
    void ResolvePopup(bool confirmed);

    Ref<Label> _title;
    Ref<Label> _description;
    Ref<TextInput> _inputName;
    Ref<Button> _confirmButton;
    std::function<void(bool)> _callback;
};

}  // namespace karvex::profilehub
