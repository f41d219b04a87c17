#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popup_info_view.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/ui_control.h"
#include "game/economy/lootboxes/loot_box_asset_table.h"
#include "game/economy/lootboxes/loot_box_records.h"

namespace karvex {
class Button;
class Image;
class Label;
class Transform;
}  // namespace karvex

namespace karvex::bundles {
class BundleDownloadUtilView;
}

namespace karvex::economy {

class CompositeBundleContainer;
class LootBoxData;

/// The odds of a box in the shared information popup: one section for each kind of reward.
class LootBoxPopupInfoViewController {
public:
    explicit LootBoxPopupInfoViewController(ui::PopupInfoViewController popupInfoViewController)
        : _popupInfoViewController(std::move(popupInfoViewController)) {}

    void OpenPopupInfo(const LootBox* lootBox);
    /// "33.33% chance of 1 - 2 Coins" for each tier, and the list of what gives them.
    static std::vector<std::string> CreateInfoFieldsForRewardGroupInfo(const RewardGroupInfo& group,
                                                                       const LootBox& lootBox);
    /// "• 33.33% Kestrel " for each reward of that kind.
    static std::string GetProbabilitiesByItemType(const std::string& type, const LootBox& lootBox);
    static std::string BuildShardsInfoText(const LootBox& lootBox);

private:
    ui::PopupInfoViewController _popupInfoViewController;
};

/// One kind of reward on the box's info popup: its picture, its name, its range and its whole chance.
class LootBoxItemInfoView : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup(const RewardGroupInfo& group, std::function<void()> onInfoButtonClicked);
    void SetTexture(const Sprite& texture);
    const RewardGroupInfo& Group() const { return _rewardGroupInfo; }
    const Ref<bundles::BundleDownloadUtilView>& BundleDownloadUtilView() const { return _bundleDownloadUtilView; }

    /// The smallest minimum and the largest maximum, as the player sees them.
    static std::array<std::int64_t, 2> GroupInfoMinMax(const RewardGroupInfo& group);
    static float GroupInfoPercentage(const RewardGroupInfo& group);

private:
    Ref<Image> _currencyImage;
    Ref<Image> _weaponImage;
    Ref<Image> _gearImage;
    Ref<Image> _shardImage;
    Ref<Image> _patternAndDecalImage;
    Ref<Label> _itemName;
    Ref<Label> _itemDropPercentage;
    Ref<Label> _minMaxText;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
    Ref<Button> _infoButton;
    RewardGroupInfo _rewardGroupInfo;
};

/// A box before it is bought: its name, picture and price, and a card for each kind of reward.
class LootBoxInfoPopupView : public ui::PopupView, public ui::IBackButtonController {
public:
    static constexpr std::string_view TemplateName = "LootBoxInfoPopup";
    /// The width of a card row in units.
    static constexpr int horizontalLayoutSizeCount = 5;

    /// One entry of a box's reward table as its store card describes it; the popup draws its cards from the box's
    /// reward groups instead.
    struct LootBoxItemInfo {
        /// The item's id, or its type's text when it has none.
        std::string ItemID;
        std::string ItemName;
        std::array<std::int64_t, 2> MinMax{};
        economy::LootBoxItemType ItemType;
        double ItemPercentage = 0;
        /// The container of the item's pictures, when there is one.
        economy::CompositeBundleContainer* CompositeBundleContainer = nullptr;
    };

    void Describe(Fields& fields) override;

    /// `lootBoxItemInfos` is taken and not read: the cards are drawn from the box's reward groups.
    void Show(const std::string& lootBoxBundleName, const std::string& lootBoxName, int lootBoxPrice,
              const std::vector<LootBoxItemInfo>& lootBoxItemInfos, std::vector<RewardGroupInfo> rewardGroupInfos,
              std::function<void()> onDismiss, std::function<void()> onBuy, std::function<void()> onOpenPopupInfo);
    /// Lays the cards out in rows of five units, a weapon's or gear's card taking two.
    void CreateGroupInfos(const std::vector<RewardGroupInfo>& groups);
    void OnLootBoxBundleReady(const Sprite& backgroundSprite, const Sprite& iconSprite);
    void Dismiss(bool instant = false) override;
    bool HasBackButtonControl() const override { return true; }
    /// The back key closes the popup as its close button does.
    void OnGoBackClicked() override { Dismiss(); }

    /// The download views by the bundle they wait for.
    using BundleDownloadUtilViews = std::map<std::string, std::vector<Ref<bundles::BundleDownloadUtilView>>>;

    BundleDownloadUtilViews& BundleDownloadUtilViewDict() { return _bundleDownloadUtilViewDict; }
    /// The item rows of this showing, for the loot boxes' tests.
    const std::vector<Ref<LootBoxItemInfoView>>& ItemInfoViews() const { return _lootBoxItemInfoViews; }

private:
    Ref<Label> _lootBoxName;
    Color _lootBoxNameColor = Color::White;
    Ref<Image> _lootBoxBackgroundImage;
    Ref<Image> _lootBoxIconImage;
    Ref<Transform> _contentParent;
    Ref<Button> _closeBtn;
    Ref<Button> _buyBtn;
    Ref<Label> _priceText;
    Ref<bundles::BundleDownloadUtilView> _backgroundDownloadUtilView;
    Ref<bundles::BundleDownloadUtilView> _iconDownloadUtilView;
    Ref<SceneObject> _rowTemplate;
    Ref<LootBoxItemInfoView> _smallCardTemplate;
    Ref<LootBoxItemInfoView> _wideCardTemplate;

    std::vector<Ref<LootBoxItemInfoView>> _lootBoxItemInfoViews;
    std::vector<RewardGroupInfo> _rewardGroupInfos;
    std::string _lootBoxBundleName;
    Signal<> _onDismiss;
    std::function<void()> _onOpenPopupInfo = [] {};
    std::function<void()> _buyAction;
    BundleDownloadUtilViews _bundleDownloadUtilViewDict;
};

/// Opens a box's info popup from its store card.
class LootBoxInfoPopupViewController : public Tracked {
public:
    LootBoxInfoPopupViewController(const Ref<LootBoxInfoPopupView>& view, const LootBoxData& lootBoxData,
                                   LootBoxPopupInfoViewController lootBoxPopupInfoViewController);

    /// `lootBoxName` with its colour markup, `lootBoxPrice` as the player sees it.
    void ShowPopup(const std::string& lootBoxName, int lootBoxPrice, CompositeBundleContainer* lootBoxBundleContainer,
                   const std::vector<LootBoxInfoPopupView::LootBoxItemInfo>& lootBoxItemInfos,
                   std::function<void()> onBuyButtonClicked);
    /// Shows the download of the box bundle on every view waiting for it, or the box's pictures at once when it is in.
    void RequestBundles(const LootBoxInfoPopupView::BundleDownloadUtilViews& bundleDownloadUtilViews,
                        CompositeBundleContainer* lootBoxBundleContainer);
    void OpenInfoPopup();
    void OnLootBoxBundleReady();
    void OnBundleReady(const std::string& bundleID);

private:
    Ref<LootBoxInfoPopupView> _view;
    // Copies, since the service replaces its boxes when new definitions come.
    LootBox _lootBox;
    Ref<LootBoxItemData> _itemData;
    LootBoxPopupInfoViewController _popupInfo;
    /// "loot-box", the bundle that the popup's pictures come from.
    std::string _lootBoxBundleName;
};

}  // namespace karvex::economy
