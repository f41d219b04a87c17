#pragma once

#include <memory>

#include "game/store/popups/buy_confirmation.h"
#include "game/weapons/screens/import/single_import_analytics.h"

namespace karvex::store {
class BuyItemInstantDelivery;
class BuyItemPvpCurrency;
class BuyItemSoftCurrency;
}  // namespace karvex::store

namespace karvex::weapons {

/// The labels that show what finishing the running import and buying the next one cost, in the popup and in its
/// confirmation alike: the popup's left and right buttons both show the finish, so `hardCurrency` is a list. Filling
/// them also lays them out, showing the new part's price only under its own currency.
struct ImportPriceLabels {
    std::vector<Ref<Label>> hardCurrency;
    /// The parent of each of these two is shown only for its currency.
    Ref<Label> softCurrency;
    Ref<Label> pvpCurrency;
    Ref<Label> timeRemaining;

    void Describe(Fields& fields);
    void Fill(const store::Order& runningImport, const store::IBuyable& newImport, store::CurrencyType currency) const;
};

/// Confirms both payments at once. Its question is its template's own text; its prices are filled, and shown for the
/// new part's currency, as the popup's are.
class DualCurrencyImportBuyConfirmationPopup : public store::BuyConfirmationCustom {
public:
    void Describe(Fields& fields) override;
    const ImportPriceLabels& Prices() const { return _prices; }

private:
    ImportPriceLabels _prices;
};

/// Offers to finish the running import, which stands in the way of another one. The subscription offer that may follow
/// a buy is the popup factory's own rather than one set on this popup.
class SingleImportPopup : public ui::PopupView {
public:
    void Describe(Fields& fields) override;
    /// Does nothing when no import is running.
    void ShowPopup(const store::BuyPanel& upgradeBuyPanel, store::CurrencyType currency);

protected:
    void OnWillDismiss() override;

private:
    void FinishItNowOnClick();
    void FinishItNowAndBuyOnClick();
    void CloseOnClick();

    void UpdateUi();
    void OnOrderUpdated(store::Order& order, bool delivered);
    bool HasFinishPrice() const;
    /// `finished` tells whether the running import was just paid for.
    void BuyNewPartUpgrade(bool withConfirmation, bool finished);
    Routine ShowSubscriptionPopup();
    void Conclude(bool succeeded, bool boughtNewImportToo);

    Ref<store::BuyItemInstantDelivery> _buyInstantDelivery;
    Ref<store::BuyItemSoftCurrency> _buySoftCurrency;
    Ref<store::BuyItemPvpCurrency> _buyPvpCurrency;
    ImportPriceLabels _prices;

    Ref<DualCurrencyImportBuyConfirmationPopup> _confirmation;
    Ref<store::IBuyable> _newImportItem;
    std::shared_ptr<store::Order> _pendingImportOrder;
    store::CurrencyType _newImportBuyCurrencyType = store::CurrencyType::None;
    SingleImportPopupAnalytics _singleImportPopupAnalytics;
};

}  // namespace karvex::weapons
