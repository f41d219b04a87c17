#pragma once

#include <cstdint>
#include <vector>

#include "game/metagame/profile/local_profile_builder.h"

namespace karvex::metagame {

/// Finds where the local side may be ahead of the server. Everything else is simply taken from the server.
class ServerProfileDiffChecker {
public:
    /// The local gold differs from the server's, or the local top region does.
    static bool GoldAndRegionMismatch(std::int64_t localGold, int localTopRegion, const PlayerProfile& serverProfile);
    static bool LevelUpMismatch(int localLevel, const PlayerProfile& serverProfile);
    /// A weapon or a part that the server lacks, a different level, or a running upgrade that it does not know of.
    static bool WeaponsMismatch(const std::vector<PlayerWeaponInfo>& localWeapons, const PlayerProfile& serverProfile);
    static bool EquipsMismatch(const EquippedItems& local, const PlayerProfile& serverProfile);
};

}  // namespace karvex::metagame
