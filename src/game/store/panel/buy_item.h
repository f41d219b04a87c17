#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/date_time.h"
#include "base/signal.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/store/panel/buy_config.h"
#include "game/store/panel/seller.h"

namespace karvex::menus {
class LoadingPopup;
}

namespace karvex::ui {
class LoadingPopupRevamped;
class PopupView;
}  // namespace karvex::ui

// Components that sell one thing in one currency from their owner's own button. A result callback hears of every
// purchase that reaches the store, after its thanks.
namespace karvex::store {

class BuyConfirmationCustom;
class BuyConfirmationGeneric;
class Order;

/// What the buy items share.
class BuyItem : public Seller {
public:
    /// The kinds of purchase that a buy item tests its configuration with. The configuration numbers them otherwise
    /// than the buy panel's options, which the confirmation is given.
    KARVEX_FLAGS(Options, None = 0, Iap = 2, Soft = 4, Hard = 8, Instant = 16, Delivery = 32, Pvp = 64, All = 126);

    /// The buy panel's configuration as buy items read it: the same stored record, tested with their own bits.
    struct Config : BuyConfig, remoteconfig::ClientConfig<Config, "BuyPanel"> {
        Config();
        bool ShouldConfirm(Options options) const { return Confirms(static_cast<int>(options)); }
        bool ShouldThanks(Options options) const { return Thanks(static_cast<int>(options)); }
    };

    /// The configuration as buy items read it, afresh at each step.
    static const Config& GetConfig() { return Config::Get(); }

    /// Just before a purchase for hard currency.
    Signal<> BeforeBuy;

    void Describe(Fields& fields) override;

    virtual void Set(const Ref<IBuyable>& buyable, int quantity = 1);
    const Ref<IBuyable>& Buyable() const { return _buyable; }
    int Quantity() const { return _quantity; }
    /// In hard currency.
    std::optional<std::int64_t> Cost() const;
    void TriggerBeforeBuy() { BeforeBuy(); }
    /// Hands over the popups that a purchase component shows, all at once.
    void SetPopupDependencies(const Ref<ui::PopupFactory>& popupFactory, const Ref<BuyConfirmation>& buyConfirmation,
                              const Ref<BuyThanks>& buyThanks, const Ref<BuyWeaponThanks>& buyWeaponThanks,
                              const Ref<menus::ButtonDialogPopup>& buttonDialogPopup);
    /// The thanks that end every purchase, then `resultCallback`.
    void CheckBuyThanks(const Purchase& purchase, BuyResult result, Options options, BuyCallback resultCallback);

protected:
    /// What a press buys now: the flows keep this copy, so a later `Set` does not change a purchase under way.
    Purchase CurrentPurchase() const { return {_buyable, _quantity}; }
    bool ShouldConfirm(const Purchase& purchase, Currency currency, Options option) const;
    BuyCallback ThenThank(const Purchase& purchase, Options option, BuyCallback result);
    /// The flow of the soft and PvP kinds, which pay with `completeBuy`.
    void BuyWith(const Purchase& purchase, Currency currency, bool hasConfirmationPopup, const BuyCallback& result,
                 const std::function<Step(const Purchase&, const BuyCallback&)>& completeBuy);

private:
    Ref<IBuyable> _buyable;
    int _quantity = 1;
};

/// Sells for real money: shows the product's price and hands the purchase of its item to the platform's store. The
/// piggy bank's card and popup sell its product from their own button, which none of the currency kinds can.
class BuyItemIap : public BuyItem {
public:
    void Describe(Fields& fields) override;
    /// The product's price in the shop's format; empty while the shop does not know it.
    std::string PriceText() const;
    /// `processor` tells the game server which feature sold it. `done` hears the platform's answer.
    void Buy(PurchaseProcessor processor, std::function<void(IapBuyResult)> done = {});

private:
    bool _buying = false;
};

/// Sells for soft currency.
class BuyItemSoftCurrency : public BuyItem {
public:
    void Describe(Fields& fields) override;
    void Buy(const BuyCallback& result) { Buy(true, result); }
    void Buy(bool hasConfirmationPopup, const BuyCallback& result);

private:
    Step CompleteBuy(const Purchase& purchase, const BuyCallback& result);
};

/// Sells for PvP currency.
class BuyItemPvpCurrency : public BuyItem {
public:
    void Describe(Fields& fields) override;
    void Buy(const BuyCallback& result) { Buy(true, result); }
    void Buy(bool hasConfirmationPopup, const BuyCallback& result);

private:
    Step CompleteBuyPvpCurrency(const Purchase& purchase, const BuyCallback& result);
};

/// Sells for hard currency, perhaps after a request to the game server.
class BuyItemHardCurrency : public BuyItem {
public:
    /// A step before the purchase, which reports its success through the function that it is given.
    using AsyncStep = std::function<void(std::function<void(bool success)>)>;

