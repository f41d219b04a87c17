/*
 * Carries a button press through to payment for each kind of currency. The soft, PvP and hard
 * kinds copy the item and quantity into a Purchase, send a player who is short to get currency,
 * ask for confirmation where the configuration wants it, and only then run a prepared step that
 * pays through the store. Instant delivery follows the same order but prices a pending order by
 * the current time. Thanks come before the caller's callback in these flows, while the real-money
 * kind goes straight to the platform's purchase and keeps one request running at a time.
 */
#include "game/store/panel/buy_item.h"

#include "base/guard.h"
#include "base/type_name.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/loading_popups.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/profile/tutorial.h"
#include "game/store/iap/iap.h"
#include "game/store/iap/iap_id.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_config.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/store.h"

namespace karvex::store {

KARVEX_COMPONENT(BuyItemSoftCurrency);
KARVEX_COMPONENT(BuyItemPvpCurrency);
KARVEX_COMPONENT(BuyItemHardCurrency);
KARVEX_COMPONENT(BuyItemInstantDelivery);
KARVEX_COMPONENT(BuyItemIap);

BuyItem::Config::Config() {
    using enum Options;
    // With this enumeration's values the default is 4 + 8 + 16 + 64 = 92. Delivery, 32, shares no
    // bit with it and so is not confirmed by default.
    ConfirmOptions = static_cast<int>(Soft | Hard | Instant | Pvp);
    ThanksOptions = static_cast<int>(Iap);
}

void BuyItem::SetPopupDependencies(const Ref<ui::PopupFactory>& popupFactory,
                                   const Ref<BuyConfirmation>& buyConfirmation, const Ref<BuyThanks>& buyThanks,
                                   const Ref<BuyWeaponThanks>& buyWeaponThanks,
                                   const Ref<menus::ButtonDialogPopup>& buttonDialogPopup) {
    SetPopupFactory(popupFactory);
    SetBuyConfirmation(buyConfirmation);
    SetBuyThanks(buyThanks);
    SetBuyWeaponThanks(buyWeaponThanks);
    SetButtonDialogPopup(buttonDialogPopup);
}

void BuyItem::Describe(Fields& fields) {
    Seller::Describe(fields);
    fields("buyable", _buyable);
    fields("_quantity", _quantity);
}

void BuyItem::Set(const Ref<IBuyable>& buyable, int quantity) {
    _buyable = buyable;
    _quantity = quantity;
}

std::optional<std::int64_t> BuyItem::Cost() const {
    // An item must have been set before this is called, as the reference is followed without a
    // test.
    return CostIn(*_buyable, Currency::Hard);
}

bool BuyItem::ShouldConfirm(const Purchase& purchase, Currency currency, Options option) const {
    // All three must hold. When no confirmation popup is available the answer is no, and BuyWith
    // and DoBuy then pay without asking.
    return purchase.CostsAnyOf(currency) && GetConfig().ShouldConfirm(option) && Confirmation();
}

BuyCallback BuyItem::ThenThank(const Purchase& purchase, Options option, BuyCallback result) {
    return Guard(this, [=, this](BuyResult outcome) { CheckBuyThanks(purchase, outcome, option, result); });
}

void BuyItem::CheckBuyThanks(const Purchase& purchase, BuyResult result, Options options, BuyCallback resultCallback) {
    const Config& config = GetConfig();
    // With ThanksTutorialOnly set, the option's bit counts only until the tutorial is completed;
    // with it clear, the bit alone decides.
    const bool thanksPlainItems =
        config.ShouldThanks(options) && !(config.ThanksTutorialOnly && App::Tutorial().IsCompleted());
    // Thank is called even when the flag is false, and the caller's callback is handed to it as
    // the continuation, so the result is reported from there and not from here.
    Thank(purchase, result, thanksPlainItems, [resultCallback, result] {
        if (resultCallback) resultCallback(result);
    });
}

void BuyItem::BuyWith(const Purchase& purchase, Currency currency, bool hasConfirmationPopup, const BuyCallback& result,
                      const std::function<Step(const Purchase&, const BuyCallback&)>& completeBuy) {
    if (!purchase.item) return;
    const bool isSoft = currency == Currency::Soft;
    // The retry after getting currency enters BuyWith again with the same purchase, so the balance
    // and the confirmation setting are both tested anew.
    if (purchase.IsUnaffordableIn(currency)) {
        LogPressedBuy(purchase, currency, "ShowedNotEnoughCurrency");
        const IBuyable& item = *purchase.item;
        return AskForCurrency(purchase, currency, isSoft ? std::string(TypeName(typeid(item))) : "",
                              [=, this] { BuyWith(purchase, currency, hasConfirmationPopup, result, completeBuy); });
    }

    // Two numberings are in use: Options tests the configuration, while the BuyOptions value given
    // to Confirm below tells the popup the kind. They must not be swapped. Any currency other than
    // Soft is treated as PvP here.
    const Options option = isSoft ? Options::Soft : Options::Pvp;
    // This only builds the paying step; nothing is spent until pay is called, either directly or
    // by the confirmation.
    const Step pay = completeBuy(purchase, result);
    const bool confirms = hasConfirmationPopup && ShouldConfirm(purchase, currency, option);
    // The press is logged before the step runs, so "Completed" says that no confirmation stood in
    // the way, not that the store accepted the purchase.
    LogPressedBuy(purchase, currency, confirms ? "ShowedConfirmation" : "Completed");
    confirms ? Confirm(purchase, isSoft ? BuyOptions::Soft : BuyOptions::Pvp, pay) : pay();
}

void BuyItemSoftCurrency::Describe(Fields& fields) {
    BuyItem::Describe(fields);
    // Screens written before the currency kinds took this name still give it as "_placement".
    fields("placement", _placement).Alias("_placement");
}

void BuyItemSoftCurrency::Buy(bool hasConfirmationPopup, const BuyCallback& result) {
    BuyWith(CurrentPurchase(), Currency::Soft, hasConfirmationPopup, result,
            [this](const Purchase& purchase, const BuyCallback& then) { return CompleteBuy(purchase, then); });
}

Seller::Step BuyItemSoftCurrency::CompleteBuy(const Purchase& purchase, const BuyCallback& result) {
    // The thanks callback is made now and stored in the step together with a copy of the purchase,
    // so a Set while the confirmation is open changes neither.
    return [purchase, then = ThenThank(purchase, Options::Soft, result)] {
        App::Store().Buy(purchase.item.Get(), then, Currency::Soft, purchase.quantity);
    };
}

void BuyItemPvpCurrency::Describe(Fields& fields) {
    BuyItem::Describe(fields);
    // Screens written before the currency kinds took this name still give it as "_placement".
    fields("placement", _placement).Alias("_placement");
}

void BuyItemPvpCurrency::Buy(bool hasConfirmationPopup, const BuyCallback& result) {
    BuyWith(
        CurrentPurchase(), Currency::PVP, hasConfirmationPopup, result,
        [this](const Purchase& purchase, const BuyCallback& then) { return CompleteBuyPvpCurrency(purchase, then); });
}

Seller::Step BuyItemPvpCurrency::CompleteBuyPvpCurrency(const Purchase& purchase, const BuyCallback& result) {
    return [purchase, then = ThenThank(purchase, Options::Pvp, result)] {
        App::Store().Buy(purchase.item.Get(), then, Currency::PVP, purchase.quantity);
    };
}

void BuyItemHardCurrency::Describe(Fields& fields) {
    BuyItem::Describe(fields);
    fields("buyConfirmationGeneric", _buyConfirmationGeneric);
    fields("oldLoadingPopup", _oldLoadingPopup);
    fields("_placement", _placement);
}

void BuyItemHardCurrency::OnCreate() {
    // Both are made at their first use: the popup factory may not stand in the scene yet when the item is made.
    _revampedLoadingPopupLazyView =
        ui::LazyViewReference<ui::LoadingPopupRevamped>([self = Ref(this)]() -> Ref<ui::LoadingPopupRevamped> {
            // The component is tested first because this runs at the first use, not when the
            // function is stored.
            const Ref<ui::PopupFactory> popups = self ? self->Popups() : nullptr;
            return popups ? popups->Get<ui::LoadingPopupRevamped>() : nullptr;
        });
    _loadingPopupLazyReference = ui::LazyViewReference<ui::PopupView>([self = Ref(this)]() -> Ref<ui::PopupView> {
        if (!self) return nullptr;
        // The revamped popup wins over everything else. Otherwise a popup assigned in the
        // component's fields comes before one taken from the factory, and with neither the result
        // is null.
        if (ui::LoadingAndErrorPopupFactory::IsPopupRevampedEnabled())
            return self->_revampedLoadingPopupLazyView.Value();
        if (self->_oldLoadingPopup) return self->_oldLoadingPopup;
        const Ref<ui::PopupFactory> popups = self->Popups();
        return popups ? menus::WaitingPopup(*popups, false) : nullptr;
    });
}

void BuyItemHardCurrency::Buy(const BuyCallback& result) {
    DoBuy(CurrentPurchase(), result, CompleteBuy(result));
}

void BuyItemHardCurrency::BuyAsync(AsyncStep callBeforeBuy, const BuyCallback& result, bool showConnectionError) {
    // The caller's step is wrapped into the paying step, so it starts only after the player has
    // been found able to pay and has agreed where asked. A declined confirmation therefore never
    // sends the request.
    DoBuy(CurrentPurchase(), result,
          CallAsyncMethodAndCompleteBuy(std::move(callBeforeBuy), showConnectionError, CompleteBuy(result)));
}

void BuyItemHardCurrency::BuyWithDynamicConfirmationPopup(const std::string& title, const std::string& description,
                                                          const BuyCallback& result) {
    DoBuyWithDynamicTitleAndDescription(title, description, result, CompleteBuy(result));
}

void BuyItemHardCurrency::BuyAsyncWithGenericConfirmationPopup(const std::string& title, const std::string& description,
                                                               AsyncStep callBeforeBuy, const BuyCallback& result,
                                                               bool showConnectionError) {
    const Step completeBuy =
        CallAsyncMethodAndCompleteBuy(std::move(callBeforeBuy), showConnectionError, CompleteBuy(result));
    DoBuyWithDynamicTitleAndDescription(title, description, result, completeBuy);
}

void BuyItemHardCurrency::ShowNoConnectionPopup() {
    if (const auto dialog = Dialog()) dialog->SetInfo("ErrorConnectionTitle", "ErrorConnectionText").Show();
}

// True means that the flow ends here: there is no item, or the player has been sent for currency
// and the stored retry takes over.
bool BuyItemHardCurrency::ShouldAbortBuy(const Purchase& purchase, const BuyCallback& result, const Step& completeBuy) {
    if (!purchase.item) return true;
    if (!purchase.IsUnaffordableIn(Currency::Hard)) return false;
    LogPressedBuy(purchase, Currency::Hard, "ShowedNotEnoughCurrency");
    const IBuyable& item = *purchase.item;
    // typeid compares the exact type, so a class derived from StoreModPackData gets the empty
    // trigger, which a dynamic_cast would not give it.
    const std::string trigger = typeid(item) == typeid(mods::StoreModPackData) ? "RegularBoxOfWonder" : "";
    AskForCurrency(purchase, Currency::Hard, trigger, [=, this] { DoBuy(purchase, result, completeBuy); });
    return true;
}

bool BuyItemHardCurrency::ShouldShowBuyConfirmation(const Purchase& purchase) const {
    return ShouldConfirm(purchase, Currency::Hard, Options::Hard);
}

void BuyItemHardCurrency::DoBuy(const Purchase& purchase, const BuyCallback& result, const Step& completeBuy) {
    if (ShouldAbortBuy(purchase, result, completeBuy)) return;
    if (!ShouldShowBuyConfirmation(purchase)) return completeBuy();
    LogPressedBuy(purchase, Currency::Hard, "ShowedConfirmation");
    // A decline calls the result directly instead of going through ThenThank, so the caller hears
    // of the cancellation and no thanks are shown.
    Confirm(purchase, BuyOptions::Hard, completeBuy, [result] {
        if (result) result(BuyResult::HardCurrencyPurchaseCanceled);
    });
}

void BuyItemHardCurrency::DoBuyWithDynamicTitleAndDescription(const std::string& title, const std::string& description,
                                                              const BuyCallback& result, const Step& completeBuy) {
    // Binding the returned copy to a const reference keeps it alive until this function ends. The
    // paying step outlives the function and holds its own copy.
    const Purchase& purchase = CurrentPurchase();
    if (ShouldAbortBuy(purchase, result, completeBuy)) return;
    if (!ShouldShowBuyConfirmation(purchase)) return completeBuy();
    LogPressedBuy(purchase, Currency::Hard, "ShowedConfirmation");

    // A popup found here stays in the member, so later purchases reuse it without asking the
    // factory again.
    if (!_buyConfirmationGeneric) {
        if (const Ref<ui::PopupFactory> popups = Popups())
            _buyConfirmationGeneric = popups->GetPreloaded<BuyConfirmationGeneric>();
    }
    // With no generic confirmation to be had (an item with popups of its own and no factory), its own confirmation
    // asks in its place, with the same silent end on a no: the gems are never spent without asking.
    if (!_buyConfirmationGeneric) return Confirm(purchase, BuyOptions::Hard, completeBuy);
    // Grouped as the player's language writes numbers, like every amount on the game's screens.
    const std::string cost = localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(Cost().value()));
    // The cost is display text, scaled by the interface's multiplier. The payment does not use it:
    // the step gives the store the item and quantity.
    _buyConfirmationGeneric->Show(title, description, cost, false, [completeBuy](bool confirmed) {
        if (confirmed) completeBuy();
    });
}

