/*
 * Turns one item, a quantity and the allowed options into visible prices, locks, badges and
 * discounts, and redraws them when a balance, the store, an order or the subscription reports a
 * change. The item setters and the signal handlers lead to UpdateUI, which refreshes title,
 * quantity, options and discount in that order and then raises Updated. The options step asks the
 * store about each way of buying, switches that way's template objects and records the shown ways
 * in _enabledOptions. The delivery button, the discount badge and the struck-through skip prices
 * read that set, so they have to be refreshed after the ways they depend on.
 */
#include "game/store/panel/buy_panel.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/core/utils/text_utils.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/text/widget_utils.h"
#include "game/ads/ads_wrapper.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/currency/currency_service.h"
#include "game/menus/popups/loading_popups.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/history/purchase_history_repository.h"
#include "game/store/legacy/store_item_pack.h"
#include "game/store/multipliers.h"
#include "game/store/panel/buy_config.h"
#include "game/store/panel/price_labels.h"
#include "game/store/popups/buy_confirmation.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/speed_up_upgrade_delivery.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

using core::SetActive;
using core::TrustedClock;
using localization::Localization;
using ui::WidgetUtils::FormatTimeSpan;

/// A price that the player cannot afford is still shown: pressing it leads to the shortfall flow.
bool IsOnSale(BuyResult canBuy) {
    return BuyPanel::PurchaseSuccessful(canBuy) || canBuy == BuyResult::FailedNotEnoughCurrency;
}

// Only amounts bound for a label are converted here. The store is asked with the item and the
// quantity, so a converted amount must not find its way into a purchase check.
std::int64_t Displayed(std::int64_t amount, CurrencyType type) {
    return type == CurrencyType::HardCurrency ? App::UiHardCurrencyMultiplier().GetDisplayValue(amount) : amount;
}

// A label that the template leaves out is skipped, so callers can write every text without
// checking first.
void SetText(const Ref<Label>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// The text is written even when the label ends up hidden: a price of 1500 with a discount of 0
// sets the struck text and then switches the label off.
void ShowStruckPrice(const Ref<Label>& label, std::int64_t price, float discount) {
    SetText(label, "[s] " + core::FormattedString(price) + " [/s]");
    SetActive(label, discount > 0);
}

}  // namespace

KARVEX_COMPONENT(BuyPanel);

// Content refers to these entries by the key text, so a key has to keep its spelling even if the
// field behind it is renamed.
void BuyPanel::CurrencyObjects::Describe(Fields& fields) {
    fields("_isInstantDelivery", isInstantDelivery);
    fields("_isSpeedUp", isSpeedUp);
    fields("_currency", currency);
    fields("_currencyObject", currencyObject);
    fields("_currencyLabel", currencyLabel);
    fields("_detailLabel", detailLabel);
    fields("_currencyText", currencyText);
    fields("_currencyNotEnoughText", currencyNotEnoughText);
    fields("_currencyFreeText", currencyFreeText);
}

// Expects the amount already formatted. Only a shortfall picks the not-enough format; every other
// result uses the normal one, so callers decide beforehand whether the price is shown at all.
void BuyPanel::CurrencyObjects::ShowPrice(const std::string& amount, BuyResult canBuy) const {
    const bool isShort = canBuy == BuyResult::FailedNotEnoughCurrency;
    SetText(currencyLabel, Localization::Format(isShort ? currencyNotEnoughText : currencyText, amount));
}

