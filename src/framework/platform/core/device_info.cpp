#include "framework/platform/core/device_info.h"

#include "base/format.h"
#include "engine/device/device.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"

namespace karvex::platform {
namespace {

Global<std::vector<PlatformApplicationEvents*>> livingEvents;

void TickEvents() {
    // A copy, as a listener may come or go while it is told; kept between frames so that a frame allocates nothing.
    static std::vector<PlatformApplicationEvents*> living;
    living.assign(livingEvents->begin(), livingEvents->end());
    for (PlatformApplicationEvents* events : living) events->OnApplicationUpdate();
    living.clear();
}

}  // namespace

// The once-a-frame tick comes from a frame hook of the engine rather than from a component on a scene object of the
// service's own: a hook runs in every scene and outlives scene changes without an object kept alive for it.
KARVEX_FRAME_HOOK(phase::Update, TickEvents, -5);

std::string SystemAndroidInfo::ToString() const {
    return Format("SystemAndroidInfo: APILevel={0}", APILevel);
}

std::string SystemInfo::ToString() const {
    return Format("SystemInfo: Platform={0}, Version={1}, ", Platform, Version) +
           Format("Android={{ {0} }}", Android ? Android->ToString() : "");
}

std::string RegionInfo::ToString() const {
    return "RegionInfo: CountryCode=" + CountryCode + ", LanguageCode=" + LanguageCode +
           ", TimeZoneOffset=" + TimeZoneOffset;
}

std::string PlatformApplicationEvents::ToString() const {
    const auto count = [](const Signal<>& event) {
        return event.HasSubscribers() ? std::to_string(event.SubscriberCount()) : std::string();
    };
    return "ApplicationEvents: " +
           Format("ApplicationEnteredForeground.invocationListCount={0}, ", count(ApplicationEnteredForeground)) +
           Format("ApplicationEnteredBackground.invocationListCount={0}", count(ApplicationEnteredBackground));
}

std::string PlatformDeviceInfo::ToString() const {
    return Format("PlatformDeviceInfo: Model={0}, Region={{ {1} }}, System={{ {2} }}", _model, _region.ToString(),
                  _system.ToString());
}

PlatformApplicationEvents::PlatformApplicationEvents() {
    livingEvents->push_back(this);
    // The engine's pause change is the activity's stop (paused) and resume (not paused); creation and destruction of
    // the activity have no counterpart, as the Android side ignores them anyway.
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

PlatformDeviceInfo::PlatformDeviceInfo(IPlatformApplicationEvents& events) : _events(events) {
    Refresh();
    _foreground = events.SubscribeApplicationEnteredForeground([this] { Refresh(); });
}

PlatformDeviceInfo::~PlatformDeviceInfo() {
    _events.UnsubscribeApplicationEnteredForeground(_foreground);
}

// The facts of the system the game really runs on, which has no Android part, whatever platform the device settings
// let the game's features take it for.
void PlatformDeviceInfo::Refresh() {
    _system = {.Platform = PlatformType::Linux, .Version = Device::OperatingSystem()};
    _region = {.CountryCode = Device::RegionCode(),
               .LanguageCode = Device::LanguageCode(),
               .TimeZoneOffset = Device::TimeZone()};
    _model = Device::Model();
}

}  // namespace karvex::platform
