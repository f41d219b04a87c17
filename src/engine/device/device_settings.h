#pragma once

#include <optional>
#include <string>

#include "engine/device/device.h"

namespace karvex {

class Fields;

/// The "device" settings. What is absent is asked of the machine, except that a headless engine is an online
/// "en-US" device on UTC, so that tests and scripts run alike everywhere.
struct DeviceSettings {
    std::string platform = "android";
    std::optional<std::string> locale;
    std::optional<std::string> timeZone;
    std::optional<std::string> uniqueId;
    std::optional<int> memoryMegabytes;
    std::optional<Reachability> reachability;
    std::optional<std::string> helpCenterUrl;
    std::optional<bool> tiltSensor;
    /// The id that the device lends apps for advertising; this machine lends none unless it is set.
    std::string advertisingId;

    static DeviceSettings Current();
    void Describe(Fields& fields);
};

}  // namespace karvex
