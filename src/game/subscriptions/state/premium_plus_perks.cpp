#include "game/subscriptions/state/premium_plus_perks.h"

#include "game/remoteconfig/backend_remote_config.h"

namespace karvex::subscriptions {

PremiumPlusPerks::PremiumPlusPerks(remoteconfig::BackendRemoteConfig& backendConfig) : _backendConfig(&backendConfig) {
    _backendConfig->SubscribeChanged(this, &PremiumPlusPerks::OnConfigChanged);
    OnConfigChanged();
}

// A configuration gone first took its subscriptions with it.
void PremiumPlusPerks::Finish() {
    if (_backendConfig) _backendConfig->ConfigUpdated.Unsubscribe(this, &PremiumPlusPerks::OnConfigChanged);
}

// A copy, as a record delivered later must not change the one held once this has stopped following them.
void PremiumPlusPerks::OnConfigChanged() {
    _config = PremiumPlusPopupConfig::Get();
}

}  // namespace karvex::subscriptions
