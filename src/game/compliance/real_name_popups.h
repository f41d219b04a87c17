#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/ui/popups/popup_view.h"
#include "game/compliance/age_verification.h"

namespace karvex {
class Label;
class TextInput;
}  // namespace karvex

namespace karvex::compliance {

/// The name and id number of the real-name registration. Its texts are Chinese in every language, as the law that
/// asks for it.
class RealNameVerificationPopupView final : public ui::PopupView, public IRealNameVerificationPopupView {
public:
    static constexpr std::string_view TemplateName = "RealNameVerificationPopup";

    void Describe(Fields& fields) override;
    void Show(std::function<void(const RealNameIdentity&)> onConfirm) override;
    using PopupView::Dismiss;
    using PopupView::Show;
    void Dismiss() override { PopupView::Dismiss(false); }
    /// The next button: hands over what reads, or says what does not.
    void OnNextClicked();

private:
    Ref<TextInput> _nameInput;
    Ref<TextInput> _idNumberInput;
    Ref<Label> _errorLabel;
    std::function<void(const RealNameIdentity&)> _onConfirm;
};

/// What was entered, with the age group it gives, to confirm or to enter again.
class RealNameReviewPopupView final : public ui::PopupView, public IRealNameReviewPopupView {
public:
    static constexpr std::string_view TemplateName = "RealNameReviewPopup";

    void Describe(Fields& fields) override;
    void Show(const RealNameIdentity& identity, AgeTier tier, std::function<void()> onConfirm,
              std::function<void()> onRefill) override;
    using PopupView::Dismiss;
    using PopupView::Show;
    void Dismiss() override { PopupView::Dismiss(false); }
    void OnConfirmClicked();
    void OnRefillClicked();

private:
    Ref<Label> _nameLabel;
    Ref<Label> _idNumberLabel;
    Ref<Label> _identityLabel;
    std::function<void()> _onConfirm;
    std::function<void()> _onRefill;
};

/// Tells a minor what his age group may not buy.
class NotAdultPopupView final : public ui::PopupView, public INotAdultPopupView {
public:
    static constexpr std::string_view TemplateName = "NotAdultPopup";

    void Describe(Fields& fields) override;
    void Show(AgeTier tier, std::function<void()> onUnderstood) override;
    using PopupView::Dismiss;
    using PopupView::Show;
    void Dismiss() override { PopupView::Dismiss(false); }
    void OnUnderstoodClicked();
    /// The limits of that age group, by their text keys.
    static std::string LimitsText(AgeTier tier);

private:
    Ref<Label> _messageLabel;
    std::function<void()> _onUnderstood;
};

/// Tells the player that a purchase went past the limits that the law sets for his age group.
class ChinaExceededPurchaseLimitPopupView final : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "ChinaExceededPurchaseLimitPopup";

    void Describe(Fields& fields) override;
    void OnOkClicked() { Dismiss(); }
};

}  // namespace karvex::compliance
