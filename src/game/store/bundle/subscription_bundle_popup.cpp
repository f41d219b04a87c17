/*
 * Offers a subscription bundle in place of a currency pack that the player is about to buy, and
 * carries out whichever of the two is chosen. CanShowOffer is asked first; ShowPopup then finds
 * the table row, lays out both choices, reports the impressions and preselects the bundle.
 * Continue either runs the caller's own purchase or buys the subscription pack through the store,
 * and the result of both goes to PurchaseCallback. The selector asset maps packs or generic ids to
 * bundles, and the trigger listener remembers what led the player here, for the analytics.
 */
#include "game/store/bundle/subscription_bundle_popup.h"

#include "framework/core/services/player_prefs.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/guard.h"
#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/sdk/monitoring.h"
#include "engine/widgets/label.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/analytics/purchase_analytics.h"
#include "game/app/app.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/offers/buyable_utils.h"
#include "game/store/iap/iap.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/packstore/pack_store_types.h"
#include "game/store/rewards/iap_reward.h"
#include "game/store/store.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::store {

using localization::Localization;

KARVEX_ASSET(SubscriptionBundleSelector);
KARVEX_COMPONENT(SubscriptionBundlePopup);

namespace {

constexpr std::string_view SelectorPath = "store/SubscriptionBundleSelector";

Ref<SubscriptionBundleSelector> Selector() {
    return Resources::Load<SubscriptionBundleSelector>(std::string(SelectorPath));
}

std::string ProductIdOf(const IapId* id) {
    return id ? (*id)[1] : std::string();
}

}  // namespace

void SubscriptionBundleSelector::SelectedBundle::Describe(Fields& fields) {
    fields("CurrencyType", CurrencyType);
    fields.Required("SubscriptionItemPackData", SubscriptionItemPackData);
    fields("PriceInButtonLocalizationKey", PriceInButtonLocalizationKey);
    fields("Illustration", Illustration);
}

std::int64_t SubscriptionBundleSelector::SelectedBundle::CurrencyGiftAmount() const {
    return SubscriptionItemPackData ? SubscriptionItemPackData->CurrencyGiftAmount() : 0;
}

void SubscriptionBundleSelector::TableItem::Describe(Fields& fields) {
    fields("CurrencyPack", CurrencyPack);
    fields("GenericPackId", GenericPackId);
    fields("Bundle", Bundle);
}

void SubscriptionBundleSelector::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("table", _table);
    fields("BlacklistedIosIaps", _blacklistedIosIaps);
}

// Compares by identity, so an equal copy of a pack finds nothing, and the first matching row wins.
// The result points into _table: it stays good only while the asset lives and its table is
// unchanged.
const SubscriptionBundleSelector::TableItem* SubscriptionBundleSelector::Find(const StoreItemPackData* pack) const {
    const auto found =
        std::ranges::find_if(_table, [pack](const TableItem& row) { return row.CurrencyPack.Get() == pack; });
    return found == _table.end() ? nullptr : &*found;
}

const SubscriptionBundleSelector::TableItem* SubscriptionBundleSelector::Find(const std::string& genericPackId) const {
    // The rows found by their pack leave the id empty: an empty id names no row, rather than the first of those.
    const auto found = std::ranges::find(_table, genericPackId, &TableItem::GenericPackId);
    return found == _table.end() || genericPackId.empty() ? nullptr : &*found;
}

bool SubscriptionBundleSelector::Offered(const TableItem* row) const {
    // A row that lost its subscription pack (the content check reports it) has nothing to sell.
    if (!row || !row->Bundle.SubscriptionItemPackData) return false;
    const IapId* id = row->Bundle.SubscriptionItemPackData->IapId();
    return !IsBlacklistedIap(id ? id->DefaultId() : std::string());
}

// The list counts on iOS alone: elsewhere the same product id is never blacklisted. Ids have to
// match exactly.
bool SubscriptionBundleSelector::IsBlacklistedIap(const std::string& sku) const {
    return core::RuntimeInfo::IsIos() && std::ranges::find(_blacklistedIosIaps, sku) != _blacklistedIosIaps.end();
}

bool SubscriptionBundleSelector::HasBundle(const StoreItemPackData* pack) const {
    return Offered(Find(pack));
}

bool SubscriptionBundleSelector::HasBundle(const std::string& genericPackId) const {
    return Offered(Find(genericPackId));
}

