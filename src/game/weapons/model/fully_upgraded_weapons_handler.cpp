#include "game/weapons/model/fully_upgraded_weapons_handler.h"

#include "base/fields.h"

namespace karvex::weapons {

FullyUpgradedWeaponsHandler::FullyUpgradedWeaponsHandler(metagame::IMetagameCommunication& communication)
    : Handler(communication, "itemHandler") {}

void FullyUpgradedWeaponsHandler::UpgradeWeaponLevel(const std::string& weaponId, int level,
                                                     std::function<void(bool upgraded)> callback) {
    const JsonValue request = JsonValue::Object({{"weaponId", weaponId}, {"level", level}, {"upgradeSilencer", false}});
    SendQuery<JsonValue>("fullyUpgradeWeapon", request, "weaponInfo",
                         [callback = std::move(callback)](bool success, const JsonValue& weaponInfo) {
                             if (success && callback) callback(weaponInfo.IsObject());
                         });
}

}  // namespace karvex::weapons
