#pragma once

#include "base/enum.h"

namespace karvex::mods {

KARVEX_ENUM(ModType, Upgradable, Temporary);
KARVEX_ENUM(ModStatCurve, XPlusOne, TriangleBase1, PowerOf2, DefaultDurationCurve);
KARVEX_ENUM(ModSlotType, Available, Unlockable);
KARVEX_ENUM(ModSlotStatus, Equipped, Empty, Locked);

/// Backgrounds of mod tiles; they share one list of names with `AllModModelBgs`.
KARVEX_ENUM(AllModIconBgs, OwnedUpg = 0, OwnedTemp = 1, EquipUpg = 2, EquipTemp = 3, Empty = 6);
/// Backgrounds of the 3D models of mods.
KARVEX_ENUM(AllModModelBgs, Upg3D = 4, Temp3D = 5);

}  // namespace karvex::mods
