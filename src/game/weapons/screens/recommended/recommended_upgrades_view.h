#pragma once

#include <optional>
#include <string_view>

#include "game/weapons/model/recommended_upgrades.h"
#include "game/weapons/screens/recommended/weapon_recommended_popup.h"

namespace karvex {
class Image;
}

namespace karvex::weapons {

/// The player's weapon beside a fully upgraded one that can be bought instead, each against the selected mission.
class RecommendedUpgradesView final : public WeaponRecommendedPopup {
public:
    static constexpr std::string_view TemplateName = "RecommendedUpgradesPopup";

    Signal<> OnPressedUpgrade;
    Signal<> OnPressedBuyWeapon;
    Signal<> OnPressedEquip;
    Signal<> OnPressedStartMission;
    Signal<> OnPressedCancel;

    void Describe(Fields& fields) override;
    /// It shows no price until it is given one, or is told that there is none.
    void SetWeapons(WeaponData& current, WeaponData& upgraded);
    void SetCost(const std::optional<RecommendedUpgradeCost>& cost);

private:
    /// The widgets of one of the two weapons.
    struct Side {
        Ref<Image> image;
        Ref<Label> name;
        Ref<Transform> attributes;
        Ref<WeaponData> weapon;

        void Describe(Fields& fields);
        void SetWeapon(WeaponData& shown);
    };

    void OnUpdate() override;
    void ClickUpgradeWeapon() { OnPressedUpgrade(); }
    void ClickBuyWeapon() { OnPressedBuyWeapon(); }
    void ClickEquip() { OnPressedEquip(); }
    void ClickStartMission() { OnPressedStartMission(); }
    void ClickCancel() { OnPressedCancel(); }

    Side _currentWeapon;
    Side _upgradedWeapon;
    Ref<SceneObject> _premiumBadge;
    Ref<SceneObject> _offlineArea;
    /// What is charged, and with a discount what it would have been.
    Ref<Label> _cost;
    Ref<Label> _fullCost;
    Ref<SceneObject> _buyWeaponButton;
    Ref<SceneObject> _equipOwnedWeaponButton;
};

}  // namespace karvex::weapons
