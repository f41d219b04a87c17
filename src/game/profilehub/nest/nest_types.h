#pragma once

#include <functional>

#include "base/enum.h"
#include "base/ref.h"

namespace karvex::gear {
class GearData;
enum class GearSlot;
}  // namespace karvex::gear

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::profilehub {

/// The Nest's tabs; there is no 0.
KARVEX_ENUM(DezivesNestTabViewTypes, Summary = 1, Missions = 2, Weapons = 3, Gears = 4, PvpArena = 5, ZivazAru = 6,
            Achievements = 7);
KARVEX_ENUM(DezivesNestOverlayViewTypes, Patent = 0, Weapons = 1, Gears = 2);

/// The ways out of the Nest to other screens, which its screen controller binds.
struct DezivesNestButtonCallbacks {
    std::function<void()> OnSquadClicked;
    std::function<void()> OnTotalPowerScoreClicked;
    std::function<void()> OnLegendaryTrophiesClicked;
    std::function<void()> OnPatternBuyClicked;
    std::function<void()> OnDecalBuyClicked;
    std::function<void(gear::GearSlot, Ref<gear::GearData>)> OnGearCheckClicked;
    std::function<void(Ref<weapons::WeaponData>)> OnGoToArsenalClicked;
    std::function<void()> OnWeaponUpgradeClicked;
    std::function<void()> OnChangeNameClicked;
};

}  // namespace karvex::profilehub