// Returns the row's bundle without asking Offered, so it may lack a subscription pack or be
// blacklisted on iOS. HasBundle answers whether to offer; a caller of this has to test
// SubscriptionItemPackData itself, as ShowPopup does.
const SubscriptionBundleSelector::SelectedBundle* SubscriptionBundleSelector::GetSelectedPack(
    const StoreItemPackData* pack) const {
    const TableItem* row = Find(pack);
    return row ? &row->Bundle : nullptr;
}

const SubscriptionBundleSelector::SelectedBundle* SubscriptionBundleSelector::GetSelectedPack(
    const std::string& genericPackId) const {
    const TableItem* row = Find(genericPackId);
    return row ? &row->Bundle : nullptr;
}

// Null both when the id is unknown and when its row names no currency pack.
Ref<StoreItemPackData> SubscriptionBundleSelector::GetOriginalPack(const std::string& genericPackId) const {
    const TableItem* row = Find(genericPackId);
    return row ? row->CurrencyPack : nullptr;
}

// The subscriptions last until the destructor removes them. The App's store has to exist before
// the listener is made.
SubscriptionBundleTriggerListener::SubscriptionBundleTriggerListener() {
    App::Store().NotEnoughCurrency.Subscribe(this, &SubscriptionBundleTriggerListener::OnNotEnoughCurrency);
    App::Store().BuyingCurrencyFromStore.Subscribe(this, &SubscriptionBundleTriggerListener::OnBuyingCurrencyFromStore);
}

// The destructor is the listener's Dispose: it ends with the App that holds it. The App's store may be gone by then
// (a restart takes the old App apart first), and a store that is gone has no subscribers left to remove.
SubscriptionBundleTriggerListener::~SubscriptionBundleTriggerListener() {
    if (!App::IsValid()) return;
    App::Store().NotEnoughCurrency.UnsubscribeAll(this);
    App::Store().BuyingCurrencyFromStore.UnsubscribeAll(this);
}

// Records the shortage that ShowPopup later reports as the trigger. A currency outside these three
// leaves the earlier trigger in place.
void SubscriptionBundleTriggerListener::OnNotEnoughCurrency(const ShowNotEnoughCurrencyInfo& info) {
    switch (info.Currency) {
        case Currency::Soft: _trigger = "Out of Coins"; break;
        case Currency::Hard: _trigger = "Out of Diamonds"; break;
        case Currency::PVP: _trigger = "Out of Tokens"; break;
        default: break;
    }
}

// Names the store card behind the purchase. Daily deals use the card's position, so position 3
// becomes StoreDailyDealCard3, except that fallback offers in the three listed currencies are
// named by currency. Any other category is logged as an error and still gets a trigger, made of
// the category's and the currency's names joined by a hyphen.
void SubscriptionBundleTriggerListener::OnBuyingCurrencyFromStore(Category storeCategory, int position,
                                                                  CurrencyType currencyType, CardType cardType) {
    if (storeCategory != Category::DailyDeals) {
        sdk::Get<sdk::Monitoring>().LogMessage(
            "SubscriptionBundleTriggerListener.OnBuyingCurrencyFromStore: Unknown IAP triggered Progressive Discount",
            sdk::Severity::Error,
            {{"category", std::string(EnumName(storeCategory))},
             {"cardType", std::string(EnumName(cardType))},
             {"currencyType", std::string(EnumName(currencyType))}});
        _trigger = fmt::format("{}-{}", EnumName(storeCategory), EnumName(currencyType));
        return;
    }
    if (cardType == CardType::FallbackOffer) {
        switch (currencyType) {
            case CurrencyType::PVPCurrency: _trigger = "Fallback Token Special Offer"; return;
            case CurrencyType::HardCurrency: _trigger = "Fallback Diamonds Special Offer"; return;
            case CurrencyType::SoftCurrency: _trigger = "Fallback Coins Special Offer"; return;
            default: break;
        }
    }
    _trigger = fmt::format("StoreDailyDealCard{}", position);
}

