/*
 * Gives the reconnection settings their default record and binds each setting to the text key it
 * is read by. Those keys must match the stored configuration: after renaming one, its member would
 * keep its initial value.
 */
#include "game/metagame/core/metagame_config.h"

namespace karvex::metagame {

const MetagameConfig MetagameConfig::Default{};

void MetagameConfig::Describe(Fields& fields) {
    fields("ConnectOnResume", ConnectOnResume);
    fields("EnableReconnect", EnableReconnect);
    fields("MaxConnectionTries", MaxConnectionTries);
    fields("ResetExponentialIntervalAfterTries", ResetExponentialIntervalAfterTries);
    fields("EnableReSyncOverlayUi", EnableReSyncOverlayUi);
    fields("ReSyncOverlayUiTimeout", ReSyncOverlayUiTimeout);
    fields("HealthCheckEnabled", HealthCheckEnabled);
    fields("HealthCheckSecondsPeriod", HealthCheckSecondsPeriod);
    fields("HealthCheckSecondsTolerance", HealthCheckSecondsTolerance);
    fields("HealthCheckSecondsToStart", HealthCheckSecondsToStart);
}

}  // namespace karvex::metagame
