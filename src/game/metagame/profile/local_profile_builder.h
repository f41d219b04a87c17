#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/records/player_profile.h"

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::metagame {

/// What the player has selected and is wearing.
struct EquippedItems {
    std::optional<std::string> weaponId;
    std::vector<std::string> gearIds;
    /// Without the default gear, which the server does not count as owned.
    std::vector<std::string> ownedGearIds;
};

/// Describes the application's local state in the server's records. It only reads.
class LocalProfileBuilder {
public:
    static PlayerCreationProfile BuildLocalPlayerCreationProfile();
    static PlayerProfile BuildLocalPlayerProfile();
    /// Ids, clan, energies and subscriptions are left empty: the server owns them.
    static PrivatePlayerInfo CreatePrivatePlayerInfo();
    /// The owned weapons, as the creation, the migration and the item sync send them.
    static std::vector<PlayerWeaponInfo> GetPlayerWeaponInfos();
    /// The weapon's parts by name, each with its level and the end of its delivery.
    static OrderedMap<std::string, PlayerWeaponPartInfo> BuildUpgradesJson(const weapons::WeaponData& weapon);
    static EquippedItems GetEquippedItems();
    static PlayerCampaignRequest GetCampaignProgress();
};

}  // namespace karvex::metagame