// The seller's own fields come first. A few keys, such as "texture" and
// "softCurrencyPresetSwitcher", have no leading underscore; they are matched by their text and
// have to stay as they are.
void BuyPanel::Describe(Fields& fields) {
    Seller::Describe(fields);
    fields("_purchaseProcessor", _purchaseProcessor);
    fields("_titleLabel", _titleLabel);
    fields("_quantityLabel", _quantityLabel);
    fields("_iapObject", _iapObject);
    fields("_iapLabel", _iapLabel);
    fields("_iapText", _iapText);
    fields("_iapValueFormatText", _iapValueFormatText);
    fields("_additionalIapText", _additionalIapText);
    fields("_deliveryTimeObject", _deliveryTimeObject);
    fields("_deliveryTimeLabel", _deliveryTimeLabel);
    fields("_deliveryTimeText", _deliveryTimeText);
    fields("_instantDeliveryTimeText", _instantDeliveryTimeText);
    fields("_deliveryObject", _deliveryObject);
    fields("_subscriptionBundlePopup", _subscriptionBundlePopup);
    fields("_postCancelPurchasePopup", _postCancelPurchasePopup);
    fields("tryEnablePostPurchaseDiscount", _tryEnablePostPurchaseDiscount);
    fields("texture", _texture);
    fields("_discountObject", _discountObject);
    fields("_discountLabel", _discountLabel);
    fields("_discountText", _discountText);
    fields("_softCurrencyIntegralDisabledButton", _softCurrencyIntegralDisabledButton);
    fields("_softCurrencyIntegralButton", _softCurrencyIntegralButton);
    fields("_softCurrencyLock", _softCurrencyLock);
    fields("_softCurrencyLockNumber", _softCurrencyLockNumber);
    fields("_labelTitleOverride", _labelTitleOverride);
    fields("_loadingPopup", _loadingPopup);
    fields("_softCurrencyIntegralLabel", _softCurrencyIntegralLabel);
    fields("_hardCurrencyIntegralLabel", _hardCurrencyIntegralLabel);
    fields("_pvpCurrencyIntegralLabel", _pvpCurrencyIntegralLabel);
    fields("_genericCurrencyIntegralLabel", _genericCurrencyIntegralLabel);
    fields("_instantDeliveryIntegralLabels", _instantDeliveryIntegralLabels);
    fields("_noAds", _noAds);
    fields("_isWeapon", _isWeapon);
    fields("_dontshowSoftWithLock", _dontshowSoftWithLock);
    fields("_dontDeactivateIapObject", _dontDeactivateIapObject);
    fields("_placement", _placement);
    fields("_currencyObjects", _currencyObjects);
    fields("_genericCurrencyIcon", _genericCurrencyIcon);
    fields("_priceShowBehaviours", _priceShowBehaviours);
    fields("integralSoftCurrencyPresetSwitcher", _integralSoftCurrencyPresetSwitcher);
    fields("softCurrencyPresetSwitcher", _softCurrencyPresetSwitcher);

    // These names are what buttons in content call. The Buy functions take a result callback that
    // a button cannot supply, so most names are bound to wrappers without parameters that pass an
    // empty one.
    fields.Method("BuyAny", &BuyPanel::OnAnyClicked);
    fields.Method("BuySoftCurrency", &BuyPanel::OnSoftClicked);
    fields.Method("BuyHardCurrency", &BuyPanel::OnHardClicked);
    fields.Method("BuyPvpCurrency", &BuyPanel::OnPvpClicked);
    fields.Method("BuyGenericCurrency", &BuyPanel::OnGenericClicked);
    fields.Method("BuyIap", &BuyPanel::OnIapClicked);
    fields.Method("BuyInstantDeliver", &BuyPanel::OnInstantClicked);
    fields.Method("UseSpeedUpDeliver", &BuyPanel::UseSpeedUpDeliver);
    fields.Method("Deliver", &BuyPanel::OnDeliverClicked);
    fields.Method("OnPressedDisabledSoftCurrency", &BuyPanel::OnPressedDisabledSoftCurrency);
}

// Nothing undoes these subscriptions at destruction: a signal drops a subscriber as it dies, and the item goes with
// the panel.
void BuyPanel::OnCreate() {
    // A panel made where no App runs (a template loaded on its own) has no profile, currencies or store to hear.
    if (!App::IsValid()) return;
    profile::Profile& user = App::User();
    user.SoftCurrencyChanged.Subscribe(this, &BuyPanel::UpdateUI);
    user.HardCurrencyChanged.Subscribe(this, &BuyPanel::UpdateUI);
    // A PvP price's not-enough text follows the PvP balance too, and the server's copy of the profile replaces the
    // balances without their own events: without these a price would keep saying the player is short, or not.
    user.PVPCurrencyChanged.Subscribe(this, &BuyPanel::UpdateUI);
    user.UpdatedFromServer.Subscribe(this, &BuyPanel::UpdateUI);
    // This signal has a handler of its own because it names the currency that changed, and the
    // refresh has to know that name.
    App::ServicesProvider().GetCurrencyService().OnPlayerCurrenciesUpdated.Subscribe(
        this, &BuyPanel::OnPlayerCurrenciesUpdated);
    App::SinglePlayerSubscriptionInteractor().OnChanged.Subscribe(this, &BuyPanel::OnSubscriptionChanged);

    // The store announces changes of every item it handles, so its signals go through
    // OnItemChanged, which filters for the item shown here.
    Store& store = App::Store();
    store.ItemUpdated.Subscribe(this, &BuyPanel::OnItemChanged);
    // The quantity and currency of the purchase are dropped, because a refresh asks the store for
    // the present state anyway.
    store.ItemBought.Subscribe(this, [this](IBuyable& item, int, Currency) { OnItemChanged(item); });
    store.OrderUpdated.Subscribe(this, [this](Order& order, bool) { OnItemChanged(*order.Item()); });
}

// Remaining delivery times are computed at each refresh, so enabling the panel again also brings
// those up to date. A panel that has not been given an item yet keeps its template's look.
void BuyPanel::OnEnable() {
    if (_buyable) UpdateUI();
}

// Compares identity, not content: a different object for the same product does not cause a
// refresh. With no item the pointer is null and nothing matches.
void BuyPanel::OnItemChanged(IBuyable& item) {
    if (&item == _buyable.Get()) UpdateUI();
}

