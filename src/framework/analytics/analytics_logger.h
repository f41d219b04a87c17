#pragma once

#include <string_view>

#include "framework/analytics/parameters.h"

namespace karvex::analytics {

/// Receives every event that is sent while it is registered.
class IAnalyticsLogger {
public:
    virtual ~IAnalyticsLogger() = default;

    virtual void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) = 0;
};

}  // namespace karvex::analytics
