#pragma once

#include <string>

namespace karvex::core {

/// Static facts of the device.
struct DeviceInfo {
    /// The device's Android API level. Throws InvalidOperationError where the system has none.
    static int SystemSdkInt();
    /// The system's name and version, as the device gives it.
    static std::string SystemVersion();
};

}  // namespace karvex::core
