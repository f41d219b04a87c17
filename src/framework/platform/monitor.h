#pragma once

#include <string>
#include <string_view>

#include "base/ordered_map.h"

namespace karvex::platform {

/// Hands a module's health events to the device's monitoring library.
class MonitoringAndroidBinding {
public:
    /// Sends one event under its full id; a parameter with an empty key or value is left out, the event still goes.
    static void LogEvent(std::string_view eventId, const OrderedMap<std::string, std::string>& parameters);
};

/// Sends a module's health events, named "<id>.<event>", to the monitoring service.
class Monitor {
public:
    using Parameters = OrderedMap<std::string, std::string>;

    explicit Monitor(std::string id, Parameters defaultParameters = {});

    /// A given parameter replaces the default of its key.
    void LogEvent(std::string_view eventId, const Parameters& parameters = {}) const;

    const std::string& Id() const { return _id; }
    const Parameters& DefaultParameters() const { return _defaultParameters; }

private:
    std::string _id;
    Parameters _defaultParameters;
};

}  // namespace karvex::platform
