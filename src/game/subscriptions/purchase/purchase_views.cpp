/*
 * Drives the subscription offers from the choice of an option to the purchase. The buy panels pass
 * a press on to the store's panel and report the click and its outcome to analytics. The two-step
 * view and the priced button keep the continue button in step with the chosen option, and the
 * confirmation popup holds a single action until it is confirmed or closed. The remaining
 * components are small helpers that set trial lengths, sprites, label states and close buttons, or
 * play the popup's tweens one group after another. References listed as Required are used
 * unchecked, while the optional ones are tested where they are used.
 */
#include "game/subscriptions/purchase/purchase_views.h"

#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/controls/buttons.h"
#include "framework/ui/controls/object_switches.h"
#include "framework/ui/motion/tween_groups.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/app/app.h"
#include "game/app/app_state.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/store/buyable.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/panel/buy_panel.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {
namespace {

using analytics::Analytics;
using localization::Localization;

/// The product id under which one of the panel's item is sold.
std::string SkuOf(const store::BuyPanel& panel) {
    // Both the item and its id may be absent, and either case gives an empty string. Otherwise the
    // result is the entry at index 1 of the id.
    const store::IapId* id = panel.Item() ? panel.Item()->IapId() : nullptr;
    return id ? (*id)[1] : std::string();
}

// The continue buttons author only the labels they have: the store section's priced button sets no single continue
// label, and its price lists hold only the labels of its layout.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void ShowLabel(const Ref<Label>& label, bool shown) {
    if (label) label->GetSceneObject().SetActive(shown);
}

}  // namespace

KARVEX_COMPONENT(MultiplayerSubscriptionBuyPanel);
KARVEX_COMPONENT(SubscriptionBuyPanel);
KARVEX_COMPONENT(SubscriptionButton);
KARVEX_COMPONENT(SubscriptionPricedButton);
KARVEX_COMPONENT(MultiplayerSubscriptionTwoStepSecondView);
KARVEX_COMPONENT(SubscriptionConfirmationPopup);
KARVEX_COMPONENT(SubscriptionPeriodLabelSetter);
KARVEX_COMPONENT(SubscriptionOptionBgChooser);
KARVEX_COMPONENT(SubscriptionOptionLabelChooser);
KARVEX_COMPONENT(SubscriptionAlternativeBackgroundAdjuster);
KARVEX_COMPONENT(SubscriptionPopupAnimator);

void MultiplayerSubscriptionBuyPanel::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Method("PressedBuy", &MultiplayerSubscriptionBuyPanel::PressedBuy);
}

void MultiplayerSubscriptionBuyPanel::OnCreate() {
    _buyPanel = GetComponent<store::BuyPanel>();
}

void MultiplayerSubscriptionBuyPanel::PressedBuy() {
    // Without an item there is nothing to sell, so neither the click nor the product id is
    // recorded.
    if (!_buyPanel || !_buyPanel->Item()) return;
    // The click event takes no product id of its own, so the id is set before it is logged.
    Analytics::SetLastSubscriptionSKU(SkuOf(*_buyPanel));
    Analytics::LogSubscriptionClick();
    // The callback captures nothing, so it does not depend on this component still existing when
    // the store answers.
    _buyPanel->BuyIap([](store::BuyResult result) {
        // Only results with a positive number count as accepted. Zero and negative results log
        // nothing here, whereas SubscriptionBuyPanel reports them as failures.
        if (static_cast<int>(result) > 0) Analytics::LogSubscriptionAccepted();
    });
}

void SubscriptionBuyPanel::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Method("PressedBuy", &SubscriptionBuyPanel::PressedBuy);
}

// Looks the panel up on first use, so a press does not depend on an earlier set-up step. Only a
// found panel is kept: after a miss the next call searches again.
store::BuyPanel* SubscriptionBuyPanel::Panel() {
    if (!_cachedBuyPanel) _cachedBuyPanel = GetComponent<store::BuyPanel>();
    return _cachedBuyPanel.Get();
}