    void Describe(Fields& fields) override;

    void Buy(const BuyCallback& result);
    /// Nothing is bought or reported when the step fails.
    void BuyAsync(AsyncStep callBeforeBuy, const BuyCallback& result, bool showConnectionError);
    /// These two confirm with the caller's texts; declining that reports nothing.
    void BuyWithDynamicConfirmationPopup(const std::string& title, const std::string& description,
                                         const BuyCallback& result);
    void BuyAsyncWithGenericConfirmationPopup(const std::string& title, const std::string& description,
                                              AsyncStep callBeforeBuy, const BuyCallback& result,
                                              bool showConnectionError);
    void ShowNoConnectionPopup();
    /// The loading popup that a step before the purchase shows: the newer one while the server's popup revamp is on,
    /// else the older one; chosen at its first use.
    Ref<ui::PopupView> LoadingPopup() const { return _loadingPopupLazyReference.Value(); }

private:
    void OnCreate() override;
    bool ShouldAbortBuy(const Purchase& purchase, const BuyCallback& result, const Step& completeBuy);
    bool ShouldShowBuyConfirmation(const Purchase& purchase) const;
    void DoBuy(const Purchase& purchase, const BuyCallback& result, const Step& completeBuy);
    void DoBuyWithDynamicTitleAndDescription(const std::string& title, const std::string& description,
                                             const BuyCallback& result, const Step& completeBuy);
    /// Pays and thanks.
    Step CompleteBuy(const BuyCallback& result);
    /// Runs the caller's step first, behind the loading popup, and pays only after it has succeeded.
    Step CallAsyncMethodAndCompleteBuy(AsyncStep callBeforeBuy, bool showConnectionError, Step completeBuy);

    Ref<BuyConfirmationGeneric> _buyConfirmationGeneric;
    /// The older loading popup; without one set, the popup factory's.
    Ref<menus::LoadingPopup> _oldLoadingPopup;
    ui::LazyViewReference<ui::LoadingPopupRevamped> _revampedLoadingPopupLazyView;
    ui::LazyViewReference<ui::PopupView> _loadingPopupLazyReference;
};

/// Finishes the item's pending order now, for hard currency.
class BuyItemInstantDelivery : public BuyItem {
public:
    using BuyItem::Set;

    void Set(const Order& order);
    void Buy(const BuyCallback& result);
    void BuyWithCustomConfirmationPopup(const Ref<BuyConfirmationCustom>& buyCustomConfirmation,
                                        const BuyCallback& result);
    /// Whether the player can pay for finishing `order` at `now`; a player who is short is sent to buy currency,
    /// after which `gotCurrencyAction` runs.
    bool HasEnoughCurrency(const std::shared_ptr<Order>& order, DateTime now, std::optional<int> cost,
                           Step gotCurrencyAction);
    void CompleteBuy(const Purchase& purchase, const BuyCallback& result, const std::shared_ptr<Order>& order,
                     DateTime now);

private:
    /// The order to finish, with the time at which it was priced; none when there is nothing to finish, or the
    /// player has been sent to buy currency.
    std::optional<std::pair<std::shared_ptr<Order>, DateTime>> PendingOrder(const Purchase& purchase,
                                                                            const BuyCallback& result);
    void DoBuy(const Purchase& purchase, const BuyCallback& result);
    static bool IsConfirmed(const Purchase& purchase);
};

}  // namespace karvex::store
