#pragma once

#include <functional>
#include <string>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Button;
class CanvasGroup;
class Label;
class TextInput;
}  // namespace karvex

namespace karvex::profilehub {

/// Has the player confirm a grave step by typing their name.
class WriteNameConfirmPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    /// Answers the popup, to be shown next.
    WriteNameConfirmPopup& SetInfo(const std::string& titleKey, const std::string& descriptionKey,
                                   std::function<void(bool confirmed)> callback);

    bool CanConfirm() const;

private:
    static bool CanConfirm(const std::string& typed);
    void OnStart() override;
    /// The confirm button's group, which fades it and keeps its taps, and its text.
    void LookUpConfirmButton();
    /// Bound to the input's change, with its new text.
    void OnChangeInputValue(const std::string& value);
    void ConfirmButton() { ResolvePopup(true); }
    void CancelButton() { ResolvePopup(false); }
    void ResolvePopup(bool confirmed);

    Ref<Label> _title;
    Ref<Label> _description;
    Ref<TextInput> _inputName;
    Ref<Label> _inputPlaceHolder;
    Ref<Button> _confirmButton;
    Ref<CanvasGroup> _confirmButtonGroup;
    /// Looked up under the confirm button; a button without a caption dims nothing.
    Ref<Label> _confirmButtonText;
    float _groupDisabledAlpha = 0.5F;
    float _textDisabledAlpha = 0.6F;
    std::function<void(bool)> _callback;
};

}  // namespace karvex::profilehub
