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
    void OnNameChanged();
    void OnConfirm() { Answer(true); }
    void OnCancel() { Answer(false); }
    void Answer(bool confirmed);

    Ref<Label> _title;
    Ref<Label> _description;
    Ref<TextInput> _input;
    Ref<Button> _confirmButton;
    std::function<void(bool)> _callback;
};

}  // namespace karvex::profilehub
