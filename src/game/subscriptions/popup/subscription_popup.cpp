/*
 * Runs one showing of a subscription offer, from the entry point that opens it to the purchase or
 * dismissal that ends it. An entry point records a trigger, and Show then either brings up the
 * popup or hands over to the perks screen. While the popup is up, Step switches on one object of
 * the path PathSelected picks from the configuration, and NextStep moves along it. Layouts report
 * products through OnSubscriptionShow, which keeps the offer impression that BuySubscription later
 * looks up. Listening to the interactor starts in OnWillShow and stops in OnWillDismiss, and a
 * change that makes the player a subscriber dismisses the popup.
 */
#include "game/subscriptions/popup/subscription_popup.h"

#include "game/challenges/headshot/headshot_challenge.h"
#include "game/subscriptions/purchase/ab_test_views.h"

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/campaign/popups/no_boss_dialog_popup.h"
#include "game/menus/menus_screen.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/popups/buy_thanks.h"
#include "game/store/store.h"
#include "game/subscriptions/perks/perks_screen.h"
#include "game/subscriptions/popup/subscription_layouts.h"
#include "game/subscriptions/purchase/ab_test_views.h"
#include "game/subscriptions/purchase/subscription_thanks.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {
namespace {

using analytics::Analytics;

// A pack without an IAP id gives an empty string, so callers can pass the result on without a
// test.
std::string ProductIdOf(const store::StoreItemPackData& pack, int quantity) {
    const store::IapId* id = pack.IapId();
    return id ? (*id)[quantity] : std::string();
}

}  // namespace

KARVEX_COMPONENT(SubscriptionPopup);
KARVEX_COMPONENT(MultiplayerSubscriptionPopup);

// Built on the first call and kept until the program ends, so a popup can hold a plain pointer to
// it without owning it. It has no state, so popups can share the one instance.
SubscriptionPopup::NullLogger& SubscriptionPopup::NullLogger::Default() {
    static NullLogger logger;
    return logger;
}

SubscriptionPopup::OpenedFromPackStoreLogger& SubscriptionPopup::OpenedFromPackStoreLogger::Default() {
    static OpenedFromPackStoreLogger logger;
    return logger;
}

// Only the product id is passed on; the name and tier are dropped and empty strings take their
// places.
void SubscriptionPopup::OpenedFromPackStoreLogger::Started(const std::string& iapId, const std::string&,
                                                           const std::string&) {
    Analytics::PackStoreAnalytics().IapPurchaseClick(iapId, "", "");
}

void SubscriptionPopup::OpenedFromPackStoreLogger::Succeeded(const std::string& iapId, const std::string&,
                                                             const std::string&) {
    Analytics::PackStoreAnalytics().IapPurchaseSucceeded(iapId, "", "");
}

// The reason that BuySubscription takes from the result's name is dropped here too.
void SubscriptionPopup::OpenedFromPackStoreLogger::Failed(const std::string& iapId, const std::string&,
                                                          const std::string&, const std::string&) {
    Analytics::PackStoreAnalytics().IapPurchaseFailed(iapId, "", "", "");
}

// With a logger in place from construction, BuySubscription can call it without testing for null.
SubscriptionPopup::SubscriptionPopup() : _logger(&NullLogger::Default()) {}

void SubscriptionPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    // Nothing else here sets this field, and MultiplayerSubscriptionPopup adds no code of its own.
    // The described value is therefore what makes a popup sell the multiplayer subscription,
    // through Interactor and PathSelected.
    fields("isPremiumPlus", _isPremiumPlus);
    fields("defaultSubscriptionPath", _defaultSubscriptionPath);
    fields("oneStepSubscriptionPath", _oneStepSubscriptionPath);
    fields("headshotChallengePath", _headshotChallengePath);
    fields("oneStepV1HeadshotChallengePath", _oneStepV1HeadshotChallengePath);
    fields("oneStepV2HeadshotChallengePath", _oneStepV2HeadshotChallengePath);
    fields("androidPath", _androidPath);
    fields("androidHeadshotChallengePath", _androidHeadshotChallengePath);
    fields.Method("NextStep", &SubscriptionPopup::NextStep);
    fields.Method("CloseButtonClick", &SubscriptionPopup::CloseButtonClick);
    fields.Method("OnAutoRenewableNaturePressed", &SubscriptionPopup::OnAutoRenewableNaturePressed);
}

