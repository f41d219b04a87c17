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

void ShowPrice(Label& label, std::int64_t price, bool isShown) {
    label.SetText(core::FormattedString(price));
    label.GetTransform().Parent()->GetSceneObject().SetActive(isShown);
}

}  // namespace

void ImportPriceLabels::Describe(Fields& fields) {
    fields("hardCurrency", hardCurrency);
    fields.Required("softCurrency", softCurrency);
    fields.Required("pvpCurrency", pvpCurrency);
    fields.Required("timeRemaining", timeRemaining);
}

void ImportPriceLabels::Fill(const store::Order& runningImport, const store::IBuyable& newImport,
                             CurrencyType currency) const {
    const DateTime now = core::TrustedClock::UtcNow();
    const std::int64_t finishPrice = runningImport.GetInstantDeliveryCost(now).value_or(0);
    for (const Ref<Label>& label : hardCurrency) {
        label->SetText(core::FormattedString(store::UiHardCurrencyMultiplier::GetDisplayValue(finishPrice)));
    }
    const std::int64_t price = ImportController::PriceOf(newImport, currency).value_or(0);
    ShowPrice(*softCurrency, price, currency == CurrencyType::SoftCurrency);
    ShowPrice(*pvpCurrency, price, currency == CurrencyType::PVPCurrency);

    const std::string left = ui::WidgetUtils::FormatTimeSpan(runningImport.GetRemainingTime(now));
    timeRemaining->SetText(runningImport.IsReady()
                               ? std::string()
                               : localization::Localization::Format("StoreDeliveryRemainingTime", left));
}

void DualCurrencyImportBuyConfirmationPopup::Describe(Fields& fields) {
    BuyConfirmationCustom::Describe(fields);
    fields("_prices", _prices);
}

void SingleImportPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_buyInstantDelivery", _buyInstantDelivery);
    fields.Required("_buySoftCurrency", _buySoftCurrency);
    fields.Required("_buyPvpCurrency", _buyPvpCurrency);
    fields("_prices", _prices);
    fields.Method("FinishItNowOnClick", &SingleImportPopup::FinishItNowOnClick);
    fields.Method("FinishItNowAndBuyOnClick", &SingleImportPopup::FinishItNowAndBuyOnClick);
    fields.Method("CloseOnClick", &SingleImportPopup::CloseOnClick);
}

void SingleImportPopup::ShowPopup(const store::BuyPanel& upgradeBuyPanel, CurrencyType currency) {
    _pendingImportOrder = ImportController::GetPendingImportOrder();
    if (!_pendingImportOrder) return;
    _newImportItem = upgradeBuyPanel.Item();
    _newImportBuyCurrencyType = currency;
    _confirmation = PresenterOf(*this).PopupFactory().GetPreloaded<DualCurrencyImportBuyConfirmationPopup>();
    _singleImportPopupAnalytics.SetupContext(_pendingImportOrder, *_newImportItem, currency);

    Show();
    App::Store().OrderUpdated.UnsubscribeAll(this);
    App::Store().OrderUpdated.Subscribe(this, &SingleImportPopup::OnOrderUpdated);
    _buyInstantDelivery->Set(*_pendingImportOrder);
    _buySoftCurrency->Set(_newImportItem);
    _buyPvpCurrency->Set(_newImportItem);
    UpdateUi();
    _singleImportPopupAnalytics.Open();
}

void SingleImportPopup::OnWillDismiss() {
    App::Store().OrderUpdated.UnsubscribeAll(this);
    _singleImportPopupAnalytics.ClearContext();
    PopupView::OnWillDismiss();
}

void SingleImportPopup::UpdateUi() {
    _prices.Fill(*_pendingImportOrder, *_newImportItem, _newImportBuyCurrencyType);
    _confirmation->Prices().Fill(*_pendingImportOrder, *_newImportItem, _newImportBuyCurrencyType);
}

void SingleImportPopup::OnOrderUpdated(store::Order& order, bool delivered) {
    if (&order != _pendingImportOrder.get() || delivered) return;
    _singleImportPopupAnalytics.RefreshCachedFinishItNowCost();
    UpdateUi();
}

bool SingleImportPopup::HasFinishPrice() const {
    // Once it is finished, a second try at the new part must not wait for it again.
    return ImportController::GetPendingImportOrder() == _pendingImportOrder &&
           _pendingImportOrder->GetInstantDeliveryCost(core::TrustedClock::UtcNow()).value_or(0) > 0;
}

void SingleImportPopup::FinishItNowOnClick() {
    _singleImportPopupAnalytics.FinishItNowPressed();
    if (!HasFinishPrice()) return Dismiss();
    _buyInstantDelivery->Buy(
        Guard(this, [this](BuyResult result) { Conclude(result == BuyResult::Succeeded, false); }));
}

void SingleImportPopup::FinishItNowAndBuyOnClick() {
    _singleImportPopupAnalytics.FinishItNowAndBuyPressed();
    if (!HasFinishPrice()) return BuyNewPartUpgrade(true, false);
    const auto buyNext = Guard(this, [this](BuyResult result) {
        if (result == BuyResult::Succeeded) BuyNewPartUpgrade(false, true);
    });
    _buyInstantDelivery->BuyWithCustomConfirmationPopup(_confirmation, buyNext);
}

Routine SingleImportPopup::ShowSubscriptionPopup() {
    co_await Seconds(0.5F);
    auto& premium = App::SinglePlayerSubscriptionInteractor();
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    const Ref<subscriptions::SubscriptionPopup> popup =
        presenter ? presenter->PopupFactory().GetPreloaded<subscriptions::SubscriptionPopup>() : nullptr;
    if (!premium.CanShowSubscriptionBannerAfterUpgrade() || !popup) co_return;
    analytics::Analytics::SetLastSubscriptionType(analytics::SubscriptionType::SinglePlayerSubscription);
    analytics::Analytics::SetLastSubscriptionSource(analytics::SubscriptionSource::PartUpgrade);
    premium.ShowPopupAfterUpgrade(*popup);
}

void SingleImportPopup::BuyNewPartUpgrade(bool withConfirmation, bool finished) {
    const auto conclude = Guard(this, [this](BuyResult result) {
        if (_newImportBuyCurrencyType == CurrencyType::SoftCurrency && result == BuyResult::SucceededDeliveryPending) {
            StartRoutine(ShowSubscriptionPopup());
        }
        Conclude(result == BuyResult::SucceededDeliveryPending, true);
    });
    if (_newImportBuyCurrencyType == CurrencyType::SoftCurrency) {
        _buySoftCurrency->Buy(withConfirmation, conclude);
    } else if (_newImportBuyCurrencyType == CurrencyType::PVPCurrency) {
        _buyPvpCurrency->Buy(withConfirmation, conclude);
    } else if (finished) {
        // The popup has no buy for a generic currency: the finish is reported and the popup closes, and the player
        // buys the part on the upgrades screen, where nothing is in the way any more. Without a finish nothing
        // happened, and nothing is reported.
        Conclude(true, false);
    }
}

void SingleImportPopup::Conclude(bool succeeded, bool boughtNewImportToo) {
    if (!succeeded) return _singleImportPopupAnalytics.Failed();
    _singleImportPopupAnalytics.Succeed(boughtNewImportToo);
    Dismiss();
}

void SingleImportPopup::CloseOnClick() {
    _singleImportPopupAnalytics.Close();
    Dismiss();
}

}  // namespace karvex::weapons
