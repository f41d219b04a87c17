#pragma once

#include "base/ref.h"
#include "framework/ui/popups/loading_popup.h"

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::menus {

/// Keeps the player waiting, perhaps with a way out.
class LoadingPopup : public ui::PopupView, public ui::ILoadingPopup {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    WindowView& Window() override { return *this; }
    void Dismiss(bool instant = false) override { PopupView::Dismiss(instant); }
    void SetLockInput(bool blockInput) override { _inputLocker->SetActive(blockInput); }
    void Show(bool showCloseButton, bool enableCloseOnInputBg) override;

    void SetCloseInput(bool showCloseButton, bool enableCloseOnInputBg);
    void SetDefaultText();
    /// A ready text, not a key.
    void SetLoadingText(const std::string& newText);

protected:
    void OnCreate() override;

private:
    Ref<SceneObject> _inputLocker;
    Ref<Label> _labelLoadingText;
    Ref<Button> _bgInput;
    Ref<SceneObject> _closeButton;
    std::string _defaultLoadingText;
};

/// The loading popup of a wait: the newer one when `revamped` (the server's popup revamp, `ui::PopupRevampConfig`),
/// else the older `LoadingPopup`, each made or reused by `popups`.
Ref<ui::PopupView> WaitingPopup(ui::PopupFactory& popups, bool revamped);
/// Shows that loading popup without a close button and without closing on a touch of the background. Answers the
/// popup shown, for `DismissWaitingPopup`.
Ref<ui::PopupView> ShowWaitingPopup(ui::PopupFactory& popups, bool revamped);
/// Shows that loading popup, the newer or the older, in the same way; nothing when it is empty.
void ShowWaitingPopup(const Ref<ui::PopupView>& popup);
/// Closes a popup that `ShowWaitingPopup` showed, with its closing animation; nothing when it is empty or gone.
void DismissWaitingPopup(const Ref<ui::PopupView>& popup);

/// A spinner while a request runs, and then its error if it fails.
class LoadingErrorPopup : public ui::PopupView, public ui::ILoadingAndErrorPopup {
public:
    static constexpr std::string_view TemplateName = "LoadingErrorPopupView";
    /// The texts of an error that comes with its code alone.
    static constexpr const char* localizationKeyDefaultTitle = "ResponseErrorTitle";
    static constexpr const char* localizationKeyDefaultMessage = "ResponseErrorMessage";

    void Describe(Fields& fields) override;

    void ShowLoading(bool canDismiss) override;
    void ShowError(const std::string& title, const std::string& message, const std::string& code) override;
    void ShowError(const std::string& code) override;
    void Dismiss(bool instant = false) override { PopupView::Dismiss(instant); }

private:
    void OnCreate() override;
    void OnDisable() override;
    void OnDismissPressed();

    Ref<SceneObject> _loading;
    Ref<SceneObject> _error;
    Ref<Label> _titleText;
    Ref<Label> _messageText;
    Ref<Label> _errorCode;
    Ref<Button> _dismissButton;
};

}  // namespace karvex::menus
