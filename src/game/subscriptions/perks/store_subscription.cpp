/*
 * Runs the store's single-player subscription section, from choosing its variant to passing on a
 * purchase. The selector activates one of two scene objects by configuration. When the section is
 * enabled it either opens the Premium popup or shows its own options, depending on a flag that all
 * sections share. Dismissing the popup leads back to the options. From then on, a change of the
 * selected button decides which buy panel a purchase goes to and, through a separate component,
 * which texts stand around the buttons.
 */
#include "game/subscriptions/perks/store_subscription.h"

#include "base/fields.h"
#include "engine/scene/global.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/localization/localization.h"
#include "framework/ui/controls/buttons.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_view.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/popups/buy_thanks.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/purchase/purchase_views.h"
#include "game/subscriptions/state/offer_views.h"

namespace karvex::subscriptions {
namespace {

using localization::Localization;

}  // namespace

// Static, so one section opening the popup settles it for the others too: the next one enabled
// goes straight to its options.
Global<bool> SingleplayerStoreSubscription::_popupShowed;

KARVEX_COMPONENT(SingleplayerStoreSubscriptionAbTestSelector);
KARVEX_COMPONENT(SingleplayerStoreSubscription);
KARVEX_COMPONENT(SingleplayerStoreSubscriptionTextsUpdater);

void SingleplayerStoreSubscriptionAbTestConfig::Describe(Fields& fields) {
    fields("ControlEnabled", ControlEnabled);
    fields("StoreWithPopupEnabled", StoreWithPopupEnabled);
}

void SingleplayerStoreSubscriptionAbTestSelector::Describe(Fields& fields) {
    Component::Describe(fields);
    // Both objects are required because OnEnable switches them without a null check.
    fields.Required("control", _control);
    fields.Required("storeWithPopup", _storeWithPopup);
}

// ControlEnabled wins over the other flag, and Control is also the fallback: both flags true gives
// Control, both false gives Control, and only false with StoreWithPopupEnabled true gives
// StoreWithPopup.
SingleplayerStoreSubscriptionAbTestSelector::SingleplayerStoreSubscription
SingleplayerStoreSubscriptionAbTestSelector::EnabledPopup() {
    const SingleplayerStoreSubscriptionAbTestConfig& config = SingleplayerStoreSubscriptionAbTestConfig::Get();
    if (config.ControlEnabled) return SingleplayerStoreSubscription::Control;
    return config.StoreWithPopupEnabled ? SingleplayerStoreSubscription::StoreWithPopup
                                        : SingleplayerStoreSubscription::Control;
}

// Switches both off before one goes on, so the two variants are not left showing together whatever
// state they were in. The configuration is read again at each enable.
void SingleplayerStoreSubscriptionAbTestSelector::OnEnable() {
    _control->SetActive(false);
    _storeWithPopup->SetActive(false);
    const bool withPopup = EnabledPopup() == SingleplayerStoreSubscription::StoreWithPopup;
    (withPopup ? _storeWithPopup : _control)->SetActive(true);
}

void SingleplayerStoreSubscription::Describe(Fields& fields) {
    Component::Describe(fields);
    // These two may be left unset, as OnStart and ShowPopup handle their absence; the required
    // ones below are dereferenced unchecked.
    fields("buyThanks", _buyThanks);
    fields("subscriptionPopup", _subscriptionPopup);
    fields.Required("container", _container);
    fields.Required("analyticsHelper", _analyticsHelper);
    fields.Required("analyticsEventTrigger", _analyticsEventTrigger);
    fields.Method("TryGetSelectedSubscription", &SingleplayerStoreSubscription::TryGetSelectedSubscription);
}

bool SingleplayerStoreSubscription::PopupShowed() {
    return *_popupShowed;
}

void SingleplayerStoreSubscription::OnStart() {
    for (const Ref<store::BuyPanel>& panel : GetComponentsInChildren<store::BuyPanel>(true)) {
        // A section that authors no thank-you popup leaves each panel its own, which falls back to the shared one.
        if (_buyThanks) panel->SetBuyThanks(_buyThanks);
    }
    for (const Ref<ui::ButtonSelectionAnimator>& animator :
         GetComponentsInChildren<ui::ButtonSelectionAnimator>(true)) {
        animator->OnSelectedButtonChanged.Subscribe(this, &SingleplayerStoreSubscription::OnOptionChanged);
    }
}

// A button with no SubscriptionBuyPanel beneath it clears the selection, so a purchase request
// then does nothing.
void SingleplayerStoreSubscription::OnOptionChanged(Button& button) {
    _selectedBuyPanel = button.GetComponentInChildren<SubscriptionBuyPanel>(true);
}

// The two calls test the shared flag in opposite ways, so the order matters. On the first enable
// ShowContainer returns and ShowPopup sets the flag; on later ones ShowContainer shows the options
// and ShowPopup returns. Swapped, the first enable would also activate the options behind the
// popup just opened.
void SingleplayerStoreSubscription::OnEnable() {
    ShowContainer();
    ShowPopup();
}

void SingleplayerStoreSubscription::ShowContainer() {
    if (!PopupShowed()) return;
    _container->SetActive(true);
    _analyticsHelper->SetSource(analytics::SubscriptionSource::Store);
    _analyticsEventTrigger->GetSceneObject().SetActive(true);
}

void SingleplayerStoreSubscription::ShowPopup() {
    if (PopupShowed()) return;
    // Without one authored, the Premium popup of the screen that shows the store. The section's template cannot name
    // it: the popup is made by the screen's popup factory, outside the template, so a reference to it is taken here.
    if (!_subscriptionPopup) {
        // A presenter above this section is preferred; one found elsewhere in the scene serves
        // only when there is none.
        Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
        if (!presenter) presenter = FindObjectOfType<ui::ScreenViewPresenter>();
        if (presenter) _subscriptionPopup = presenter->PopupFactory().GetPreloaded<SubscriptionPopup>();
    }
    // With no Premium popup to open (a screen whose factory preloads none), showing it would dereference nothing: the
    // section goes straight to its own options, which would otherwise never be offered in this run.
    if (!_subscriptionPopup) {
        *_popupShowed = true;
        // Works only because the flag is already set: ShowContainer returns early without it.
        ShowContainer();
        return;
    }
    *_popupShowed = true;
    analytics::Analytics::PackStoreAnalytics().PremiumPopupShowedUp();
    _analyticsHelper->UpdateAnalyticsInfo();
    // Subscribed before Show, so a dismissal cannot come before the handler is in place.
    _subscriptionPopup->Dismissed.Subscribe(this, &SingleplayerStoreSubscription::OnPopupClose);
    _subscriptionPopup->Show();
    _subscriptionPopup->SetOpenedFromStoreFlag();
}

void SingleplayerStoreSubscription::OnPopupClose(ui::WindowView&) {
    _analyticsEventTrigger->SetHasSubscribed();
    _analyticsEventTrigger->GetSceneObject().SetActive(false);
    // The popup belongs to the screen and can be dismissed again later; without this, each such
    // dismissal would run this handler again.
    _subscriptionPopup->Dismissed.UnsubscribeAll(this);
    ShowContainer();
}

// Leaves the shared flag alone, so the next enable brings the options back without the popup.
void SingleplayerStoreSubscription::HideContainer() {
    _container->SetActive(false);
    _analyticsEventTrigger->GetSceneObject().SetActive(false);
}

void SingleplayerStoreSubscription::TryGetSelectedSubscription() {
    if (_selectedBuyPanel) _selectedBuyPanel->PressedBuy();
}

void SingleplayerStoreSubscriptionTextsUpdater::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("firstDaysFree", _firstDaysFree);
    fields.Required("freeTrialButton", _freeTrialButton);
    fields.Required("continueButton", _continueButton);
    fields.Required("buttonAnimator", _buttonAnimator);
    fields.Required("subtitleGrid", _subtitleGrid);
}

