#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/routines/routine.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/routine_runner.h"
#include "game/challenges/upgrademania/cached_value.h"
#include "game/gear/gear_types.h"
#include "game/metagame/records/cost.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::gear {
class GearData;
class GearUpgrade;
class IGearManager;
}  // namespace karvex::gear
namespace karvex::metagame {
class IMetagameEventHub;
class IMetagameServerSync;
}  // namespace karvex::metagame
namespace karvex::profile {
class IWeaponManager;
}
namespace karvex::weapons {
class UpgradablePart;
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::challenges {

/// Applies the running manias to every weapon, weapon part and gear item, follows their starts and ends once a second,
/// and keeps for the badges whether any item of a group has a mania discount or requirement change.
class UpgrademaniaService final : public core::IService {
    app::IRoutineRunner* _routineRunner = nullptr;
    RoutineHandle _watchManiasRoutine;

public:
    /// The discounts or their flags may have changed.
    Signal<> UpgrademaniaChanged;

    UpgrademaniaService(app::IRoutineRunner& routineRunner, metagame::IMetagameEventHub& metagameEventHub,
                        metagame::IMetagameServerSync& metagameServerSync,
                        const profile::IWeaponManager* profileOverride = nullptr,
                        const gear::IGearManager* gearManagerOverride = nullptr);
    ~UpgrademaniaService() override;

    const profile::IWeaponManager& Profile() const;
    const gear::IGearManager& GearManager() const;

    /// Clears every mania discount and requirement change, and writes back those that apply now.
    void OnBackendRemoteConfigChange();
    void CheckForExpiredManias();
    void CheckIfAnyManiaStarted(float routineIntervalSecs);
    Routine WatchManias();
    void ResetAggregations();

    void OnWeaponBought(weapons::WeaponData& weapon, metagame::Currency currencyUsed);
    void OnWeaponUpgradeBought(weapons::UpgradablePart& part, metagame::Currency currency);
    void OnWeaponUpgradeDelivered(weapons::UpgradablePart& part, metagame::Currency currency, TimeSpan remainingTime);
    void OnGearBought(gear::GearData& gear, metagame::Currency currencyUsed);
    void OnGearUpgradeBought(gear::GearUpgrade& upgrade, metagame::Currency currency);
    void OnGearUpgradeDelivered(gear::GearUpgrade& upgrade, metagame::Currency currency, TimeSpan remainingTime);
    /// Takes back a refused purchase of a weapon that has a gold price, and gives back the gold it took.
    void OnWeaponBoughtSync(bool success, weapons::WeaponData& weapon, std::int64_t goldPaid = 0);
    void Dispose();

    // The badges' flags.
    CachedValue<bool>& HasManiaDiscountOnAnyWeapon() { return _flags[0]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyWeapon() { return _flags[1]; }
    CachedValue<bool>& HasManiaDiscountOnAnySpecialWeapon() { return _flags[2]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnySpecialWeapon() { return _flags[3]; }
    CachedValue<bool>& HasManiaDiscountOnAnyNonSpecialDeziveRifle() { return _flags[4]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyNonSpecialDeziveRifle() { return _flags[5]; }
    CachedValue<bool>& HasManiaDiscountOnAnyNonSpecialAssaultRifle() { return _flags[6]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyNonSpecialAssaultRifle() { return _flags[7]; }
    CachedValue<bool>& HasManiaDiscountOnAnyNonSpecialShotgun() { return _flags[8]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyNonSpecialShotgun() { return _flags[9]; }
    CachedValue<bool>& HasManiaDiscountOnAnyNonSpecialPistol() { return _flags[10]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyNonSpecialPistol() { return _flags[11]; }
    CachedValue<bool>& HasManiaDiscountOnAnyGear() { return _flags[12]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyGear() { return _flags[13]; }
    CachedValue<bool>& HasManiaDiscountOnAnyFaceGear() { return _flags[14]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyFaceGear() { return _flags[15]; }
    CachedValue<bool>& HasManiaDiscountOnAnyEyesGear() { return _flags[16]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyEyesGear() { return _flags[17]; }
    CachedValue<bool>& HasManiaDiscountOnAnyJawGear() { return _flags[18]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyJawGear() { return _flags[19]; }
    CachedValue<bool>& HasManiaDiscountOnAnyHeadTopGear() { return _flags[20]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyHeadTopGear() { return _flags[21]; }
    CachedValue<bool>& HasManiaDiscountOnAnyBodyArmorGear() { return _flags[22]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyBodyArmorGear() { return _flags[23]; }
    CachedValue<bool>& HasManiaDiscountOnAnyTorsoGear() { return _flags[24]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyTorsoGear() { return _flags[25]; }
    CachedValue<bool>& HasManiaDiscountOnAnyHandsGear() { return _flags[26]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyHandsGear() { return _flags[27]; }
    CachedValue<bool>& HasManiaDiscountOnAnyLegsGear() { return _flags[28]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyLegsGear() { return _flags[29]; }
    CachedValue<bool>& HasManiaDiscountOnAnyShoesGear() { return _flags[30]; }
    CachedValue<bool>& HasManiaRequirementChangeOnAnyShoesGear() { return _flags[31]; }
    /// The gear slots that have flags, in the order of their pairs.
    static constexpr std::array<gear::GearSlot, 9> FlaggedSlots{
        gear::GearSlot::Face,    gear::GearSlot::Eyes,      gear::GearSlot::Jaw,
        gear::GearSlot::HeadTop, gear::GearSlot::BodyArmor, gear::GearSlot::Torso,
        gear::GearSlot::Hands,   gear::GearSlot::Legs,      gear::GearSlot::Shoes};

private:
    void CreateFlags();
    void Changed();

    // The server's services may be shut down before this one, so disposing checks that they are still there.
    Ref<metagame::IMetagameServerSync> _metagameServerSync;
    Ref<metagame::IMetagameEventHub> _metagameEventHub;
    const profile::IWeaponManager* _profileOverride = nullptr;
    const gear::IGearManager* _gearManagerOverride = nullptr;
    // The badges' flags, in the order of their accessors above: held side by side so that they are made and cleared
    // in that order.
    std::array<CachedValue<bool>, 32> _flags;
    bool _disposed = false;
};

}  // namespace karvex::challenges
