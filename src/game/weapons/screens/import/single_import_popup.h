#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/time_span.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/weapons/model/single_import.h"
#include "game/weapons/screens/import/single_import_analytics.h"

namespace karvex {
class Label;
}

namespace karvex::store {
class BuyItemInstantDelivery;
class BuyItemPvpCurrency;
class BuyItemSoftCurrency;
}  // namespace karvex::store

namespace karvex::weapons {

/// Confirms both payments at once: finishing the running import, and buying the next one in soft or PvP currency.
class DualCurrencyImportBuyConfirmationPopup : public store::BuyConfirmationCustom {
public:
    static constexpr std::string_view localizationKeyDeliveryTime = "StoreDeliveryRemainingTime";
    static constexpr std::string_view emptyString = "";
    static constexpr std::string_view zeroString = "0";

    void Describe(Fields& fields) override;
    /// The second price shows only under its own currency.
    void SetUpCorrectLayout(store::CurrencyType otherCurrencyType);
    /// A missing price shows as "0"; the remaining time shows nothing once the import is ready.
    void Fill(const std::string& content, std::optional<std::int64_t> hardCurrency,
              std::optional<std::int64_t> otherCurrency, TimeSpan remainingTime, bool isOrderReady);

private:
    Ref<Label> _contentLabel;
    Ref<Label> _hardCurrencyLabel;
    Ref<Label> _softCurrencyLabel;
    Ref<Label> _pvpCurrencyLabel;
    Ref<Label> _timeRemainingLabel;
    store::CurrencyType _currenyTypeLayout = store::CurrencyType::None;
};

/// Offers to finish the running import, which stands in the way of another one. The subscription offer that may follow
/// a buy, and the dialog that confirms both payments, are the popup factory's own popups, each made from its own
/// template on first use: a popup's template can name only what lies inside it, so neither is set on this popup, and
/// both are taken from the factory where they are needed.
class SingleImportPopup : public ui::PopupView {
public:
    static constexpr std::string_view keyCustomBuyConfirmation = "SingleImportCustomBuyConfirm";
    static constexpr std::string_view keyLocalizationDeliveryTime = "StoreDeliveryRemainingTime";
    static constexpr std::string_view emptyString = "";
    static constexpr std::string_view zeroString = "0";

    void Describe(Fields& fields) override;
    /// Does nothing when no import is running.
    void ShowPopup(const store::BuyPanel& upgradeBuyPanel, store::CurrencyType currency);

protected:
    void OnWillDismiss() override;

private:
    void FinishItNowOnClick();
    void FinishItNowAndBuyOnClick();
    void CloseOnClick();

    void SetUpCurrencyType();
    void UpdateUi();
    void OnOrderUpdated(store::Order& order, bool delivered);
    bool HasFinishPrice();
    /// `finished` tells whether the running import was just paid for.
    void BuyNewPartUpgrade(bool withConfirmation, bool finished);
    Routine ShowSubscriptionPopup();
    void Conclude(bool succeeded, bool boughtNewImportToo);

    ImportController& TheImportController();
    SingleImportPopupAnalytics& SingleImportAnalytics();

    Ref<store::BuyItemInstantDelivery> _buyItemInstantDelivery;
    Ref<store::BuyItemSoftCurrency> _buyItemSoftCurrency;
    Ref<store::BuyItemPvpCurrency> _buyItemPvpCurrency;
    Ref<DualCurrencyImportBuyConfirmationPopup> _buyConfirmationCustom;
    Ref<Label> _timeRemainingLabel;
    /// The finish's price, on the left button and again on the right one, which adds the new part's.
    Ref<Label> _leftHardCurrencyCostLabel;
    Ref<Label> _rightHardCurrencyCostLabel;
    Ref<Label> _rightSoftCurrencyCostLabel;
    Ref<Label> _rightPvpCurrencyCostLabel;

    Ref<store::IBuyable> _newImportItem;
    std::shared_ptr<store::Order> _pendingImportOrder;
    store::CurrencyType _newImportBuyCurrencyType = store::CurrencyType::None;
    std::optional<ImportController> _importController;
    std::optional<SingleImportPopupAnalytics> _singleImportPopupAnalytics;
};

}  // namespace karvex::weapons
