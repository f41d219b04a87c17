#pragma once

#include <vector>

#include "base/date_time.h"
#include "game/gear/gear_types.h"

namespace karvex::gear {

/// What every temporary boost answers: when its current use ends, and the start of a use.
class ITemporaryBoost {
public:
    virtual ~ITemporaryBoost() = default;

    virtual DateTime ExpiresAt() const = 0;
    virtual void SetExpiresAt(DateTime expiresAt) = 0;
    /// Uses a unit, if there is one, and starts the time.
    virtual void SetEquipped() = 0;
};

/// Marks a boost as a pattern.
class IPattern {
public:
    virtual ~IPattern() = default;
};

/// Marks a boost as a decal.
class IDecal {
public:
    virtual ~IDecal() = default;
};

/// What the gear's helpers need of the gear manager: the catalogue, what is worn, and the applied boosts.
class IGearManager {
public:
    virtual ~IGearManager() = default;

    virtual const std::vector<Ref<GearData>>& AllGearList() const = 0;
    virtual GearSet EquippedGear() const = 0;
    virtual void AwardGear(const Ref<GearData>& gear) = 0;
    virtual void EquipGear(const Ref<GearData>& gear) = 0;
    /// Announces the gear rating as it stands.
    virtual void TriggerGearRatingChanged() = 0;
    virtual Ref<IPattern> CurrentAppliedPatternInterface() const = 0;
    /// One that is not a `PatternData` is stored as none. Announces both applied boosts.
    virtual void SetCurrentAppliedPatternInterface(const Ref<IPattern>& pattern) = 0;
    virtual Ref<IDecal> CurrentAppliedDecalInterface() const = 0;
    /// One that is not a `DecalData` is stored as none. Announces both applied boosts.
    virtual void SetCurrentAppliedDecalInterface(const Ref<IDecal>& decal) = 0;
    /// None unless the applied pattern is a `PatternData`.
    virtual Ref<PatternData> CurrentAppliedPattern() const = 0;
    /// Announces both applied boosts.
    virtual void SetCurrentAppliedPattern(const Ref<PatternData>& pattern) = 0;
    virtual Ref<DecalData> CurrentAppliedDecal() const = 0;
    virtual void SetCurrentAppliedDecal(const Ref<DecalData>& decal) = 0;
};

}  // namespace karvex::gear
