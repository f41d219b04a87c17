#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "game/weapons/model/recommended_upgrades.h"
#include "game/weapons/screens/recommended/weapon_recommended_popup.h"

namespace karvex {
class Image;
class RectTransform;
}  // namespace karvex

namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::weapons {

/// The player's weapon beside a fully upgraded one that can be bought instead, each against the selected mission.
class RecommendedUpgradesView final : public WeaponRecommendedPopup {
public:
    static constexpr std::string_view TemplateName = "RecommendedUpgradesPopup";
    static constexpr std::string_view CurrentWeaponFeature = "recommendedupgradecurrweapon";
    static constexpr std::string_view UpgradedWeaponFeature = "recommendedupgradeweapon";

    Signal<> OnPressedUpgrade;
    Signal<> OnPressedBuyWeapon;
    Signal<> OnPressedEquip;
    Signal<> OnPressedStartMission;
    Signal<> OnPressedCancel;

    void Describe(Fields& fields) override;
    /// It shows no price until it is given one, or is told that there is none.
    void SetWeapons(WeaponData& current, WeaponData& upgraded);
    void SetCost(const std::optional<RecommendedUpgradeCost>& cost);
    /// The download widgets over the two pictures while their textures come; none once they are ready.
    std::vector<Ref<bundles::BundleDownloadUtilView>> DownloadWidgets() const;

private:
    /// The widgets of one of the two weapons. Its picture shows once the weapon's textures are on the device, with a
    /// download widget over its place until then.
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
        void ShowImage();
        void DestroyDownload();
    };

    void OnWillDismiss() override;
    void ClickUpgradeWeapon() { OnPressedUpgrade(); }
    void ClickBuyWeapon() { OnPressedBuyWeapon(); }
    void ClickEquip() { OnPressedEquip(); }
    void ClickStartMission() { OnPressedStartMission(); }
    void ClickCancel() { OnPressedCancel(); }

    Side _currentWeapon;
    Side _upgradedWeapon;
    Ref<SceneObject> _bundleDownloadWidget;
    Ref<SceneObject> _premiumBadge;
    Ref<SceneObject> _offlineArea;
    /// What is charged, and with a discount what it would have been.
    Ref<Label> _cost;
    Ref<Label> _fullCost;
    Ref<SceneObject> _buyWeaponButton;
    Ref<SceneObject> _equipOwnedWeaponButton;
};

}  // namespace karvex::weapons
