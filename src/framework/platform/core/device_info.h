#pragma once

#include <functional>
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

/// Hears the application leave for the background and come back.
class ILifecycleEventObserver {
public:
    virtual ~ILifecycleEventObserver() = default;

    virtual Subscription SubscribeApplicationEnteredForeground(std::function<void()> handler) = 0;
    virtual void UnsubscribeApplicationEnteredForeground(Subscription subscription) = 0;
    virtual Subscription SubscribeApplicationEnteredBackground(std::function<void()> handler) = 0;
    virtual void UnsubscribeApplicationEnteredBackground(Subscription subscription) = 0;
};

/// The system's own events; none is heard yet.
class ISystemEventObserver {
public:
    virtual ~ISystemEventObserver() = default;
};

/// Hears each frame of the game.
class IGameEventObserver {
public:
    virtual ~IGameEventObserver() = default;

    virtual Subscription SubscribeOnApplicationUpdate(std::function<void()> handler) = 0;
    virtual void UnsubscribeOnApplicationUpdate(Subscription subscription) = 0;
};

/// The application's moves to the background and back, and a tick once a frame, as the platform's services hear them.
class IPlatformApplicationEvents : public ILifecycleEventObserver,
                                   public ISystemEventObserver,
                                   public IGameEventObserver {};

/// Tells platform services when the application leaves for the background and comes back, and ticks once a frame.
/// The engine's pause change stands in for the Android activity's callbacks, and a frame hook for the observer
/// component on an engine object of its own, so no binding, observer proxy or engine object stands behind it. The
/// engine reports the pause change on the main thread, so the events are raised there, and subscribed there: no
/// handler list is swapped atomically.
class PlatformApplicationEvents final : public IPlatformApplicationEvents {
public:
    PlatformApplicationEvents();
    ~PlatformApplicationEvents() override;
    PlatformApplicationEvents(const PlatformApplicationEvents&) = delete;
    PlatformApplicationEvents& operator=(const PlatformApplicationEvents&) = delete;

    Signal<> ApplicationEnteredForeground;
    Signal<> ApplicationEnteredBackground;
    Signal<> OnApplicationUpdate;

    Subscription SubscribeApplicationEnteredForeground(std::function<void()> handler) override {
        return ApplicationEnteredForeground.Subscribe(std::move(handler));
    }
    void UnsubscribeApplicationEnteredForeground(Subscription subscription) override {
        ApplicationEnteredForeground.Unsubscribe(subscription);
    }
    Subscription SubscribeApplicationEnteredBackground(std::function<void()> handler) override {
        return ApplicationEnteredBackground.Subscribe(std::move(handler));
    }
    void UnsubscribeApplicationEnteredBackground(Subscription subscription) override {
        ApplicationEnteredBackground.Unsubscribe(subscription);
    }
    Subscription SubscribeOnApplicationUpdate(std::function<void()> handler) override {
        return OnApplicationUpdate.Subscribe(std::move(handler));
    }
    void UnsubscribeOnApplicationUpdate(Subscription subscription) override {
        OnApplicationUpdate.Unsubscribe(subscription);
    }

    /// The debug text: how many listen for each move; empty when none does.
    std::string ToString() const;

private:
    Subscription _pause = Subscription::None;
};

/// The device model, operating system and region, as the platform's services read them.
class IPlatformDeviceInfo {
public:
    virtual ~IPlatformDeviceInfo() = default;

    virtual const SystemInfo& System() const = 0;
    virtual const RegionInfo& Region() const = 0;
    virtual const std::string& Model() const = 0;
};

/// The device model, operating system and region, read again each time the application comes back. The engine's device
/// layer answers what the Android library's device-info class would, so the service reads it itself in `Refresh`, with
/// no binding in between; the getters answer the values of the last refresh.
class PlatformDeviceInfo final : public IPlatformDeviceInfo {
public:
    explicit PlatformDeviceInfo(IPlatformApplicationEvents& events);
    ~PlatformDeviceInfo() override;
    PlatformDeviceInfo(const PlatformDeviceInfo&) = delete;
    PlatformDeviceInfo& operator=(const PlatformDeviceInfo&) = delete;

    const SystemInfo& System() const override { return _system; }
    const RegionInfo& Region() const override { return _region; }
    const std::string& Model() const override { return _model; }

    void Refresh();
    std::string ToString() const;

private:
    IPlatformApplicationEvents& _events;
    Subscription _foreground = Subscription::None;
    SystemInfo _system;
    RegionInfo _region;
    std::string _model;
};

}  // namespace karvex::platform
