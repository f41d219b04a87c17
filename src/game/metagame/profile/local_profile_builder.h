#pragma once

#include <string>
#include <vector>

#include "base/ref.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/records/player_profile.h"

namespace karvex::gear {
class GearManager;
}

namespace karvex::mods {
class ModManager;
}

namespace karvex::profile {
class Profile;
}

namespace karvex::store {
class Store;
}

namespace karvex::metagame {

/// The top region of the profile with the numbers of the top levels of its spec-ops and primary lists; -1 for a list
/// with none won.
PlayerHandler::PlayerCampaignRequest CampaignProgressOf(const profile::Profile& profile);

/// Describes the player's local state in the server's records, for the creation and the migration of the player. It
/// only reads.
class LocalProfileBuilder : public Tracked {
public:
    LocalProfileBuilder(profile::Profile& profile, store::Store& store, gear::GearManager& gearManager,
                        mods::ModManager& modManager);

    std::string UserId() const;
    PlayerCreationProfile BuildLocalPlayerCreationProfile() const;
    PlayerProfile BuildLocalPlayerProfile() const;
    /// Ids, clan, energies and subscriptions are left empty: the server owns them.
    PrivatePlayerInfo CreatePrivatePlayerInfo() const;
    /// The owned weapons, in the profile's order, each with its parts.
    std::vector<PlayerWeaponInfo> GetPlayerWeaponInfos() const;

private:
    std::vector<PlayerGearInfo> GetPlayerGearInfos() const;
    std::vector<TemporaryBoostInfo> GetTemporaryBoostInfos() const;
    std::vector<PlayerModInfo> GetPlayerModInfos() const;

    Ref<profile::Profile> _profile;
    Ref<gear::GearManager> _gearManager;
    Ref<store::Store> _store;
    Ref<mods::ModManager> _modManager;
};

}  // namespace karvex::metagame