void SubscriptionBuyPanel::PressedBuy() {
    store::BuyPanel* panel = Panel();
    if (!panel || !panel->Item()) return;
    // The id is taken once and captured by value, so the click, the failure and the success carry
    // the same id even if the panel's item changes while the purchase is running.
    const std::string sku = SkuOf(*panel);
    Analytics::SetLastSubscriptionSKU(sku);
    Analytics::LogSubscriptionClick();
    Analytics::PackStoreAnalytics().IapPurchaseClick(sku, "", "");
    panel->BuyIap([sku](store::BuyResult result) {
        // The numeric order of the results matters here: 0 and below are reported as a failed
        // purchase, 1 and above go on to the success steps. Renumbering the enumerators would
        // change what is reported.
        if (static_cast<int>(result) < 1) {
            Analytics::PackStoreAnalytics().IapPurchaseFailed(sku, "", "", "");
            return;
        }
        Analytics::LogSubscriptionAccepted();
        Analytics::PackStoreAnalytics().IapPurchaseSucceeded(sku, "", "");
        // The state is read when the store answers, not when the button is pressed. A player who
        // has left the level by then gets no level reward from this call.
        if (App::State() == AppState::Level) App::SinglePlayerSubscriptionInteractor().ApplyLevelReward();
    });
}

void SubscriptionButton::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("continueLabel", _continueLabel);
}

// The option is ignored because the plain button shows the same text for each of them.
// SubscriptionPricedButton uses it to find the price.
void SubscriptionButton::UpdateButtonContent(Button&, const std::string& continueText) {
    SetText(_continueLabel, continueText);
}

void SubscriptionPricedButton::Describe(Fields& fields) {
    // The base fields come first, so the priced button still accepts the single continue label
    // beside its own list.
    SubscriptionButton::Describe(fields);
    fields("continueLabels", _continueLabels);
    fields("activateWhenShowOutsideIsEnabled", _activateWhenShowOutsideIsEnabled);
    fields("activateWhenShowOutsideIsDisabled", _activateWhenShowOutsideIsDisabled);
    fields("thisButtonPriceLabel", _thisButtonPriceLabel);
    fields("outsideOfThisButtonPriceLabel", _outsideOfThisButtonPriceLabel);
    fields("noPriceContainer", _noPriceContainer);
    fields("withPriceContainer", _withPriceContainer);
    fields("freeTrialButton", _freeTrialButton);
    fields("extendedFreeTrialButton", _extendedFreeTrialButton);
    fields("monthlyButton", _monthlyButton);
    fields("yearlyButton", _yearlyButton);
    fields("freeTrialPriceLabel", _freeTrialPriceLabel);
    fields("extendedFreeTrialPriceLabel", _extendedFreeTrialPriceLabel);
    fields("monthlyPriceLabel", _monthlyPriceLabel);
    fields("yearlyPriceLabel", _yearlyPriceLabel);
    fields("optionalFreeTrialPriceLabel", _optionalFreeTrialPriceLabel);
    fields("weeklySubscriptionItemPackData", _weeklySubscriptionItemPackData);
    fields("isMultiplayer", _isMultiplayer);
    fields("showOptionalFreeTrialLabel", _showOptionalFreeTrialLabel);
}

