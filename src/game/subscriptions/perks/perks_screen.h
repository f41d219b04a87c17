#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "engine/content/asset.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"
#include "game/economy/lootboxes/loot_box_container_view.h"
#include "game/economy/lootboxes/loot_box_info_popup.h"
#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/subscriptions/popup/offer_impression.h"
#include "game/subscriptions/popup/subscription_popup.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
}  // namespace karvex
namespace karvex::home {
class TopBarViewController;
}

namespace karvex::liveevents {
class AsyncBundleDownloaderViewController;
class AsyncLoadingView;
}  // namespace karvex::liveevents
namespace karvex::menus {
class ButtonDialogPopup;
}  // namespace karvex::menus
namespace karvex::store {
class BuyConfirmation;
class BuyItemIap;
class BuyThanks;
class BuyWeaponThanks;
class StoreItemPackData;
}  // namespace karvex::store
namespace karvex::bundles {
class IBundle;
}
namespace karvex::ui {
class IViewSpawner;
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::subscriptions {

class ButtonClaimView;
class MultiplayerSubscriptionInteractor;
class SinglePlayerSubscriptionInteractor;
class SubscriptionPerksLootBoxViewController;
class SubscriptionService;
class SubscriptionPerksView;

namespace view {
/// The face of the perks screen, and the subscription that its purchase panel offers; not the kind of subscription that
/// finds an interactor.
KARVEX_ENUM(SubscriptionType, Singleplayer = 0, Multiplayer = 1, Upgrade = 2);
}  // namespace view

/// The perk keys and the bullet of each face.
class SubscriptionAssetHelper final : public Asset {
public:
    struct SubscriptionAssets {
        view::SubscriptionType type = view::SubscriptionType::Singleplayer;
        std::vector<std::string> perksLocalizationKeyList;
        std::string bulletListIcon;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    SubscriptionAssets GetSubscriptionAssets(view::SubscriptionType type) const;

private:
    std::vector<SubscriptionAssets> _subscriptionAssets;
};

/// The seven products that the perks screen sells.
class SubscriptionReferenceManager final : public Component {
public:
    KARVEX_ENUM(CardType, Weekly = 0, Monthly = 1, Yearly = 2);

    void Describe(Fields& fields) override;
    Ref<store::StoreItemPackData> GetSubscriptionData(CardType cardType, bool isPremiumPlus) const;
    /// The weekly Premium product: without a free trial while the test switch is on or missing.
    Ref<store::StoreItemPackData> WeeklyIap() const;

private:
    Ref<store::StoreItemPackData> _weekly7DaysIap;
    Ref<store::StoreItemPackData> _weeklyFreeTrial7DaysIap;
    Ref<store::StoreItemPackData> _monthlyIap;
    Ref<store::StoreItemPackData> _yearlyIap;
    Ref<store::StoreItemPackData> _weeklyPlus7DaysIap;
    Ref<store::StoreItemPackData> _monthlyPlusIap;
    Ref<store::StoreItemPackData> _yearlyPlusIap;
};

/// The preloaded popups that the perks screen's purchase component shows a purchase with.
struct BuyIAPDependencies {
    Ref<ui::PopupFactory> popupFactory;
    Ref<store::BuyConfirmation> buyConfirmation;
    Ref<store::BuyThanks> buyThanks;
    Ref<store::BuyWeaponThanks> buyWeaponThanks;
    Ref<menus::ButtonDialogPopup> buttonDialogPopup;
};

/// What the perks screen's faces share.
struct SubscriptionPanelViewData {
    std::function<void()> RebuildUI;
    SubscriptionPerksView* subscriptionPerksView = nullptr;
    economy::LootBoxContainerView::ViewInfo lootboxViewInfo;
    SubscriptionPerksLootBoxViewController* subscriptionPerksLootBoxViewController = nullptr;
    bool useTwoColumns = false;
    view::SubscriptionType subscriptionType = view::SubscriptionType::Singleplayer;
    /// Buys the plan the purchase panel offers.
    Ref<store::BuyItemIap> buyItemIap;
    const core::TagLogger* logger = nullptr;
    const SubscriptionReferenceManager* subscriptionReferenceManager = nullptr;
    std::string offerImpressionTrigger;
};

/// One face of the perks screen, or its purchase panel.
class SubscriptionPanelView : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void Show() { GetSceneObject().SetActive(true); }
    virtual void Dismiss() { GetSceneObject().SetActive(false); }
    virtual void SetupUI(const SubscriptionPanelViewData& viewData) { _viewData = viewData; }
    const SubscriptionPanelViewData& ViewData() const { return _viewData; }
    bool Built() const { return _built; }

protected:
    /// The perk lines of the face's type under the container.
    void BuildPerks(view::SubscriptionType type, const Ref<SceneObject>& container, int first = 0, int count = -1);
    /// Whether this set-up is the one that builds the perk lines: the first of the view instance.
    bool StartBuilding();
    /// A frame after the lines came, lays the containers out again and marks the face built.
    void FinishBuilding(std::vector<Ref<SceneObject>> containers);
    static void SetUpper(const Ref<Label>& label, const std::string& key);

    std::string _infoComponentViewTemplate = "subscriptions/PerkLine";
    /// Set by every panel that builds perk lines; the purchase panel builds none and has none.
    Ref<SubscriptionAssetHelper> _assetHelper;
    SubscriptionPanelViewData _viewData;
    bool _built = false;

private:
    // Between the lines being made and the frame after, when the face counts as built. A second set-up in that frame
    // (a subscription change and a check-in can come together) would otherwise add every line a second time.
    bool _building = false;
};

/// A player without a subscription: both subscriptions by their perks, with a button each.
class PremiumUnsubedPanelView final : public SubscriptionPanelView {
public:
    void Describe(Fields& fields) override;
    void SetupUI(const SubscriptionPanelViewData& viewData) override;
    void PurchasePremiumSubscription();
    void PurchasePremiumPlusSubscription();

private:
    Ref<Label> _premiumTitle, _premiumPlusTitle, _getPremiumButton, _getPremiumPlusButton, _bestOffer,
        _energyDisclaimerText;
    Ref<SceneObject> _perksPremiumContainer, _perksPremiumPlusContainer;
};

/// A Premium subscriber: what the multiplayer subscription would add.
class SubscriberPanelView final : public SubscriptionPanelView {
public:
    void Describe(Fields& fields) override;
    void SetupUI(const SubscriptionPanelViewData& viewData) override;
    void PurchasePremiumPlusSubscription();

private:
    Ref<Label> _premiumTitle, _premiumPlusTitle, _benefitsListTitle, _getPremiumPlusButton;
    Ref<SceneObject> _perksPremiumContainer, _perksUpgradeContainer;
};

/// A multiplayer subscriber: its perks and the perks box.
class SubscriberPlusPanelView final : public SubscriptionPanelView {
public:
    void Describe(Fields& fields) override;
    void SetupUI(const SubscriptionPanelViewData& viewData) override;
    const Ref<subscriptions::ButtonClaimView>& ButtonClaimView() const { return _buttonClaimView; }

private:
    Ref<Label> _headerTitle, _perksTitle, _energyDisclaimerText;
    Ref<SceneObject> _newPerksLeftContainer, _newPerksRightContainer;
    Ref<economy::LootBoxContainerView> _lootBoxContainerView;
    Ref<subscriptions::ButtonClaimView> _buttonClaimView;
};

/// One plan of the purchase panel.
class SubscriptionCardView final : public Component {
public:
    void Describe(Fields& fields) override;
    /// The purchase panel hands a card no logger.
    void SetCardData(SubscriptionPopup::ISubscriptionLogger* logger, const Ref<store::StoreItemPackData>& itemData,
                     bool isPremiumPlus, bool selected);
    Ref<store::StoreItemPackData> SelectCard();
    void DeselectCard();
    void OnClick();

private:
    void ApplySize(bool selected);
    /// To the selected or the unselected size, over the animation's duration, laying the row out at each step.
    void TweenSize(bool selected);
    void RebuildLayout();

    SubscriptionReferenceManager::CardType _cardType = SubscriptionReferenceManager::CardType::Weekly;
    Ref<Image> _icon;
    Ref<Label> _subscriptionType, _pricing, _freeTrial;
    Ref<SceneObject> _selectedBackground, _selectedFreeTrial, _selectedDefault, _freeBadge, _bestOfferBadge;
    Sprite _premiumSprite, _premiumPlusSprite;
    /// The row that the cards stand in.
    Ref<RectTransform> _layoutGroupTransform;
    Ref<RectTransform> _rectTransform;
    float _sizeScaleAnimation = 1.1F;
    float _animationDuration = 0.5F;
    Ref<store::StoreItemPackData> _data;
    /// The unselected size, measured the first time the card is drawn.
    Vector2 _size;
};

/// The choice of a plan of one subscription, and its purchase.
class PremiumPurchasePanelView final : public SubscriptionPanelView {
public:
    /// A plan's card and the plan whose product it draws.
    struct SubscriptionCard {
        Ref<SubscriptionCardView> view;
        SubscriptionReferenceManager::CardType type = SubscriptionReferenceManager::CardType::Weekly;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;
    void SetupUI(const SubscriptionPanelViewData& viewData) override;
    void OnSelectCard(SubscriptionCardView& card);
    void PurchaseSubscription();
    void ClosePanel();
    const Ref<store::StoreItemPackData>& SelectedItem() const { return _selectedItem; }

private:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<SubscriptionCard> _subscriptionOfferCards;
    Ref<SceneObject> _premiumPerks, _premiumPlusPerks;
    Ref<Label> _panelTitle, _backButton, _purchaseButton, _privacyPolicy, _termsOfService;
    /// The screen's purchase component, from the view data.
    Ref<store::BuyItemIap> _buyItemIap;
    bool _isPremiumPlusOffer = false;
    Ref<store::StoreItemPackData> _selectedItem;
    std::map<const store::StoreItemPackData*, OfferImpression> _impressionDataMapping;
    /// The null logger, which records nothing, as the screen asks for.
    SubscriptionPopup::ISubscriptionLogger* _logger = &SubscriptionPopup::NullLogger::Default();
};

/// The perks screen's view, from the content bundle "subscription". Its purchase component, on the view's own object,
/// buys the plans that the purchase panel offers.
class SubscriptionPerksView final : public ui::DestructableComponentView {
public:
    struct SubscriptionPanel {
        view::SubscriptionType type = view::SubscriptionType::Singleplayer;
        Ref<SubscriptionPanelView> view;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    /// The screen's state as the faces share it; the rebuild action runs the screen's presentation again.
    void SetupUi(const SubscriptionReferenceManager* subscriptionReferenceManager, std::string localizedStateMessage,
                 bool readyToClaim, std::function<void()> onInfoButtonClicked, bool useTwoColumns,
                 view::SubscriptionType subscriptionType,
                 SubscriptionPerksLootBoxViewController* subscriptionPerksLootBoxViewController,
                 const BuyIAPDependencies& buyIapDependencies, std::function<void()> rebuildUi,
                 const core::TagLogger* logger, std::string offerImpressionTrigger);
    Ref<SubscriptionPanelView> GetPanelView(view::SubscriptionType type) const;
    void ShowPurchasePanel(view::SubscriptionType type);
    void ClosePurchasePanel();

private:
    void EnablePanelView(view::SubscriptionType type);
    /// To the overlay colour with this alpha, over `seconds`; at once for 0.
    void FadeTint(float alpha, float seconds);

    std::vector<SubscriptionPanel> _panelViewList;
    Ref<PremiumPurchasePanelView> _premiumPurchasePanel;
    Ref<SceneObject> _characterImageObject;
    Ref<Image> _backgroundTint;
    Ref<store::BuyItemIap> _buyItemIap;
    Color _overlayColor{0, 0, 0, 0.6F};
    float _transitionDuration = 0.5F;
    Ref<SubscriptionPanelView> _activePanelView;
    SubscriptionPanelViewData _subscriptionViewData;
};

/// The perks screen: the face for the player's state, the perks box, and a panel to buy a plan. While the bundle comes
/// in it shows the shared loading view with the download's progress; no loading view of its own stands beside it.
class SubscriptionPerksScreenViewController final : public menus::MenuScreenViewController {
public:
    static constexpr std::string_view BundleName = "subscription";
    static constexpr std::string_view ViewTemplate = "SubscriptionPerksWindowView";
    static constexpr const char* TapToCollectKey = "TapToCollect";
    static constexpr const char* AvailableInKey = "AvailableIn";

    explicit SubscriptionPerksScreenViewController(const ui::ScreenViewControllerInput& input);
    ~SubscriptionPerksScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    void RebuildScreen() { OnPresent(); }
    void SetTopBarBackAction(std::function<void()> action) { _onDismissView = std::move(action); }
    void OnInfoButtonClicked();
    static view::SubscriptionType GetSubscriptionType();
    static subscriptions::SubscriptionService& SubscriptionService();
    static subscriptions::MultiplayerSubscriptionInteractor& MultiplayerSubscriptionInteractor();
    static subscriptions::SinglePlayerSubscriptionInteractor& SinglePlayerSubscriptionInteractor();
    SubscriptionPerksView* View() const { return _view.Get(); }

    std::string OfferImpressionTrigger;

private:
    void OnBundleReady();
    void OnBundleFailed();
    void SpawnView();
    void Unsubscribe();

    /// The "subscription" bundle as the manifest holds it now. Looked up at each presentation: a screen made before
    /// the manifest came would find no bundle, and, keeping that, would never download it.
    bundles::IBundle* SubscriptionBundle() const;

    core::TagLogger _logger;
    ui::IViewSpawner& _viewSpawner;
    economy::LootBoxPopupInfoViewController _lootBoxPopupInfoViewController;
    Ref<ui::WindowFactory> _windowFactory;
    Ref<ui::PopupFactory> _popupFactory;
    Ref<liveevents::AsyncLoadingView> _asyncLoadingView;
    /// Keeps the download under way, and its events, for as long as the screen is loading.
    std::unique_ptr<liveevents::AsyncBundleDownloaderViewController> _downloader;
    std::shared_ptr<home::TopBarViewController> _topBarViewController;
    Ref<SubscriptionPerksView> _view;
    std::unique_ptr<SubscriptionPerksLootBoxViewController> _subscriptionPerksLootBoxViewController;
    Ref<SubscriptionReferenceManager> _subscriptionReferenceManager;
    BuyIAPDependencies _buyIapDependencies;
    bool _isLoading = true;
    bool _eventsRegistered = false;
    std::function<void()> _onDismissView;
};

}  // namespace karvex::subscriptions
