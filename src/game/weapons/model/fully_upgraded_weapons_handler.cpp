/*
 * Sends a weapon's id and level to the game server and reduces the answer to a yes or no for the
 * caller.
 */
#include "game/weapons/model/fully_upgraded_weapons_handler.h"

#include "base/fields.h"

namespace karvex::weapons {

void FullyUpgradedWeaponsHandler::FullyUpgradeWeaponRequest::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("level", level);
    fields("upgradeSilencer", upgradeSilencer);
}

void FullyUpgradedWeaponsHandler::FullyUpgradeWeaponResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("weaponInfo", weaponInfo);
}

// The class declares the route builder before the sender, so it is already built when the sender's
// constructor receives it; that order must stay.
FullyUpgradedWeaponsHandler::FullyUpgradedWeaponsHandler(metagame::IMetagameCommunication& communication)
    : _handlerSender(communication, _routesBuilder) {}

void FullyUpgradedWeaponsHandler::UpgradeWeaponLevel(const std::string& weaponId, int level,
                                                     std::function<void(bool upgraded)> callback) {
    // A failed request is not reported: the weapon keeps its upgrades.
    _handlerSender.Send<FullyUpgradeWeaponResponse>(
        FullyUpgradeWeaponRequest{.weaponId = weaponId, .level = level, .upgradeSilencer = false}, upgradeWeaponRoute,
        [callback = std::move(callback)](const FullyUpgradeWeaponResponse& answer) {
            // An answer without a weapon reports false. An empty callback is accepted and skipped.
            if (callback) callback(answer.weaponInfo.has_value());
        });
}

}  // namespace karvex::weapons