// Null when there is no valid application, so callers test the result before using it. The
// interactor belongs to the application, not to the popup.
ISubscriptionInteractor* SubscriptionPopup::Interactor() const {
    if (!App::IsValid()) return nullptr;
    if (_isPremiumPlus) return &App::MultiplayerSubscriptionInteractor();
    return &App::SinglePlayerSubscriptionInteractor();
}

// False means either not subscribed or no interactor to ask, which is why Show tests the
// interactor separately.
bool SubscriptionPopup::IsSubscribed() const {
    const ISubscriptionInteractor* interactor = Interactor();
    return interactor && interactor->IsSubscriber();
}

void SubscriptionPopup::ShowFromEnergyButton() {
    _impressionTrigger = "EnergyClick";
    Show();
}

// The flag makes the next Show use this popup even with the new perks on. Show clears it again, so
// it covers one call: after a failed mission the popup path is taken, and a later
// ShowFromPremiumButton goes back to the perks screen.
void SubscriptionPopup::ShowFromMissionFailed() {
    _impressionTrigger = "screenshow";
    _ignoreRevampedPopup = true;
    Show();
}

void SubscriptionPopup::ShowInMission() {
    _ignoreRevampedPopup = true;
    Show();
}

void SubscriptionPopup::ShowFromDailyDeals() {
    _impressionTrigger = "StoreCard";
    Show();
}

void SubscriptionPopup::ShowFromPremiumButton() {
    _impressionTrigger = "PremiumButton";
    Show();
}

void SubscriptionPopup::ShowFromHeadshotChallengeCompleted() {
    _impressionTrigger = "HeadshotChallengeCompleted";
    _ignoreRevampedPopup = true;
    Show();
}

void SubscriptionPopup::ShowFromElitePassButton() {
    _impressionTrigger = "ElitePassButton";
    Show();
}

// Shows nothing itself: the trigger waits on the popup that is found until an offer reads it, and
// a ShowFrom method that sets its own replaces it. Without a popup the call does nothing.
void SubscriptionPopup::SetImpressionTrigger(const std::string& trigger) {
    if (const Ref<SubscriptionPopup> popup = FindObjectOfType<SubscriptionPopup>(true)) {
        popup->_impressionTrigger = trigger;
    }
}

void SubscriptionPopup::SetOpenedFromStoreFlag() {
    _logger = &OpenedFromPackStoreLogger::Default();
}

void SubscriptionPopup::Show() {
    // The subscriber test below applies to the popup alone; the perks screen is opened without it.
    if (!SubscriptionPerksRemoteConfig::Get().NewPerksEnabled() || _ignoreRevampedPopup) {
        const ISubscriptionInteractor* interactor = Interactor();
        // A subscriber, or a player who may not subscribe, never sees the offer. This is asked here, before the window
        // base shows, rather than in the will-show: the base has no way for a will-show to call the show off. Without
        // an interactor (no application) nothing can be sold, so nothing is shown either.
        if (!IsSubscribed() && interactor && interactor->CanSubscribe()) PopupView::Show();
        // Cleared even when the popup was not shown, so a refused offer does not force the popup
        // on the next call.
        _ignoreRevampedPopup = false;
        return;
    }
    ShowPerksScreen();
}

// The presenter is the one of the menus that hold the popup, found above it, rather than a reference set on the scene.
void SubscriptionPopup::ShowPerksScreen() {
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    // A popup under no presenter (a mission's scene) has no perks screen to open.
    if (!presenter) return;
    const auto controller = std::dynamic_pointer_cast<SubscriptionPerksScreenViewController>(
        presenter->PresentScreenViewController(menus::MenusScreen::SubscriptionPremiumPlusPerks));
    // If the presenter returns nothing or another type of controller, there is nowhere to put the
    // back action and the trigger.
    if (!controller) return;
    // The perks screen keeps its dismiss action (its top bar's back) under this setter.
    controller->SetTopBarBackAction(OnSubscriptionPerksDismissed);
    // The popup sends no impressions when the perks screen takes its place, so the trigger is
    // handed to that screen.
    controller->OfferImpressionTrigger = _impressionTrigger;
}

