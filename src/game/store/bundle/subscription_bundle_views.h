#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "game/store/bundle/subscription_bundle_selector.h"
#include "game/store/currency.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex
namespace karvex::ui {
class BulletPointLine;
}
namespace karvex::subscriptions {
class SubscriptionBenefitsLabelsUpdater;
}

namespace karvex::store {

class BuyPanel;
class StoreItemPackData;
class SubscriptionBundlePopup;

/// The flare of each currency in a bundle's pack views.
class SubscriptionBundleCurrencyVisual final : public Asset {
public:
    struct CurrencyVisuals {
        Ref<Texture> FlareTexture;
        Color FlareTint = Color::White;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    /// None for a currency other than soft, hard or PvP.
    const CurrencyVisuals* For(CurrencyType type) const;

    CurrencyVisuals HardVisuals;
    CurrencyVisuals SoftVisuals;
    CurrencyVisuals PvpVisuals;
};

/// An amount of currency in the currency's own text.
class SubscriptionBundleCurrencyAmountLabel : public Component {
public:
    static constexpr std::string_view hardCurrencyLocalizationKey = "HardCurrency";
    static constexpr std::string_view softCurrencyLocalizationKey = "SoftCurrency";
    static constexpr std::string_view pvpCurrencyLocalizationKey = "PvPCurrency";

    void Describe(Fields& fields) override;
    virtual void SetAmount(std::int64_t amount, CurrencyType type);
    static std::string_view GetCurrencyLocalizationKey(CurrencyType type);

protected:
    Ref<Label> _label;
};

/// The amount as the first purchase's double promotion gives it: twice over.
class SubscriptionBundleCurrencyDoubleAmountLabel final : public SubscriptionBundleCurrencyAmountLabel {
public:
    void SetAmount(std::int64_t amount, CurrencyType type) override;
};

/// One side of the bundle popup: a pack's picture, flare, currency icon, title and amounts.
class SubscriptionBundleCurrencyPackView final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetUp(const Ref<Texture>& illustration, const std::string& title, CurrencyType type, std::int64_t amount);
    void ResetCurrencyIcons();

private:
    void UpdatePackageVisuals(const Ref<Texture>& illustration, CurrencyType type);

    Ref<Label> _packTitleLabel;
    Ref<Image> _packIllustration;
    Ref<Image> _packFlare;
    Ref<SceneObject> _hardIcon;
    Ref<SceneObject> _softIcon;
    Ref<SceneObject> _pvpIcon;
    std::vector<Ref<SubscriptionBundleCurrencyAmountLabel>> _amountLabels;
    Ref<SubscriptionBundleCurrencyVisual> _currencyVisuals;
};

/// One look of the bundle popup: the chosen pack and the bundle side by side, each tappable, with Premium's benefits.
class SubscriptionBundleLayoutView final : public Component {
public:
    void Describe(Fields& fields) override;

    /// `overrideAmount` -1 shows the pack's own amount. The bundle is never null: the popup shows no layout without
    /// one.
    void SetUp(const Ref<StoreItemPackData>& original, const SubscriptionBundleSelector::SelectedBundle* bundle,
               std::int64_t overrideAmount);
    /// Shows or hides both halves. Nothing calls it yet: the layout selector shows one layout whole and hides the
    /// others, so no layout is ever shown with its halves hidden.
    void SetActiveLayout(bool active);
    void SelectedOriginalPurchase();
    void SelectedBundlePurchase();

private:
    void InitialSetup(const Ref<StoreItemPackData>& original, const SubscriptionBundleSelector::SelectedBundle* bundle);
    void UpdateUI(std::int64_t customAmountForOriginalPack);

