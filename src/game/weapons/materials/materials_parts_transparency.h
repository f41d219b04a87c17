#pragma once

#include <string>

#include "base/ref.h"
#include "game/weapons/materials/materials_model.h"

namespace karvex::weapons {

class WeaponStore;

/// Draws the parts of the shown weapon for which the player holds no material nearly clear; with no material at all,
/// the whole weapon.
class MaterialsPartsTransparency {
public:
    explicit MaterialsPartsTransparency(WeaponStore& weapon) : _weapon(&weapon) {}

    /// The part's name on the 3D model; empty for a part that is none of the five.
    static std::string ToWeaponPartName(MaterialPart part);
    void Set(const WeaponMaterials& weaponMaterials);
    /// Every part whole again.
    void Clear();

private:
    Ref<WeaponStore> _weapon;
};

}  // namespace karvex::weapons