Seller::Step BuyItemHardCurrency::CompleteBuy(const BuyCallback& result) {
    // The purchase is captured when the step is built, not when it runs, so what is paid for is
    // what was current at the press, however long a popup or a request takes.
    return Guard(this, [this, result, purchase = CurrentPurchase()] {
        const BuyCallback then = ThenThank(purchase, Options::Hard, result);
        LogPressedBuy(purchase, Currency::Hard, "Completed");
        // Listeners are told after the confirmation and any earlier request have succeeded, right
        // before the store is called; a declined purchase never reaches this line.
        TriggerBeforeBuy();
        App::Store().Buy(purchase.item.Get(), then, Currency::Hard, purchase.quantity);
    });
}

Seller::Step BuyItemHardCurrency::CallAsyncMethodAndCompleteBuy(AsyncStep callBeforeBuy, bool showConnectionError,
                                                                Step completeBuy) {
    return Guard(this, [=, this] {
        // The popup is looked up once and kept, so that the one dismissed after the answer is the
        // one that was shown.
        const Ref<ui::PopupView> loading = LoadingPopup();
        menus::ShowWaitingPopup(loading);
        callBeforeBuy([=, self = Ref(this)](bool success) {
            // Dismissed first on both outcomes, so the waiting popup does not stay up over the
            // thanks or the connection error.
            menus::DismissWaitingPopup(loading);
            if (success) return completeBuy();
            if (showConnectionError && self) self->ShowNoConnectionPopup();
        });
    });
}