// The name has to be stored before the refresh, which reads it for the prices and clears it at its
// end.
void BuyPanel::OnPlayerCurrenciesUpdated(const std::string& currencyName, int) {
    _currentCurrencyName = currencyName;
    UpdateUI();
}

// Takes over the id the item has now, so that a later Set with the same arguments finds nothing
// changed and does not repeat the work.
void BuyPanel::OnSubscriptionChanged() {
    if (!_buyable) return;
    _shownIapId = _buyable->IapId();
    UpdateUI();
}

// The alignment is applied before the comparison, so a new pivot takes effect even when the rest
// is the same. The purchase step is not compared: a call that differs only in timesPurchased needs
// force to be stored.
void BuyPanel::Set(const Ref<IBuyable>& buyable, int quantity, Options allowedOptions,
                   std::optional<Alignment> pricePivot, int timesPurchased, bool force) {
    // Without a pivot of the owner's the label keeps the one its template gives it.
    if (_iapLabel && pricePivot) _iapLabel->SetAlignment(*pricePivot);
    // The id is compared as a pointer beside the item, so an item that has come to stand for
    // another product counts as changed although the item object is the same.
    const IapId* iapId = buyable ? buyable->IapId() : nullptr;
    const bool isSame =
        buyable == _buyable && quantity == _quantity && allowedOptions == _allowedOptions && iapId == _shownIapId;
    if (isSame && !force) return;

    // All state is replaced before anything is drawn, since the price displays and the refresh
    // below must not mix the old item with the new quantity or options. What was set for the
    // previous item, its replacement title and the free-item confirmation, ends here.
    _buyable = buyable;
    _shownIapId = iapId;
    ShowFreeItemConfirmation = false;
    _quantity = quantity;
    _allowedOptions = allowedOptions;
    _timesPurchased = timesPurchased;
    _titleOverrideEnabled = false;
    for (const Ref<PurchasePriceShowBehaviour>& price : _priceShowBehaviours) {
        if (price) price->Show(iapId, quantity);
    }
    UpdateUI();
}

// The exchange stores the new item and hands back the old one, so the comparison sees both and a
// repeated item costs no refresh. Unlike Set, this keeps the replacement title, the purchase step
// and the free-item confirmation.
void BuyPanel::SetItem(const Ref<IBuyable>& buyable) {
    if (std::exchange(_buyable, buyable) != buyable) UpdateUI();
}

// Going from 1 to 5 redraws once; setting 5 again does nothing.
void BuyPanel::SetQuantity(int quantity) {
    if (std::exchange(_quantity, quantity) != quantity) UpdateUI();
}

void BuyPanel::SetAllowedOptions(Options allowedOptions) {
    if (std::exchange(_allowedOptions, allowedOptions) != allowedOptions) UpdateUI();
}

// Has to be called after Set, which drops the replacement. Without a replacement label the call
// has no effect and the flag stays off, so the item's own title remains visible.
void BuyPanel::SetOverrideTitle(std::string title) {
    if (!_labelTitleOverride) return;
    _labelTitleOverride->SetText(std::move(title));
    _titleOverrideEnabled = true;
    UpdateTitle();
}

// The discount follows the options because it hides itself when none is enabled. Updated comes
// after all parts are drawn, so its listeners read the final EnabledOptions. The currency name is
// cleared last; otherwise a later refresh with another cause would still show prices in that
// currency.
void BuyPanel::UpdateUI() {
    UpdateTitle();
    UpdateQuantity();
    UpdateEnabledOptions();
    UpdateDiscount();
    Updated();
    _currentCurrencyName.clear();
}

bool BuyPanel::UpdateTitle() {
    if (!_titleLabel) return false;
    // Casting a null pointer gives null, so a missing item and an item without a title take the
    // same path and hide the label.
    const auto* titled = dynamic_cast<const core::ITitled*>(_buyable.Get());
    if (!titled) {
        SetActive(_titleLabel, false);
        return false;
    }
    SetActive(_labelTitleOverride, _titleOverrideEnabled);
    _titleLabel->SetText(titled->Title());
    // The replacement is switched on only through a replacement label, so while it is on there always is one.
    SetActive(_titleLabel, !_titleOverrideEnabled);
    return true;
}

// A single piece needs no number. Any other quantity is shown, so 1 hides the label and 3 shows
// it.
bool BuyPanel::UpdateQuantity() {
    if (!_quantityLabel) return false;
    const bool isShown = _buyable && _quantity != 1;
    // Grouped by the language, as the game writes every amount on screen ("1,500", "1 500").
    if (isShown) SetText(_quantityLabel, localization::Number(_quantity));
    SetActive(_quantityLabel, isShown);
    return isShown;
}

