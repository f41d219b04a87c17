#pragma once

#include "base/enum.h"

namespace karvex::weapons {

KARVEX_ENUM(Category, None, DeziveRifle, AssaultRifle, Shotgun, Pistol);

/// The family of currencies that a weapon is sold in.
KARVEX_ENUM(WeaponCurrencyType, SoftWeapon, HardWeapon, SoftHardWeapon, None, Generic);

/// The name of a value is the name of the part that it designates.
KARVEX_ENUM(WeaponPart, Silencer, Muzzle, Body, Ammo, Grip, Scope, Clip);

KARVEX_ENUM(Param, Level, Range, FireRate, Silenced, Damage, HeadshotDamageBonus, Stability, NormalizedStability,
            ClipSize, ReloadTime, MaxZoom, ZoomLevels, PartTemplates, ShotCount, Spread);

class IParams;
class WeaponBuyableInfo;
class Params;
class UpgradablePart;
class WeaponData;

}  // namespace karvex::weapons
