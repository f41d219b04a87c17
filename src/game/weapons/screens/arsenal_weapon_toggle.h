#pragma once

#include <string>

#include "base/signal.h"
#include "engine/scene/scene_object.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Image;
class Label;
class Toggle;
}  // namespace karvex

namespace karvex::weapons {

/// One weapon in the arsenal's list.
class ArsenalWeaponToggle : public Component {
public:
    Signal<WeaponData&> OnDataSet;

    void Describe(Fields& fields) override;

    Ref<WeaponData> Data() const { return _data; }
    void SetData(WeaponData& weapon);
    bool Value() const;
    /// Also draws the entry again; a change raises `ToggleChanged`, as the player's does.
    void SetValue(bool isOn);
    void UpdateUI();

private:
    void OnCreate() override;
    /// While enabled it follows the upgrade discounts' event, which may change what it shows.
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void UpdateUpgradesArrived();
    bool HasCountdown() const;

    /// The weapon's side picture. The entry sets it itself: a template cannot hang a handler on `OnDataSet`, which is
    /// where the picture would otherwise be given.
    Ref<Image> _picture;
    Ref<Label> _titleLabel;
    Ref<Label> _tierLabel;
    std::string _tierText;
    Ref<SceneObject> _ownedObject;
    Ref<Label> _discountLabel;
    Ref<Label> _discountTimeLabel;
    Ref<SceneObject> _discountGroup;
    std::string _discountText;
    Ref<SceneObject> _limitedAvailabilityGroup;
    /// Behind both badges.
    Ref<SceneObject> _discountBG;
    Ref<SceneObject> _upgradesArrived;
    Ref<WeaponData> _data;
    /// The toggle widget on the same object, found when the entry is made.
    Ref<Toggle> _toggle;

public:
    Signal<ArsenalWeaponToggle&> ToggleChanged;
};

}  // namespace karvex::weapons
