/*
 * Carries a press on a buy panel through to a finished purchase: it picks the way to pay, deals
 * with a shortage of currency, asks for confirmation where the settings want it, and hands over to
 * the store. Soft, hard, PvP and generic prices share BuyWith, real money goes through
 * BuyWithRealMoney, and paying to finish a pending order goes through FinishOrder. The Purchase
 * taken at the start is copied into the later steps, so a retry or a late answer works on that
 * one. Outcomes return through ThenThank and CheckBuyThanks. Several early exits end without
 * calling the caller's callback.
 */
#include "base/guard.h"
#include "base/strings.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/toasts/toast_service.h"
#include "game/analytics/mod_analytics.h"
#include "game/app/app.h"
#include "game/economy/energy/energy_refill_store_item.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/loading_popups.h"
#include "game/metagame/records/energy_types.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/offers/progressive/progressive_discount.h"
#include "game/profile/tutorial.h"
#include "game/store/panel/buy_config.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/popups/one_time_offer_popup.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

using localization::Localization;

// Has no default case, so that a compiler with switch warnings on can point out a currency added
// later. Iap, and a value outside the enum, end at the final return.
BuyOptions OptionOf(Currency currency) {
    switch (currency) {
        case Currency::Soft: return BuyOptions::Soft;
        case Currency::Hard: return BuyOptions::Hard;
        case Currency::PVP: return BuyOptions::Pvp;
        case Currency::Generic: return BuyOptions::Generic;
        case Currency::Iap: break;
    }
    return BuyOptions::Iap;
}

// Compares the exact dynamic type: an object of a class derived from Kind does not match, unlike
// with the dynamic_cast in BuyAny.
template <class Kind>
bool Is(const IBuyable& item) {
    return typeid(item) == typeid(Kind);
}

std::string InstantDeliveryTrigger(const IBuyable& item) {
    if (Is<gear::GearUpgrade>(item)) return "InstantGearUpgrade";
    return Is<weapons::UpgradablePart>(item) ? "InstantWeaponUpgrade" : "";
}

// A type outside the table gets the common prefix followed by its own name, so "Foo" gives
// "BuyEnergyRefillFoo". A new energy type therefore works without an entry here.
std::string RefillTrigger(const std::string& energyType) {
    using Types = metagame::EnergyTypes;
    static constexpr std::pair<std::string_view, std::string_view> builtIn[] = {
        {Types::SinglePlayer, "BuyEnergyRefillSinglePlayer"},
        {Types::Arena, "BuyEnergyRefillArena"},
        {Types::ZivazAru, "BuyEnergyRefillZivazAru"},
        {Types::Halloween, "BuyEnergyRefillHalloween"},
        {Types::Christmas, "BuyEnergyRefillChristmas"}};
    for (const auto& [type, trigger] : builtIn) {
        if (type == energyType) return std::string(trigger);
    }
    return "BuyEnergyRefill" + energyType;
}

}  // namespace

// The trigger names what led to a shortage of currency, and goes along when the player is asked to
// get more. The types are matched exactly, so the order of the tests does not matter; an item that
// matches none is told by its name, or gets an empty trigger.
std::string BuyPanel::GetTrigger(const IBuyable& item) {
    // A weapon counts as bought from the offer whenever the offer popup has an instance, whichever
    // panel asks.
    if (Is<weapons::WeaponData>(item)) return OneTimeOfferPopup::Instance() ? "OneTimeSpecialOffer" : "BuyWeapon";
    if (Is<weapons::UpgradablePart>(item)) return "BuyWeaponUpgrade";
    if (Is<gear::GearData>(item)) return "BuyGear";
    if (Is<gear::GearUpgrade>(item)) return "BuyGearUpgrade";
    if (Is<gear::PatternData>(item)) return "BuyPattern";
    if (Is<gear::DecalData>(item)) return "BuyDecal";
    if (Is<economy::EnergyRefillStoreItem>(item)) {
        return RefillTrigger(static_cast<const economy::EnergyRefillStoreItem&>(item).EnergyType());
    }
    return item.Name() == "ClanCreatePackData" ? "BuyToCreateSquad" : "";
}

