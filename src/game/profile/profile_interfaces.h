#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "game/profile/profile_types.h"
#include "game/pvp/arena_rank.h"

namespace karvex::profile {

/// Whoever keeps one kind of energy. Its two events are signals that it holds, as every event of the game is: the
/// holder raises them and subscribers reach them directly, so no operation stands in between.
class IEnergyHolder {
public:
    virtual ~IEnergyHolder() = default;

    /// Old amount, new amount.
    Signal<int, int> EnergyChanged;
    /// The time left to the next unit.
    Signal<TimeSpan> EnergyRechargeTimeChanged;

    virtual int Energy() const = 0;
    virtual void SetEnergy(int energy) = 0;
    virtual int MaxEnergy() const = 0;
    virtual bool HasSubscriptionExtraFill() const = 0;
    virtual bool IsOnSubscriptionExtraFillGroup() const = 0;
};

/// The player as a payer.
class IPurchaser {
public:
    virtual ~IPurchaser() = default;

    virtual std::int64_t SoftCurrency() const = 0;
    virtual int HardCurrency() const = 0;
    virtual int PVPCurrency() const = 0;
    virtual int GetGenericCurrency(const std::string& name) const = 0;
    /// Empty when the item has no price.
    virtual std::optional<bool> CanAffordWeaponPurchase(weapons::WeaponData& weapon) const = 0;
    virtual bool HasAnyWeaponUpgradeAffordable(weapons::WeaponData& weapon) const = 0;
    /// Empty when the gear has no price in the PvP currency.
    virtual std::optional<bool> CanAffordGearPurchase(gear::GearData& gear) const = 0;
    virtual int GetNumberOfGearUpgradeAffordable(gear::GearData& gear) const = 0;
    virtual pvp::Patent Patent() const = 0;
};

class IWeaponManager {
public:
    virtual ~IWeaponManager() = default;

    /// Owned or not, in the inventory's order.
    virtual const std::vector<Ref<weapons::WeaponData>>& AllWeapons() const = 0;
    /// Empty until the player has chosen one.
    virtual Ref<weapons::WeaponData> SelectedWeapon() const = 0;
    /// Owned, and the opening missions are done. The setter throws for a weapon that fails this; the live events'
    /// bonus screen, which holds the player only as this interface, asks it first so that its tap cannot fail.
    virtual bool CanSelectWeapon(const Ref<weapons::WeaponData>& weapon) const = 0;
    /// Ignores an empty one; throws ArgumentError for one that cannot be selected.
    virtual void SetSelectedWeapon(const Ref<weapons::WeaponData>& weapon) = 0;
};

class IConsumableManager {
public:
    virtual ~IConsumableManager() = default;

    virtual std::vector<Ref<store::IConsumableItem>> AllConsumables() const = 0;
};

}  // namespace karvex::profile
