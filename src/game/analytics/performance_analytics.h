#pragma once

#include <string_view>

#include "framework/analytics/parameters.h"

namespace karvex::analytics {

class IDeviceAnalyticsInfo;

/// Reports the state of the device's memory at moments that are heavy on it.
class PerformanceAnalytics {
public:
    static IDeviceAnalyticsInfo& DeviceAnalyticsInfo();

    static void LogDeviceMemory(std::string_view context, const Parameters& subcontext = {});
    static void LogDeviceMemoryLow(bool isInGame);
};

}  // namespace karvex::analytics
