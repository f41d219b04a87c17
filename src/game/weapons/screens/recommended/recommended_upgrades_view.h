#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/weapons/model/params.h"
#include "game/weapons/model/recommended_upgrades.h"
#include "game/weapons/screens/recommended/weapon_recommended_popup.h"

namespace karvex {
class Image;
class RectTransform;
class Texture;
}  // namespace karvex

namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::weapons {

/// Prices as shown: hard currency in display units.
struct RecommendedWeaponCostData {
    std::int64_t weaponFullCost = 0;
    std::int64_t weaponDiscountedCost = 0;
    float weaponDiscount = 0;
};

/// One of the two weapons as the popup shows it.
struct RecommendedWeaponUpgradeData {
    Ref<Texture> image;
    std::string weaponName;
    bool premiumOnly = false;
    bool owned = false;
    int tier = 0;
    Category weaponCategory = Category::None;
    Params weaponAttributes;
    RecommendedWeaponCostData costData;
};

/// What the selected mission asks of a weapon.
struct MissionRequirements {
    Params recommendedParameters;
    std::vector<Category> allowedCategories;
    bool shouldShowMaxTier = false;
    int maxTier = 0;
};

struct RecommendedUpgradesData {
    RecommendedWeaponUpgradeData currentWeapon;
    RecommendedWeaponUpgradeData upgradedWeapon;
    MissionRequirements missionRequirements;
};

/// The player's weapon beside a fully upgraded one that can be bought instead, each against the selected mission. It
/// comes in by the popups' own transition; the trial entrance of `RecommendedUpgradesViewAnimation` is switched off.
class RecommendedUpgradesView final : public WeaponRecommendedPopup {
public:
    static constexpr std::string_view TemplateName = "RecommendedUpgradesPopup";

    Signal<> OnPressedUpgrade;
    Signal<> OnPressedBuyWeapon;
    Signal<> OnPressedEquip;
    /// True from the popup's own start button.
    Signal<bool> OnPressedStartMission;
    Signal<> OnPressedCancel;
    /// Whether the prices are the server's; without it they are taken to be.
    std::function<bool()> IsSynced;

    void Describe(Fields& fields) override;
    void SetData(const RecommendedUpgradesData& data);
    /// Hides every price, while the server has not yet answered.
    void HidePrices();
    /// Each shows its picture once it is given one.
    void SetCurrentWeaponImage(const Ref<Texture>& texture);
    void SetUpgradedWeaponImage(const Ref<Texture>& texture);
    /// A copy of the download widget in the area of the current or the offered weapon, fitted to its anchor; the
    /// weapon's picture is hidden until it comes.
    Ref<bundles::BundleDownloadUtilView> PlaceDownloadWidget(bool upgraded);
    /// Fills the requirement rows under `attributes` for that weapon. With `showAllIcons` every row shows, met where
    /// its value is not its parameter's default.
    static void UpdateInfoGrid(Transform& attributes, const RecommendedWeaponUpgradeData& weapon,
                               const Params& requirements, const std::vector<Category>& allowed, bool blockProgress,
                               bool showMaxTier, int maxTier, bool showAllIcons);
    /// The download widgets over the two pictures while their textures come; none once they are ready.
    std::vector<Ref<bundles::BundleDownloadUtilView>> DownloadWidgets() const;
    /// The popup starts nothing by itself when it closes.
    void SetStartMissionOnDismiss(bool /*startMission*/) override {}

private:
    void ClickUpgradeWeapon() { OnPressedUpgrade(); }
    void ClickBuyWeapon() { OnPressedBuyWeapon(); }
    void ClickEquip() { OnPressedEquip(); }
    void ClickStartMission() { OnPressedStartMission(true); }
    void ClickCancel() { OnPressedCancel(); }

    Ref<SceneObject> _currentWeapon;
    Ref<SceneObject> _upgradedWeapon;
    Ref<Image> _currentWeaponImage;
    Ref<Image> _upgradedWeaponImage;
    Ref<Label> _currentWeaponNameText;
    Ref<Label> _upgradedWeaponNameText;
    Ref<Transform> _currentWeaponAttributes;
    Ref<Transform> _upgradedWeaponAttributes;
    Ref<RectTransform> _currentWeaponDownloaderAnchor;
    Ref<RectTransform> _upgradedWeaponDownloaderAnchor;
    Ref<SceneObject> _premiumBadge;
    Ref<SceneObject> _discountedArea;
    Ref<SceneObject> _fullPricedArea;
    Ref<SceneObject> _offlineArea;
    /// The price without a discount; the price before the discount, and the one charged.
    Ref<Label> _upgradedWeaponCost;
    Ref<Label> _fullUpgradedWeaponCost;
    Ref<Label> _discountedUpgradedWeaponCost;
    Ref<SceneObject> _buyWeaponButton;
    Ref<SceneObject> _equippedOwnedWeaponButton;
    Ref<SceneObject> _bundleDownloadWidget;

    RecommendedUpgradesData _data;
};

}  // namespace karvex::weapons
