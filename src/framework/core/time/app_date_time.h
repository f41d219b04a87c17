#pragma once

#include <functional>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "framework/core/time/trusted_clock.h"

namespace karvex {
class Fields;
}

namespace karvex::core {

class SyncedClock;

/// The core's own network clock, which a few features follow instead of the game server's. It starts on first use.
/// The clock is the component that Instance() answers, shared in kind with the platform layer's clock: its NtpClock
/// and HttpClock (Ntp() and Http()), SyncClock, CheckTime, SaveLastValidTime and LastValidTime are reached there.
/// That one component class serves both clocks under their own names and keys, which a singleton base, one instance
/// per class, cannot; so this facade keeps the instance and makes it as an auto-created manager would: once, hidden,
/// kept across scene loads, and never while the application quits.
class AppDateTime {
public:
    /// Empty when there is none and the application is quitting.
    static Ref<SyncedClock> Instance();
    /// Whether it exists; asking does not start it.
    static bool IsValid();
    static void Initialize();

    /// The device's time when there is no instance to be had.
    static DateTime UtcNow();
    static bool Validated();
    static bool Invalid() { return !Validated(); }
    static Signal<bool>& OnValidationChanged();

    static bool IsEnabled() { return true; }
    /// Stores the flag and keeps it in the cache of the stored flag. Neither takes part in any decision.
    static void SetIsEnabled(bool isEnabled);
};

/// AppDateTime as a clock that TrustedClock can be set to. Both of its sources answer on the main thread (the engine's
/// exchanges call back there), so it follows them directly, with no wrapper to carry an answer over from another
/// thread. Nothing makes one today: timed rules follow the device's clock until the game server's takes over, and this
/// one stands ready to be switched in between them.
class AppDateTimeKarvex : public Tracked, public IAppDateTimeKarvex {
public:
    /// The remote configuration's record; a missing key reads as a default record, which is enabled. The record is
    /// read through the function given at construction (DateTimeConfig), since the core cannot reach the remote
    /// configuration.
    struct Config {
        static constexpr std::string_view Key = "AppDateTime";

        void Describe(Fields& fields);

        bool Enabled = true;
    };

    /// For analytics: a source of any such clock has given a time. The core cannot reach the game's analytics, so the
    /// game's analytics facade follows these, made or not, and logs "AppDateTimeNtpValidation" or
    /// "AppDateTimeHttpValidation" on them.
    static Signal<>& NtpClockReady();
    static Signal<>& HttpClockReady();

    explicit AppDateTimeKarvex(std::function<Config()> dateTimeConfig);

    Signal<bool>& OnValidationChanged() override;
    DateTime UtcNow() const override;
    bool Validated() const override;
    bool IsEnabled() const;
    /// Sets the core's flag.
    void SetIsEnabled(bool isEnabled) { AppDateTime::SetIsEnabled(isEnabled); }

private:
    void NtpClockOnReady();
    void HttpClockOnReady();

    std::function<Config()> _dateTimeConfig;
};

}  // namespace karvex::core
