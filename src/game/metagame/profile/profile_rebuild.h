#pragma once

#include "base/ref.h"
#include "game/metagame/records/player_profile.h"

namespace karvex::profile {
class Profile;
}

namespace karvex::metagame {

class ILocalProfileConsumablesSyncer {
public:
    virtual ~ILocalProfileConsumablesSyncer() = default;
    virtual void SyncConsumables(const PlayerProfile& serverProfile) = 0;
};

/// Each consumable takes the server's amount, or none when the server does not list it.
class LocalProfileConsumablesSyncer final : public ILocalProfileConsumablesSyncer {
public:
    explicit LocalProfileConsumablesSyncer(profile::Profile& consumableManager);
    void SyncConsumables(const PlayerProfile& serverProfile) override;

private:
    Ref<profile::Profile> _consumableManager;
};

/// Makes the application's local state match the server's profile, then raises the profile's `UpdatedFromServer`.
/// Ids that the game does not know are skipped. It writes no save.
void RebuildLocalProfileFromServer(const PlayerProfile& serverProfile);

}  // namespace karvex::metagame