// The fields read without Required are tested for null before use. The close button, the title,
// the main price text, the terms container and the two selectors are used directly, so they cannot
// become optional without new checks.
void SubscriptionBundlePopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("popupFactory", _popupFactory);
    fields.Required("bundleSelector", _bundleSelector);
    fields.Required("layoutSelector", _layoutSelector);
    fields.Required("offerTitle", _offerTitle);
    fields.Required("closeButton", _closeButton);
    fields.Required("buttonContinue", _buttonContinue);
    fields("buttonSubscribeTextInside", _buttonSubscribeTextInside);
    fields("buttonSubscribeTextOutside", _buttonSubscribeTextOutside);
    fields("subscriptionPriceTextOutside", _subscriptionPriceTextOutside);
    fields.Required("subscriptionPriceText", _subscriptionPriceText);
    fields("subscriptionPriceTextOldLayout", _subscriptionPriceTextOldLayout);
    fields("subscriptionPriceTextOldLayoutFirstIapDouble", _subscriptionPriceTextOldLayoutFirstIapDouble);
    fields("subscriptionDisclaimerText", _subscriptionDisclaimerText);
    fields.Required("termsScrollContainer", _termsScrollContainer);
    fields.Method("OriginalContainerOnClick", &SubscriptionBundlePopup::OriginalContainerOnClick);
    fields.Method("BundleContainerOnClick", &SubscriptionBundlePopup::BundleContainerOnClick);
    fields.Method("ContinueButtonOnClick", &SubscriptionBundlePopup::ContinueButtonOnClick);
    fields.Method("CloseButtonOnClick", &SubscriptionBundlePopup::CloseButtonOnClick);
}

// Makes a fresh tracker on each call. The shared key and length are what tie ShowPopup's update to
// the check in CanShowOffer, so both have to go through this one function.
core::PlayerPrefsPeriodTracker SubscriptionBundlePopup::OfferPeriod() {
    return core::PlayerPrefsPeriodTracker(std::string(BundleOfferPeriodKey), BundleOfferPeriodTime);
}

bool SubscriptionBundlePopup::OfferPeriodHasRunOut() {
    return OfferPeriod().CheckPeriodExpired();
}

// The callers ask before any popup is shown, so the question is static and reads the bundle table from the content
// rather than from a popup's field; a build whose content lacks the table offers no bundle.
bool SubscriptionBundlePopup::CanShowOffer(const StoreItemPackData* originalCurrencyPack) {
    const Ref<SubscriptionBundleSelector> selector = Selector();
    // The order matters: the selector is tested before it is used, and App::IsValid comes before
    // the interactor is fetched from the App.
    return SubscriptionBundleConfig::Get().IsEnabled && OfferPeriodHasRunOut() && selector &&
           selector->HasBundle(originalCurrencyPack) && App::IsValid() &&
           App::SinglePlayerSubscriptionInteractor().CanShowBundleOffer();
}

// The same conditions as the overload above, with the row found by its generic id. A condition
// added to one belongs in both, or the two kinds of caller would get different answers.
bool SubscriptionBundlePopup::CanShowOffer(const std::string& genericBundleId) {
    const Ref<SubscriptionBundleSelector> selector = Selector();
    return SubscriptionBundleConfig::Get().IsEnabled && OfferPeriodHasRunOut() && selector &&
           selector->HasBundle(genericBundleId) && App::IsValid() &&
           App::SinglePlayerSubscriptionInteractor().CanShowBundleOffer();
}

// An unknown name gives no value rather than a default, so that ShowPopup can log it before
// falling back to Control.
std::optional<SubscriptionBundleABTestLayouts> SubscriptionBundlePopup::ParseLayout(std::string_view text) {
    return TryParseEnum<SubscriptionBundleABTestLayouts>(text, true);
}

std::string SubscriptionBundlePopup::AddColorToString(const std::string& text) {
    return "[fd8f01]" + text + "[-]";
}

std::string SubscriptionBundlePopup::GetIapPrice(bool hasColor) const {
    if (!_selectedBundlePackage || !_selectedBundlePackage->SubscriptionItemPackData) return {};
    const std::string price =
        offers::BuyableUtils::GetIapPriceString(*_selectedBundlePackage->SubscriptionItemPackData, 1);
    return hasColor ? AddColorToString(price) : price;
}

std::string SubscriptionBundlePopup::PriceLine(bool hasColor) const {
    if (!_selectedBundlePackage) return {};
    // The price goes in plain and the colour is put round the finished line, so the colour marks
    // are not nested.
    const std::string line =
        Localization::Format(_selectedBundlePackage->PriceInButtonLocalizationKey, GetIapPrice(false));
    return hasColor ? AddColorToString(line) : line;
}

