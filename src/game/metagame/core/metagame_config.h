#pragma once

#include "framework/remoteconfig/typed_config.h"

namespace karvex::metagame {

/// Tunes reconnection, the resync overlay and the health check. Times are in seconds.
/// The defaults are the members' initial values, as with every configuration record: no `Default` instance is kept
/// beside them, since the record that `Get()` answers starts from those values and keeps them while the configuration
/// is not ready or has no "MetagameConfig" key, which is what a fallback to `Default` would answer.
struct MetagameConfig : remoteconfig::ClientConfig<MetagameConfig, "MetagameConfig"> {
    bool ConnectOnResume = true;
    bool EnableReconnect = true;
    int MaxConnectionTries = 5;
    bool ResetExponentialIntervalAfterTries = false;  // start over instead of giving up
    bool EnableReSyncOverlayUi = true;
    int ReSyncOverlayUiTimeout = 5;
    bool HealthCheckEnabled = false;
    int HealthCheckSecondsPeriod = 10;
    int HealthCheckSecondsTolerance = 10;
    int HealthCheckSecondsToStart = 20;

    void Describe(Fields& fields);
};

}  // namespace karvex::metagame
