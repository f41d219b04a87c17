#include "game/analytics/device_analytics_info.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/device/device.h"
#include "engine/render/graphics.h"
#include "engine/render/render_settings.h"

namespace karvex::analytics {
namespace {

constexpr std::int64_t Kilobyte = 1024;
constexpr std::int64_t Megabyte = 1024 * Kilobyte;
/// Memory counts as low once less than this share of it is available.
constexpr std::int64_t LowMemoryDivisor = 20;

/// The whole number that follows the colon on the first line with that name; 0 when there is none.
std::int64_t ReadFigure(const std::filesystem::path& file, std::string_view name) {
    std::ifstream lines(file);
    std::int64_t figure = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with(name)) continue;
        std::istringstream(line.substr(line.find(':') + 1)) >> figure;
        break;
    }
    return figure;
}

std::int64_t ReadBytes(const std::filesystem::path& procFolder, std::string_view name) {
    return ReadFigure(procFolder / "meminfo", name) * Kilobyte;
}

void AddGraphicsSettings(Parameters& settings) {
    const GraphicsInfo& info = Graphics::Info();
    // Every OpenGL ES 3 device has these; the extensions it may lack are not used.
    const bool drawing = Graphics::IsAvailable();
    settings["supportsInstancing"] = drawing;
    settings["supportsShadows"] = drawing;
    settings["graphicsDeviceName"] = info.deviceName;
    settings["graphicsDeviceType"] = drawing ? "OpenGLES3" : "Null";
    settings["graphicsDeviceVendor"] = info.vendor;
    settings["graphicsDeviceVersion"] = info.version;
    settings["graphicsMemorySize"] = 0;
    settings["graphicsMultiThreaded"] = false;
    settings["graphicsShaderLevel"] = !drawing ? 0 : info.supportsComputeShaders ? 45 : 35;
    settings["maxTextureSize"] = info.maxTextureSize;
    settings["maxCubemapSize"] = info.maxCubemapSize;
    settings["supports2DArrayTextures"] = drawing;
    settings["supports3DRenderTextures"] = drawing;
    settings["supports3DTextures"] = drawing;
    settings["supportedRenderTargetCount"] = info.maxRenderTargets;
    settings["supportsComputeShaders"] = info.supportsComputeShaders;
    settings["supportsCubemapArrayTextures"] = false;
    settings["supportsSeparatedRenderTargetsBlend"] = false;
    settings["supportsSetConstantBuffer"] = drawing;
    settings["quality"] = CurrentQualityLevel();
    // The engine has one format enumeration for both kinds: a texture is read as Rgba, Alpha or Red and drawn into as
    // Rgba, Red or Depth, and a device that draws at all supports each of them; one that does not supports none.
    settings["supportedTextureFormat"] = drawing ? "Rgba,Alpha,Red" : "";
    settings["supportedRenderTextureFormat"] = drawing ? "Rgba,Red,Depth" : "";
}

}  // namespace

Parameters BaseDeviceAnalyticsInfo::GetMemoryInfo() const {
    return {};
}

Parameters BaseDeviceAnalyticsInfo::GetDeviceSettings() const {
    Parameters settings{{"operatingSystem", Device::OperatingSystem()},
                        {"systemMemorySize", Device::MemoryMegabytes()},
                        {"processorCount", Device::ProcessorCount()},
                        {"processorFrequency", Device::ProcessorFrequency()},
                        {"processorType", Device::ProcessorName()}};
    AddGraphicsSettings(settings);
    settings["deviceModel"] = Device::Model();
    return settings;
}

std::int64_t BaseDeviceAnalyticsInfo::GetTotalMemory() const {
    return Device::MemoryMegabytes();
}

std::int64_t BaseDeviceAnalyticsInfo::GetAvailableFreeMemory() const {
    return Device::MemoryMegabytes();
}

std::int64_t LinuxDeviceAnalyticsInfo::GetTotalMemory() const {
    return ReadBytes(_procFolder, "MemTotal") / Megabyte;
}

std::int64_t LinuxDeviceAnalyticsInfo::GetAvailableFreeMemory() const {
    return ReadBytes(_procFolder, "MemAvailable") / Megabyte;
}

// This build has no phone runtime: the system figures are read from /proc and the native heap's from the allocator,
// and there is no managed runtime or activity manager whose heap and memory classes could be reported, so those keys
// are left out. The low-memory threshold is a twentieth of the total. The system figures are read at each call, not
// kept from the first: a kept snapshot would report the start-up memory in every later report, a low-memory warning
// included, as if nothing had been used since.
Parameters LinuxDeviceAnalyticsInfo::GetMemoryInfo() const {
    Parameters info = GetDeviceSettings();

    const std::int64_t available = ReadBytes(_procFolder, "MemAvailable");
    const std::int64_t total = ReadBytes(_procFolder, "MemTotal");
    const std::int64_t threshold = total / LowMemoryDivisor;
    info["SystemAvailableMemory"] = available;
    info["SystemTotalMemory"] = total;
    info["SystemMemoryThreshold"] = threshold;
    info["SystemIsLowMemory"] = available < threshold;

    const struct mallinfo2 heap = mallinfo2();
    info["NativeFreeMemory"] = heap.fordblks;
    info["NativeAllocatedMemory"] = heap.uordblks + heap.hblkhd;
    info["NativeMemorySize"] = heap.arena + heap.hblkhd;
    return info;
}

// The game runs on Linux, so its device information is this system's; a phone build would make its own.
std::unique_ptr<IDeviceAnalyticsInfo> DeviceAnalyticsFactory::CreateDeviceAnalyticsInfo() const {
    return std::make_unique<LinuxDeviceAnalyticsInfo>();
}

int CurrentQualityLevel() {
    return QualityLevels::Current();
}

}  // namespace karvex::analytics
