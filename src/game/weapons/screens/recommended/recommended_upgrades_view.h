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

/// One of the two weapons as the popup shows it. Its picture comes with its textures (`SetWeapons`).
struct RecommendedWeaponUpgradeData {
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
/// comes in by the popups' own transition: an entrance that starts with its weapons transparent and waits for a key
/// would leave them unseen on a phone, so the popup has none.
class RecommendedUpgradesView final : public WeaponRecommendedPopup {
public:
    static constexpr std::string_view TemplateName = "RecommendedUpgradesPopup";
    static constexpr std::string_view CurrentWeaponFeature = "recommendedupgradecurrweapon";
    static constexpr std::string_view UpgradedWeaponFeature = "recommendedupgradeweapon";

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
    /// Each picture shows once its weapon's textures are on the device, with a download widget over its place until
    /// then.
    void SetWeapons(WeaponData& current, WeaponData& upgraded);
    /// Fills the requirement rows under `attributes` for that weapon. With `showAllIcons` every row shows, met where
    /// its value is not its parameter's default.
    static void UpdateInfoGrid(Transform& attributes, const RecommendedWeaponUpgradeData& weapon,
                               const Params& requirements, const std::vector<Category>& allowed, bool blockProgress,
                               bool showMaxTier, int maxTier, bool showAllIcons);
    /// The download widgets over the two pictures while their textures come; none once they are ready.
    std::vector<Ref<bundles::BundleDownloadUtilView>> DownloadWidgets() const;

private:
    /// The widgets of one of the two weapons, in place of a field of each kind per weapon; `SetImage` sets either
    /// picture. Its picture shows once the weapon's textures are on the device, with a download widget over its place
    /// until then.
    struct Side {
        Ref<Image> image;
        Ref<Label> name;
        Ref<Transform> attributes;
        Ref<RectTransform> downloaderAnchor;
        Ref<WeaponData> weapon;
        Ref<bundles::BundleDownloadUtilView> downloadWidget;
        std::unique_ptr<bundles::BundleDownloadUtilViewController> download;

        Side();
        ~Side();
        void Describe(Fields& fields);
        void SetWeapon(WeaponData& shown, const Ref<SceneObject>& widgetTemplate, std::string_view featureName);
        void SetImage(const Ref<Texture>& texture);
        void DestroyDownload();
    };

    void OnWillDismiss() override;
    void ClickUpgradeWeapon() { OnPressedUpgrade(); }
    void ClickBuyWeapon() { OnPressedBuyWeapon(); }
    void ClickEquip() { OnPressedEquip(); }
    void ClickStartMission() { OnPressedStartMission(true); }
    void ClickCancel() { OnPressedCancel(); }

    Side _currentWeapon;
    Side _upgradedWeapon;
    Ref<SceneObject> _bundleDownloadWidget;
    Ref<SceneObject> _premiumBadge;
    Ref<SceneObject> _discountedArea;
    Ref<SceneObject> _fullPricedArea;
    Ref<SceneObject> _offlineArea;
    /// The price without a discount; the price before the discount, and the one charged.
    Ref<Label> _upgradedWeaponCost;
    Ref<Label> _fullUpgradedWeaponCost;
    Ref<Label> _discountedUpgradedWeaponCost;
    Ref<SceneObject> _buyWeaponButton;
    Ref<SceneObject> _equipOwnedWeaponButton;
};

}  // namespace karvex::weapons
