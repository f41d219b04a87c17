#pragma once

#include "base/ref.h"
#include "base/tracked.h"
#include "game/subscriptions/state/subscription_configs.h"

namespace karvex::remoteconfig {
class BackendRemoteConfig;
}

namespace karvex::subscriptions {

/// Holds the energy perks of the multiplayer subscription as the game server's configuration last gave them, for
/// whoever wants them kept rather than read at each use. The game makes none: the multiplayer popup reads
/// `PremiumPlusPopupConfig::Get()` each time it is shown.
class PremiumPlusPerks : public Tracked {
public:
    /// Follows the configuration's changes from now on, and holds its current record at once.
    explicit PremiumPlusPerks(remoteconfig::BackendRemoteConfig& backendConfig);

    /// The record held. Never null: the typed record is read from the moment it is first asked for, and before the
    /// game server's first answer it is the defaults, all 0.
    const PremiumPlusPopupConfig* Config() const { return &_config; }
    /// Stops following the configuration; the record held stays as it was.
    void Finish();

private:
    void OnConfigChanged();

    Ref<remoteconfig::BackendRemoteConfig> _backendConfig;
    PremiumPlusPopupConfig _config;
};

}  // namespace karvex::subscriptions
