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

/// The labels that show what finishing the running import and buying the next one cost.
struct ImportPriceLabels {
    std::vector<Ref<Label>> hardCurrency;
    /// The parent of each of these two is shown only for its currency.
    Ref<Label> softCurrency;
    Ref<Label> pvpCurrency;
    Ref<Label> timeRemaining;

    void Describe(Fields& fields);
    void Fill(const store::Order& runningImport, const store::IBuyable& newImport, store::CurrencyType currency) const;
};

/// Confirms both payments at once.
class DualCurrencyImportBuyConfirmationPopup : public store::BuyConfirmationCustom {
public:
    void Describe(Fields& fields) override;
    const ImportPriceLabels& Prices() const { return _prices; }

private:
    ImportPriceLabels _prices;
};

/// Offers to finish the running import, which stands in the way of another one.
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
    void BuyNewPartUpgrade(bool withConfirmation);
    Routine ShowSubscriptionPopup();
    void Conclude(bool succeeded, bool boughtNewImportToo);

    Ref<store::BuyItemInstantDelivery> _buyInstantDelivery;
    Ref<store::BuyItemSoftCurrency> _buySoftCurrency;
    Ref<store::BuyItemPvpCurrency> _buyPvpCurrency;
    ImportPriceLabels _prices;

    Ref<DualCurrencyImportBuyConfirmationPopup> _confirmation;
    Ref<store::IBuyable> _newImport;
    std::shared_ptr<store::Order> _runningImport;
    store::CurrencyType _currency = store::CurrencyType::None;
    SingleImportPopupAnalytics _analytics;
};

}  // namespace karvex::weapons
