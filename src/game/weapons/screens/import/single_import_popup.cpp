/*
 * Runs the popup shown when a new import is wanted while another is still pending: the player can
 * finish the pending one for hard currency, or finish it and buy the new one in one go. ShowPopup
 * collects the order, the new item and the confirmation popup, and UpdateUi redraws both popups
 * when the order changes. Both purchase buttons first ask HasFinishPrice, and a successful buy
 * ends in Conclude, which reports and closes. Dismissal clears the analytics' order, so events
 * must be logged before Dismiss.
 */
#include "game/weapons/screens/import/single_import_popup.h"

#include "engine/routines/waits.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_item.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/store.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/single_import.h"
#include "game/weapons/screens/menu_links.h"

namespace karvex::weapons {

KARVEX_COMPONENT(DualCurrencyImportBuyConfirmationPopup);
KARVEX_COMPONENT(SingleImportPopup);

using store::BuyResult;
using store::CurrencyType;

namespace {

/// A price as the labels show it, "0" when there is none.
std::string PriceText(std::optional<std::int64_t> price) {
    // Only a missing price takes the fallback; a price of 0 is formatted like any other.
    return price ? core::FormattedString(*price) : std::string(SingleImportPopup::zeroString);
}

/// The new part's price shows only under its own currency. The label is drawn inside an amount with the currency's
/// icon, which goes with it: hidden alone, it would leave a bare icon promising a price.
void ShowWithItsCurrency(Label& label, bool isShown) {
    label.GetTransform().Parent()->GetSceneObject().SetActive(isShown);
}

/// The new import's price; only soft and PvP currency have one here.
std::optional<std::int64_t> PriceIn(const store::IBuyable& item, CurrencyType currency) {
    if (currency == CurrencyType::SoftCurrency) return item.SoftCurrencyCost();
    if (currency == CurrencyType::PVPCurrency) return item.PVPCurrencyCost();
    return std::nullopt;
}

// A ready order gives an empty text, so no countdown is left on the label after its time is up.
std::string RemainingTimeText(const store::Order& order, TimeSpan remaining) {
    return order.IsReady() ? std::string(SingleImportPopup::emptyString)
                           : localization::Localization::Format(SingleImportPopup::keyLocalizationDeliveryTime,
                                                                ui::WidgetUtils::FormatTimeSpan(remaining));
}

}  // namespace

void DualCurrencyImportBuyConfirmationPopup::Describe(Fields& fields) {
    BuyConfirmationCustom::Describe(fields);
    fields.Required("contentLabel", _contentLabel);
    fields.Required("hardCurrencyLabel", _hardCurrencyLabel);
    fields.Required("softCurrencyLabel", _softCurrencyLabel);
    fields.Required("pvpCurrencyLabel", _pvpCurrencyLabel);
    fields.Required("timeRemainingLabel", _timeRemainingLabel);
}

// Has to run before Fill, which picks the label for the second price by the layout remembered
// here. Under a currency other than soft or PvP both amounts are hidden.
void DualCurrencyImportBuyConfirmationPopup::SetUpCorrectLayout(CurrencyType otherCurrencyType) {
    _currenyTypeLayout = otherCurrencyType;
    ShowWithItsCurrency(*_softCurrencyLabel, otherCurrencyType == CurrencyType::SoftCurrency);
    ShowWithItsCurrency(*_pvpCurrencyLabel, otherCurrencyType == CurrencyType::PVPCurrency);
}

void DualCurrencyImportBuyConfirmationPopup::Fill(const std::string& content, std::optional<std::int64_t> hardCurrency,
                                                  std::optional<std::int64_t> otherCurrency, TimeSpan remainingTime,
                                                  bool isOrderReady) {
    _contentLabel->SetText(content);
    // Hard currency goes through the display multiplier before it is formatted; the other currency
    // is shown as it comes.
    _hardCurrencyLabel->SetText(PriceText(App::UiHardCurrencyMultiplier().GetDisplayValue(hardCurrency)));
    if (_currenyTypeLayout == CurrencyType::PVPCurrency) _pvpCurrencyLabel->SetText(PriceText(otherCurrency));
    if (_currenyTypeLayout == CurrencyType::SoftCurrency) _softCurrencyLabel->SetText(PriceText(otherCurrency));
    _timeRemainingLabel->SetText(
        isOrderReady ? std::string(emptyString)
                     : localization::Localization::Format(localizationKeyDeliveryTime,
                                                          ui::WidgetUtils::FormatTimeSpan(remainingTime)));
}

void SingleImportPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("buyItemInstantDelivery", _buyItemInstantDelivery);
    fields.Required("buyItemSoftCurrency", _buyItemSoftCurrency);
    fields.Required("buyItemPvpCurrency", _buyItemPvpCurrency);
    fields.Required("timeRemainingLabel", _timeRemainingLabel);
    fields.Required("leftHardCurrencyCostLabel", _leftHardCurrencyCostLabel);
    fields.Required("rightHardCurrencyCostLabel", _rightHardCurrencyCostLabel);
    fields.Required("rightSoftCurrencyCostLabel", _rightSoftCurrencyCostLabel);
    fields.Required("rightPvpCurrencyCostLabel", _rightPvpCurrencyCostLabel);
    fields.Method("FinishItNowOnClick", &SingleImportPopup::FinishItNowOnClick);
    fields.Method("FinishItNowAndBuyOnClick", &SingleImportPopup::FinishItNowAndBuyOnClick);
    fields.Method("CloseOnClick", &SingleImportPopup::CloseOnClick);
}

