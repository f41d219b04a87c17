#pragma once

#include <string_view>

#include "framework/analytics/parameters.h"

namespace karvex::analytics {

/// Receives every event that is sent while it is registered.
class IAnalyticsLogger {
public:
    virtual ~IAnalyticsLogger() = default;

    /// `timed` is the sender's one-time flag.
    virtual void LogEvent(std::string_view eventId, const TextParameters& parameters, bool timed) = 0;
};

}  // namespace karvex::analytics