void BuyItemInstantDelivery::Set(const Order& order) {
    // This overload comes from BuyItem by the class's using declaration; without that, the Set
    // taking an order would hide it.
    Set(order.Item(), order.Quantity());
}

void BuyItemInstantDelivery::Buy(const BuyCallback& result) {
    DoBuy(CurrentPurchase(), result);
}

void BuyItemInstantDelivery::DoBuy(const Purchase& purchase, const BuyCallback& result) {
    const auto pending = PendingOrder(purchase, result);
    // With no order to finish, or with the player sent for currency, the press ends here and the
    // result callback is not called.
    if (!pending) return;
    const auto& [order, now] = *pending;
    if (!IsConfirmed(purchase) || !Confirmation()) return CompleteBuy(purchase, result, order, now);
    // The time is read again when the player agrees, because the price of finishing depends on it:
    // an order priced at the press may cost something else after a minute in the popup. The order
    // itself is copied into the function, as the local pair is gone by then.
    Confirm(purchase, BuyOptions::Instant, Guard(this, [=, this, order = order] {
                CompleteBuy(purchase, result, order, core::TrustedClock::UtcNow());
            }));
}

void BuyItemInstantDelivery::BuyWithCustomConfirmationPopup(const Ref<BuyConfirmationCustom>& buyCustomConfirmation,
                                                            const BuyCallback& result) {
    const Purchase purchase = CurrentPurchase();
    const auto pending = PendingOrder(purchase, result);
    if (!pending) return;
    const auto& [order, now] = *pending;
    // Only the caller's popup matters here, not the standard confirmation. Without one, or when
    // the configuration asks for none, the order is finished at once; a decline reports nothing.
    if (!buyCustomConfirmation || !IsConfirmed(purchase)) return CompleteBuy(purchase, result, order, now);
    buyCustomConfirmation->Show(Guard(this, [=, this, order = order](bool confirmed) {
        if (confirmed) CompleteBuy(purchase, result, order, core::TrustedClock::UtcNow());
    }));
}