ImportController& SingleImportPopup::TheImportController() {
    if (!_importController) _importController.emplace();
    return *_importController;
}

SingleImportPopupAnalytics& SingleImportPopup::SingleImportAnalytics() {
    if (!_singleImportPopupAnalytics) _singleImportPopupAnalytics.emplace();
    return *_singleImportPopupAnalytics;
}

// Without a pending import it returns before Show, so no popup appears and nothing is logged; the
// caller can't tell this from the return value.
void SingleImportPopup::ShowPopup(const store::BuyPanel& upgradeBuyPanel, CurrencyType currency) {
    _newImportItem = upgradeBuyPanel.Item();
    _newImportBuyCurrencyType = currency;
    _pendingImportOrder = TheImportController().GetPendingImportOrder();
    if (!_pendingImportOrder) return;
    _buyConfirmationCustom = PresenterOf(*this).PopupFactory().GetPreloaded<DualCurrencyImportBuyConfirmationPopup>();
    SingleImportAnalytics().SetupContext(_pendingImportOrder, *_newImportItem, currency);

    // Show comes before UpdateUi, which does nothing while the popup is inactive in the hierarchy.
    Show();
    // Unsubscribing first keeps a second ShowPopup without a dismissal in between from leaving two
    // handlers, which would redraw twice for each update.
    App::Store().OrderUpdated.UnsubscribeAll(this);
    App::Store().OrderUpdated.Subscribe(this, &SingleImportPopup::OnOrderUpdated);
    SetUpCurrencyType();
    // The layout is set before UpdateUi, because UpdateUi fills the confirmation popup and writes
    // only the price of the layout's currency.
    _buyConfirmationCustom->SetUpCorrectLayout(currency);
    UpdateUi();
    SingleImportAnalytics().Open();
}

void SingleImportPopup::SetUpCurrencyType() {
    const bool pvp = _newImportBuyCurrencyType == CurrencyType::PVPCurrency;
    const bool soft = _newImportBuyCurrencyType == CurrencyType::SoftCurrency;
    // Only the buy item of the chosen currency is given the new import; BuyNewPartUpgrade later
    // picks its buy item by the same currency.
    if (pvp) _buyItemPvpCurrency->Set(_newImportItem, 1);
    if (soft) _buyItemSoftCurrency->Set(_newImportItem, 1);
    ShowWithItsCurrency(*_rightPvpCurrencyCostLabel, pvp);
    ShowWithItsCurrency(*_rightSoftCurrencyCostLabel, soft);
}

