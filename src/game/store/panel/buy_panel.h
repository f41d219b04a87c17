#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/time_span.h"
#include "engine/widgets/layout/insets.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/store/iap/iap_id.h"
#include "game/store/panel/seller.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::pvp {
class ViewPresetSwitcher;
}

namespace karvex::menus {
class LoadingPopup;
}

namespace karvex::store {

class IDiscountableBuyable;
class Order;
class SubscriptionBundlePopup;
class PurchasePriceShowBehaviour;

/// Shows the ways in which one item can be bought now, keeps them current, and runs the purchase. Every part of its
/// template is optional: a way without a display is not offered. Start from the template "store/BuyPanel".
/// The confirmation, thanks, weapon thanks and dialog popups are the seller's. The generic currencies' looks come from
/// the panel's own currency bundle provider, which loads its table once. The notifications offer that follows a
/// purchase takes the name of the view it follows rather than a dialog, so the panel keeps no dialog for it.
class BuyPanel : public Seller {
public:
    /// One price display of a buy panel. In the texts' formats "{0}" is the amount. Its content keys are the fields'
    /// names with a leading underscore. It has no button to recolour for a generic currency: the engine's button states
    /// tint a whole control, labels and icons too, so the currency's colours go on the entry object's plate instead.
    struct CurrencyObjects {
        bool isInstantDelivery = false;
        bool isSpeedUp = false;
        /// None marks the entry with the speed-up button and its time.
        CurrencyType currency = CurrencyType::None;
        /// Its image is the plate that takes a generic currency's colours.
        Ref<SceneObject> currencyObject;
        Ref<Label> currencyLabel;
        Ref<Label> detailLabel;
        std::string currencyText = "BuyPriceFormat";
        std::string currencyNotEnoughText = "BuyPriceNotEnoughFormat";
        std::string currencyFreeText = "BuyPriceFree";

        void Describe(Fields& fields);
        void ShowPrice(const std::string& amount, BuyResult canBuy) const;
    };

    // The options and placements are declared beside the panel, as the seller that it derives from and the buy items
    // use them too.
    using Options = BuyOptions;
    using Placement = store::Placement;
    /// A step of the caller's, which reports its end through the function that it is given.
    using AsyncBuyProcess = std::function<void(std::function<void(bool)>)>;

    /// After each refresh.
    Signal<> Updated;
    /// After the thanks, or at once for a refusal by the store.
    Signal<BuyResult> OnBuyCompleted;
    /// The toast of a generic currency that the player lacks: there is no shortfall popup for those.
    static constexpr std::string_view notEnoughCurrencyLocalizationKey = "NotEnoughSoftCurrencyPopup";

    /// Confirms a hard-currency price of 0 too. `Set` clears it.
    bool ShowFreeItemConfirmation = false;

    void Describe(Fields& fields) override;

    /// Does nothing when nothing differs, unless forced.
    void Set(const Ref<IBuyable>& buyable, int quantity = 1, Options allowedOptions = Options::All,
             std::optional<Alignment> pricePivot = {}, int timesPurchased = 0, bool force = false);
    const Ref<IBuyable>& Item() const { return _buyable; }
    void SetItem(const Ref<IBuyable>& buyable);
    int Quantity() const { return _quantity; }
    void SetQuantity(int quantity);
    Options AllowedOptions() const { return _allowedOptions; }
    void SetAllowedOptions(Options allowedOptions);
    /// The allowed ones that are shown, affordable or not; each update writes it anew.
    Options EnabledOptions() const { return _enabledOptions; }
    void SetEnabledOptions(Options enabledOptions) { _enabledOptions = enabledOptions; }
    /// The panel's own, else the shared one.
    Ref<BuyConfirmation> PostCancelPurchasePopup() const;
    void SetPostCancelPurchasePopup(const Ref<BuyConfirmation>& popup) { _postCancelPurchasePopup = popup; }
    /// The post-purchase discount hands over the picture of the pack that it offers.
    void SetTexture(const Ref<Image>& texture) { _texture = texture; }
    /// The item's step in the chain of post-purchase discounts.
    int TimesPurchased() const { return _timesPurchased; }
    int PostPurchaseStep() const override { return _timesPurchased; }
    /// Until the next `Set`.
    void SetOverrideTitle(std::string title);
    void UpdateUI();

    /// Collecting is offered only where finishing at once is not.
    bool IsDeliveryButtonAllowedToShow() const;
    std::optional<ProductInfo> GetIapProductInfo() const;
    std::string GetIapLabelString() const;
    float GetDiscountableViewSafeDiscountValue(const IDiscountableBuyable& discountable) const;
    static bool ShouldShowNoAds();
    /// The configuration's switches of the currency offers beside a shortfall.
    static bool ShowTripleCurrencyOffer();
    static bool ShowNoteCurrencyOffer();
    /// Hard for anything without a currency of the store's own.
    static Currency CurrencyTypeToStoreCurrency(CurrencyType type);
    /// The item's unit price in a display currency; none for a type that is not a price.
    static std::optional<std::int64_t> CurrencyCost(const IBuyable& buyable, CurrencyType type);
    static std::string TitleForRegion(int tier);

