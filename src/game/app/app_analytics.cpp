/*
 * Turns each start-up stage into one analytics event that carries its time and an interaction id,
 * all sent through a single shared object.
 */
#include "game/app/app_analytics.h"

#include "base/culture.h"
#include "engine/scene/global.h"
#include "framework/analytics/analytics_wrapper.h"
#include "game/analytics/analytics.h"

namespace karvex {

// Made by the facade over its analytics, the first time a stage is logged.
Global<app::AppAnalytics> analytics::Analytics::_appAnalytics{[] {
    Configure();
    return app::AppAnalytics(*_toolsAnalytics);
}};

app::AppAnalytics& analytics::Analytics::AppAnalytics() {
    // Later calls get the same object, so their events keep the same interaction id.
    return *_appAnalytics;
}

app::AppAnalytics::AppAnalytics(std::shared_ptr<analytics::IAnalytics> analytics) : _analytics(std::move(analytics)) {}

void app::AppAnalytics::Log(std::string_view eventName, float time) const {
    Send(eventName, time, {});
}

void app::AppAnalytics::LogAwake(float time) const {
    Send("AppAwake", time, {{"MainThreadCurrentCulture", Culture::Current().name}});
}

void app::AppAnalytics::Send(std::string_view eventName, float time, const analytics::Parameters& details) const {
    analytics::Parameters parameters = {{"Time", time}};
    // A detail named `Time` would replace the stage's time, but none can replace `InteractionId`,
    // which is written last. `LogAwake(2.5)` sends 2.5, the culture's name and the id.
    for (const auto& [key, value] : details) parameters[key] = value;
    parameters["InteractionId"] = _interactionId;
    _analytics->LogEvent(eventName, parameters, false);
}

}  // namespace karvex
