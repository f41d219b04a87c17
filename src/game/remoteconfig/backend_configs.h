#pragma once

#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::remoteconfig {

struct AbTestConfig;

/// The experiments section as the server sends it: a list of {name, group}. Each test is kept as it came, so that one
/// lacking its name or group can be told from one whose texts are empty.
struct AbTestConfigPayload : BaseRemoteConfigPayload<AbTestConfig> {
    std::vector<JsonValue> tests;

    void Describe(Fields& fields) { fields("tests", tests); }
    AbTestConfig Convert() const override;
};

/// The experiments that the game server has put the player in, sorted by name.
struct AbTestConfig : BackendConfig<AbTestConfig, "VornABTests"> {
    using Payload = AbTestConfigPayload;

    struct Test {
        std::string Name;
        std::string Group;

        /// Compared by name and group, ordinally.
        bool operator==(const Test&) const = default;
        /// The name's hash times 397, exclusive-or the group's.
        std::size_t Hash() const {
            const std::hash<std::string> text;
            return (text(Name) * 397) ^ text(Group);
        }
    };

    std::vector<Test> Tests;

    /// Two are the same only as the same list, that is the same record: every delivery counts as a change.
    bool operator==(const AbTestConfig& other) const { return this == &other; }
    bool IsDifferent(const BaseRemoteConfig* otherRemoteConfig) const override { return otherRemoteConfig != this; }
};

struct ForcePinDisableRemoteConfig;

/// The forced map-pin section as the server sends it.
struct ForcePinDisablePayload : BaseRemoteConfigPayload<ForcePinDisableRemoteConfig> {
    bool forceDisablePvpPin = false;
    bool forceDisableEventsPin = false;
    bool forceDisableZivazAruPin = false;

    void Describe(Fields& fields);
    ForcePinDisableRemoteConfig Convert() const override;
};

/// A pin shows on the map only while its flag is true, whatever the server's names suggest.
struct ForcePinDisableRemoteConfig : BackendConfig<ForcePinDisableRemoteConfig, "ForcePinDisableRemoteConfig"> {
    using Payload = ForcePinDisablePayload;

    bool PvpPinOverride = false;
    bool EventsPinOverride = false;
    bool ZivazAruPinOverride = false;

    bool IsDifferent(const BaseRemoteConfig* otherRemoteConfig) const override {
        const auto* other = As<ForcePinDisableRemoteConfig>(otherRemoteConfig);
        return !other || PvpPinOverride != other->PvpPinOverride || EventsPinOverride != other->EventsPinOverride ||
               ZivazAruPinOverride != other->ZivazAruPinOverride;
    }
};

/// The "heartBeat" member of the hit list's section.
struct HitListHeartBeatRemoteConfigPayload {
    bool enabled = false;
    /// A heart-beat part that leaves the interval out keeps the record's 10 seconds: read as 0, the beat would go out
    /// again as soon as each answer came, a request after another for as long as the game runs.
    int timerDelayInSeconds = 10;

    void Describe(Fields& fields);
};

}  // namespace karvex::remoteconfig
