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

/// One weapon in the arsenal's list. Each of its badges is a tag with a background of its own, so there is no shared
/// background to show with either.
class ArsenalWeaponToggle : public Component {
public:
    Signal<ArsenalWeaponToggle&> ToggleChanged;
    Signal<WeaponData&> OnDataSet;

    void Describe(Fields& fields) override;

    Ref<WeaponData> Data() const { return _data; }
    void SetData(WeaponData& weapon);
    bool Value() const;
    /// Does not raise `ToggleChanged`: the arsenal sets every entry's value as it refreshes, and would hear its own
    /// settings back as the player's choices.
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
    Ref<SceneObject> _upgradesArrived;
    Ref<WeaponData> _data;
    /// The toggle widget on the same object, found when the entry is made.
    Ref<Toggle> _toggle;
};

}  // namespace karvex::weapons
