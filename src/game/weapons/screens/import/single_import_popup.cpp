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
    _runningImport = ImportController::GetPendingImportOrder();
    if (!_runningImport) return;
    _newImport = upgradeBuyPanel.Item();
    _currency = currency;
    _confirmation = PresenterOf(*this).PopupFactory().GetPreloaded<DualCurrencyImportBuyConfirmationPopup>();
    _analytics.SetupContext(_runningImport, *_newImport, currency);

    Show();
    App::Store().OrderUpdated.UnsubscribeAll(this);
    App::Store().OrderUpdated.Subscribe(this, &SingleImportPopup::OnOrderUpdated);
    _buyInstantDelivery->Set(*_runningImport);
    _buySoftCurrency->Set(_newImport);
    _buyPvpCurrency->Set(_newImport);
    UpdateUi();
    _analytics.Open();
}

void SingleImportPopup::OnWillDismiss() {
    App::Store().OrderUpdated.UnsubscribeAll(this);
    _analytics.ClearContext();
    PopupView::OnWillDismiss();
}

void SingleImportPopup::UpdateUi() {
    _prices.Fill(*_runningImport, *_newImport, _currency);
    _confirmation->Prices().Fill(*_runningImport, *_newImport, _currency);
}

void SingleImportPopup::OnOrderUpdated(store::Order& order, bool delivered) {
    if (&order != _runningImport.get() || delivered) return;
    _analytics.RefreshCachedFinishItNowCost();
    UpdateUi();
}

bool SingleImportPopup::HasFinishPrice() const {
    // Once it is finished, a second try at the new part must not wait for it again.
    return ImportController::GetPendingImportOrder() == _runningImport &&
           _runningImport->GetInstantDeliveryCost(core::TrustedClock::UtcNow()).value_or(0) > 0;
}

void SingleImportPopup::FinishItNowOnClick() {
    _analytics.FinishItNowPressed();
    if (!HasFinishPrice()) return Dismiss();
    _buyInstantDelivery->Buy(
        Guard(this, [this](BuyResult result) { Conclude(result == BuyResult::Succeeded, false); }));
}

void SingleImportPopup::FinishItNowAndBuyOnClick() {
    _analytics.FinishItNowAndBuyPressed();
    if (!HasFinishPrice()) return BuyNewPartUpgrade(true);
    const auto buyNext = Guard(this, [this](BuyResult result) {
        if (result == BuyResult::Succeeded) BuyNewPartUpgrade(false);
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

void SingleImportPopup::BuyNewPartUpgrade(bool withConfirmation) {
    const auto conclude = Guard(this, [this](BuyResult result) {
        if (_currency == CurrencyType::SoftCurrency && result == BuyResult::SucceededDeliveryPending) {
            StartRoutine(ShowSubscriptionPopup());
        }
        Conclude(result == BuyResult::SucceededDeliveryPending, true);
    });
    if (_currency == CurrencyType::SoftCurrency) {
        _buySoftCurrency->Buy(withConfirmation, conclude);
    } else if (_currency == CurrencyType::PVPCurrency) {
        _buyPvpCurrency->Buy(withConfirmation, conclude);
    } else {
        // The popup has no buy for a generic currency: the finish is reported and the popup closes, and the player
        // buys the part on the upgrades screen, where nothing is in the way any more.
        Conclude(true, false);
    }
}

void SingleImportPopup::Conclude(bool succeeded, bool boughtNewImportToo) {
    if (!succeeded) return _analytics.Failed();
    _analytics.Succeed(boughtNewImportToo);
    Dismiss();
}

void SingleImportPopup::CloseOnClick() {
    _analytics.Close();
    Dismiss();
}

}  // namespace karvex::weapons
