#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/metagame/core/handler.h"
#include "game/metagame/records/player_profile.h"

namespace karvex::weapons {

/// Asks the game server to grant the upgrades that a weapon comes with.
class FullyUpgradedWeaponsHandler {
public:
    static constexpr std::string_view handlerName = "itemHandler";
    static constexpr std::string_view upgradeWeaponRoute = "fullyUpgradeWeapon";

    struct FullyUpgradeWeaponRequest {
        std::string weaponId;
        int level = 0;
        /// The silencer is never part of it.
        bool upgradeSilencer = false;

        void Describe(Fields& fields);
    };

    struct FullyUpgradeWeaponResponse : metagame::BasePayloadResponse {
        /// The weapon as the server now holds it; none when it did not upgrade it.
        std::optional<metagame::PlayerWeaponInfo> weaponInfo;

        void Describe(Fields& fields);
    };

    explicit FullyUpgradedWeaponsHandler(metagame::IMetagameCommunication& communication);

    /// The callback hears whether the server upgraded it, and nothing when the request fails.
    void UpgradeWeaponLevel(const std::string& weaponId, int level, std::function<void(bool upgraded)> callback);

private:
    net::RouteBuilder _routesBuilder{metagame::ServerNames::Metagame, handlerName};
    metagame::HandlerSender _handlerSender;
};

}  // namespace karvex::weapons
