#include "framework/ui/popups/loading_popup.h"

#include "base/strings.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/color_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/views/view_scale_animation.h"

namespace karvex::ui {

using localization::Localization;

KARVEX_COMPONENT(LoadingPopupRevamped);

void LoadingPopupRevamped::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("inputLocker", _inputLocker);
    fields.Required("titleText", _titleText);
    fields.Required("labelLoadingText", _labelLoadingText);
    fields.Required("errorText", _errorText);
    fields.Required("cancelText", _cancelText);
    fields("countdownText", _countdownText);
    fields.Required("bgInput", _bgInput);
    fields("closeButtons", _closeButtons);
    fields("mainCallToActionButton", _mainCallToActionButton);
    fields.Required("ctaButtonsContainer", _ctaButtonsContainer);
    fields.Required("loadingIndicator", _loadingIndicator);
    fields("defaultLoadingTitleLocalizationKey", _defaultLoadingTitleLocalizationKey);
    fields("defaultLoadingMessageLocalizationKey", _defaultLoadingMessageLocalizationKey);
    fields("defaultCancelLocalizationKey", _defaultCancelLocalizationKey);
    fields("defaultErrorTitleLocalizationKey", _defaultErrorTitleLocalizationKey);
    fields("defaultErrorMessageLocalizationKey", _defaultErrorMessageLocalizationKey);
    fields("defaultGetReadyLocalizationKey", _defaultGetReadyLocalizationKey);
    fields.Required("showAnimation", _showAnimation);
    fields.Required("hideAnimation", _hideAnimation);
    fields("disableCancelAnimation", _disableCancelAnimation);
}

void LoadingPopupRevamped::OnCreate() {
    _bgInput->SetEnabled(false);
    PopupView::OnCreate();
    ShowLoadingTitle();
    for (const Ref<Button>& button : _closeButtons) button->Clicked.Subscribe(this, [this] { Dismiss(false); });
    _hideAnimation->OnComplete.Subscribe(this, [this] { PopupView::Dismiss(true); });
}

void LoadingPopupRevamped::Show(bool showCloseButton, bool enableCloseOnInputBg) {
    // A closing animation under way would otherwise dismiss the popup that is shown again.
    _hideAnimation->Stop();
    SetCloseInput(showCloseButton, enableCloseOnInputBg);
    _labelLoadingText->SetKey(_defaultLoadingMessageLocalizationKey);
    _cancelText->SetText(ToUpper(Localization::Get(_defaultCancelLocalizationKey)));
    Show();
    UpdateCloseButtons(showCloseButton);
    // The layout under the popup is built again in this frame's layout pass, with the buttons as they now are.
    _showAnimation->Play();
    if (_countdownText) _countdownText->GetSceneObject().SetActive(false);
}

// The closing animation's one listener, subscribed when the popup is made, dismisses the window at once; nothing
// else listens, so there is none to clear before each play. A popup that is not up is not animated away: the
// animation's end would dismiss it again after a later showing.
void LoadingPopupRevamped::Dismiss(bool instant) {
    OnClose();
    _showAnimation->Stop();
    if (instant) {
        PopupView::Dismiss(true);
    } else if (IsShowing()) {
        _hideAnimation->Play();
    }
}

void LoadingPopupRevamped::SetLockInput(bool blockInput) {
    _inputLocker->SetActive(blockInput);
}

void LoadingPopupRevamped::ShowLoading(bool canDismiss) {
    // The popup is used again after an error, whose title would otherwise stay over the spinner.
    ShowLoadingTitle();
    _loadingIndicator->SetActive(true);
    SetCanDismiss(canDismiss);
    _errorText->SetText("");
    Show(false, false);
}

void LoadingPopupRevamped::ShowError(const std::string& title, const std::string& message, const std::string& code) {
    if (!IsShowing()) {
        Show(false, false);
    } else if (_hideAnimation->IsPlaying()) {
        // An error that comes while the popup is leaving brings it back, rather than leaving with it unseen.
        _hideAnimation->Stop();
        _showAnimation->Play();
    }
    SetCanDismiss(true);
    _titleText->SetText(title);
    _labelLoadingText->SetText(message);
    _errorText->SetText(code);
    _cancelText->SetKey("Close");
    _loadingIndicator->SetActive(false);
    UpdateCloseButtons(true);
}

void LoadingPopupRevamped::ShowError(const std::string& code) {
    ShowError(Localization::Get(_defaultErrorTitleLocalizationKey),
              Localization::Get(_defaultErrorMessageLocalizationKey), code);
}

void LoadingPopupRevamped::SetCloseInput(bool showCloseButton, bool enableCloseOnInputBg) {
    for (const Ref<Button>& button : _closeButtons) button->GetSceneObject().SetActive(showCloseButton);
    _bgInput->SetEnabled(enableCloseOnInputBg);
}

void LoadingPopupRevamped::UpdateCloseButtons(bool showCloseButton) {
    // Each request makes the buttons work again: one whose cancel was disabled before would leave an error that cannot
    // be closed.
    for (const Ref<Button>& button : _closeButtons) {
        button->GetSceneObject().SetActive(showCloseButton);
        button->SetInteractable(true);
    }
    if (!showCloseButton) _countDownRoutine.Stop();
    const bool hasMainButton = _mainCallToActionButton && _mainCallToActionButton->IsActiveAndEnabled();
    _ctaButtonsContainer->SetActive(showCloseButton || hasMainButton);
}

void LoadingPopupRevamped::SetLoadingText(const std::string& newText) {
    _labelLoadingText->SetText(newText);
}

void LoadingPopupRevamped::SetTimeout(int timeout) {
    if (timeout <= 0 || !_countdownText) return;
    // One countdown at a time, or two would write over each other.
    _countDownRoutine.Stop();
    _countDownRoutine = StartRoutine(CountDown(timeout));
}

void LoadingPopupRevamped::DisableCancel() {
    _countDownRoutine.Stop();
    if (_countdownText) _countdownText->SetText(GetReadyText());
    for (const Ref<Button>& button : _closeButtons) button->SetInteractable(false);
    if (_disableCancelAnimation) _disableCancelAnimation->Play();
}

void LoadingPopupRevamped::ShowLoadingTitle() {
    const std::string title = ToUpper(Localization::Get(_defaultLoadingTitleLocalizationKey));
    _titleText->SetText(core::KarvexUtils::ColorizeWordsAfterFirst(title, Color::White));
}

// The value that reaches zero is not shown: the get-ready text takes its place in the same step.
Routine LoadingPopupRevamped::CountDown(int timeout) {
    _countdownTimer = TimeSpan::FromSeconds(timeout);
    _countdownText->GetSceneObject().SetActive(true);
    _countdownText->SetText(WidgetUtils::FormatTimeSpan(_countdownTimer));
    while (_countdownTimer > TimeSpan::Zero()) {
        co_await Seconds(1);
        _countdownTimer -= TimeSpan::FromSeconds(1);
        if (_countdownTimer > TimeSpan::Zero()) _countdownText->SetText(WidgetUtils::FormatTimeSpan(_countdownTimer));
    }
    _countdownText->SetText(GetReadyText());
}

// The title case puts every letter after a word's first in lower case, which is the lower-casing that comes first.
// The culture is the current language's, the one the application answers too; this layer asks the localization for
// it, since it sits below the application.
std::string LoadingPopupRevamped::GetReadyText() const {
    return ToTitleCase(Localization::Get(_defaultGetReadyLocalizationKey), Localization::CurrentCulture());
}

}  // namespace karvex::ui