// Rebuilds the set from nothing, so a way that is no longer offered cannot linger from the
// previous refresh. If only soft (2) and hard (4) turn out to be shown, the set ends as 6.
void BuyPanel::UpdateEnabledOptions() {
    SetEnabledOptions(Options::None);
    // Every way requires an item, which is why the update functions may use _buyable without a
    // check once they are told that the way is allowed.
    const auto allows = [&](Options option) { return _buyable && HasFlag(_allowedOptions, option); };
    const auto enable = [&](Options option, bool isShown) {
        if (isShown) SetEnabledOptions(EnabledOptions() | option);
    };
    enable(Options::Iap, UpdateIapUI(allows(Options::Iap)));
    enable(Options::Soft, UpdateSoftCurrencyUI(allows(Options::Soft)));
    enable(Options::Hard, UpdateHardCurrencyUI(allows(Options::Hard)));
    enable(Options::Instant, UpdateInstantDeliveryUI(allows(Options::Instant)));
    enable(Options::SpeedUp, UpdateSpeedUpDeliveryUI(allows(Options::SpeedUp)));
    // Has to come after the instant step: collecting is refused while Instant is enabled, and that
    // flag is set just above.
    enable(Options::Delivery, UpdateDeliveryUI(_buyable && IsDeliveryButtonAllowedToShow()));
    enable(Options::Pvp, UpdatePvpCurrencyUI(allows(Options::Pvp)));
    enable(Options::Generic, UpdateGenericCurrencyUI(allows(Options::Generic)));

    // Soft can be enabled only with an item present, so the check on the left also guards the
    // access to the item.
    const bool opensOrder = IsEnabled(Options::Soft) && _buyable->DeliveryTime() > TimeSpan();
    for (const Ref<pvp::ViewPresetSwitcher>& layout :
         {_softCurrencyPresetSwitcher, _integralSoftCurrencyPresetSwitcher}) {
        if (!layout) continue;
        opensOrder ? layout->ApplyPresetB() : layout->ApplyPresetA();
    }
    // The struck skip prices depend on the Instant and SpeedUp flags, so they wait for the
    // complete set. The layouts are repositioned last, when every object has been switched on or
    // off and every text written.
    UpdateInstantDeliveryIntegralLabels();
    for (const Ref<ui::UIDistribute>& layout : GetComponentsInChildren<ui::UIDistribute>(true)) layout->Reposition();
}

// Real money has no shortfall state, so only a success from the store shows this way; a price the
// player cannot afford is a matter for the in-game currencies. The no-ads note is refreshed even
// when the template has no object for the real-money price.
bool BuyPanel::UpdateIapUI(bool allowed) {
    const bool isPossible = allowed && PurchaseSuccessful(CanBuy(Currency::Iap));
    SetActive(_noAds, isPossible && ShouldShowNoAds());
    if (!_iapObject) return false;
    if (!isPossible) {
        // Some templates keep the object visible at all times. For them only the text is emptied,
        // and the way still counts as not shown.
        _dontDeactivateIapObject ? SetText(_iapLabel, "") : SetActive(_iapObject, false);
        return false;
    }
    SetActive(_iapObject, true);
    const std::string price = GetIapLabelString();
    // The additional text is a format around the price, and the upper-casing covers the finished
    // string, letters within the price included.
    SetText(_iapLabel, _additionalIapText.empty() ? price : ToUpper(Localization::Format(_additionalIapText, price)));
    // A pack row or package card on the panel's object shows what the price it now knows allows.
    if (const Ref<StoreItemPack> row = GetComponent<StoreItemPack>()) row->UpdateUI();
    if (const Ref<PackageCardPresenter> card = GetComponent<PackageCardPresenter>()) card->UpdateUI();
    return true;
}

// Shared by all in-game currencies except for weapons priced in soft currency. The store is asked
// only when the way is allowed; a disallowed one is treated as unavailable, which hides its
// object. Past that check the item is therefore known to exist.
bool BuyPanel::UpdateCurrencyUI(CurrencyType type, bool allowed, bool shortFormat) {
    const CurrencyObjects* entry = FindEntry([&](const CurrencyObjects& listed) { return listed.currency == type; });
    if (!entry) return false;
    const Currency currency = CurrencyTypeToStoreCurrency(type);
    const BuyResult canBuy = allowed ? CanBuy(currency) : BuyResult::FailedCurrencyNotAvailable;
    if (!IsOnSale(canBuy)) {
        SetActive(entry->currencyObject, false);
        return false;
    }

    const std::string name = PriceCurrencyName();
    economy::CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    // This selection is made in the shared currency service, so it outlasts the refresh. For a PvP
    // price without a currency name, ApplyCurrencyLooks replaces the default chosen here with the
    // PvP coin.
    name.empty() ? currencies.SelectDefaultCurrency() : currencies.SelectCurrency(name);
    // A price the item does not have becomes 0, and 0 is written below with the free text instead
    // of the price format.
    const std::int64_t price = Displayed(CurrencyCost(*_buyable, type).value_or(0), type);
    SetActive(entry->currencyObject, true);
    // A template may show this way without a price label. The way still counts as shown, so its
    // flag is set.
    if (!entry->currencyLabel) return true;
    if (price > 0) {
        // The plain form is grouped, as the game writes every quantity on screen.
        entry->ShowPrice(shortFormat ? core::FormattedString(price) : localization::Number(price), canBuy);
    } else {
        SetText(entry->currencyLabel, Localization::Format(entry->currencyFreeText, 0));
    }
    ApplyCurrencyLooks(*entry, name);
    return true;
}

