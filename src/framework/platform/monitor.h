#pragma once

#include <string>
#include <string_view>

#include "base/ordered_map.h"

namespace karvex::platform {

/// Sends a module's health events, named "<id>.<event>", to the monitoring service.
class Monitor {
public:
    using Parameters = OrderedMap<std::string, std::string>;

    explicit Monitor(std::string id, Parameters defaultParameters = {});

    /// A given parameter replaces the default of its key; an empty key or value is left out.
    void LogEvent(std::string_view eventId, const Parameters& parameters = {}) const;

private:
    std::string _id;
    Parameters _defaultParameters;
};

}  // namespace karvex::platform