// The first enabled option in this order wins, so a panel with both Soft and Hard enabled buys
// with soft currency. With no option enabled nothing is bought and the callback is not called.
void BuyPanel::BuyAny(BuyCallback result) {
    // A null item makes the cast give null, so it is skipped here like an item that is no box. The
    // click is logged before an option is chosen, whether or not a purchase follows.
    if (const auto* box = dynamic_cast<const mods::StoreModPackData*>(_buyable.Get())) {
        if (GetPlacement() == Placement::ModStore) analytics::ModAnalytics::LogClickModStoreGatchaBox(*box);
        if (GetPlacement() == Placement::Shop) analytics::ModAnalytics::LogClickPackStoreGatchaBox(*box);
    }
    if (IsEnabled(Options::Soft)) return BuySoftCurrency(std::move(result));
    if (IsEnabled(Options::Instant)) return BuyInstantDeliver(std::move(result));
    // Speeding up takes no callback, so the caller hears nothing back on this path.
    if (IsEnabled(Options::SpeedUp)) return UseSpeedUpDeliver();
    if (IsEnabled(Options::Hard)) return BuyHardCurrency(std::move(result));
    if (IsEnabled(Options::Iap)) return BuyIap(std::move(result));
    if (IsEnabled(Options::Pvp)) return BuyPvpCurrency(std::move(result));
    // A price in a generic currency is paid in it: the PvP flow would charge an item that has no PvP price, which
    // the store only refuses.
    if (IsEnabled(Options::Generic)) return BuyGenericCurrency(std::move(result));
}

void BuyPanel::BuySoftCurrency(BuyCallback result) {
    BuyWith(CurrentPurchase(), Currency::Soft, result, {});
}
void BuyPanel::BuyHardCurrency(BuyCallback result) {
    BuyWith(CurrentPurchase(), Currency::Hard, result, {});
}
void BuyPanel::BuyPvpCurrency(BuyCallback result) {
    BuyWith(CurrentPurchase(), Currency::PVP, result, {});
}
void BuyPanel::BuyGenericCurrency(BuyCallback result) {
    BuyWith(CurrentPurchase(), Currency::Generic, result, {});
}
void BuyPanel::BuyIap(BuyCallback result) {
    BuyWithRealMoney(CurrentPurchase(), result);
}
void BuyPanel::BuyInstantDeliver(BuyCallback result) {
    FinishOrder(CurrentPurchase(), result);
}

// The one entry that passes a step to run before paying. Having such a step also rules out the
// confirmation of free items in BuyWith.
void BuyPanel::BuyHardCurrencyAsync(AsyncBuyProcess asyncProcess, BuyCallback result) {
    BuyWith(CurrentPurchase(), Currency::Hard, result, asyncProcess);
}

// Runs in a fixed order: shortage of currency, then confirmation, then the optional step before
// paying, then the store. The store's answer goes to the callback built by ThenThank, not straight
// to the caller's.
void BuyPanel::BuyWith(const Purchase& purchase, Currency currency, const BuyCallback& result,
                       const AsyncBuyProcess& before) {
    if (!purchase.item) return;
    if (purchase.IsUnaffordableIn(currency)) {
        // A shortage of generic currency ends at a toast: it is not logged, offers no retry and
        // leaves the callback uncalled.
        if (currency == Currency::Generic) {
            return App::ServicesProvider().GetToastService().Toast(
                Localization::Get(std::string(notEnoughCurrencyLocalizationKey)));
        }
        LogPressedBuy(purchase, currency, "ShowedNotEnoughCurrency");
        // The retry enters BuyWith from the top with the same purchase, so the balance is checked
        // again, and a player who is still short is asked again.
        return AskForCurrency(purchase, currency, GetTrigger(*purchase.item),
                              [=, this] { BuyWith(purchase, currency, result, before); });
    }

    const Options option = OptionOf(currency);
    // Captures no panel pointer of its own; the panel is reached through the guarded callback in
    // "then".
    const Step pay = [purchase, currency, then = ThenThank(purchase, option, result)] {
        App::Store().Buy(purchase.item.Get(), then, currency, purchase.quantity);
    };
    const Step complete = [=, this] { PayAfter(before, pay); };
    const bool isHard = currency == Currency::Hard;
    // Lets a hard currency purchase be confirmed even when "costs" is false, provided the item
    // carries a hard currency cost and no step runs before paying.
    const bool confirmsFree = isHard && ShowFreeItemConfirmation && !before && purchase.item->HardCurrencyCost();
    const bool costs = purchase.CostsAnyOf(currency);
    // Pays at once if there is nothing to confirm, if the settings ask for no confirmation, or if
    // the panel has no popup to ask with. A missing popup thus never blocks a purchase.
    if (!(costs || confirmsFree) || !BuyPanelConfig::Get().ShouldConfirm(option) || !Confirmation()) {
        // A generic purchase is logged under its currency's name, so one without a generic price is not logged.
        if (currency != Currency::Generic || purchase.item->GenericCurrencyCost()) {
            LogPressedBuy(purchase, currency, "Completed");
        }
        return complete();
    }
    // A confirmation shown just for a free item is not logged.
    if (costs) LogPressedBuy(purchase, currency, "ShowedConfirmation");
    // Turning down the confirmation is reported to the caller for hard currency alone; for the
    // other currencies it passes silently.
    Confirm(purchase, option, complete, [isHard, result] {
        if (isHard && result) result(BuyResult::HardCurrencyPurchaseCanceled);
    });
}