// Unless a currency change started the refresh, the item is read here, so one has to be present.
std::string BuyPanel::PriceCurrencyName() const {
    if (!_currentCurrencyName.empty()) return _currentCurrencyName;
    const std::optional<economy::CurrencyCost> genericPrice = _buyable->GenericCurrencyCost();
    return genericPrice ? genericPrice->name : std::string();
}

void BuyPanel::ApplyCurrencyLooks(const CurrencyObjects& entry, const std::string& name) {
    if (!_currentCurrencyName.empty()) return;
    economy::CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    // An empty name means that the item has no generic price, which leaves only the choice of the
    // service's currency and no icon or colours to apply.
    if (name.empty()) {
        const bool isPvp = entry.currency == CurrencyType::PVPCurrency;
        isPvp ? currencies.SelectCurrency(economy::CurrenciesConstants::PvpCurrencyCoinName)
              : currencies.SelectDefaultCurrency();
        return;
    }
    // The engine's button states tint the whole control, its labels and icons too, so the currency's colours go on
    // the entry's plate: the primary one as its colour, the secondary one as its gradient.
    // Only the generic price takes that currency's icon and colours: a soft, hard or PvP price of an item that also has
    // a generic price would otherwise be drawn in the generic currency's colours.
    if (entry.currency != CurrencyType::Generic) return;
    if (_genericCurrencyIcon) _genericCurrencyIcon->SetSprite(_currencyBundleProvider.GetIconSprite(name));
    if (const Ref<Image> plate = entry.currencyObject ? entry.currencyObject->GetComponent<Image>() : nullptr) {
        const economy::GenericCurrencyColors colors = _currencyBundleProvider.GetColors(name);
        plate->SetColor(colors.primaryColor);
        plate->SetGradient(colors.secondaryColor);
    }
}

bool BuyPanel::IsSoftCurrencyLocked(const weapons::WeaponData* weapon) const {
    // A null weapon answers false, so a true answer also proves that the weapon exists.
    // UpdateSoftCurrencyExtras relies on this when it reads the locked price.
    return weapon && weapon->IsSoftCurrencyPurchaseLocked() && CanBuy(Currency::Soft) != BuyResult::FailedCantBuyApply;
}

// Weapons take a path of their own because a locked one still shows its price, while the general
// path hides whatever the store does not offer. The extras are refreshed only for a shown price,
// so they can rely on an item.
bool BuyPanel::UpdateSoftCurrencyUI(bool allowed) {
    const auto* weapon = dynamic_cast<const weapons::WeaponData*>(_buyable.Get());
    const bool isShown =
        weapon ? UpdateSoftCurrencyUI(*weapon, allowed) : UpdateCurrencyUI(CurrencyType::SoftCurrency, allowed, true);
    if (isShown) UpdateSoftCurrencyExtras(weapon);
    return isShown;
}

bool BuyPanel::UpdateSoftCurrencyUI(const weapons::WeaponData& weapon, bool allowed) {
    const CurrencyObjects* entry =
        FindEntry([](const CurrencyObjects& listed) { return listed.currency == CurrencyType::SoftCurrency; });
    if (!entry || !entry->currencyObject) return false;
    const bool isLocked = IsSoftCurrencyLocked(&weapon);
    if (allowed && !_dontshowSoftWithLock) SetActive(_softCurrencyLock, isLocked);
    // The lock alone is enough to show the price: a weapon waiting for a tier appears even though
    // the store would refuse the purchase. An unlocked weapon needs a success or a shortfall.
    const bool isShown = allowed && !_dontshowSoftWithLock && (isLocked || IsOnSale(CanBuy(Currency::Soft)));
    SetActive(entry->currencyObject, isShown);
    if (!isShown) return false;

    // A weapon's price is written bare in the short form, without the entry's normal or not-enough
    // format.
    const std::int64_t price =
        (isLocked ? weapon.SoftCurrencyCostEvenIfLocked() : weapon.SoftCurrencyCost()).value_or(0);
    SetText(entry->currencyLabel,
            // A free weapon shows the free text: the price format without its amount would show its bare placeholder.
            price > 0 ? core::FormattedString(price) : Localization::Format(entry->currencyFreeText, 0));
    return true;
}

