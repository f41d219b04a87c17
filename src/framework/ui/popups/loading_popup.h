#pragma once

#include <string>
#include <vector>

#include "base/time_span.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::ui {

class ViewScaleAnimation;

/// A popup that keeps the player waiting.
class ILoadingPopup {
public:
    virtual ~ILoadingPopup() = default;

    /// For its will-dismiss event and its scene object. One accessor of the window rather than two members: the
    /// popups that implement this also inherit the window's `WillDismiss` signal and `GetSceneObject`, and a member of
    /// this interface could not take either name beside them.
    virtual WindowView& Window() = 0;
    virtual void Dismiss(bool instant = false) = 0;
    virtual void SetLockInput(bool blockInput) = 0;
    virtual void Show(bool showCloseButton, bool enableCloseOnInputBg) = 0;
};

/// A popup that keeps the player waiting, and can turn into an error message.
class ILoadingAndErrorPopup {
public:
    virtual ~ILoadingAndErrorPopup() = default;

    virtual void ShowLoading(bool canDismiss) = 0;
    virtual void ShowError(const std::string& title, const std::string& message, const std::string& code) = 0;
    virtual void ShowError(const std::string& code) = 0;
    virtual void Dismiss(bool instant = false) = 0;
};

/// The newer loading popup: a spinner, then perhaps an error or a countdown.
class LoadingPopupRevamped : public PopupView, public ILoadingPopup, public ILoadingAndErrorPopup {
public:
    using PopupView::Show;

    Signal<> OnClose;

    void Describe(Fields& fields) override;

    WindowView& Window() override { return *this; }
    void Show(bool showCloseButton, bool enableCloseOnInputBg) override;
    void Dismiss(bool instant = false) override;
    void SetLockInput(bool blockInput) override;
    void ShowLoading(bool canDismiss) override;
    void ShowError(const std::string& title, const std::string& message, const std::string& code) override;
    void ShowError(const std::string& code) override;

    void SetCloseInput(bool showCloseButton, bool enableCloseOnInputBg);
    void UpdateCloseButtons(bool showCloseButton);
    void SetLoadingText(const std::string& newText);
    /// Counts down that many seconds, and then asks the player to get ready.
    void SetTimeout(int timeout);
    void DisableCancel();

private:
    void OnCreate() override;
    void ShowLoadingTitle();
    Routine CountDown(int timeout);
    std::string GetReadyText() const;

    Ref<SceneObject> _inputLocker;
    Ref<Label> _titleText;
    Ref<Label> _labelLoadingText;
    Ref<Label> _errorText;
    Ref<Label> _cancelText;
    /// May be absent; the popup then shows no countdown.
    Ref<Label> _countdownText;
    Ref<Button> _bgInput;
    std::vector<Ref<Button>> _closeButtons;
    Ref<Button> _mainCallToActionButton;
    Ref<SceneObject> _ctaButtonsContainer;
    Ref<SceneObject> _loadingIndicator;
    std::string _defaultLoadingTitleLocalizationKey = "LoadingPopupTitle";
    std::string _defaultLoadingMessageLocalizationKey = "LoadingPopupMessage";
    std::string _defaultCancelLocalizationKey = "LoadingPopupCancel";
    std::string _defaultErrorTitleLocalizationKey = "LoadingPopupErrorTitle";
    std::string _defaultErrorMessageLocalizationKey = "LoadingPopupErrorMessage";
    std::string _defaultGetReadyLocalizationKey = "LoadingPopupGetReady";
    Ref<ViewScaleAnimation> _showAnimation;
    Ref<ViewScaleAnimation> _hideAnimation;
    /// May be absent (the popup's template has none).
    Ref<ViewScaleAnimation> _disableCancelAnimation;
    /// What the running countdown has left.
    TimeSpan _countdownTimer;
    RoutineHandle _countDownRoutine;
};

}  // namespace karvex::ui