// Ends what ShowPopup began: order updates no longer reach the popup, and the analytics drop their
// order, so an event logged after this point isn't sent.
void SingleImportPopup::OnWillDismiss() {
    App::Store().OrderUpdated.UnsubscribeAll(this);
    SingleImportAnalytics().ClearContext();
    PopupView::OnWillDismiss();
}

void SingleImportPopup::UpdateUi() {
    if (!GetSceneObject().ActiveInHierarchy()) return;
    // One reading of the clock serves both the price and the remaining time, so the two agree with
    // each other on the labels.
    const DateTime now = core::TrustedClock::UtcNow();
    const std::optional<int> cost = _pendingImportOrder->GetInstantDeliveryCost(now);
    // An absent cost stays absent through the conversion and is shown as "0"; finishPrice also
    // goes to the confirmation popup, which applies the multiplier itself and therefore gets the
    // raw amount.
    const std::optional<std::int64_t> finishPrice = cost ? std::optional<std::int64_t>(*cost) : std::nullopt;
    const std::string hard = PriceText(App::UiHardCurrencyMultiplier().GetDisplayValue(finishPrice));
    _leftHardCurrencyCostLabel->SetText(hard);
    _rightHardCurrencyCostLabel->SetText(hard);
    const std::optional<std::int64_t> price = PriceIn(*_newImportItem, _newImportBuyCurrencyType);
    if (_newImportBuyCurrencyType == CurrencyType::PVPCurrency) _rightPvpCurrencyCostLabel->SetText(PriceText(price));
    if (_newImportBuyCurrencyType == CurrencyType::SoftCurrency) _rightSoftCurrencyCostLabel->SetText(PriceText(price));
    const TimeSpan remaining = _pendingImportOrder->GetRemainingTime(now);
    // The confirmation popup is filled here, ahead of its use, so it shows the same prices as this
    // popup as of the last update.
    _buyConfirmationCustom->Fill(localization::Localization::Get(keyCustomBuyConfirmation), finishPrice, price,
                                 remaining, _pendingImportOrder->IsReady());
    _timeRemainingLabel->SetText(RemainingTimeText(*_pendingImportOrder, remaining));
}

void SingleImportPopup::OnOrderUpdated(store::Order& order, bool delivered) {
    // Orders are compared by address, so updates of other orders are ignored. A delivered order is
    // skipped too, which leaves the finish cost cached from before delivery for the success event.
    if (&order != _pendingImportOrder.get() || delivered) return;
    SingleImportAnalytics().RefreshCachedFinishItNowCost();
    UpdateUi();
}

// True only while the order is still the pending one and finishing it costs something: a cost of
// 12 passes, while 0 or no cost doesn't.
bool SingleImportPopup::HasFinishPrice() {
    // Once finished, the order is no running import, though its price is still reckoned to its ready time: a second
    // try at the new part (after its buy failed) would pay to finish it again.
    return TheImportController().GetPendingImportOrder() == _pendingImportOrder &&
           _pendingImportOrder->GetInstantDeliveryCost(core::TrustedClock::UtcNow()).value_or(0) > 0;
}

void SingleImportPopup::FinishItNowOnClick() {
    SingleImportAnalytics().FinishItNowPressed();
    // With nothing left to pay for, the popup just closes, and neither success nor failure is
    // reported.
    if (!HasFinishPrice()) return Dismiss();
    _buyItemInstantDelivery->Set(*_pendingImportOrder);
    _buyItemInstantDelivery->Buy(
        Guard(this, [this](BuyResult result) { Conclude(result == BuyResult::Succeeded, false); }));
}

