#pragma once

#include <string>
#include <string_view>

#include "base/guid.h"
#include "framework/analytics/parameters.h"

namespace karvex::app {

/// Times the stages of the start-up. One interaction id ties together the events of a run. The events go through the
/// facade's analytics, which the facade makes on its first use, so none is kept here.
class AppAnalytics {
public:
    /// Sends the event with the real time since the process started, read here as it is sent rather than handed in by
    /// each stage, which would read the same clock a moment before. Never a once-only event.
    void Log(std::string_view eventName, const analytics::Parameters& details = {}) const;
    // The stages, in the order in which they happen.
    void LogApplyLocalization() const { Log("AppApplyLocalization"); }
    void LogAwake() const;
    void LogSetup() const { Log("AppSetup"); }
    void LogConfigureDependencies() const { Log("AppConfigureDependencies"); }
    void LogLoadGame() const { Log("AppLoadGame"); }
    void LogAwakeEnd() const { Log("AppAwakeEnd"); }
    void LogStart() const { Log("AppStart"); }

private:
    std::string _interactionId = Guid::New().ToString();
};

}  // namespace karvex::app
