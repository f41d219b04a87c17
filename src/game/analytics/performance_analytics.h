#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/global.h"
#include "framework/analytics/parameters.h"

namespace karvex::analytics {

class IDeviceAnalyticsInfo;

/// Reports the state of the device's memory at moments that are heavy on it.
class PerformanceAnalytics {
public:
    static IDeviceAnalyticsInfo& DeviceAnalyticsInfo();

    static void LogDeviceMemory(std::string_view context, const Parameters& subcontext = {});
    static void LogDeviceMemoryLow(bool isInGame);

private:
    /// Made on first use, for the engine's life.
    static Global<std::shared_ptr<IDeviceAnalyticsInfo>> _deviceAnalyticsInfo;
};

}  // namespace karvex::analytics