// Every reference of the priced button is optional: a layout authors only the labels, containers and options it has
// (the store section has no extended trial and no price outside the button), and the steps skip the others.
void SubscriptionPricedButton::UpdateButtonContent(Button& option, const std::string& continueText) {
    // Options are recognised by address. One that the layout leaves out is null and can never
    // equal the address of a real button, so its branch is simply passed over.
    const bool freeTrial = &option == _freeTrialButton.Get() || &option == _extendedFreeTrialButton.Get();
    Ref<Label> price;
    // This test has to come before those for the single trial buttons. With the flag set, both
    // trials take the shared optional label, and without it each takes its own. The monthly and
    // yearly options are not affected by the flag.
    if (freeTrial && _showOptionalFreeTrialLabel) {
        price = _optionalFreeTrialPriceLabel;
    } else if (&option == _extendedFreeTrialButton.Get()) {
        price = _extendedFreeTrialPriceLabel;
    } else if (&option == _freeTrialButton.Get()) {
        price = _freeTrialPriceLabel;
    } else if (&option == _monthlyButton.Get()) {
        price = _monthlyPriceLabel;
    } else if (&option == _yearlyButton.Get()) {
        price = _yearlyPriceLabel;
    }
    // The price is copied from the text that the option's label holds now, so that label must be
    // filled before this call and later changes to it are not followed. An option with no matching
    // label clears the text, so the price of the previous choice does not linger.
    SetText(_thisButtonPriceLabel, price ? price->Text() : std::string());
    if (_outsideOfThisButtonPriceLabel) {
        // The outside text describes the trial and the weekly price whichever option is chosen. A
        // monthly choice changes the label inside the button but not this one. The day count comes
        // from the multiplayer or the single-player setting.
        const int days = _isMultiplayer ? SubscriptionAbTestConfig::NmultiFreeTrialDays()
                                        : SubscriptionAbTestConfig::NsingleFreeTrialDays();
        const store::IapId* weekly =
            _weeklySubscriptionItemPackData ? _weeklySubscriptionItemPackData->IapId() : nullptr;
        _outsideOfThisButtonPriceLabel->SetText(
            Localization::Format("TryForFreeThenXPerWeek", days, store::PriceTextOf(weekly, 1)));
    }
    // From here on the steps do not depend on the option: the price container replaces the one
    // without a price, and the two label groups get fixed states. A label placed in both groups
    // ends up shown, because the second loop runs last.
    if (_noPriceContainer) _noPriceContainer->SetActive(false);
    if (_withPriceContainer) _withPriceContainer->SetActive(true);
    for (const Ref<Label>& label : _continueLabels) SetText(label, continueText);
    for (const Ref<Label>& label : _activateWhenShowOutsideIsEnabled) ShowLabel(label, false);
    for (const Ref<Label>& label : _activateWhenShowOutsideIsDisabled) ShowLabel(label, true);
}

void MultiplayerSubscriptionTwoStepSecondView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("animator", _animator);
    fields.Required("continueLabel", _continueLabel);
    fields.Required("firstDaysFree", _firstDaysFree);
    fields.Required("subtitleGrid", _subtitleGrid);
    fields.Required("weeklyButton", _weeklyButton);
    fields.Required("freeTrialButton", _freeTrialButton);
    fields.Method("SelectFreeTrialWeeklyButton",
                  &MultiplayerSubscriptionTwoStepSecondView::SelectFreeTrialWeeklyButton);
    fields.Method("BuySelected", &MultiplayerSubscriptionTwoStepSecondView::BuySelected);
}

void MultiplayerSubscriptionTwoStepSecondView::OnEnable() {
    OnSelected(*_weeklyButton);
    // Listened to once for the view's life: subscribing again at every showing would run the handler once per
    // showing for a single selection.
    if (!std::exchange(_listening, true)) {
        _animator->OnSelectedButtonChanged.Subscribe(this, &MultiplayerSubscriptionTwoStepSecondView::OnSelected);
    }
    // Set again at each showing: the weekly button stays hidden and the trial button stands in its
    // place.
    _weeklyButton->GetSceneObject().SetActive(false);
    _freeTrialButton->GetSceneObject().SetActive(true);
}

void MultiplayerSubscriptionTwoStepSecondView::OnDestroy() {
    // A view that was never enabled has not subscribed, so it leaves the animator alone.
    if (_listening) _animator->OnSelectedButtonChanged.UnsubscribeAll(this);
}

void MultiplayerSubscriptionTwoStepSecondView::SelectFreeTrialWeeklyButton() {
    _freeTrialButton->Click();
}