std::optional<std::pair<Store::OrderPtr, DateTime>> BuyItemInstantDelivery::PendingOrder(const Purchase& purchase,
                                                                                         const BuyCallback& result) {
    const Store::OrderPtr order = purchase.item ? App::Store().GetPendingOrderForItem(purchase.item.Get()) : nullptr;
    if (!order) return std::nullopt;
    const DateTime now = core::TrustedClock::UtcNow();
    // The same moment is used for the price, the balance test and the returned pair, so all three
    // agree.
    const std::optional<int> cost = order->GetInstantDeliveryCost(now);
    if (!cost) return std::nullopt;
    // The retry starts over at DoBuy and looks the order up again, so if it is no longer pending
    // by then, nothing is bought.
    if (!HasEnoughCurrency(order, now, cost, Guard(this, [=, this] { DoBuy(purchase, result); }))) {
        return std::nullopt;
    }
    return std::pair(order, now);
}

bool BuyItemInstantDelivery::HasEnoughCurrency(const Store::OrderPtr& order, DateTime now, std::optional<int> cost,
                                               Step gotCurrencyAction) {
    Store& store = App::Store();
    // Only a lack of currency stops the flow. Any other refusal passes as true and comes out later
    // as the result of BuyInstantDelivery.
    if (store.CanBuyInstantDelivery(order, now) != BuyResult::FailedNotEnoughCurrency) return true;
    // The full price is handed over, not the part that is missing; no price counts as 0.
    store.ShowNotEnoughCurrency({Currency::Hard, cost.value_or(0), "", std::move(gotCurrencyAction)});
    return false;
}

