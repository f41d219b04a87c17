#pragma once

#include <functional>
#include <string>

#include "game/metagame/core/handler.h"

namespace karvex::weapons {

/// Asks the game server to grant the upgrades that a weapon comes with.
class FullyUpgradedWeaponsHandler : private metagame::Handler {
public:
    explicit FullyUpgradedWeaponsHandler(metagame::IMetagameCommunication& communication);

    /// The callback hears whether the server upgraded it, and nothing when the request fails.
    void UpgradeWeaponLevel(const std::string& weaponId, int level, std::function<void(bool upgraded)> callback);
};

}  // namespace karvex::weapons