// Two purchases in a chain: the new part is bought only from the callback of a finish that
// succeeded, so a refused or failed finish never leads to the second buy.
void SingleImportPopup::FinishItNowAndBuyOnClick() {
    SingleImportAnalytics().FinishItNowAndBuyPressed();
    // With no finish to pay for, the combined confirmation is skipped, so the new part's buy is
    // asked to confirm by itself.
    if (!HasFinishPrice()) return BuyNewPartUpgrade(true, false);
    const auto buyNext = Guard(this, [this](BuyResult result) {
        // No second confirmation here: the custom popup has already shown both prices.
        if (result == BuyResult::Succeeded) BuyNewPartUpgrade(false, true);
    });
    _buyItemInstantDelivery->Set(*_pendingImportOrder);
    _buyItemInstantDelivery->BuyWithCustomConfirmationPopup(_buyConfirmationCustom, buyNext);
}

// Waits half a second, then offers the subscription. Whether the banner may be shown is asked
// after the wait, so the answer is the one that holds at that moment.
Routine SingleImportPopup::ShowSubscriptionPopup() {
    co_await Seconds(0.5F);
    auto& premium = App::SinglePlayerSubscriptionInteractor();
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    // A missing presenter gives a null popup, and the check below then ends the routine quietly.
    const Ref<subscriptions::SubscriptionPopup> popup =
        presenter ? presenter->PopupFactory().GetPreloaded<subscriptions::SubscriptionPopup>() : nullptr;
    if (!premium.CanShowSubscriptionBannerAfterUpgrade() || !popup) co_return;
    // Type and source are recorded before the popup opens, so that they are already in place while
    // it is on show.
    analytics::Analytics::SetLastSubscriptionType(analytics::SubscriptionType::SinglePlayerSubscription);
    analytics::Analytics::SetLastSubscriptionSource(analytics::SubscriptionSource::PartUpgrade);
    premium.ShowPopupAfterUpgrade(*popup);
}

// Called as (true, false) when there was no finish to pay for, and as (false, true) right after a
// paid one. If the buy after a paid finish fails, the popup stays open, and the next press finds
// no finish price and comes back as (true, false), with confirmation.
void SingleImportPopup::BuyNewPartUpgrade(bool withConfirmation, bool finished) {
    const auto conclude = Guard(this, [this](BuyResult result) {
        if (_newImportBuyCurrencyType == CurrencyType::SoftCurrency && result == BuyResult::SucceededDeliveryPending) {
            StartRoutine(ShowSubscriptionPopup());
        }
        // A new import that has been bought still has to be delivered, so success here is
        // SucceededDeliveryPending, while the instant finish is checked against Succeeded.
        Conclude(result == BuyResult::SucceededDeliveryPending, true);
    });
    if (_newImportBuyCurrencyType == CurrencyType::SoftCurrency) {
        _buyItemSoftCurrency->Buy(withConfirmation, conclude);
    } else if (_newImportBuyCurrencyType == CurrencyType::PVPCurrency) {
        _buyItemPvpCurrency->Buy(withConfirmation, conclude);
    } else if (finished) {
        // The popup has no buy for a generic currency: the finish is reported and the popup closes, and the player
        // buys the part on the upgrades screen, where nothing is in the way any more. Without a finish nothing
        // happened, and nothing is reported.
        Conclude(true, false);
    }
}

// A failure is reported but leaves the popup open, so the player can try again. On success the
// report goes first, because Dismiss leads to OnWillDismiss, which clears the order the report
// depends on.
void SingleImportPopup::Conclude(bool succeeded, bool boughtNewImportToo) {
    if (!succeeded) return SingleImportAnalytics().Failed();
    SingleImportAnalytics().Succeed(boughtNewImportToo);
    Dismiss();
}

void SingleImportPopup::CloseOnClick() {
    // Logged before Dismiss for the same reason as in Conclude.
    SingleImportAnalytics().Close();
    Dismiss();
}

}  // namespace karvex::weapons