void SubscriptionPopup::OnWillShow() {
    // The exchange runs only once an interactor is found. Without one the flag stays false, and a
    // later showing can still subscribe.
    if (ISubscriptionInteractor* interactor = Interactor(); interactor && !std::exchange(_listening, true)) {
        interactor->OnChanged.Subscribe(this, &SubscriptionPopup::OnInteractorChanged);
    }
    _currentStep = 0;
    // Each showing starts with the null logger, so a SetOpenedFromStoreFlag call counts only if it
    // comes after this point, and lasts until the next will-show.
    _logger = &NullLogger::Default();
    // A step of another path may still be on: the path is chosen again at every reading, and the configuration may
    // have changed since the last showing was dismissed.
    for (const auto* path : {&_defaultSubscriptionPath, &_oneStepSubscriptionPath, &_headshotChallengePath,
                             &_oneStepV1HeadshotChallengePath, &_oneStepV2HeadshotChallengePath, &_androidPath,
                             &_androidHeadshotChallengePath}) {
        for (const Ref<SceneObject>& step : *path) step->SetActive(false);
    }
    Step(0, true);
    // A first step that picks the A/B record's variant names it for this showing's events at once: its own switching
    // may come after this print.
    const std::vector<Ref<SceneObject>>& path = PathSelected();
    if (!path.empty() && path.front() && path.front()->GetComponent<MultiplayerSubscriptionAbTestPopupSelector>()) {
        Analytics::SetLastSubscriptionPopupName(MultiplayerSubscriptionAbTestPopupSelector::EnabledPopup());
    }
    Analytics::LogSubscriptionPrint();
    PopupView::OnWillShow();
}

void SubscriptionPopup::OnEnable() {
    PopupView::OnEnable();
    Analytics::LogSubscriptionPrint();
    // Forgetting the seen packs lets each of them send its IAP impression again the next time the
    // popup is enabled.
    _subscriptionsSeen.clear();
}

void SubscriptionPopup::OnDisable() {
    // Reset here as well as in OnWillDismiss, because a show that is called off gets no
    // will-dismiss and its name would otherwise stay on later events.
    Analytics::SetLastSubscriptionPopupName(analytics::SubscriptionPopupName::NotSpecified);
    PopupView::OnDisable();
    _subscriptionsSeen.clear();
}

void SubscriptionPopup::OnWillDismiss() {
    if (ISubscriptionInteractor* interactor = Interactor(); interactor && std::exchange(_listening, false)) {
        interactor->OnChanged.Unsubscribe(this, &SubscriptionPopup::OnInteractorChanged);
    }
    Analytics::SetLastSubscriptionPopupName(analytics::SubscriptionPopupName::NotSpecified);
    // The step must be switched off before the headshot flag is cleared, because Step chooses the
    // path again and that choice can read the flag. With the flag cleared first, a showing on the
    // headshot path could resolve to the default path and leave its own step on.
    Step(_currentStep, false);
    _showHeadshotChallengePopup = false;
    PopupView::OnWillDismiss();
}

// A change does not by itself mean a subscription, so the popup closes only if the player is now a
// subscriber. This is also how it closes after a purchase.
void SubscriptionPopup::OnInteractorChanged() {
    if (App::IsValid() && IsSubscribed()) Dismiss();
}

