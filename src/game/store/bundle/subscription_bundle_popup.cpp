#include "game/store/bundle/subscription_bundle_popup.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/guard.h"
#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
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
#include "game/store/multipliers.h"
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
constexpr std::string_view OpenCountKey = "SubscriptionBundlePopupOpenCount";
constexpr std::string_view ClosedCountKey = "SubscriptionBundlePopupClosedCount";

Ref<SubscriptionBundleSelector> Selector() {
    return Resources::Load<SubscriptionBundleSelector>(std::string(SelectorPath));
}

std::string ProductIdOf(const IapId* id) {
    return id ? (*id)[1] : std::string();
}

}  // namespace

void SubscriptionBundleSelector::SelectedBundle::Describe(Fields& fields) {
    fields("CurrencyType", currencyType);
    fields.Required("SubscriptionItemPackData", subscriptionItemPackData);
    fields("PriceInButtonLocalizationKey", priceInButtonLocalizationKey);
}

std::int64_t SubscriptionBundleSelector::SelectedBundle::CurrencyGiftAmount() const {
    return subscriptionItemPackData ? subscriptionItemPackData->CurrencyGiftAmount() : 0;
}

void SubscriptionBundleSelector::TableItem::Describe(Fields& fields) {
    fields("CurrencyPack", currencyPack);
    fields("GenericPackId", genericPackId);
    fields("Bundle", bundle);
}

void SubscriptionBundleSelector::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("table", _table);
    fields("BlacklistedIosIaps", _blacklistedIosIaps);
}

const SubscriptionBundleSelector::TableItem* SubscriptionBundleSelector::Find(const StoreItemPackData* pack) const {
    const auto found =
        std::ranges::find_if(_table, [pack](const TableItem& row) { return row.currencyPack.Get() == pack; });
    return found == _table.end() ? nullptr : &*found;
}

const SubscriptionBundleSelector::TableItem* SubscriptionBundleSelector::Find(const std::string& genericPackId) const {
    const auto found = std::ranges::find(_table, genericPackId, &TableItem::genericPackId);
    return found == _table.end() || genericPackId.empty() ? nullptr : &*found;
}

bool SubscriptionBundleSelector::Offered(const TableItem* row) const {
    if (!row || !row->bundle.subscriptionItemPackData) return false;
    const IapId* id = row->bundle.subscriptionItemPackData->IapId();
    const std::string sku = id ? id->DefaultId() : std::string();
    return !(core::RuntimeInfo::IsIos() && std::ranges::find(_blacklistedIosIaps, sku) != _blacklistedIosIaps.end());
}

bool SubscriptionBundleSelector::HasBundle(const StoreItemPackData* pack) const {
    return Offered(Find(pack));
}

bool SubscriptionBundleSelector::HasBundle(const std::string& genericPackId) const {
    return Offered(Find(genericPackId));
}

const SubscriptionBundleSelector::SelectedBundle* SubscriptionBundleSelector::GetSelectedPack(
    const StoreItemPackData* pack) const {
    const TableItem* row = Find(pack);
    return row ? &row->bundle : nullptr;
}

const SubscriptionBundleSelector::SelectedBundle* SubscriptionBundleSelector::GetSelectedPack(
    const std::string& genericPackId) const {
    const TableItem* row = Find(genericPackId);
    return row ? &row->bundle : nullptr;
}

Ref<StoreItemPackData> SubscriptionBundleSelector::GetOriginalPack(const std::string& genericPackId) const {
    const TableItem* row = Find(genericPackId);
    return row ? row->currencyPack : nullptr;
}

SubscriptionBundleTriggerListener::SubscriptionBundleTriggerListener() {
    App::Store().NotEnoughCurrency.Subscribe(this, &SubscriptionBundleTriggerListener::OnNotEnoughCurrency);
    App::Store().BuyingCurrencyFromStore.Subscribe(this, &SubscriptionBundleTriggerListener::OnBuyingCurrencyFromStore);
}