void MultiplayerSubscriptionTwoStepSecondView::OnSelected(Button& button) {
    // A weekly choice is turned into a click on the trial button. The return comes before the
    // assignment below, so the weekly button never becomes the one that BuySelected buys.
    if (&button == _weeklyButton.Get()) {
        SelectFreeTrialWeeklyButton();
        return;
    }
    _selected = &button;
    const bool freeTrial = &button == _freeTrialButton.Get();
    _continueLabel->SetText(Localization::Get(freeTrial ? "FreeTrialStartTrial" : "Continue"));
    _firstDaysFree->SetActive(freeTrial);
    // The grid is laid out after the line about the free days has been switched, since that can
    // change which of its rows are visible.
    _subtitleGrid->Reposition();
}

void MultiplayerSubscriptionTwoStepSecondView::BuySelected() {
    // Nothing is bought before an option has been selected. A selected button without a buy panel
    // among its children is passed over too, and the panel itself checks that it has an item.
    if (!_selected) return;
    if (const Ref<MultiplayerSubscriptionBuyPanel> panel =
            _selected->GetComponentInChildren<MultiplayerSubscriptionBuyPanel>(true)) {
        panel->PressedBuy();
    }
}

void SubscriptionConfirmationPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("confirmationButton", _confirmationButton);
    fields.Required("confirmationLabel", _confirmationLabel);
}

void SubscriptionConfirmationPopup::OnStart() {
    PopupView::OnStart();
    _confirmationButton->Clicked.Subscribe(this, &SubscriptionConfirmationPopup::OnConfirmPressed);
}

void SubscriptionConfirmationPopup::Show(const std::string& confirmationText, std::function<void()> onConfirm) {
    _confirmationLabel->SetText(confirmationText);
    // Each call replaces the stored action, so an earlier one that was never confirmed is dropped
    // without being run.
    _onConfirmAction = std::move(onConfirm);
    Show();
}

void SubscriptionConfirmationPopup::OnConfirmPressed() {
    // The action may show this popup again with an action of its own.
    if (std::function<void()> action = std::exchange(_onConfirmAction, nullptr)) action();
    Dismiss(false);
}

void SubscriptionConfirmationPopup::OnWillDismiss() {
    // Closing without a confirmation drops the action here, along with whatever it captured, so it
    // cannot run at a later showing.
    _onConfirmAction = nullptr;
    PopupView::OnWillDismiss();
}

void SubscriptionPeriodLabelSetter::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("isExtendedFreeTrial", _isExtendedFreeTrial);
    fields.Method("OnLocalize", &SubscriptionPeriodLabelSetter::OnLocalize);
}

void SubscriptionPeriodLabelSetter::OnCreate() {
    _label = GetComponent<Label>();
    // Text composed in code does not follow a language change by itself, so it is written again on
    // each one.
    Localization::LanguageSelectedEvent().Subscribe(this, [this](const std::string&) { OnLocalize(); });
}

void SubscriptionPeriodLabelSetter::OnStart() {
    OnLocalize();
    // OnEnable skips its work until this is set, which leaves the first writing to OnStart.
    _wasStarted = true;
}

void SubscriptionPeriodLabelSetter::OnEnable() {
    // Later showings write the text again, so a trial length that changed while the object was
    // hidden is picked up.
    if (_wasStarted) OnLocalize();
}

void SubscriptionPeriodLabelSetter::OnLocalize() {
    // Placed on an object without a label, the setter has nothing to write.
    if (!_label) return;
    // The extended trial is tested first and ignores the day setting, giving 1 with the "Month"
    // text. Otherwise the count is 3 or 7 with the "Days" text, so the three-day setting yields 3
    // followed by the localized word for days.
    const int count = _isExtendedFreeTrial ? 1 : SubscriptionAbTestConfig::Use3DaysFreeTrial() ? 3 : 7;
    const std::string unit = Localization::Get(_isExtendedFreeTrial ? "Month" : "Days");
    _label->SetText(Format("{0} {1}", count, unit));
}

void SubscriptionOptionBgChooser::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("optionButton", _optionButton);
    fields("transparentSpriteNormal", _transparentSpriteNormal);
    fields("transparentSpritePressed", _transparentSpritePressed);
}

