#pragma once

#include <string>
#include <string_view>

#include "base/guid.h"
#include "framework/analytics/parameters.h"

namespace karvex::app {

/// Times the stages of the start-up. One interaction id ties together the events of a run.
class AppAnalytics {
public:
    /// Sends the event with the real time since the process started.
    void Log(std::string_view eventName, const analytics::Parameters& details = {}) const;
    void LogAwake() const;

private:
    std::string _interactionId = Guid::New().ToString();
};

}  // namespace karvex::app