SubscriptionBundleTriggerListener::~SubscriptionBundleTriggerListener() {
    if (!App::IsValid()) return;
    App::Store().NotEnoughCurrency.UnsubscribeAll(this);
    App::Store().BuyingCurrencyFromStore.UnsubscribeAll(this);
}

void SubscriptionBundleTriggerListener::OnNotEnoughCurrency(const ShowNotEnoughCurrencyInfo& info) {
    switch (info.Currency) {
        case Currency::Soft: _trigger = "Out of Coins"; break;
        case Currency::Hard: _trigger = "Out of Diamonds"; break;
        case Currency::PVP: _trigger = "Out of Tokens"; break;
        default: break;
    }
}

void SubscriptionBundleTriggerListener::OnBuyingCurrencyFromStore(Category storeCategory, int position,
                                                                  CurrencyType currencyType, CardType cardType) {
    if (storeCategory != Category::DailyDeals) {
        analytics::Analytics::LogError(
            "SubscriptionBundleTriggerListener.OnBuyingCurrencyFromStore: Unknown IAP triggered Progressive Discount",
            fmt::format("category={} cardType={} currencyType={}", EnumName(storeCategory), EnumName(cardType),
                        EnumName(currencyType)));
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

void SubscriptionBundlePopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("bundleSelector", _bundleSelector);
    fields.Required("offerTitle", _offerTitle);
    fields.Required("closeButton", _closeButton);
    fields("subscriptionPriceText", _subscriptionPriceText);
    fields("originalSelectionBorder", _originalSelectionBorder);
    fields("bundleSelectionBorder", _bundleSelectionBorder);
    fields("originalTitle", _originalTitle);
    fields("originalAmount", _originalAmount);
    fields("bundleTitle", _bundleTitle);
    fields("bundleAmount", _bundleAmount);
    fields.Method("OriginalContainerOnClick", &SubscriptionBundlePopup::OriginalContainerOnClick);
    fields.Method("BundleContainerOnClick", &SubscriptionBundlePopup::BundleContainerOnClick);
    fields.Method("ContinueButtonOnClick", &SubscriptionBundlePopup::ContinueButtonOnClick);
    fields.Method("CloseButtonOnClick", &SubscriptionBundlePopup::CloseButtonOnClick);
}

bool SubscriptionBundlePopup::OfferPeriodHasRunOut() {
    const std::string text = Preferences::GetString(BundleOfferPeriodKey);
    const DateTime until = core::KarvexUtils::ToDateTime(text, DateTime::MinValue());
    const DateTime now = core::TrustedClock::UtcNow();
    return text.empty() || until == DateTime::MinValue() || now > until.ToUniversalTime();
}

bool SubscriptionBundlePopup::CanShowOffer(const StoreItemPackData* originalCurrencyPack) {
    const Ref<SubscriptionBundleSelector> selector = Selector();
    return SubscriptionBundleConfig::Get().IsEnabled && OfferPeriodHasRunOut() && selector &&
           selector->HasBundle(originalCurrencyPack) && App::IsValid() &&
           App::SinglePlayerSubscriptionInteractor().CanShowBundleOffer();
}

bool SubscriptionBundlePopup::CanShowOffer(const std::string& genericBundleId) {
    const Ref<SubscriptionBundleSelector> selector = Selector();
    return SubscriptionBundleConfig::Get().IsEnabled && OfferPeriodHasRunOut() && selector &&
           selector->HasBundle(genericBundleId) && App::IsValid() &&
           App::SinglePlayerSubscriptionInteractor().CanShowBundleOffer();
}

void SubscriptionBundlePopup::ShowPopup(PurchaseProcessor processor, IBuyable& item,
                                        std::function<void(BuyResult)> resultCallback, BuyAction completeBuy,
                                        std::int64_t overrideAmountOnOriginalPack, const std::string& genericPackId) {
    Show();
    Preferences::SetString(BundleOfferPeriodKey,
                           core::KarvexUtils::Serialize(core::TrustedClock::UtcNow() + TimeSpan::FromHours(24)));
    _purchaseProcessor = processor;
    _originalResultCallback = std::move(resultCallback);
    _originalCompleteBuy = std::move(completeBuy);
    if (genericPackId.empty()) {
        _originalItemPackData = dynamic_cast<StoreItemPackData*>(&item);
        _selectedBundle = _bundleSelector->GetSelectedPack(_originalItemPackData.Get());
    } else {
        _selectedBundle = _bundleSelector->GetSelectedPack(genericPackId);
        _originalItemPackData = _bundleSelector->GetOriginalPack(genericPackId);
    }
    if (!_selectedBundle || !_selectedBundle->subscriptionItemPackData) return Dismiss();
    const auto& bundlePack = *_selectedBundle->subscriptionItemPackData;
    _originalSku = ProductIdOf(item.IapId());
    Preferences::SetInt(OpenCountKey, Preferences::GetInt(OpenCountKey) + 1);
    Log("SubscriptionBundleOpen");
    analytics::PurchaseAnalytics::IapImpression(bundlePack.IapId(), &bundlePack, 1, "");

    // The amounts: the pack's own, or the caller's with the gift scaled to it.
    std::int64_t original = 0;
    std::int64_t bundle = 0;
    if (_originalItemPackData && !_originalItemPackData->Items().empty()) {
        const std::int64_t first = _originalItemPackData->Items().front().Amount();
        const std::int64_t gift = _selectedBundle->CurrencyGiftAmount();
        original = overrideAmountOnOriginalPack == -1 ? first : overrideAmountOnOriginalPack;
        // A pack that gives nothing has no gift to scale: the gift is shown as it is.
        bundle = overrideAmountOnOriginalPack == -1 || first <= 0
                     ? gift
                     : static_cast<std::int64_t>(static_cast<float>(overrideAmountOnOriginalPack) /
                                                 static_cast<float>(first) * static_cast<float>(gift));
    }
    if (_selectedBundle->currencyType == CurrencyType::HardCurrency) {
        original = UiHardCurrencyMultiplier::GetDisplayValue(original);
        bundle = UiHardCurrencyMultiplier::GetDisplayValue(bundle);
    }
    const char* currencyKey = _selectedBundle->currencyType == CurrencyType::PVPCurrency    ? "PvPCurrency"
                              : _selectedBundle->currencyType == CurrencyType::HardCurrency ? "HardCurrency"
                                                                                            : "SoftCurrency";
    if (_originalTitle) _originalTitle->SetText(_originalItemPackData ? _originalItemPackData->Title() : "");
    if (_bundleTitle) _bundleTitle->SetText(Localization::Get("SubscriptionBundleTitle"));
    if (_originalAmount) _originalAmount->SetText(Localization::Format(currencyKey, original));
    if (_bundleAmount) _bundleAmount->SetText(Localization::Format(currencyKey, bundle));

    const std::string price = offers::BuyableUtils::GetIapPriceString(bundlePack, 1);
    if (_subscriptionPriceText) {
        _subscriptionPriceText->SetText(Localization::Format(_selectedBundle->priceInButtonLocalizationKey, price));
    }
    _offerTitle->SetText(Localization::Format("SubscriptionHardCurrencyBundleOffer", "[fd8f01]" + price + "[-]"));
    _closeButton->SetActive(false);
    ChangeSelectedPurchase(PurchaseType::Bundle);

    std::string trigger = App::SubscriptionBundleTriggerListener().Trigger();
    if (trigger.empty() && item.IapId()) trigger = item.IapId()->DefaultId();
    if (_originalItemPackData) {
        _originalImpression = subscriptions::OfferImpression::Of(*_originalItemPackData, false, trigger, 1, "Popup");
        _originalImpression.revenueType = "Iap";
        _originalImpression.source = "FirstPurchaseOffer";
        _originalImpression.offerName = trigger;
        _originalImpression.Send();
    }
    _bundleImpression = subscriptions::OfferImpression::Of(bundlePack, false, trigger, 2, "Popup");
    _bundleImpression.revenueType = "Iap";
    _bundleImpression.source = "FirstPurchaseOffer";
    _bundleImpression.offerName = trigger + " + Premium";
    _bundleImpression.Send();
}

void SubscriptionBundlePopup::ChangeSelectedPurchase(PurchaseType type) {
    _currentPurchaseType = type;
    if (_originalSelectionBorder) _originalSelectionBorder->SetActive(type == PurchaseType::Original);
    if (_bundleSelectionBorder) _bundleSelectionBorder->SetActive(type == PurchaseType::Bundle);
}

void SubscriptionBundlePopup::ContinueButtonOnClick() {
    const auto report = Guard(this, [this](BuyResult result) {
        if (_originalResultCallback) _originalResultCallback(result);
        PurchaseCallback(result);
    });
    if (_currentPurchaseType == PurchaseType::Original) {
        _originalImpression.SaveOnGlobalCache();
        Log("SubscriptionBundleContinue", "Original");
        if (_originalCompleteBuy) _originalCompleteBuy(report);
        return;
    }
    if (!_selectedBundle || !_selectedBundle->subscriptionItemPackData) return;
    _bundleImpression.SaveOnGlobalCache();
    Log("SubscriptionBundleContinue", "Bundle");
    subscriptions::SubscriptionBundleStoreItemPackData& pack = *_selectedBundle->subscriptionItemPackData;
    App::Store().Iap().Buy(
        pack, 1, _purchaseProcessor, {}, {},
        Guard(this, [this, report, title = pack.BuyThanksTitle()](IapBuyResult result, const IapReward& reward) {
            if (result != IapBuyResult::Succeeded) return report(BuyResult::FailedIap);
            const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
            if (presenter) {
                economy::CollectRewardsPopupPlayer::Of(presenter->PopupFactory())
                    .CollectSoftCurrency(reward.Gold)
                    .CollectHardCurrency(reward.Gems)
                    .CollectPvpCurrency(reward.Tokens)
                    .Play(Localization::Get("Subscription") + Localization::Get(title));
            }
            report(BuyResult::Succeeded);
        }));
}

void SubscriptionBundlePopup::PurchaseCallback(BuyResult result) {
    const std::string type = EnumName(_currentPurchaseType);
    if (static_cast<int>(result) < 1) {
        Log("SubscriptionBundleIapFailed", type);
        _closeButton->SetActive(true);
        return;
    }
    Log("SubscriptionBundleIapSucceed", type);
    Dismiss();
}

void SubscriptionBundlePopup::CloseButtonOnClick() {
    Preferences::SetInt(ClosedCountKey, Preferences::GetInt(ClosedCountKey) + 1);
    Log("SubscriptionBundleClosePressed");
    Dismiss();
}

void SubscriptionBundlePopup::Log(std::string_view event, std::string_view iapSelected) const {
    analytics::Parameters parameters{
        {"popupOpenCount", Preferences::GetInt(OpenCountKey)},
        {"popupClosedCount", Preferences::GetInt(ClosedCountKey)},
        {"bundleSkuCode", _selectedBundle && _selectedBundle->subscriptionItemPackData
                              ? ProductIdOf(_selectedBundle->subscriptionItemPackData->IapId())
                              : std::string()},
        {"originalSkuCode", _originalSku},
        {"bundleCurrencyGiftType",
         _selectedBundle ? std::string(EnumName(_selectedBundle->currencyType)) : std::string()},
        {"bundleCurrencyGiftAmount", _selectedBundle ? _selectedBundle->CurrencyGiftAmount() : 0},
        {"purchaseProcessor", std::string(EnumName(_purchaseProcessor))}};
    if (!iapSelected.empty()) parameters["iapSelected"] = std::string(iapSelected);
    analytics::Analytics::ToolsAnalytics().LogEvent(event, parameters);
}

}  // namespace karvex::store
