#pragma once

#include <optional>
#include <string>

#include "base/enum.h"
#include "base/signal.h"

namespace karvex::platform {

KARVEX_ENUM(PlatformType, Android, Editor, iOS, Linux, Mac, Windows);

struct SystemAndroidInfo {
    int APILevel = 0;

    std::string ToString() const;
};

struct SystemInfo {
    PlatformType Platform = PlatformType::Linux;
    std::string Version;
    std::optional<SystemAndroidInfo> Android;

    std::string ToString() const;
};

struct RegionInfo {
    std::string CountryCode;
    std::string LanguageCode;
    std::string TimeZoneOffset;

    std::string ToString() const;
};

/// Tells platform services when the application leaves for the background and comes back, and ticks once a frame.
/// The engine's pause change stands in for the Android activity's callbacks, and a frame hook for the observer
/// component on an engine object of its own, so no binding, observer proxy or engine object stands behind it. The
/// engine reports the pause change on the main thread, so the events are raised there, and subscribed there: no
/// handler list is swapped atomically.
class PlatformApplicationEvents {
public:
    PlatformApplicationEvents();
    ~PlatformApplicationEvents();
    PlatformApplicationEvents(const PlatformApplicationEvents&) = delete;
    PlatformApplicationEvents& operator=(const PlatformApplicationEvents&) = delete;

    Signal<> ApplicationEnteredForeground;
    Signal<> ApplicationEnteredBackground;
    Signal<> OnApplicationUpdate;

    /// The debug text: how many listen for each move; empty when none does.
    std::string ToString() const;

private:
    Subscription _pause = Subscription::None;
};

/// The device model, operating system and region, read again each time the application comes back. The engine's device
/// layer answers what the Android library's device-info class would, so the service reads it itself in `Refresh`, with
/// no binding in between; the getters answer the values of the last refresh.
class PlatformDeviceInfo {
public:
    explicit PlatformDeviceInfo(PlatformApplicationEvents& events);
    ~PlatformDeviceInfo();
    PlatformDeviceInfo(const PlatformDeviceInfo&) = delete;
    PlatformDeviceInfo& operator=(const PlatformDeviceInfo&) = delete;

    const SystemInfo& System() const { return _system; }
    const RegionInfo& Region() const { return _region; }
    const std::string& Model() const { return _model; }

    void Refresh();
    std::string ToString() const;

private:
    PlatformApplicationEvents& _events;
    Subscription _foreground = Subscription::None;
    SystemInfo _system;
    RegionInfo _region;
    std::string _model;
};

}  // namespace karvex::platform
