#include "framework/core/device/device_info.h"

#include "base/errors.h"
#include "engine/device/device.h"

namespace karvex::core {

int DeviceInfo::SystemSdkInt() {
    // The game runs on desktop systems here, which have no Android API level to read.
    throw InvalidOperationError("the system " + Device::OperatingSystem() + " has no Android API level");
}

std::string DeviceInfo::SystemVersion() {
    return Device::OperatingSystem();
}

}  // namespace karvex::core