// With a step given, payment waits until that step calls back; if it never does, nothing is bought
// and the loading popup stays up.
void BuyPanel::PayAfter(const AsyncBuyProcess& before, Step pay) {
    if (!before) return pay();
    // The callback keeps its own reference, so the popup dismissed is the one that was shown, even
    // if the panel's field changes meanwhile.
    const Ref<menus::LoadingPopup> loading = _loadingPopup;
    if (loading) loading->Show(false, false);
    // Whatever the step reports, the purchase goes ahead: the store refuses what it cannot sell.
    before([loading, pay = std::move(pay)](bool) {
        if (loading) loading->Dismiss();
        pay();
    });
}

void BuyPanel::BuyWithRealMoney(const Purchase& purchase, const BuyCallback& result) {
    if (!purchase.item) return;
    App::Store().BuyIap(_purchaseProcessor, *purchase.item, ThenThank(purchase, Options::Iap, result),
                        purchase.quantity);
}

// Pays hard currency to finish a pending order now. Without an order, or without an instant
// delivery cost at this moment, it returns and the callback is not called.
void BuyPanel::FinishOrder(const Purchase& purchase, const BuyCallback& result) {
    Store& store = App::Store();
    const Store::OrderPtr order = store.GetPendingOrderForItem(purchase.item.Get());
    const DateTime now = core::TrustedClock::UtcNow();
    const std::optional<int> cost = order ? order->GetInstantDeliveryCost(now) : std::nullopt;
    if (!cost) return;
    // Just a shortage of currency is caught here; other refusals reach the callback as the result
    // of BuyInstantDelivery. The retry starts over, so it looks up the order and its cost afresh.
    if (store.CanBuyInstantDelivery(order, now) == BuyResult::FailedNotEnoughCurrency) {
        const Step retry = Guard(this, [=, this] { FinishOrder(purchase, result); });
        return store.ShowNotEnoughCurrency({Currency::Hard, *cost, InstantDeliveryTrigger(*purchase.item), retry});
    }

    const BuyCallback then = ThenThank(purchase, Options::Instant, result);
    // An unset cost counts as 0, so an item with no cost or a zero one is finished without asking.
    const bool confirms = purchase.item->SkipDeliveryCost().value_or(0) > 0 &&
                          BuyPanelConfig::Get().ShouldConfirm(Options::Instant) && Confirmation();
    if (!confirms) return then(store.BuyInstantDelivery(order, now));
    // The player may have waited over the confirmation: the price paid is the one at the answer.
    Confirm(purchase, Options::Instant,
            [order, then] { then(App::Store().BuyInstantDelivery(order, core::TrustedClock::UtcNow())); });
}

void BuyPanel::UseSpeedUpDeliver() {
    if (const auto order = App::Store().GetPendingOrderForItem(_buyable.Get())) order->SpeedUpDeliveryTime(_isWeapon);
}

// The callback, if given, always runs: a panel without an item reports false without asking the
// store.
void BuyPanel::Deliver(const std::function<void(bool)>& result) {
    const bool delivered = _buyable && App::Store().DeliverOrder(*_buyable);
    if (result) result(delivered);
}

bool BuyPanel::SoftCurrencyCanBuy(Step gotCurrencyAction, bool sendPressedBuyAnalyticsEvent,
                                  bool triggerNotEnoughCurrencyPopup) {
    return CurrencyCanBuy(Currency::Soft, std::move(gotCurrencyAction), sendPressedBuyAnalyticsEvent,
                          triggerNotEnoughCurrencyPopup);
}