// Only subscribes: the texts stay as authored until the animator reports a selection.
void SingleplayerStoreSubscriptionTextsUpdater::OnStart() {
    _buttonAnimator->OnSelectedButtonChanged.Subscribe(
        this, &SingleplayerStoreSubscriptionTextsUpdater::OnSelectedButtonChanged);
}

void SingleplayerStoreSubscriptionTextsUpdater::OnDestroy() {
    // When the whole section is torn down, the option buttons' animator may be destroyed before this component.
    if (_buttonAnimator) _buttonAnimator->OnSelectedButtonChanged.UnsubscribeAll(this);
}

void SingleplayerStoreSubscriptionTextsUpdater::OnSelectedButtonChanged(Button& button) {
    // Compares identity, not label: selecting the trial button itself shows the free-days object
    // and the trial text, and any other button hides it and gives "Continue".
    const bool freeTrial = &button == _freeTrialButton.Get();
    const std::string text = freeTrial ? Localization::Format("FreeTrialSubscribeNow") : Localization::Get("Continue");
    _continueButton->UpdateButtonContent(button, text);
    _firstDaysFree->SetActive(freeTrial);
    // Comes after the switch above, so the grid is laid out with the new visibility.
    _subtitleGrid->Reposition();
}

}  // namespace karvex::subscriptions
