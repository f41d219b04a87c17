#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/ref.h"
#include "game/metagame/records/player_profile.h"

namespace karvex::profile {
class IConsumableManager;
}

namespace karvex::store {
class IConsumableItem;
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
    explicit LocalProfileConsumablesSyncer(profile::IConsumableManager& consumableManager);
    void SyncConsumables(const PlayerProfile& serverProfile) override;

private:
    /// Every consumable item by unique id, made on first use.
    std::optional<std::map<std::string, Ref<store::IConsumableItem>, std::less<>>> _consumablesDict;
    Ref<profile::IConsumableManager> _consumableManager;
};

}  // namespace karvex::metagame
