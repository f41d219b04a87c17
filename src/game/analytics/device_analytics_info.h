#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>

#include "framework/analytics/parameters.h"

namespace karvex::analytics {

/// Facts about the device and its memory, as events report them.
class IDeviceAnalyticsInfo {
public:
    virtual ~IDeviceAnalyticsInfo() = default;

    /// These two are in megabytes.
    virtual std::int64_t GetTotalMemory() const = 0;
    virtual std::int64_t GetAvailableFreeMemory() const = 0;
    /// The device settings followed by the memory figures, in bytes.
    virtual Parameters GetMemoryInfo() const = 0;
    virtual Parameters GetDeviceSettings() const = 0;
};

/// The device's settings from the engine, no memory figures, and the system's memory as the engine gives it for both
/// totals.
class BaseDeviceAnalyticsInfo : public IDeviceAnalyticsInfo {
public:
    Parameters GetMemoryInfo() const override;
    Parameters GetDeviceSettings() const override;
    std::int64_t GetTotalMemory() const override;
    std::int64_t GetAvailableFreeMemory() const override;
};

/// Adds the kernel's and the allocator's figures, read afresh on each call. It is this system's counterpart of a
/// phone build's Android device information.
class LinuxDeviceAnalyticsInfo : public BaseDeviceAnalyticsInfo {
public:
    explicit LinuxDeviceAnalyticsInfo(std::filesystem::path procFolder = "/proc")
        : _procFolder(std::move(procFolder)) {}

    std::int64_t GetTotalMemory() const override;
    std::int64_t GetAvailableFreeMemory() const override;
    Parameters GetMemoryInfo() const override;

private:
    std::filesystem::path _procFolder;
};

/// The other phone family's device information: the base's, unchanged. The game does not make one.
class IosDeviceAnalyticsInfo : public BaseDeviceAnalyticsInfo {};

/// Knows nothing of the device.
class NullDeviceAnalyticsInfo : public IDeviceAnalyticsInfo {
public:
    std::int64_t GetTotalMemory() const override { return 0; }
    std::int64_t GetAvailableFreeMemory() const override { return 0; }
    Parameters GetMemoryInfo() const override { return {}; }
    Parameters GetDeviceSettings() const override { return {}; }
};

/// Makes the device information of the system the game runs on.
class DeviceAnalyticsFactory {
public:
    std::unique_ptr<IDeviceAnalyticsInfo> CreateDeviceAnalyticsInfo() const;
};

/// The index of the graphics quality level in use.
int CurrentQualityLevel();

}  // namespace karvex::analytics