// Nothing is cached, so the answer can change when the configuration or the headshot flag does. An
// unknown PopupPath falls through to the default path.
const std::vector<Ref<SceneObject>>& SubscriptionPopup::PathSelected() const {
    const SubscriptionAbTestConfig& config = SubscriptionAbTestConfig::Get();
    const challenges::HeadshotChallengeConfig& headshotConfig = challenges::HeadshotChallengeConfig::Get();
    const bool headshotChallengeEnabled = headshotConfig.Enabled;
    const std::string& headshotLayout = headshotConfig.SubscriptionPopupHeadshotChallengeLayout;
    if (config.PopupPath == "ios") {
        if (_isPremiumPlus) return core::RuntimeInfo::IsAndroid() ? _androidPath : _defaultSubscriptionPath;
        // The headshot request outranks the forced free trial. With the trial forced and no
        // request, the code below reads SubscriptionPopupLayout, and "OneStep" gives the one-step
        // path. With a request, the challenge enabled and the layout "OneStepV2", the second
        // headshot path is taken whether or not the trial is forced.
        if (!config.ForceFreeTrialSubscriptionPopup || _showHeadshotChallengePopup) {
            if (!headshotChallengeEnabled || !_showHeadshotChallengePopup) return _defaultSubscriptionPath;
            // A layout that names none of the values takes the path of Control.
            const auto layout = TryParseEnum<SubscriptionPopupHeadshotChallengeABTestLayouts>(headshotLayout, true)
                                    .value_or(SubscriptionPopupHeadshotChallengeABTestLayouts::Control);
            switch (layout) {
                case SubscriptionPopupHeadshotChallengeABTestLayouts::OneStepV2: return _oneStepV2HeadshotChallengePath;
                case SubscriptionPopupHeadshotChallengeABTestLayouts::OneStepV1: return _oneStepV1HeadshotChallengePath;
                default: return _headshotChallengePath;
            }
        }
        const auto layout = TryParseEnum<SubscriptionPopupABTestLayouts>(config.SubscriptionPopupLayout, true)
                                .value_or(SubscriptionPopupABTestLayouts::Control);
        return layout == SubscriptionPopupABTestLayouts::OneStep ? _oneStepSubscriptionPath : _defaultSubscriptionPath;
    }
    if (config.PopupPath == "android") {
        // The challenge path needs all three: not Premium Plus, no forced free trial, and the
        // challenge enabled.
        if (_isPremiumPlus || config.ForceFreeTrialSubscriptionPopup || !headshotChallengeEnabled) return _androidPath;
        return _androidHeadshotChallengePath;
    }
    return _defaultSubscriptionPath;
}

// An index outside the path, an empty path or an unset step is ignored, so callers need not check
// first.
void SubscriptionPopup::Step(int index, bool active) const {
    const std::vector<Ref<SceneObject>>& path = PathSelected();
    if (index < 0 || index >= static_cast<int>(path.size()) || !path[static_cast<std::size_t>(index)]) return;
    path[static_cast<std::size_t>(index)]->SetActive(active);
}

void SubscriptionPopup::NextStep() {
    // On a path of two steps the first call moves from 0 to 1. The second finds 1 + 1 is not below
    // 2, logs the error and dismisses, as an empty or one-step path does at once.
    if (_currentStep + 1 < static_cast<int>(PathSelected().size())) {
        Step(_currentStep, false);
        ++_currentStep;
        Step(_currentStep, true);
        return;
    }
    Log::Error("Asked for one more step, but there is none for the current path.");
    Dismiss();
}

void SubscriptionPopup::OnSubscriptionShow(const Ref<store::StoreItemPackData>& subscriptionBuyable, int position) {
    // A layout whose option has no pack authored has no product to report.
    if (!subscriptionBuyable) return;
    const store::StoreItemPackData* pack = subscriptionBuyable.Get();
    // The IAP impression goes out once per pack while the popup stays enabled, but the offer
    // impression below goes out on each call. A pack shown at position 0 and then selected at
    // position 2 sends one IAP impression and two offer impressions.
    if (_subscriptionsSeen.insert(pack).second) {
        // The routine runs a frame later, so it holds its own reference and tests it again before
        // reporting.
        StartRoutine(core::KarvexUtils::WaitForFramesAndExecutAction(1, [seen = subscriptionBuyable] {
            if (seen) analytics::PurchaseAnalytics::IapImpression(seen->IapId(), seen.Get(), 1, "");
        }));
    }
    TriggerOfferImpression(*pack, position);
}

void SubscriptionPopup::TriggerOfferImpression(const store::StoreItemPackData& pack, int position) {
    const OfferImpression impression =
        OfferImpression::Of(pack, _isPremiumPlus, _impressionTrigger, position, analytics::ImpressionKind::Popup);
    // A later impression of the same pack replaces the earlier one, so a purchase is tied to the
    // position reported last.
    _impressionDataMapping[&pack] = impression;
    impression.Send();
}

