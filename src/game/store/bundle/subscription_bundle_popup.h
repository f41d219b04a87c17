/*
 * Sets a currency pack and a subscription bundle side by side, so that a purchase already begun
 * can go on with either. The static CanShowOffer checks can be asked without a popup at hand;
 * ShowPopup then takes the item, a callback for the result and the action that completes the
 * original purchase. Clicks on the two containers change one stored selection, which starts on the
 * bundle. A separate listener keeps the trigger text as a string that outside code can read.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "framework/ui/popups/popup_view.h"
#include "game/store/bundle/subscription_bundle_analytics.h"
#include "game/store/bundle/subscription_bundle_selector.h"
#include "game/store/bundle/subscription_bundle_views.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"
#include "game/subscriptions/popup/offer_impression.h"

namespace karvex {
class Label;
class Texture;
}  // namespace karvex
namespace karvex::core {
// A forward declaration is enough although OfferPeriod returns the tracker by value, because the
// function is only declared here. Code that defines or calls it needs the full type.
class PlayerPrefsPeriodTracker;
}
namespace karvex::subscriptions {
class SubscriptionBundleStoreItemPackData;
}
namespace karvex::ui {
class PopupFactory;
}

namespace karvex::store {

class IBuyable;
class StoreItemPackData;
struct ShowNotEnoughCurrencyInfo;
enum class Category;
enum class CardType;

/// Remembers what led the player to buy currency, for the bundle's offer impressions.
class SubscriptionBundleTriggerListener : public Tracked {
public:
    SubscriptionBundleTriggerListener();
    ~SubscriptionBundleTriggerListener() override;

    // The reference is to the listener's own string: it shows later changes and must not be kept
    // beyond the listener's life. Copy it to hold on to one moment's trigger.
    const std::string& Trigger() const { return _trigger; }
    void OnNotEnoughCurrency(const ShowNotEnoughCurrencyInfo& info);
    void OnBuyingCurrencyFromStore(Category storeCategory, int position, CurrencyType currencyType, CardType cardType);

private:
    std::string _trigger;
};

/// Offers Premium with a gift of currency in place of the currency pack that the player was about to buy.
class SubscriptionBundlePopup final : public ui::PopupView {
public:
    KARVEX_ENUM(PurchaseType, Original = 0, Bundle = 1);
    using SubscriptionBundleABTestLayouts = store::SubscriptionBundleABTestLayouts;
    static constexpr std::string_view BundleOfferPeriodKey = "subscription_bundle_offer_period";
    // In hours, which makes the day's rest between showings.
    static constexpr int BundleOfferPeriodTime = 24;

    using BuyAction = std::function<void(std::function<void(BuyResult)> result)>;

    void Describe(Fields& fields) override;

    // The two overloads take the two ways of naming a pack, by its data or by its generic id, as
    // the selector's HasBundle and GetSelectedPack do.
    static bool CanShowOffer(const StoreItemPackData* originalCurrencyPack);
    static bool CanShowOffer(const std::string& genericBundleId);
    // An override amount of 0 or less makes the layout view show the pack's own amount; a positive
    // one replaces it and scales the gift in proportion. completeBuy is handed a callback of its
    // own through which it reports the BuyResult.
    void ShowPopup(PurchaseProcessor processor, IBuyable& item, std::function<void(BuyResult)> resultCallback,
                   BuyAction completeBuy, std::int64_t overrideAmountOnOriginalPack, const std::string& genericPackId);
    // Both container handlers go through ChangeSelectedPurchase, so a change to what selecting
    // does belongs there.
    void OriginalContainerOnClick() { ChangeSelectedPurchase(PurchaseType::Original); }
    void BundleContainerOnClick() { ChangeSelectedPurchase(PurchaseType::Bundle); }
    void ContinueButtonOnClick();
    void CloseButtonOnClick();
    // Public way into the private PurchaseCallback, for a result that is reported from outside the
    // class.
    void TriggerPurchaseCallback(BuyResult result) { PurchaseCallback(result); }

    /// The subscription pack's price, in colour markup when asked.
    std::string GetIapPrice(bool hasColor) const;
    static std::string AddColorToString(const std::string& text);
    /// The layout named so, ignoring case; none for another name.
    static std::optional<SubscriptionBundleABTestLayouts> ParseLayout(std::string_view text);

private:
    /// Rests the offer for a day after each showing.
    static core::PlayerPrefsPeriodTracker OfferPeriod();
    static bool OfferPeriodHasRunOut();
    void SetupABTestElements(SubscriptionBundleABTestLayouts layout);
    void ChangeSelectedPurchase(PurchaseType type);
    void PurchaseCallback(BuyResult result);
    /// Made on first use.
    store::SubscriptionBundleAnalytics& SubscriptionBundleAnalytics();
    std::string PriceLine(bool hasColor) const;

    Ref<ui::PopupFactory> _popupFactory;
    Ref<SubscriptionBundleSelector> _bundleSelector;
    Ref<SubscriptionBundleLayoutSelector> _layoutSelector;
    Ref<Label> _offerTitle;
    Ref<SceneObject> _closeButton;
    Ref<SceneObject> _buttonContinue;
    Ref<SceneObject> _buttonSubscribeTextInside;
    Ref<SceneObject> _buttonSubscribeTextOutside;
    Ref<Label> _subscriptionPriceTextOutside;
    Ref<Label> _subscriptionPriceText;
    Ref<Label> _subscriptionPriceTextOldLayout;
    Ref<Label> _subscriptionPriceTextOldLayoutFirstIapDouble;
    Ref<SubscriptionBundleDisclaimerText> _subscriptionDisclaimerText;
    Ref<SceneObject> _termsScrollContainer;

    PurchaseProcessor _purchaseProcessor = PurchaseProcessor::Default;
    Ref<StoreItemPackData> _originalItemPackData;
    std::string _subscriptionPackIapId;
    PurchaseType _currentPurchaseType = PurchaseType::Bundle;
    // Not owned. The selector hands out plain pointers to its bundles, so this one must not be
    // used after the bundle it points to is gone. The layout view dereferences it unchecked and
    // needs it set before its SetUp.
    const SubscriptionBundleSelector::SelectedBundle* _selectedBundlePackage = nullptr;
    std::function<void(BuyResult)> _originalResultCallback;
    BuyAction _originalCompleteBuy;
    Ref<SubscriptionBundleLayoutView> _currentLayout;
    // Control uses the default pair of layouts, so this is also the look that holds before another
    // is chosen.
    SubscriptionBundleABTestLayouts _subscriptionBundleAbTestLayout = SubscriptionBundleABTestLayouts::Control;
    std::string _genericPackId;
    subscriptions::OfferImpression _originalPackImpressionData;
    subscriptions::OfferImpression _bundleImpressionData;
    // Empty until the accessor of the same name is first called; go through the accessor rather
    // than this field.
    std::unique_ptr<store::SubscriptionBundleAnalytics> _subscriptionBundleAnalytics;
};

}  // namespace karvex::store