// Made on first use and then kept: the opening event stores the offer in this object and the later
// events read it back, so a new object for each event would send blanks.
store::SubscriptionBundleAnalytics& SubscriptionBundlePopup::SubscriptionBundleAnalytics() {
    if (!_subscriptionBundleAnalytics) {
        _subscriptionBundleAnalytics = std::make_unique<store::SubscriptionBundleAnalytics>();
    }
    return *_subscriptionBundleAnalytics;
}

// Takes over a purchase that the caller was about to make. completeBuy and resultCallback are held
// until the player picks: the first runs when the original pack is kept, the second hears the
// outcome of either choice. When the generic id finds a row, that row supplies both packs and item
// serves only for its product id in the reports; otherwise item itself is looked up in the table.
void SubscriptionBundlePopup::ShowPopup(PurchaseProcessor processor, IBuyable& item,
                                        std::function<void(BuyResult)> resultCallback, BuyAction completeBuy,
                                        std::int64_t overrideAmountOnOriginalPack, const std::string& genericPackId) {
    Show();
    _genericPackId = genericPackId;
    // Starts the waiting period on showing, whatever the player then does; CanShowOffer refuses
    // until it has run out.
    OfferPeriod().UpdatePeriodExpiration();
    _purchaseProcessor = processor;
    _originalResultCallback = std::move(resultCallback);
    _originalCompleteBuy = std::move(completeBuy);
    if (!genericPackId.empty()) {
        _selectedBundlePackage = _bundleSelector->GetSelectedPack(genericPackId);
        _originalItemPackData = _bundleSelector->GetOriginalPack(genericPackId);
    }
    // Callers may have found the bundle by the pack while naming an offer id that the table does not hold.
    if (genericPackId.empty() || !_selectedBundlePackage) {
        _originalItemPackData = dynamic_cast<StoreItemPackData*>(&item);
        _selectedBundlePackage = _bundleSelector->GetSelectedPack(_originalItemPackData.Get());
    }
    if (!_selectedBundlePackage || !_selectedBundlePackage->SubscriptionItemPackData) {
        // Nothing to offer: the caller's own purchase goes ahead, as if the player had kept the pack.
        Dismiss();
        // Both callbacks leave their members before the call, so a later press or a call back into
        // this popup cannot run them a second time.
        if (const BuyAction buy = std::exchange(_originalCompleteBuy, nullptr)) {
            buy(std::exchange(_originalResultCallback, nullptr));
        }
        return;
    }
    const auto& bundlePack = *_selectedBundlePackage->SubscriptionItemPackData;
    _subscriptionPackIapId = ProductIdOf(bundlePack.IapId());

    SubscriptionBundleAnalytics().LogSubscriptionBundleOpen(_subscriptionPackIapId, ProductIdOf(item.IapId()),
                                                            _selectedBundlePackage->CurrencyType,
                                                            _selectedBundlePackage->CurrencyGiftAmount(), processor);
    analytics::PurchaseAnalytics::IapImpression(bundlePack.IapId(), &bundlePack, 1, "");

    const std::optional<SubscriptionBundleABTestLayouts> parsed = ParseLayout(SubscriptionBundleConfig::Get().Layout);
    if (!parsed) {
        // A look the game does not know: the control group's.
        Log::Warning("The subscription bundle's layout \"{}\" is none of the game's; the control layout is shown",
                     SubscriptionBundleConfig::Get().Layout);
    }
    // This and the current layout have to be set before ChangeSelectedPurchase below, which picks
    // the buttons by the first and highlights a choice through the second.
    _subscriptionBundleAbTestLayout = parsed.value_or(SubscriptionBundleABTestLayouts::Control);
    _currentLayout = _layoutSelector->GetCurrentLayout(_subscriptionBundleAbTestLayout);
    _currentLayout->SetUp(_originalItemPackData, _selectedBundlePackage, overrideAmountOnOriginalPack);
    SetupABTestElements(_subscriptionBundleAbTestLayout);

    _subscriptionPriceText->SetText(PriceLine(false));
    _offerTitle->SetText(Localization::Format("SubscriptionHardCurrencyBundleOffer", GetIapPrice(true)));
    // Hidden at the start; PurchaseCallback brings it back once a purchase has failed.
    _closeButton->SetActive(false);
    ChangeSelectedPurchase(PurchaseType::Bundle);

    // What the listener last heard names the offer; without it the product's default id does, and
    // without an id the trigger stays empty.
    std::string trigger = App::SubscriptionBundleTriggerListener().Trigger();
    if (trigger.empty() && item.IapId()) trigger = item.IapId()->DefaultId();
    // A bundle found by a generic id whose row names no pack has no original pack to report an impression of.
    if (_originalItemPackData) {
        _originalPackImpressionData = subscriptions::OfferImpression::Of(*_originalItemPackData, false, trigger, 1,
                                                                         analytics::ImpressionKind::Popup);
        _originalPackImpressionData.revenueType = analytics::RevenueType::Iap;
        _originalPackImpressionData.source = analytics::OfferImpressionData::ImpressionSource::FirstPurchaseOffer;
        _originalPackImpressionData.offerName = trigger;
        _originalPackImpressionData.saleMultiplier = 2;
        _originalPackImpressionData.Send();
    }
    _bundleImpressionData =
        subscriptions::OfferImpression::Of(bundlePack, false, trigger, 2, analytics::ImpressionKind::Popup);
    _bundleImpressionData.revenueType = analytics::RevenueType::Iap;
    _bundleImpressionData.source = analytics::OfferImpressionData::ImpressionSource::FirstPurchaseOffer;
    // With the trigger "Out of Coins", the original pack is reported under that name and the
    // bundle as "Out of Coins + Premium", which keeps the two apart.
    _bundleImpressionData.offerName = trigger + " + Premium";
    _bundleImpressionData.saleMultiplier = 2;
    _bundleImpressionData.Send();
}

