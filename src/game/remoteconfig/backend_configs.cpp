/*
 * Turns backend configuration sections from their wire form into the records the game reads.
 * Describe binds the JSON names to fields, and Convert then builds the record from those fields.
 */
#include "game/remoteconfig/backend_configs.h"

#include <algorithm>

#include "base/strings.h"

namespace karvex::remoteconfig {

AbTestConfig AbTestConfigPayload::Convert() const {
    AbTestConfig config;
    for (const JsonValue& test : tests) {
        // An entry is dropped unless both members are strings; one with empty strings stays.
        if (test["name"].IsString() && test["group"].IsString()) {
            config.Tests.push_back({test["name"].AsString(), test["group"].AsString()});
        }
    }
    // Stable, so tests whose names compare equal keep the order in which the server sent them.
    std::ranges::stable_sort(config.Tests, [](const AbTestConfig::Test& left, const AbTestConfig::Test& right) {
        return CompareText(left.Name, right.Name) < 0;
    });
    return config;
}

void ForcePinDisablePayload::Describe(Fields& fields) {
    fields("forceDisablePvpPin", forceDisablePvpPin);
    fields("forceDisableEventsPin", forceDisableEventsPin);
    fields("forceDisableZivazAruPin", forceDisableZivazAruPin);
}

ForcePinDisableRemoteConfig ForcePinDisablePayload::Convert() const {
    ForcePinDisableRemoteConfig config;
    // Copied without negation: a true "forceDisable" flag gives a true override.
    config.PvpPinOverride = forceDisablePvpPin;
    config.EventsPinOverride = forceDisableEventsPin;
    config.ZivazAruPinOverride = forceDisableZivazAruPin;
    return config;
}

void HitListHeartBeatRemoteConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("timerDelayInSeconds", timerDelayInSeconds);
}

}  // namespace karvex::remoteconfig