void BuyPanel::UpdateSoftCurrencyExtras(const weapons::WeaponData* weapon) {
    // The delivery badge depends on the store's answer: only a purchase that would succeed and
    // leave a delivery pending shows the time. An immediate purchase or a shortfall hides it.
    const bool opensOrder = CanBuy(Currency::Soft) == BuyResult::SucceededDeliveryPending;
    SetActive(_deliveryTimeObject, opensOrder);
    if (opensOrder) {
        SetText(_deliveryTimeLabel, Localization::Format(_deliveryTimeText, FormatTimeSpan(_buyable->DeliveryTime())));
    }
    const bool isLocked = IsSoftCurrencyLocked(weapon);
    SetActive(_softCurrencyLock, isLocked);

    // The buttons and the tier follow the lock whether or not the panel has a struck-through soft price: a panel
    // without one would otherwise leave a locked weapon's soft button usable.
    if (const IDiscountableBuyable* item = Discountable(); !item) {
        SetActive(_softCurrencyIntegralLabel, false);
    } else if (_softCurrencyIntegralLabel) {
        const auto fullPrice =
            isLocked ? weapon->IntegralSoftCurrencyCostValueEvenIfLocked() : item->IntegralSoftCurrencyCost();
        ShowStruckPrice(_softCurrencyIntegralLabel, fullPrice.value_or(0), item->SoftCurrencyCostDiscount());
    }
    // This asks the item itself, while isLocked is also false when the store refuses the weapon
    // outright. In that case the lock picture is off, yet the button stays unusable and its
    // disabled twin is shown.
    const bool isItemLocked = _buyable->IsSoftCurrencyPurchaseLocked();
    if (_softCurrencyIntegralButton) _softCurrencyIntegralButton->SetInteractable(!isItemLocked);
    SetActive(_softCurrencyIntegralDisabledButton, isItemLocked);
    // Labels are laid out after the frame's late updates with the text they then hold, so the tier needs no second
    // layout pass a frame later, and there is no routine to run for it.
    SetText(_softCurrencyLockNumber, weapon ? std::to_string(weapon->MinTier()) : "");
}

// Each of these also shows the struck-through price before a discount.

bool BuyPanel::UpdateHardCurrencyUI(bool allowed) {
    // A price that is not shown and an item without discounts are handled together: the struck
    // label is hidden, and the answer remains whether the price itself is shown.
    const bool isShown = UpdateCurrencyUI(CurrencyType::HardCurrency, allowed, true);
    const IDiscountableBuyable* item = isShown ? Discountable() : nullptr;
    if (!item) {
        SetActive(_hardCurrencyIntegralLabel, false);
        return isShown;
    }
    // The full price goes through the same conversion as the current one, so that the two numbers
    // side by side are in the same unit.
    const std::int64_t price = Displayed(item->IntegralHardCurrencyCost().value_or(0), CurrencyType::HardCurrency);
    ShowStruckPrice(_hardCurrencyIntegralLabel, price, item->HardCurrencyCostDiscount());
    return true;
}

bool BuyPanel::UpdatePvpCurrencyUI(bool allowed) {
    const bool isShown = UpdateCurrencyUI(CurrencyType::PVPCurrency, allowed, true);
    const IDiscountableBuyable* item = isShown ? Discountable() : nullptr;
    if (!item) {
        SetActive(_pvpCurrencyIntegralLabel, false);
        return isShown;
    }
    ShowStruckPrice(_pvpCurrencyIntegralLabel, item->IntegralPVPCurrencyCost().value_or(0),
                    item->PVPCurrencyCostDiscount());
    return true;
}

bool BuyPanel::UpdateGenericCurrencyUI(bool allowed) {
    const bool isShown = UpdateCurrencyUI(CurrencyType::Generic, allowed, true);
    const IDiscountableBuyable* item = isShown ? Discountable() : nullptr;
    if (!item) {
        SetActive(_genericCurrencyIntegralLabel, false);
        return isShown;
    }
    ShowStruckPrice(_genericCurrencyIntegralLabel,
                    item->IntegralGenericCurrencyCost().value_or(economy::CurrencyCost()).cost,
                    item->GenericCurrencyDiscount());
    return true;
}

// The two ways of skipping a delivery finish the same order at the same cost, so one price and one
// discount serve all labels. Without an order, a discountable item or either way enabled, they are
// all hidden.
void BuyPanel::UpdateInstantDeliveryIntegralLabels() {
    if (_instantDeliveryIntegralLabels.empty()) return;
    const Store::OrderPtr order = App::Store().GetPendingOrderForItem(_buyable.Get());
    const IDiscountableBuyable* item = Discountable();
    if (!order || !item || !(IsEnabled(Options::Instant) || IsEnabled(Options::SpeedUp))) {
        for (const Ref<Label>& label : _instantDeliveryIntegralLabels) SetActive(label, false);
        return;
    }
    const TimeSpan remaining = order->GetRemainingTime(TrustedClock::UtcNow());
    const std::int64_t price =
        Displayed(item->IntegralRemainingSkipDeliveryCost(remaining).value_or(0), CurrencyType::HardCurrency);
    const float discount = item->GetSkipDeliveryTimeCostDiscountViewSafe(remaining);
    for (const Ref<Label>& label : _instantDeliveryIntegralLabels) ShowStruckPrice(label, price, discount);
}

