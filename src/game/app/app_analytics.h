#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/guid.h"
#include "framework/analytics/parameters.h"

namespace karvex::analytics {
class IAnalytics;
}

namespace karvex::app {

/// Times the stages of the start-up. One interaction id ties together the events of a run. Each stage is handed the
/// real time since the process started, in seconds.
class AppAnalytics {
public:
    explicit AppAnalytics(std::shared_ptr<analytics::IAnalytics> analytics);

    /// Never a once-only event.
    void Log(std::string_view eventName, float time) const;
    // The stages, in the order in which they happen.
    void LogApplyLocalization(float time) const { Log("AppApplyLocalization", time); }
    void LogAwake(float time) const;
    void LogSetup(float time) const { Log("AppSetup", time); }
    void LogConfigureDependencies(float time) const { Log("AppConfigureDependencies", time); }
    void LogLoadGame(float time) const { Log("AppLoadGame", time); }
    void LogAwakeEnd(float time) const { Log("AppAwakeEnd", time); }
    void LogStart(float time) const { Log("AppStart", time); }

private:
    void Send(std::string_view eventName, float time, const analytics::Parameters& details) const;

    std::shared_ptr<analytics::IAnalytics> _analytics;
    std::string _interactionId = Guid::New().ToString();
};

}  // namespace karvex::app
