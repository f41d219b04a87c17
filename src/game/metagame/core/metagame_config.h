#pragma once

#include "framework/remoteconfig/typed_config.h"

namespace karvex::metagame {

/// Tunes reconnection, the resync overlay and the health check. Times are in seconds. `Default` is a record with the
/// members' initial values, and `Get()` lays the "MetagameConfig" key over a record that starts with those same
/// values, so that it answers `Default` while the configuration is not ready or lacks the key.
struct MetagameConfig : remoteconfig::ClientConfig<MetagameConfig, "MetagameConfig"> {
    static const MetagameConfig Default;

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
