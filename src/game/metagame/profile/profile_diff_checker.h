#pragma once

#include "game/metagame/records/player_profile.h"

namespace karvex::gear {
class GearManager;
}

namespace karvex::profile {
class Profile;
}

namespace karvex::store {
class Store;
}

namespace karvex::metagame {

/// Finds where the local side may be ahead of the server. Everything else is simply taken from the server.
class ServerProfileDiffChecker {
public:
    /// The local gold differs from the server's, or the local top region does.
    static bool GoldAndRegionMismatch(const profile::Profile& localProfile, const PlayerProfile& serverProfile);
    static bool LevelUpMismatch(const profile::Profile& localProfile, const PlayerProfile& serverProfile);
    /// An owned weapon or a part that the server lacks, a different level, or a running upgrade that it does not know
    /// of.
    static bool WeaponsMismatch(const profile::Profile& localProfile, const PlayerProfile& serverProfile,
                                const store::Store& store);
    static bool EquipsMismatch(const profile::Profile& localProfile, const PlayerProfile& serverProfile,
                               const gear::GearManager& gearManager);
};

}  // namespace karvex::metagame
