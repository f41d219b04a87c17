#include "framework/platform/sdk/device_utilities.h"

#include "engine/scene/global.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/device/device_info.h"

namespace karvex::platform {
namespace {

Global<int> apiLevel{0};

}  // namespace

// The level comes from the device layer's system facts, which stand for the system's "SDK_INT".
int AndroidVersionGetter::GetSdkVersion() {
    if (core::RuntimeInfo::IsAndroid() && *apiLevel == 0) *apiLevel = core::DeviceInfo::SystemSdkInt();
    return *apiLevel;
}

}  // namespace karvex::platform
