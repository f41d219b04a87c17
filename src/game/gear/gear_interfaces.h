#pragma once

#include <vector>

#include "game/gear/gear_types.h"

namespace karvex::gear {

/// What the gear's helpers need of the gear manager: the catalogue, what is worn, and the applied boosts, each as its
/// own boost type, the only one of its kind.
class IGearManager {
public:
    virtual ~IGearManager() = default;

    virtual const std::vector<Ref<GearData>>& AllGearList() const = 0;
    virtual GearSet EquippedGear() const = 0;
    virtual void AwardGear(const Ref<GearData>& gear) = 0;
    virtual void EquipGear(const Ref<GearData>& gear) = 0;
    /// Announces the gear rating as it stands.
    virtual void TriggerGearRatingChanged() = 0;
    virtual Ref<PatternData> CurrentAppliedPattern() const = 0;
    /// Announces both applied boosts.
    virtual void SetCurrentAppliedPattern(const Ref<PatternData>& pattern) = 0;
    virtual Ref<DecalData> CurrentAppliedDecal() const = 0;
    virtual void SetCurrentAppliedDecal(const Ref<DecalData>& decal) = 0;
};

}  // namespace karvex::gear
