/*
 * Sends memory events to the tools analytics, for a named context or for a low-memory moment. Both
 * start from the device's memory figures, fetched through a shared provider that is created
 * lazily, and then add the quality level and focus state.
 */
#include "game/analytics/performance_analytics.h"

#include <memory>

#include "engine/scene/application.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "game/analytics/analytics.h"
#include "game/analytics/device_analytics_info.h"

namespace karvex::analytics {
namespace {

void AddApplicationState(Parameters& parameters) {
    parameters["Quality"] = CurrentQualityLevel();
    parameters["Background"] = !Application::IsFocused();
}

}  // namespace

Global<std::shared_ptr<IDeviceAnalyticsInfo>> PerformanceAnalytics::_deviceAnalyticsInfo;

IDeviceAnalyticsInfo& PerformanceAnalytics::DeviceAnalyticsInfo() {
    // The first dereference reaches the shared pointer inside the global, and the second tests or
    // follows that pointer.
    if (!*_deviceAnalyticsInfo) *_deviceAnalyticsInfo = DeviceAnalyticsFactory().CreateDeviceAnalyticsInfo();
    return **_deviceAnalyticsInfo;
}

void PerformanceAnalytics::LogDeviceMemory(std::string_view context, const Parameters& subcontext) {
    Parameters parameters = DeviceAnalyticsInfo().GetMemoryInfo();
    parameters["Context"] = context;
    AddApplicationState(parameters);
    // The prefix keeps caller keys apart from the event's own: "Quality" arrives as
    // "Subcontext_Quality" and overwrites nothing.
    for (const auto& [key, value] : subcontext) parameters["Subcontext_" + key] = value;
    Analytics::ToolsAnalytics().LogEvent("MemoryInfo", parameters);
}

void PerformanceAnalytics::LogDeviceMemoryLow(bool isInGame) {
    Parameters parameters = DeviceAnalyticsInfo().GetMemoryInfo();
    AddApplicationState(parameters);
    parameters["IsInGame"] = isInGame;
    parameters["time"] = Time::RealtimeSinceStartup();
    Analytics::ToolsAnalytics().LogEvent("LowMemory", parameters);
}

}  // namespace karvex::analytics