void BuyItemInstantDelivery::CompleteBuy(const Purchase& purchase, const BuyCallback& result,
                                         const Store::OrderPtr& order, DateTime now) {
    // The store returns this result at once, so it goes straight to the thanks, unlike the other
    // currencies, whose store calls take a callback.
    CheckBuyThanks(purchase, App::Store().BuyInstantDelivery(order, now), Options::Instant, result);
}

bool BuyItemInstantDelivery::IsConfirmed(const Purchase& purchase) {
    // True means that the player is to be asked, not that they have agreed. A missing or zero skip
    // cost is never confirmed. The item must exist, which both callers ensure by first getting an
    // order from PendingOrder.
    return purchase.item->SkipDeliveryCost().value_or(0) > 0 && GetConfig().ShouldConfirm(Options::Instant);
}

void BuyItemIap::Describe(Fields& fields) {
    BuyItem::Describe(fields);
    fields("_placement", _placement);
}

std::string BuyItemIap::PriceText() const {
    return Buyable() ? PriceTextOf(Buyable()->IapId(), Quantity()) : std::string();
}

void BuyItemIap::Buy(PurchaseProcessor processor, std::function<void(IapBuyResult)> done) {
    // A second press while the platform's store is still answering would ask the player to pay twice.
    if (!Buyable() || _buying) return;
    // Set before the call, since an answer arriving within it would otherwise be overwritten and
    // block every later press. A press that is turned away does not call done.
    _buying = true;
    App::Store().Iap().Buy(*Buyable(), Quantity(), processor, "", std::string(EnumName(GetPlacement())),
                           Guard(this, [this, done](IapBuyResult result, const IapReward&) {
                               // Cleared before done runs, so that done may itself start another
                               // purchase.
                               _buying = false;
                               if (done) done(result);
                           }));
}

}  // namespace karvex::store