void SubscriptionOptionBgChooser::OnEnable() {
    // A button draws one image in all its states; that image takes the normal sprite.
    const Ref<Image> image = _optionButton->GetComponent<Image>();
    // The sprite is replaced only when its name differs, so enabling the object again does not set
    // the same sprite twice. A button without an image is left as it is.
    if (image && image->GetSprite().Name() != _transparentSpriteNormal)
        image->SetSprite(Sprite(_transparentSpriteNormal));
}

void SubscriptionOptionLabelChooser::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("showWhenShowPrice", _showWhenShowPrice);
    fields("showWhenHidePrice", _showWhenHidePrice);
}

void SubscriptionOptionLabelChooser::OnCreate() {
    // Applied once at creation, since the subscription below reports only later changes of the
    // configuration.
    Apply();
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &SubscriptionOptionLabelChooser::Apply);
}

void SubscriptionOptionLabelChooser::OnDestroy() {
    // The configuration's signal does not belong to this component, so a handler left on it could
    // be called after the component is gone.
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void SubscriptionOptionLabelChooser::Apply() {
    // The two groups get opposite, fixed states, so running this again gives the same result. The
    // entries are not checked for null, so each list must hold only valid references.
    for (const Ref<ui::ForceObjectState>& shown : _showWhenShowPrice) shown->ForceState(false);
    for (const Ref<ui::ForceObjectState>& hidden : _showWhenHidePrice) hidden->ForceState(true);
}

void SubscriptionAlternativeBackgroundAdjuster::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("splashBackground", _splashBackground);
    fields.Required("grayCloseButton", _grayCloseButton);
    fields.Required("whiteCloseButton", _whiteCloseButton);
}

void SubscriptionAlternativeBackgroundAdjuster::OnEnable() {
    // Exactly one of the two close buttons is left active, and this is set at each enabling, so a
    // state changed in between is put right.
    _splashBackground->SetActive(false);
    _whiteCloseButton->SetActive(false);
    _grayCloseButton->SetActive(true);
}

void SubscriptionPopupAnimator::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("titleTweenOrchestrator", _titleTweenOrchestrator);
    fields("titleOrangeTweenOrchestrator", _titleOrangeTweenOrchestrator);
    fields.Required("subtitleTweenOrchestrator", _subtitleTweenOrchestrator);
    fields.Required("buttonsAndOptionsOrchestrator", _buttonsAndOptionsOrchestrator);
}

void SubscriptionPopupAnimator::OnStart() {
    // Both titles share this handler. Play starts only one of them, so the subtitle follows once
    // whichever title was chosen.
    const auto playSubtitle = [this](bool) { _subtitleTweenOrchestrator->PlayTweens(true); };
    _titleTweenOrchestrator->OnTweensEnded.Subscribe(this, playSubtitle);
    if (_titleOrangeTweenOrchestrator) _titleOrangeTweenOrchestrator->OnTweensEnded.Subscribe(this, playSubtitle);
    // The last link of the chain: title, then subtitle, then buttons and options. The links are
    // made in OnStart, so a title that finished earlier would have nothing to start the subtitle.
    _subtitleTweenOrchestrator->OnTweensEnded.Subscribe(
        this, [this](bool) { _buttonsAndOptionsOrchestrator->PlayTweens(true); });
}

void SubscriptionPopupAnimator::Play() {
    // All groups are reset before the first one plays. Otherwise, on a second run, the later
    // groups would still stand in their finished state while the title plays. The null check is
    // there for the orange title, the only one of the four that is not Required.
    for (const Ref<ui::TweenOrchestrator>& group : {_titleTweenOrchestrator, _titleOrangeTweenOrchestrator,
                                                    _subtitleTweenOrchestrator, _buttonsAndOptionsOrchestrator}) {
        if (group) group->ResetTweens();
    }
    // A popup authored without the orange title (ours has one title) plays its plain title under the challenge too.
    const Ref<ui::TweenOrchestrator>& first =
        challenges::HeadshotChallengeConfig::Get().Enabled && _titleOrangeTweenOrchestrator
            ? _titleOrangeTweenOrchestrator
            : _titleTweenOrchestrator;
    first->PlayTweens(true);
}

}  // namespace karvex::subscriptions