// The terms are hidden only for the Old layout off Android: Old on iOS has none, while Old on
// Android and the other layouts everywhere do. The disclaimer's flag is true only for Control on
// iOS.
void SubscriptionBundlePopup::SetupABTestElements(SubscriptionBundleABTestLayouts layout) {
    const bool terms = layout != SubscriptionBundleABTestLayouts::Old || core::RuntimeInfo::IsAndroid();
    _termsScrollContainer->SetActive(terms);
    if (terms && _subscriptionDisclaimerText) {
        _subscriptionDisclaimerText->Setup(layout == SubscriptionBundleABTestLayouts::Control &&
                                           core::RuntimeInfo::IsIos());
    }
}

// Moves the highlight to the chosen card and matches the buttons to it. On iOS the original
// purchase shows Continue alone; for the bundle, Control shows the inside button, White and Orange
// the outside one with its price, and Old keeps Continue.
void SubscriptionBundlePopup::ChangeSelectedPurchase(PurchaseType type) {
    _currentPurchaseType = type;
    if (_currentLayout) {
        if (type == PurchaseType::Original) {
            _currentLayout->SelectedOriginalPurchase();
        } else {
            _currentLayout->SelectedBundlePurchase();
        }
    }
    const auto show = [](const auto& object, bool active) {
        if (object) object->SetActive(active);
    };
    // Every platform but iOS, ours included, shows the buttons as Android does: only iOS has subscribe buttons of its
    // own beside the price.
    if (!core::RuntimeInfo::IsIos()) {
        show(_buttonContinue, true);
        show(_buttonSubscribeTextInside, false);
        show(_buttonSubscribeTextOutside, false);
        return;
    }
    const SubscriptionBundleABTestLayouts layout = _subscriptionBundleAbTestLayout;
    const bool bundle = type == PurchaseType::Bundle;
    show(_buttonContinue, !bundle || layout == SubscriptionBundleABTestLayouts::Old);
    if (layout == SubscriptionBundleABTestLayouts::Old) {
        for (const Ref<Label>* label :
             {&_subscriptionPriceTextOldLayout, &_subscriptionPriceTextOldLayoutFirstIapDouble}) {
            if (*label) (*label)->SetText(PriceLine(true));
        }
    }
    const bool outside = bundle && (layout == SubscriptionBundleABTestLayouts::White ||
                                    layout == SubscriptionBundleABTestLayouts::Orange);
    show(_buttonSubscribeTextInside, bundle && layout == SubscriptionBundleABTestLayouts::Control);
    show(_buttonSubscribeTextOutside, outside);
    if (_subscriptionPriceTextOutside) {
        // The price label follows the outside button. Its text is written only when it is shown,
        // coloured for Orange and plain for White.
        _subscriptionPriceTextOutside->GetSceneObject().SetActive(outside);
        if (outside)
            _subscriptionPriceTextOutside->SetText(PriceLine(layout == SubscriptionBundleABTestLayouts::Orange));
    }
}

