#include "game/app/app_analytics.h"

#include "base/culture.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "framework/analytics/analytics_wrapper.h"
#include "game/analytics/analytics.h"

namespace karvex {

Global<app::AppAnalytics> analytics::Analytics::_appAnalytics;

app::AppAnalytics& analytics::Analytics::AppAnalytics() {
    return *_appAnalytics;
}

void app::AppAnalytics::Log(std::string_view eventName, const analytics::Parameters& details) const {
    analytics::Parameters parameters = {{"Time", Time::RealtimeSinceStartup()}};
    for (const auto& [key, value] : details) parameters[key] = value;
    parameters["InteractionId"] = _interactionId;
    analytics::Analytics::ToolsAnalytics().LogEvent(eventName, parameters);
}

void app::AppAnalytics::LogAwake() const {
    Log("AppAwake", {{"MainThreadCurrentCulture", Culture::Current().name}});
}

}  // namespace karvex
