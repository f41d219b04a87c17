#pragma once

#include "base/enum.h"
#include "base/ordered_map.h"
#include "base/ref.h"
#include "engine/math/color.h"

namespace karvex {
class Fields;
}

namespace karvex::gear {

class DecalData;
class GearData;
class PatternData;
class TemporaryBoostData;

// Saves and the servers use these numbers.
KARVEX_ENUM(GearSlot, HeadTop, Eyes, Jaw, Face, BodyArmor, Elbowpads, Hands, Torso, Belt, Kneepads, Legs, Shoes,
            HairStyle);
KARVEX_ENUM(GearRarity, Normal, Rare, Epic, Legendary);
KARVEX_ENUM(GearEthnicity, None, Asian, Black, Caucasian);
KARVEX_ENUM(GearCurrencyType, SoftGear, HardGear, SoftHardGear, None);
KARVEX_ENUM(PvpCharacter, None = -1, Man = 0, Woman = 1);
KARVEX_ENUM(GearTutorialSteps, notStarted, menuHint, gearScreenPopUp, gearTypeSelect, gearTypeInternalHint, gearBuyHint,
            afterGearBuypopUp, finished);
KARVEX_ENUM(RelationType, Ethnicity, AlternateFbx);

/// What is worn in each slot, in the order in which it was put on.
using GearSet = OrderedMap<GearSlot, Ref<GearData>>;

/// False for the slots that are only for looks. A free function beside the enumeration, which can have no members.
bool HasRating(GearSlot slot);

/// How one item stands to another: as its ethnic variant, or as its other model. A plain record that nothing fills.
struct GearRelationItem {
    Ref<GearData> Data;
    RelationType Relation = RelationType::Ethnicity;
    bool IsDefaultFbx = false;
};

/// The colour of each rarity. A plain record, so its fields are public and named without the underscore that their keys
/// in the designers' data carry. No gear screen colours an item by its rarity, so nothing reads it.
struct GearRarityColors {
    Color normalColor;
    Color rareColor;
    Color epicColor;
    Color legendaryColor;

    void Describe(Fields& fields);
    Color GetColor(GearRarity rarity) const;
};

}  // namespace karvex::gear