void SubscriptionPopup::BuySubscription(SubscriptionBaseLayout& layout) {
    const Ref<store::StoreItemPackData> pack = layout.GetSubscriptionBuyable();
    if (!pack) {
        Log::Error("No iap selected at layout {}", layout.GetSceneObject().Name());
        return;
    }
    const store::IapId* id = pack->IapId();
    const std::string defaultId = id ? id->DefaultId() : std::string();
    // The lookup is by the pack's address, so the layout must sell the same object it reported
    // through OnSubscriptionShow. A missing impression is reported, but the purchase still goes
    // ahead.
    if (const auto found = _impressionDataMapping.find(pack.Get()); found != _impressionDataMapping.end()) {
        found->second.SaveOnGlobalCache();
    } else {
        sdk::Get<sdk::CrashReporter>().Report(
            sdk::Severity::Error, "SubscriptionPopup.BuySubscription: Couldn't find an offer impression cached",
            {{"product_id", defaultId}});
    }
    const std::string tier = id ? std::to_string(id->ExpectedPriceTier()) : std::string("0");
    const std::string name = id ? id->Name().value_or("") : std::string();
    _logger->Started(ProductIdOf(*pack, 0), name, tier);
    Analytics::SetLastSubscriptionSKU(ProductIdOf(*pack, 1));
    Analytics::LogSubscriptionClick();
    // Held as a reference because the answer comes through a callback, which tests it before
    // telling the layout.
    const Ref<SubscriptionBaseLayout> buyingLayout = &layout;
    App::Store().Buy(
        pack.Get(),
        Guard(this,
              [this, pack, buyingLayout, tier](store::BuyResult result) {
                  // The billing layer may answer after the pack's content was let go of: nothing is left to log.
                  if (!pack) return;
                  // Results below 1 count as failures and are logged with the name of their value;
                  // 1 and above count as bought.
                  if (static_cast<int>(result) < 1) {
                      _logger->Failed(ProductIdOf(*pack, 0), pack->Title(), tier, std::string(EnumName(result)));
                      return;
                  }
                  Analytics::LogSubscriptionAccepted();
                  _logger->Succeeded(ProductIdOf(*pack, 0), pack->Title(), tier);
                  // The popup closes on the subscription's change, not on the purchase's answer.
                  if (buyingLayout) buyingLayout->OnSubscriptionBoughtSuccessfully();
                  // Thanked as a buy panel thanks for a subscription, through the thank-you popup handed over.
                  const auto* subscription = pack.As<SubscriptionStoreItemPackData>();
                  // Looked up when the answer arrives. The thanks are skipped if the pack is not a
                  // subscription pack or the popup sits under no presenter.
                  const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
                  if (subscription && presenter)
                      ThankForSubscription(*subscription, presenter->PopupFactory(), _buyThanks.Get(), {});
              }),
        store::Currency::Iap, 1);
}

// The flag is set after Show returns, whether or not Show had an offer to bring up.
void SinglePlayerSubscriptionInteractor::ShowPopupAfterUpgrade(SubscriptionPopup& subsPopup) {
    subsPopup.Show();
    DisplayedBannerAfterUpgrade = true;
}

// Both events go out before Dismiss, because OnWillDismiss resets the popup name that analytics
// keeps for this showing.
void SubscriptionPopup::CloseButtonClick() {
    Analytics::PackStoreAnalytics().PremiumPopupClosed();
    Analytics::LogSubscriptionDeclined();
    Dismiss();
}

// The auto-renewal dialog is the menus' preloaded one, taken from the popup factory when asked for, rather than a
// reference authored on the popup: the factory, not this popup's template, makes it.
void SubscriptionPopup::OnAutoRenewableNaturePressed() {
    // A dialog handed over through SetAutoRenewalDialog comes first. The factory's one is not
    // stored, so it is fetched on each press until a dialog is handed over, and with no presenter
    // the press does nothing.
    Ref<campaign::NoBossDialogPopup> dialog = _dialogPopup;
    if (!dialog) {
        const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
        if (!presenter) return;
        dialog = presenter->PopupFactory().GetPreloaded<campaign::NoBossDialogPopup>();
    }
    dialog->SetInfo("AutoRenewableNatureDescription", true);
    dialog->Show();
}

}  // namespace karvex::subscriptions