// The speed-up check has to equal withVideo, so for the same item at most one of the instant and
// speed-up ways gets a quote. An order without a skip cost gives none. The callers ask only when
// the way is allowed, since the item is read here.
std::optional<BuyPanel::SkipQuote> BuyPanel::QuoteSkip(bool withVideo) const {
    const Store::OrderPtr order = App::Store().GetPendingOrderForItem(_buyable.Get());
    if (!order) return std::nullopt;
    // One reading of the clock serves the cost, the store's check and the remaining time; separate
    // readings could show a time that does not belong to the price.
    const DateTime now = TrustedClock::UtcNow();
    const std::optional<int> cost = order->GetInstantDeliveryCost(now);
    if (!cost || weapons::SpeedUpUpgradeDelivery::DoesShowSpeedUpButton(*_buyable, _isWeapon) != withVideo) {
        return std::nullopt;
    }
    // A shortfall still produces a quote, and canBuy travels with it so that the price can take
    // the not-enough format.
    const BuyResult canBuy = App::Store().CanBuyInstantDelivery(order, now);
    if (!IsOnSale(canBuy)) return std::nullopt;
    return SkipQuote{*cost, order->GetRemainingTime(now), canBuy};
}

bool BuyPanel::UpdateInstantDeliveryUI(bool allowed) {
    // A speed-up price entry carries this flag too, and the first match is taken, so the plain
    // instant entry has to stand before it in the list.
    const CurrencyObjects* entry = FindEntry(&CurrencyObjects::isInstantDelivery);
    if (!entry || !entry->currencyObject) return false;
    const std::optional<SkipQuote> quote = allowed ? QuoteSkip(false) : std::nullopt;
    SetActive(entry->currencyObject, quote.has_value());
    if (!quote) return false;
    // Written by the number formatter that writes every amount the screens show, in the player's culture.
    entry->ShowPrice(localization::Number(Displayed(quote->cost, entry->currency)), quote->canBuy);
    SetText(entry->detailLabel, Localization::Format(_instantDeliveryTimeText, FormatTimeSpan(quote->remaining)));
    return true;
}

// Works with two entries: one flagged both speed-up and instant delivery, which supplies the price
// label and formats, and one without a currency, which supplies the button and the remaining time.
// Only the button's object is switched here, and the way is not offered unless both exist.
bool BuyPanel::UpdateSpeedUpDeliveryUI(bool allowed) {
    const auto* price =
        FindEntry([](const CurrencyObjects& entry) { return entry.isSpeedUp && entry.isInstantDelivery; });
    const auto* button =
        FindEntry([](const CurrencyObjects& entry) { return entry.isSpeedUp && entry.currency == CurrencyType::None; });
    if (!price || !button || !button->currencyObject) return false;
    const std::optional<SkipQuote> quote = allowed ? QuoteSkip(true) : std::nullopt;
    SetActive(button->currencyObject, quote.has_value());
    if (!quote) return false;
    // Grouped as the instant-delivery price is, for the same reason.
    price->ShowPrice(localization::Number(Displayed(quote->cost, price->currency)), quote->canBuy);
    SetText(button->detailLabel, FormatTimeSpan(quote->remaining));
    return true;
}

// Collecting needs an order that has arrived. A pending order that is still on its way hides the
// object, as does having none.
bool BuyPanel::UpdateDeliveryUI(bool allowed) {
    if (!_deliveryObject) return false;
    const Store::OrderPtr order = allowed ? App::Store().GetPendingOrderForItem(_buyable.Get()) : nullptr;
    const bool isReady = order && order->IsReady();
    SetActive(_deliveryObject, isReady);
    return isReady;
}

void BuyPanel::UpdateDiscount() {
    if (!_discountObject || !_discountLabel) return;
    const IDiscountableBuyable* item = Discountable();
    if (!item || _enabledOptions == Options::None) return SetActive(_discountObject, false);
    // An override above 0 replaces the computed discount; 0 means that the item has none. The
    // badge is hidden when the resulting discount is not above 0.
    const float overridden = item->OverrideShownDiscount();
    const float discount = overridden > 0 ? overridden : GetDiscountableViewSafeDiscountValue(*item);
    _discountLabel->SetText(Localization::Format(_discountText, discount));
    SetActive(_discountObject, discount > 0);
}

