/*
 * Tells which gear slots carry a rating and which colour stands for a rarity.
 */
#include "game/gear/gear_types.h"

#include "base/fields.h"

namespace karvex::gear {

bool HasRating(GearSlot slot) {
    using enum GearSlot;
    return slot != Face && slot != Elbowpads && slot != Belt && slot != Kneepads && slot != HairStyle;
}

void GearRarityColors::Describe(Fields& fields) {
    fields("_normalColor", normalColor);
    fields("_rareColor", rareColor);
    fields("_epicColor", epicColor);
    fields("_legendaryColor", legendaryColor);
}

Color GearRarityColors::GetColor(GearRarity rarity) const {
    switch (rarity) {
        case GearRarity::Rare: return rareColor;
        case GearRarity::Epic: return epicColor;
        case GearRarity::Legendary: return legendaryColor;
        // Normal lands here, as does a number outside the enumeration, so some colour is always
        // returned.
        default: return normalColor;
    }
}

}  // namespace karvex::gear
