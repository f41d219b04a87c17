#include "game/weapons/materials/materials_parts_transparency.h"

#include <algorithm>

#include "game/home/rifle_view_transparency.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::weapons {

std::string MaterialsPartsTransparency::ToWeaponPartName(MaterialPart part) {
    switch (part) {
        case MaterialPart::Muzzle: return "Muzzle";
        case MaterialPart::Ammo: return "Ammo";
        case MaterialPart::BodyGrip: return "Grip";
        case MaterialPart::Scope: return "Scope";
        case MaterialPart::Magazine: return "Clip";
    }
    return {};
}

void MaterialsPartsTransparency::Set(const WeaponMaterials& weaponMaterials) {
    if (!_weapon) return;
    const std::vector<MaterialPart> parts = weaponMaterials.Parts();
    if (parts.empty()) {
        home::RifleViewTransparency::SetAllTransparent();
        return;
    }
    home::RifleViewTransparency::SetAllOpaque();
    const home::RifleViewTransparency model(*_weapon);
    // The parts that have a material are made whole again as well: the same model is shown again for the same weapon,
    // and a part faded at an earlier showing must not stay faded once it has its material.
    for (const MaterialPart part : EnumValues<MaterialPart>()) {
        const bool held = std::ranges::find(parts, part) != parts.end();
        model.SetTransparencyForPart(ToWeaponPartName(part), !held);
    }
}

void MaterialsPartsTransparency::Clear() {
    if (!_weapon) return;
    const home::RifleViewTransparency model(*_weapon);
    for (const MaterialPart part : EnumValues<MaterialPart>())
        model.SetTransparencyForPart(ToWeaponPartName(part), false);
}

}  // namespace karvex::weapons