float BuyPanel::GetDiscountableViewSafeDiscountValue(const IDiscountableBuyable& item) const {
    // The cast goes from the item's discount side back to its buyable side, which is what orders
    // are looked up by.
    const Store::OrderPtr order = App::Store().GetPendingOrderForItem(dynamic_cast<const IBuyable*>(&item));
    // While an order is still under way, the price on offer is that of skipping it, so its
    // discount is the one to advertise. Once the order is ready, or when skipping has no discount,
    // the purchase prices count again.
    if (order && !order->IsReady() && item.SkipDeliveryTimeCostDiscount() != 0) {
        return item.GetSkipDeliveryTimeCostDiscountViewSafe(order->GetRemainingTime(TrustedClock::UtcNow()));
    }
    // The badge promises the best of the prices: discounts of 20 for soft and 35 for hard currency
    // show 35, even if the hard price is not among the shown ways.
    return std::max({item.SoftCurrencyCostDiscount(), item.HardCurrencyCostDiscount(), item.PVPCurrencyCostDiscount(),
                     item.GenericCurrencyDiscount()});
}

// Reads the flags as they stand at the call, so during a refresh the answer holds only once the
// instant step has run. An enabled speed-up does not prevent collecting.
bool BuyPanel::IsDeliveryButtonAllowedToShow() const {
    return HasFlag(_allowedOptions, Options::Delivery) && !IsEnabled(Options::Instant);
}

Currency BuyPanel::CurrencyTypeToStoreCurrency(CurrencyType type) {
    switch (type) {
        case CurrencyType::SoftCurrency: return Currency::Soft;
        case CurrencyType::PVPCurrency: return Currency::PVP;
        case CurrencyType::Generic: return Currency::Generic;
        default: return Currency::Hard;
    }
}

std::optional<std::int64_t> BuyPanel::CurrencyCost(const IBuyable& buyable, CurrencyType type) {
    switch (type) {
        case CurrencyType::SoftCurrency: return buyable.SoftCurrencyCost();
        case CurrencyType::HardCurrency: return buyable.HardCurrencyCost();
        case CurrencyType::PVPCurrency: return buyable.PVPCurrencyCost();
        case CurrencyType::Generic: {
            const std::optional<economy::CurrencyCost> cost = buyable.GenericCurrencyCost();
            return cost ? std::optional<std::int64_t>(cost->cost) : std::nullopt;
        }
        default: return std::nullopt;
    }
}

// The price is that of the item's product id as it is now rather than of the id taken at `Set`: an item given through
// SetItem takes no id, and the one kept from an earlier item would price another product.
std::optional<ProductInfo> BuyPanel::GetIapProductInfo() const {
    const IapId* id = _buyable ? _buyable->IapId() : nullptr;
    return id ? id->GetProductInfo(_quantity) : std::nullopt;
}

// While no price text is available the button carries its general caption; otherwise the price is
// placed into the value format.
std::string BuyPanel::GetIapLabelString() const {
    const std::string price = PriceTextOf(_buyable ? _buyable->IapId() : nullptr, _quantity);
    return price.empty() ? Localization::Get(_iapText) : Localization::Format(_iapValueFormatText, price);
}

// The configuration has to ask for the note. A paying user loses it only when hiding after a
// purchase is configured too; with that switch off, paying makes no difference.
bool BuyPanel::ShouldShowNoAds() {
    const BuyPanelConfig& config = BuyPanelConfig::Get();
    const bool isPayingUser = App::Ads().PayingUser();
    return config.ShouldShowNoAds && !(isPayingUser && config.ShouldHideNoAdsAfterPurchase);
}

bool BuyPanel::ShowTripleCurrencyOffer() {
    return BuyPanelConfig::Get().ShowTripleCurrencyOffer;
}

bool BuyPanel::ShowNoteCurrencyOffer() {
    return BuyPanelConfig::Get().ShowNoteCurrencyOffer;
}

// Tiers count from 0 here, so with 5 regions tier 4 is the last with a title, and tier 7 gives
// "City 7".
std::string BuyPanel::TitleForRegion(int tier) {
    const profile::RegionList& regions = App::User().Regions();
    if (tier >= regions.Count()) return "City " + std::to_string(tier);
    return core::KarvexUtils::Capitalize(regions.RegionForTier(tier)->Title());
}

// The first match wins, so the order of the list matters when entries share a currency, as a hard
// price and an instant-delivery price may. The pointer leads into _currencyObjects and must not be
// kept beyond a change of that list.
const BuyPanel::CurrencyObjects* BuyPanel::FindEntry(const std::function<bool(const CurrencyObjects&)>& matches) const {
    const auto found = std::ranges::find_if(_currencyObjects, matches);
    return found == _currencyObjects.end() ? nullptr : &*found;
}

// Null stands both for no item and for an item that knows no discounts, so callers need a single
// check.
const IDiscountableBuyable* BuyPanel::Discountable() const {
    return dynamic_cast<const IDiscountableBuyable*>(_buyable.Get());
}

// The quantity is part of the question: an item affordable once may come back as a shortfall for
// five. The answer is not kept, so each call reflects the store at that moment.
BuyResult BuyPanel::CanBuy(Currency currency) const {
    return App::Store().CanBuy(_buyable.Get(), currency, _quantity);
}

}  // namespace karvex::store