    // Each confirms, sends a player who is short to buy currency and then starts again, buys, and thanks. `result`
    // hears of every purchase that reaches the store, and of a declined confirmation only for hard currency.
    /// In the first enabled way: soft, instant delivery, speed-up, hard, real money, PvP, generic.
    void BuyAny(BuyCallback result = {});
    void BuySoftCurrency(BuyCallback result = {});
    void BuyHardCurrency(BuyCallback result = {});
    void BuyHardCurrencyAsync(AsyncBuyProcess asyncProcess, BuyCallback result = {});
    void BuyPvpCurrency(BuyCallback result = {});
    void BuyGenericCurrency(BuyCallback result = {});
    void BuyIap(BuyCallback result = {});
    void BuyInstantDeliver(BuyCallback result = {});
    void UseSpeedUpDeliver();
    void Deliver(const std::function<void(bool delivered)>& result = {});

    /// Whether the purchase can go ahead; when the player is short, these may log that and open the shortfall flow.
    bool SoftCurrencyCanBuy(Step gotCurrencyAction, bool sendPressedBuyAnalyticsEvent,
                            bool triggerNotEnoughCurrencyPopup);
    bool PvpCurrencyCanBuy(Step gotCurrencyAction, bool sendPressedBuyAnalyticsEvent,
                           bool triggerNotEnoughCurrencyPopup);
    /// Its arguments are not used: a generic currency has no shortfall flow to open, and so nothing to log.
    bool GenericCurrencyCanBuy(Step gotCurrencyAction = {}, bool sendPressedBuyAnalyticsEvent = false,
                               bool triggerNotEnoughCurrencyPopup = false) const;
    void OnPressedDisabledSoftCurrency();
    /// The last chance after a declined real-money offer; without a popup for it, that counts as declined again.
    void CreatePostCancelPopup(BuyCallback resultCallback, Step cancelledCallback);
    /// The thanks that end a purchase made with `options`, then `resultCallback` and `OnBuyCompleted`. It is told the
    /// purchase fixed at the press: the panel may show another item by the time a real-money purchase answers.
    void CheckBuyThanks(const Purchase& purchase, BuyResult result, Options options, BuyCallback resultCallback);
    void RaiseOnBuyCompleted(BuyResult result) { OnBuyCompleted(result); }
    static bool isIap(Options options) { return HasFlag(options, Options::Iap); }
    static bool PurchaseSuccessful(BuyResult result) { return IsSuccess(result); }
    /// What the shortfall flow reports as its cause.
    static std::string GetTrigger(const IBuyable& item);

private:
    /// What the item's pending order would cost to finish now.
    struct SkipQuote {
        std::int64_t cost;
        TimeSpan remaining;
        BuyResult canBuy;
    };

    void OnCreate() override;
    void OnEnable() override;

    // The display, in buy_panel.cpp. Each Update...UI answers whether its way is shown.
    void OnItemChanged(IBuyable& item);
    /// The update that follows shows every price in the changed currency's name, and leaves its looks.
    void OnPlayerCurrenciesUpdated(const std::string& currencyName, int value);
    /// The product may be another one now.
    void OnSubscriptionChanged();
    bool UpdateTitle();
    bool UpdateQuantity();
    void UpdateEnabledOptions();
    void UpdateDiscount();
    bool UpdateIapUI(bool allowed);
    /// `shortFormat` writes the price in the short big-number form, else as the plain number.
    bool UpdateCurrencyUI(CurrencyType type, bool allowed, bool shortFormat);
    /// The currency a price is named in: the one whose change started this update, else the item's generic one; empty
    /// for none.
    std::string PriceCurrencyName() const;
    /// After the price is shown: has the top bar show a PvP price's own currency, and dresses a generic price in its
    /// look. A change of some generic currency leaves both as they are.
    void ApplyCurrencyLooks(const CurrencyObjects& entry, const std::string& name);
    /// A weapon that asks for a tier first, unless the store refuses it outright.
    bool IsSoftCurrencyLocked(const weapons::WeaponData* weapon) const;
    bool UpdateSoftCurrencyUI(bool allowed);
    bool UpdateSoftCurrencyUI(const weapons::WeaponData& weapon, bool allowed);
    /// The rest of a shown soft price: the delivery badge, the lock, the struck-through price, the buttons and the
    /// tier.
    void UpdateSoftCurrencyExtras(const weapons::WeaponData* weapon);
    bool UpdateHardCurrencyUI(bool allowed);
    bool UpdatePvpCurrencyUI(bool allowed);
    bool UpdateGenericCurrencyUI(bool allowed);
    void UpdateInstantDeliveryIntegralLabels();
    bool UpdateInstantDeliveryUI(bool allowed);
    bool UpdateSpeedUpDeliveryUI(bool allowed);
    bool UpdateDeliveryUI(bool allowed);
    std::optional<SkipQuote> QuoteSkip(bool withVideo) const;
    const CurrencyObjects* FindEntry(const std::function<bool(const CurrencyObjects&)>& matches) const;
    const IDiscountableBuyable* Discountable() const;
    BuyResult CanBuy(Currency currency) const;
    bool IsEnabled(Options option) const { return HasFlag(_enabledOptions, option); }

