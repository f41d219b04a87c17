/*
 * Puts the steps of the real-name registration on screen, and the notice of a purchase past the
 * limit. In the registration popups, Show stores the callbacks and prepares the labels before the
 * base popup opens, and the click handlers listed in Describe later call those callbacks. These
 * handlers do not close their popup, so dismissing it is left to the side that called Show. Only
 * the entry popup checks input; the others show what they are handed.
 */
#include "game/compliance/real_name_popups.h"

#include <utility>

#include "engine/scene/registration.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"

namespace karvex::compliance {

using localization::Localization;

KARVEX_COMPONENT(RealNameVerificationPopupView);
KARVEX_COMPONENT(RealNameReviewPopupView);
KARVEX_COMPONENT(NotAdultPopupView);
KARVEX_COMPONENT(ChinaExceededPurchaseLimitPopupView);

void RealNameVerificationPopupView::Describe(Fields& fields) {
    // Without the call to the base, whatever PopupView describes for itself would be left out.
    PopupView::Describe(fields);
    fields.Required("_nameInput", _nameInput);
    fields.Required("_idNumberInput", _idNumberInput);
    fields.Required("_errorLabel", _errorLabel);
    fields.Method("OnNextClicked", &RealNameVerificationPopupView::OnNextClicked);
}

void RealNameVerificationPopupView::Show(std::function<void(const RealNameIdentity&)> onConfirm) {
    _onConfirm = std::move(onConfirm);
    // Hides the message of an earlier try, as the same view can be shown again. The two inputs are
    // not touched, so this method does not clear what was typed before a refill.
    _errorLabel->GetSceneObject().SetActive(false);
    PopupView::Show();
}

void RealNameVerificationPopupView::OnNextClicked() {
    const auto fail = [this](std::string_view key) {
        _errorLabel->SetText(Localization::Get(std::string(key)));
        _errorLabel->GetSceneObject().SetActive(true);
    };
    // Tested before the id number, so one click reports one problem. Only an empty text fails
    // here; a name made of spaces goes on to Read.
    if (_nameInput->Text().empty()) return fail("AntiAddictionPleaseFillName");
    const std::optional<RealNameIdentity> identity =
        RealNameIdentity::Read(_nameInput->Text(), _idNumberInput->Text(), ChinaToday());
    if (!identity) return fail("AntiAddictionPleaseFillValidIdNumber");
    if (_onConfirm) _onConfirm(*identity);
}

void RealNameReviewPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_nameLabel", _nameLabel);
    fields.Required("_idNumberLabel", _idNumberLabel);
    fields.Required("_identityLabel", _identityLabel);
    fields.Method("OnConfirmClicked", &RealNameReviewPopupView::OnConfirmClicked);
    fields.Method("OnRefillClicked", &RealNameReviewPopupView::OnRefillClicked);
}

void RealNameReviewPopupView::Show(const RealNameIdentity& identity, AgeTier tier, std::function<void()> onConfirm,
                                   std::function<void()> onRefill) {
    _onConfirm = std::move(onConfirm);
    _onRefill = std::move(onRefill);
    // The player's own writing: markup in it is shown as typed.
    _nameLabel->SetText(EscapeMarkup(identity.name));
    // The number is shown back hidden, as it may be read over the player's shoulder.
    _idNumberLabel->SetText(identity.MaskedIdNumber());
    // Child, Teen and Young share one text here; LimitsText is where they are told apart.
    _identityLabel->SetText(Localization::Get(tier == AgeTier::Adult ? "AntiAddictionAdult" : "AntiAddictionMinor"));
    PopupView::Show();
}

void RealNameReviewPopupView::OnConfirmClicked() {
    // Calling an empty std::function throws std::bad_function_call, so the handlers test theirs
    // first.
    if (_onConfirm) _onConfirm();
}

void RealNameReviewPopupView::OnRefillClicked() {
    if (_onRefill) _onRefill();
}

void NotAdultPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_messageLabel", _messageLabel);
    fields.Method("OnUnderstoodClicked", &NotAdultPopupView::OnUnderstoodClicked);
}

// Teen and Young get two lines, the limit for one purchase and the limit for a month. Child gets
// the single line of a block, and Adult an empty string.
std::string NotAdultPopupView::LimitsText(AgeTier tier) {
    switch (tier) {
        case AgeTier::Child: return Localization::Get("AntiAddictionPurchaseBlockChild");
        case AgeTier::Teen:
            return Localization::Get("AntiAddictionOnePurchaseLimitTeen") + "\n" +
                   Localization::Get("AntiAddictionMonthlyPurchaseLimitTeen");
        case AgeTier::Young:
            return Localization::Get("AntiAddictionOnePurchaseLimitYoung") + "\n" +
                   Localization::Get("AntiAddictionMonthlyPurchaseLimitYoung");
        // Named instead of covered by a default label, so that a compiler that warns about
        // unhandled enum values can point here when a tier is added.
        case AgeTier::Adult: break;
    }
    return {};
}

void NotAdultPopupView::Show(AgeTier tier, std::function<void()> onUnderstood) {
    _onUnderstood = std::move(onUnderstood);
    _messageLabel->SetText(LimitsText(tier));
    PopupView::Show();
}

void NotAdultPopupView::OnUnderstoodClicked() {
    if (_onUnderstood) _onUnderstood();
}

void ChinaExceededPurchaseLimitPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Method("OnOkClicked", &ChinaExceededPurchaseLimitPopupView::OnOkClicked);
}

}  // namespace karvex::compliance
