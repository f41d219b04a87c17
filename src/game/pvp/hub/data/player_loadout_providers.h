#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/enum.h"
#include "base/ref.h"
#include "base/time_span.h"
#include "game/gear/gear_types.h"

namespace karvex::gear {
class GearManager;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex::pvp {

/// The slots of a PvP loadout. Elbow, Belt and Knees are never filled: the gear manager folded those slots into the
/// shirt and the pants.
KARVEX_ENUM(GearSlotType, Eye, Face, Head, Vest, Shirt, Elbow, Hands, Belt, Pants, Knees, Shoes, Skin, HairStyle);

/// The PvP slot of a slot of the gear manager; none for the three it folded away.
std::optional<GearSlotType> ToGearSlotType(gear::GearSlot slot);

/// One slot of the PvP loadout: what its gear defends, and the best any gear of that slot can.
struct GearStatus {
    GearSlotType GearSlot = GearSlotType::Head;
    std::string Id;
    int DefensePoints = 0;
    int BestInSlotPoints = 0;

    /// 0 when no gear of the slot defends anything.
    float BestInSlotRatio() const {
        return BestInSlotPoints > 0 ? static_cast<float>(DefensePoints) / static_cast<float>(BestInSlotPoints) : 0;
    }
};

struct PlayerGears {
    std::map<GearSlotType, GearStatus> EquippedGears;
    int TotalDefensePoints() const;
};

/// The selected rifle as the arena counts it.
struct WeaponStatus {
    int CurrentDamage = 0;
};

/// An applied pattern or decal with its time.
struct PlayerTemporaryBoost {
    bool HasTemporaryBoostEquipped = false;
    Ref<gear::TemporaryBoostData> TemporaryBoostData;
    TimeSpan RemainingDuration;
    TimeSpan TotalDuration;
};

class IPlayerGearProvider {
public:
    virtual ~IPlayerGearProvider() = default;
    virtual PlayerGears GetPlayerGears() const = 0;
};

class IPlayerDecalProvider {
public:
    virtual ~IPlayerDecalProvider() = default;
    virtual PlayerTemporaryBoost GetPlayerDecal() const = 0;
};

class IPlayerPatternProvider {
public:
    virtual ~IPlayerPatternProvider() = default;
    virtual PlayerTemporaryBoost GetPlayerPattern() const = 0;
};

/// The equipped gear by PvP slot, each against the full rating of the slot's highest tier, as the catalogue stood when
/// the provider was made.
class PlayerGearProvider : public IPlayerGearProvider {
public:
    explicit PlayerGearProvider(const gear::GearManager& gearManager);
    PlayerGears GetPlayerGears() const override;

private:
    const gear::GearManager& _gearManager;
    std::map<gear::GearSlot, int> _maxRatingPerSlot;
    /// The PvP slot of each slot of the gear manager that has one.
    const std::map<gear::GearSlot, GearSlotType> _gearEnumTranslator;
};

/// The applied decal, with its time left by the trusted clock.
class PlayerDecalProvider : public IPlayerDecalProvider {
public:
    explicit PlayerDecalProvider(const gear::GearManager& gearManager) : _gearManager(gearManager) {}
    PlayerTemporaryBoost GetPlayerDecal() const override;

private:
    const gear::GearManager& _gearManager;
};

class PlayerPatternProvider : public IPlayerPatternProvider {
public:
    explicit PlayerPatternProvider(const gear::GearManager& gearManager) : _gearManager(gearManager) {}
    PlayerTemporaryBoost GetPlayerPattern() const override;

private:
    const gear::GearManager& _gearManager;
};

/// The three providers over one gear manager, as the hub hands them out: the hub makes one of each, and holding them
/// together lets it keep them in one place for as long as the tabs it hands them to.
struct PlayerLoadoutProviders {
    explicit PlayerLoadoutProviders(const gear::GearManager& gearManager)
        : Gear(gearManager), Decal(gearManager), Pattern(gearManager) {}

    PlayerGearProvider Gear;
    PlayerDecalProvider Decal;
    PlayerPatternProvider Pattern;
};

}  // namespace karvex::pvp
