#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/content/asset.h"
#include "framework/remoteconfig/typed_config.h"
#include "framework/ui/popups/popup_view.h"
#include "game/store/buy_result.h"
#include "game/store/currency.h"
#include "game/subscriptions/popup/offer_impression.h"

namespace karvex {
class Label;
class Texture;
}  // namespace karvex
namespace karvex::subscriptions {
class SubscriptionBundleStoreItemPackData;
}

namespace karvex::store {

class IBuyable;
class StoreItemPackData;
struct ShowNotEnoughCurrencyInfo;
enum class Category;
enum class CardType;

/// Whether a currency pack may first be offered as a Premium bundle, and in which look.
struct SubscriptionBundleConfig : remoteconfig::ClientConfig<SubscriptionBundleConfig, "SubscriptionBundleConfig"> {
    bool IsEnabled = false;
    std::string Layout = "Control";

    void Describe(Fields& fields) {
        fields("IsEnabled", IsEnabled);
        fields("Layout", Layout);
    }
};

/// Which Premium bundle stands for which currency pack.
class SubscriptionBundleSelector final : public Asset {
public:
    struct SelectedBundle {
        CurrencyType currencyType = CurrencyType::HardCurrency;
        Ref<subscriptions::SubscriptionBundleStoreItemPackData> subscriptionItemPackData;
        std::string priceInButtonLocalizationKey;

        void Describe(Fields& fields);
        std::int64_t CurrencyGiftAmount() const;
    };
    struct TableItem {
        Ref<StoreItemPackData> currencyPack;
        std::string genericPackId;
        SelectedBundle bundle;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    bool HasBundle(const StoreItemPackData* pack) const;
    bool HasBundle(const std::string& genericPackId) const;
    const SelectedBundle* GetSelectedPack(const StoreItemPackData* pack) const;
    const SelectedBundle* GetSelectedPack(const std::string& genericPackId) const;
    Ref<StoreItemPackData> GetOriginalPack(const std::string& genericPackId) const;

private:
    const TableItem* Find(const StoreItemPackData* pack) const;
    const TableItem* Find(const std::string& genericPackId) const;
    bool Offered(const TableItem* row) const;

    std::vector<TableItem> _table;
    std::vector<std::string> _blacklistedIosIaps;
};

/// Remembers what led the player to buy currency, for the bundle's offer impressions.
class SubscriptionBundleTriggerListener : public Tracked {
public:
    SubscriptionBundleTriggerListener();
    ~SubscriptionBundleTriggerListener() override;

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
    static constexpr std::string_view BundleOfferPeriodKey = "subscription_bundle_offer_period";

    using BuyAction = std::function<void(std::function<void(BuyResult)> result)>;

    void Describe(Fields& fields) override;

    static bool CanShowOffer(const StoreItemPackData* originalCurrencyPack);
    static bool CanShowOffer(const std::string& genericBundleId);
    void ShowPopup(PurchaseProcessor processor, IBuyable& item, std::function<void(BuyResult)> resultCallback,
                   BuyAction completeBuy, std::int64_t overrideAmountOnOriginalPack, const std::string& genericPackId);
    void OriginalContainerOnClick() { ChangeSelectedPurchase(PurchaseType::Original); }
    void BundleContainerOnClick() { ChangeSelectedPurchase(PurchaseType::Bundle); }
    void ContinueButtonOnClick();
    void CloseButtonOnClick();
    void TriggerPurchaseCallback(BuyResult result) { PurchaseCallback(result); }
    PurchaseType CurrentPurchaseType() const { return _currentPurchaseType; }

private:
    static bool OfferPeriodHasRunOut();
    void ChangeSelectedPurchase(PurchaseType type);
    void PurchaseCallback(BuyResult result);
    void Log(std::string_view event, std::string_view iapSelected = {}) const;

    Ref<SubscriptionBundleSelector> _bundleSelector;
    Ref<Label> _offerTitle;
    Ref<SceneObject> _closeButton;
    Ref<Label> _subscriptionPriceText;
    Ref<SceneObject> _originalSelectionBorder;
    Ref<SceneObject> _bundleSelectionBorder;
    Ref<Label> _originalTitle;
    Ref<Label> _originalAmount;
    Ref<Label> _bundleTitle;
    Ref<Label> _bundleAmount;

    PurchaseProcessor _purchaseProcessor = PurchaseProcessor::Default;
    Ref<StoreItemPackData> _originalItemPackData;
    const SubscriptionBundleSelector::SelectedBundle* _selectedBundle = nullptr;
    PurchaseType _currentPurchaseType = PurchaseType::Bundle;
    std::function<void(BuyResult)> _originalResultCallback;
    BuyAction _originalCompleteBuy;
    std::string _originalSku;
    subscriptions::OfferImpression _originalImpression;
    subscriptions::OfferImpression _bundleImpression;
};

}  // namespace karvex::store