    Ref<SceneObject> _originalContainer;
    Ref<SceneObject> _bundleContainer;
    Ref<subscriptions::SubscriptionBenefitsLabelsUpdater> _benefitLabels;
    Ref<SceneObject> _originalSelectionBorder;
    Ref<SceneObject> _bundleSelectionBorder;
    Ref<SubscriptionBundleCurrencyPackView> _originalPackageView;
    Ref<SubscriptionBundleCurrencyPackView> _bundlePackageView;
    Ref<SceneObject> _miniPopupInfo;
    Ref<StoreItemPackData> _originalItemPackData;
    const SubscriptionBundleSelector::SelectedBundle* _selectedBundlePackage = nullptr;
};

/// Picks the popup's look by the experiment and by whether the first purchase counts double.
class SubscriptionBundleLayoutSelector final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Activates the chosen pair's plain or double layout, deactivates its other one, and answers the active one.
    Ref<SubscriptionBundleLayoutView> GetCurrentLayout(SubscriptionBundleABTestLayouts layout);

private:
    Ref<SubscriptionBundleLayoutView> _layoutDefault;
    Ref<SubscriptionBundleLayoutView> _layoutDefaultFirstIapDouble;
    Ref<SubscriptionBundleLayoutView> _layoutOrange;
    Ref<SubscriptionBundleLayoutView> _layoutOrangeFirstIapDouble;
    Ref<SubscriptionBundleLayoutView> _layoutOld;
    Ref<SubscriptionBundleLayoutView> _layoutOldFirstIapDouble;
};

/// The older look's pictures, flares and icons for two layouts at once. The old layout carries it, but the popup's
/// own code never dresses it: each layout's pack views show their currency themselves, so UpdatePopupVisual has no
/// caller and the layout keeps what its template shows.
class SubscriptionBundleVisuals final : public Component {
public:
    struct LayoutReferences {
        Ref<Image> OriginalIllustration;
        Ref<Image> OriginalFlare;
        Ref<SceneObject> OriginalHardIcon;
        Ref<SceneObject> OriginalSoftIcon;
        Ref<SceneObject> OriginalPvpIcon;
        Ref<Image> BundleIllustration;
        Ref<Image> BundleFlare;
        Ref<SceneObject> BundleHardIcon;
        Ref<SceneObject> BundleSoftIcon;
        Ref<SceneObject> BundlePvpIcon;

        void Describe(Fields& fields);
    };
    struct CurrencyVisuals {
        store::CurrencyType CurrencyType = store::CurrencyType::None;
        Ref<Texture> FlareTexture;
        Color FlareTint = Color::White;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    void UpdatePopupVisual(CurrencyType type, const Ref<Texture>& illustration, bool isLayoutA);
    void ResetLayout();

private:
    void HideIcons(const LayoutReferences& layout) const;

    LayoutReferences _layoutA;
    LayoutReferences _layoutB;
    CurrencyVisuals _hardVisuals;
    CurrencyVisuals _softVisuals;
    CurrencyVisuals _pvpVisuals;
};

/// The store's terms beside the subscription's price. Like the bundle's other views it lives in the store's namespace,
/// which holds the whole popup, rather than in one of the bundle's own.
class SubscriptionBundleDisclaimerText final : public Component {
public:
    void Setup(bool show);
};

/// Premium's benefits as five bullet lines, filled each time they are shown.
class BulletPointLinesSubscriptionContent final : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateSoftCurrencyBonusLabel(double softBonus);

private:
    void OnEnable() override;

    Ref<ui::BulletPointLine> _exclusiveWeaponsLine;
    Ref<ui::BulletPointLine> _freeTrialWeaponLine;
    Ref<ui::BulletPointLine> _extraCoinsLine;
    Ref<ui::BulletPointLine> _extraEnergyLine;
    Ref<ui::BulletPointLine> _fasterUpgradesLine;
};

/// In the store's test mode: a button that opens the bundle popup for a buy panel's pack whatever the configuration.
class SubscriptionBundleAppleTest final : public Component {
public:
    void Describe(Fields& fields) override;

    void TryToEnable();
    void OverrideConfig();
    void MockUpPackageOnClick();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;

    bool _isLayoutA = true;
    Ref<BuyPanel> _originalBuyPanel;
    Ref<SubscriptionBundlePopup> _subscriptionBundlePopup;
};

}  // namespace karvex::store