bool BuyPanel::PvpCurrencyCanBuy(Step gotCurrencyAction, bool sendPressedBuyAnalyticsEvent,
                                 bool triggerNotEnoughCurrencyPopup) {
    return CurrencyCanBuy(Currency::PVP, std::move(gotCurrencyAction), sendPressedBuyAnalyticsEvent,
                          triggerNotEnoughCurrencyPopup);
}

// Ignores its arguments: for generic currency it just answers, with no log and no request to get
// more.
bool BuyPanel::GenericCurrencyCanBuy(Step, bool, bool) const {
    return PurchaseSuccessful(CanBuy(Currency::Generic));
}

// Logging and asking for currency are independent switches, and both apply to a shortage alone.
// Other refusals just return false. After asking, the answer is still false; the action passed in
// is what carries on later.
bool BuyPanel::CurrencyCanBuy(Currency currency, Step gotCurrencyAction, bool logs, bool asksForCurrency) {
    const BuyResult canBuy = CanBuy(currency);
    if (canBuy != BuyResult::FailedNotEnoughCurrency) return PurchaseSuccessful(canBuy);
    if (logs) LogPressedBuy(CurrentPurchase(), currency, "ShowedNotEnoughCurrency");
    if (asksForCurrency)
        AskForCurrency(CurrentPurchase(), currency, GetTrigger(*_buyable), std::move(gotCurrencyAction));
    return false;
}

void BuyPanel::OnPressedDisabledSoftCurrency() {
    const auto* weapon = dynamic_cast<const weapons::WeaponData*>(_buyable.Get());
    // The dialog is requested for weapons alone; other items get no message.
    const Ref<menus::DialogPopup> dialog = weapon ? Dialog() : nullptr;
    if (!dialog) return;
    dialog->SetInfo(Localization::Format("NotSoldWeaponWarning", TitleForRegion(weapon->MinTier())), true).Show();
}

// Offers the item once more after a cancelled real-money purchase. The purchase is captured now,
// so accepting buys what was on offer when the popup opened.
void BuyPanel::CreatePostCancelPopup(BuyCallback resultCallback, Step cancelledCallback) {
    const auto onAnswer = [=, this, purchase = CurrentPurchase()](bool accepted) {
        if (accepted) return BuyWithRealMoney(purchase, resultCallback);
        if (cancelledCallback) cancelledCallback();
    };
    const Ref<BuyConfirmation> popup = PostCancelPurchasePopup();
    // With no popup or no item this counts as a refusal, so the cancel step runs at once, before
    // this method returns.
    if (!popup || !_buyable) return onAnswer(false);
    popup->Show(*_buyable, _quantity, Options::Iap, Guard(this, onAnswer));
}

Ref<BuyConfirmation> BuyPanel::PostCancelPurchasePopup() const {
    return _postCancelPurchasePopup ? _postCancelPurchasePopup : PostCancelPopupManager::Instance();
}

// The outcome may arrive long after the press, so the callback is tied to the panel by Guard and
// holds its own copies of the purchase and the caller's callback.
BuyCallback BuyPanel::ThenThank(const Purchase& purchase, Options option, BuyCallback result) {
    return Guard(this, [=, this](BuyResult outcome) { CheckBuyThanks(purchase, outcome, option, result); });
}

void BuyPanel::CheckBuyThanks(const Purchase& purchase, BuyResult result, Options options, BuyCallback resultCallback) {
    // The completion runs when the thanks are dismissed, and the caller's own step runs before the event: by then the
    // panel's screen may have closed.
    const auto completion = [panel = Ref(this), resultCallback, result] {
        if (resultCallback) resultCallback(result);
        if (panel) panel->RaiseOnBuyCompleted(result);
    };
    // The reveal of a mod box's mods reports to the caller alone.
    const auto boxCompletion = [resultCallback, result] {
        if (resultCallback) resultCallback(result);
    };
    // With the newer progressive discount the panel leaves out the general thanks.
    const BuyPanelConfig& config = BuyPanelConfig::Get();
    // ThanksTutorialOnly limits the thanks to players still in the tutorial: with it set and the
    // tutorial completed this is false, and with it unset the tutorial is not even looked up.
    const bool thanksPlainItems = config.ShouldThanks(options) &&
                                  !(config.ThanksTutorialOnly && App::Tutorial().IsCompleted()) &&
                                  !offers::ProgressiveDiscountConfig::Get().NewVersion;
    Thank(purchase, result, thanksPlainItems, completion, isIap(options), boxCompletion);
}

}  // namespace karvex::store
