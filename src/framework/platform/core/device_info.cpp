#include "framework/platform/core/device_info.h"

#include <fmt/core.h>

#include "engine/device/device.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"

namespace karvex::platform {
namespace {

Global<std::vector<PlatformApplicationEvents*>> livingEvents;

void TickEvents() {
    const auto living = *livingEvents;
    for (PlatformApplicationEvents* events : living) events->OnApplicationUpdate();
}

}  // namespace

KARVEX_FRAME_HOOK(phase::Update, TickEvents, -5);

std::string SystemInfo::ToString() const {
    return fmt::format("SystemInfo: Platform={}, Version={}, ", EnumName(Platform), Version) +
           (Android ? fmt::format("Android={{ SystemAndroidInfo: APILevel={} }}", Android->APILevel) : "");
}

std::string RegionInfo::ToString() const {
    return fmt::format("RegionInfo: CountryCode={}, LanguageCode={}, TimeZoneOffset={}", CountryCode, LanguageCode,
                       TimeZoneOffset);
}

PlatformApplicationEvents::PlatformApplicationEvents() {
    livingEvents->push_back(this);
    _pause = Application::PauseChanged().Subscribe([this](bool paused) {
        if (paused) {
            ApplicationEnteredBackground();
        } else {
            ApplicationEnteredForeground();
        }
    });
}

PlatformApplicationEvents::~PlatformApplicationEvents() {
    if (livingEvents.Exists()) std::erase(*livingEvents, this);
    Application::PauseChanged().Unsubscribe(_pause);
}

PlatformDeviceInfo::PlatformDeviceInfo(PlatformApplicationEvents& events) : _events(events) {
    Refresh();
    _foreground = events.ApplicationEnteredForeground.Subscribe([this] { Refresh(); });
}

PlatformDeviceInfo::~PlatformDeviceInfo() {
    _events.ApplicationEnteredForeground.Unsubscribe(_foreground);
}

void PlatformDeviceInfo::Refresh() {
    _system = {.Platform = PlatformType::Linux, .Version = Device::OperatingSystem()};
    _region = {.CountryCode = Device::RegionCode(),
               .LanguageCode = Device::LanguageCode(),
               .TimeZoneOffset = Device::TimeZone()};
    _model = Device::Model();
}

}  // namespace karvex::platform