// The popup stays open until the result arrives, and after a failure the player may press again,
// so the stored callbacks are called in place and not moved out.
void SubscriptionBundlePopup::ContinueButtonOnClick() {
    // One result handler serves both purchases. The caller hears the result first, then
    // PurchaseCallback updates or dismisses the popup. On the original path it is passed to the
    // caller's purchase in place of the caller's own callback, which it calls itself.
    const auto report = Guard(this, [this](BuyResult result) {
        if (_originalResultCallback) _originalResultCallback(result);
        PurchaseCallback(result);
    });
    if (_currentPurchaseType == PurchaseType::Original) {
        _originalPackImpressionData.SaveOnGlobalCache();
        SubscriptionBundleAnalytics().LogSubscriptionBundleContinuePressed(EnumName(PurchaseType::Original));
        if (_originalCompleteBuy) _originalCompleteBuy(report);
        return;
    }
    // Before any showing has chosen a bundle there is nothing to sell (a showing without one closes at once).
    if (!_selectedBundlePackage || !_selectedBundlePackage->SubscriptionItemPackData) return;
    _bundleImpressionData.SaveOnGlobalCache();
    SubscriptionBundleAnalytics().LogSubscriptionBundleContinuePressed(EnumName(PurchaseType::Bundle));
    subscriptions::SubscriptionBundleStoreItemPackData& pack = *_selectedBundlePackage->SubscriptionItemPackData;
    // The bundle is bought through the same processor that the caller named for the original pack.
    // The title is read now and travels with the callback, which needs it only once the purchase
    // has succeeded.
    App::Store().Iap().Buy(
        pack, 1, _purchaseProcessor, {}, {},
        Guard(this, [this, report, title = pack.BuyThanksTitle()](IapBuyResult result, const IapReward& reward) {
            if (result != IapBuyResult::Succeeded) return report(BuyResult::FailedIap);
            // The popup's content sets no factory of its own: the reward popup then opens from that of the screen
            // that holds this one.
            ui::PopupFactory* popups = _popupFactory.Get();
            if (!popups) {
                if (const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true))
                    popups = &presenter->PopupFactory();
            }
            // Without a factory from either source the reward popup is skipped, while the success
            // is still reported below.
            if (popups) {
                // The reward's gold is what the wallet got, already scaled by the player's progress.
                economy::CollectRewardsPopupPlayer::Of(*popups)
                    .CollectWeaponReward(reward.Weapons, false)
                    .CollectGearReward(reward.Gears)
                    .CollectTemporaryReward(reward.TemporaryBoosts)
                    .CollectSoftCurrency(reward.Gold)
                    .CollectHardCurrency(reward.Gems)
                    .CollectPvpCurrency(reward.Tokens)
                    // The pack's title is a text key: written as it stands, the player would read the key itself.
                    .Play(Localization::Get("Subscription") + Localization::Get(title));
            }
            // Last, because a success dismisses this popup, and the search for a factory above
            // starts from it.
            report(BuyResult::Succeeded);
        }));
}

// Splits results by number: anything below 1 is a failure, which keeps the popup up for another
// try and reveals the close button; 1 and above dismiss it. A new BuyResult value therefore has to
// be numbered on the right side of 1.
void SubscriptionBundlePopup::PurchaseCallback(BuyResult result) {
    const std::string type(EnumName(_currentPurchaseType));
    if (static_cast<int>(result) < 1) {
        SubscriptionBundleAnalytics().LogSubscriptionBundleIapFailed(type);
        _closeButton->SetActive(true);
        return;
    }
    SubscriptionBundleAnalytics().LogSubscriptionBundleIapSucceed(type);
    Dismiss();
}

// Runs neither stored callback: ShowPopup hides the button, and it comes back after a failed
// purchase, whose result the caller has already been given.
void SubscriptionBundlePopup::CloseButtonOnClick() {
    SubscriptionBundleAnalytics().LogSubscriptionBundleClosePressed();
    Dismiss();
}

}  // namespace karvex::store
