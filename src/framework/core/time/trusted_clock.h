#pragma once

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"

namespace karvex::core {

/// What the device believes the time to be. The player can change it, so no timed rule may rely on it.
DateTime DeviceUtcNow();
DateTime DeviceLocalNow();
/// When the device started, by its own clock: it moves when that clock is set, and at each restart. The engine's
/// uptime gives it, where a phone would ask its native device-info layer; the editor's answer of the epoch has no
/// counterpart here, as the game always runs on the engine's own clock.
struct BootTimePlugin {
    static inline const DateTime Epoch = DateTime::UnixEpoch();

    static DateTime GetUtcBootTime();
};

/// A clock that timed rules can follow.
class IAppDateTimeKarvex {
public:
    virtual ~IAppDateTimeKarvex() = default;

    /// Raised with the new state.
    virtual Signal<bool>& OnValidationChanged() = 0;
    virtual DateTime UtcNow() const = 0;
    /// Whether a remote source backs UtcNow.
    virtual bool Validated() const = 0;
};

/// The device's clock, taken on trust.
class NaiveAppDateTime : public Tracked, public IAppDateTimeKarvex {
public:
    Signal<bool>& OnValidationChanged() override { return _neverRaised; }
    DateTime UtcNow() const override { return DeviceUtcNow(); }
    bool Validated() const override { return true; }
    bool IsEnabled() const { return true; }

private:
    Signal<bool> _neverRaised;
};

/// The slot for the clock of all timed rules. The application sets its own NaiveAppDateTime when it is created, and the
/// game server's clock once there is one.
class TrustedClock {
public:
    static void Set(const Ref<IAppDateTimeKarvex>& clock);
    /// False before the application is created and after it is gone.
    static bool IsSet();
    /// The device's clock while none is set.
    static IAppDateTimeKarvex& Get();
    static DateTime UtcNow() { return Get().UtcNow(); }
};

}  // namespace karvex::core