    // The flows, in buy_panel_flows.cpp.
    Purchase CurrentPurchase() const { return {_buyable, _quantity}; }
    void BuyWith(const Purchase& purchase, Currency currency, const BuyCallback& result, const AsyncBuyProcess& before);
    void PayAfter(const AsyncBuyProcess& before, Step pay);
    void BuyWithRealMoney(const Purchase& purchase, const BuyCallback& result);
    void FinishOrder(const Purchase& purchase, const BuyCallback& result);
    bool CurrencyCanBuy(Currency currency, Step gotCurrencyAction, bool logs, bool asksForCurrency);
    BuyCallback ThenThank(const Purchase& purchase, Options option, BuyCallback result);
    // For buttons.
    void OnAnyClicked() { BuyAny(); }
    void OnSoftClicked() { BuySoftCurrency(); }
    void OnHardClicked() { BuyHardCurrency(); }
    void OnPvpClicked() { BuyPvpCurrency(); }
    void OnGenericClicked() { BuyGenericCurrency(); }
    void OnIapClicked() { BuyIap(); }
    void OnInstantClicked() { BuyInstantDeliver(); }
    void OnDeliverClicked() { Deliver(); }

    PurchaseProcessor _purchaseProcessor = PurchaseProcessor::Default;
    Ref<Label> _titleLabel;
    Ref<Label> _quantityLabel;
    Ref<SceneObject> _iapObject;
    Ref<Label> _iapLabel;
    std::string _iapText = "BuyIAPButton";
    std::string _iapValueFormatText = "IAPValueFormat";
    std::string _additionalIapText;
    Ref<SceneObject> _deliveryTimeObject;
    Ref<Label> _deliveryTimeLabel;
    std::string _deliveryTimeText = "BuyDeliveryTime";
    std::string _instantDeliveryTimeText = "BuyInstantDeliveryTime";
    Ref<SceneObject> _deliveryObject;
    /// Set in the scene; no step of the panel's reads it: a real-money purchase hands the item to the store as it is,
    /// and the sellers that offer the subscription in place of a pack run their own purchase through the panel.
    Ref<SubscriptionBundlePopup> _subscriptionBundlePopup;
    Ref<BuyConfirmation> _postCancelPurchasePopup;
    /// Nothing reads it.
    bool _tryEnablePostPurchaseDiscount = true;
    /// The picture of the pack sold, which the post-purchase discount writes; the panel does not read it.
    Ref<Image> _texture;
    Ref<SceneObject> _discountObject;
    Ref<Label> _discountLabel;
    std::string _discountText = "BuyDiscountFormat";
    Ref<Button> _softCurrencyIntegralDisabledButton;
    Ref<Button> _softCurrencyIntegralButton;
    Ref<SceneObject> _softCurrencyLock;
    Ref<Label> _softCurrencyLockNumber;
    Ref<Label> _labelTitleOverride;
    /// Shown while a caller's step before a hard-currency purchase runs.
    Ref<menus::LoadingPopup> _loadingPopup;
    // The struck-through prices before a discount.
    Ref<Label> _softCurrencyIntegralLabel;
    Ref<Label> _hardCurrencyIntegralLabel;
    Ref<Label> _pvpCurrencyIntegralLabel;
    Ref<Label> _genericCurrencyIntegralLabel;
    std::vector<Ref<Label>> _instantDeliveryIntegralLabels;
    bool _titleOverrideEnabled = false;
    Ref<SceneObject> _noAds;
    /// Whether the deliveries are of weapon parts rather than of gear upgrades.
    bool _isWeapon = true;
    bool _dontshowSoftWithLock = false;
    bool _dontDeactivateIapObject = false;
    std::vector<CurrencyObjects> _currencyObjects;
    Ref<Image> _genericCurrencyIcon;
    std::vector<Ref<PurchasePriceShowBehaviour>> _priceShowBehaviours;
    // Preset B while a soft purchase opens a delivery order, so that the delivery time has room beside the price.
    Ref<pvp::ViewPresetSwitcher> _integralSoftCurrencyPresetSwitcher;
    Ref<pvp::ViewPresetSwitcher> _softCurrencyPresetSwitcher;

    Ref<IBuyable> _buyable;
    // Only compared: the prices read the item's present product id, so that an item given through `SetItem`, which
    // takes no id, shows its own real-money price rather than that of the item set before it.
    const IapId* _shownIapId = nullptr;
    int _quantity = 1;
    Options _allowedOptions = Options::All;
    int _timesPurchased = 0;
    /// The generic currencies' icons and colours; its table is loaded at the first generic price shown.
    economy::CurrencyBundleProvider _currencyBundleProvider;
    /// Of the generic currency whose change started the running update.
    std::string _currentCurrencyName;
    Options _enabledOptions = Options::None;
};

}  // namespace karvex::store
