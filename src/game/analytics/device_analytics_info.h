#pragma once

#include <cstdint>
#include <filesystem>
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

/// Reads the kernel's and the allocator's figures, afresh on each call.
class LinuxDeviceAnalyticsInfo : public IDeviceAnalyticsInfo {
public:
    explicit LinuxDeviceAnalyticsInfo(std::filesystem::path procFolder = "/proc")
        : _procFolder(std::move(procFolder)) {}

    std::int64_t GetTotalMemory() const override;
    std::int64_t GetAvailableFreeMemory() const override;
    Parameters GetMemoryInfo() const override;
    Parameters GetDeviceSettings() const override;

private:
    std::filesystem::path _procFolder;
};

/// The index of the graphics quality level in use.
int CurrentQualityLevel();

}  // namespace karvex::analytics
