#pragma once

#include <atomic>
#include <cstdint>

namespace karvex {

/// The one source of every clock. Its readings may be taken from any thread.
class ClockSource {
public:
    virtual ~ClockSource() = default;

    /// Seconds since the device booted; keeps counting while it is suspended.
    virtual double SecondsSinceBoot() const = 0;
    /// What the device believes UTC to be, in 100 ns ticks from year 1. The user can change it.
    virtual std::int64_t UtcTicks() const = 0;
};

/// A clock that moves only when told to, for tests and scripted play.
class ManualClock : public ClockSource {
public:
    /// 2025-01-15 12:00:00 UTC.
    static constexpr std::int64_t DefaultUtcTicks = 638'725'392'000'000'000;

    explicit ManualClock(std::int64_t utcTicks = DefaultUtcTicks, double secondsSinceBoot = 1000);

    double SecondsSinceBoot() const override;
    std::int64_t UtcTicks() const override { return _utcTicks; }

    void Advance(double seconds);
    /// Sets the device's date without time passing, as a user can.
    void SetUtcTicks(std::int64_t ticks) { _utcTicks = ticks; }
    void SetSecondsSinceBoot(double seconds);

private:
    std::atomic<std::int64_t> _utcTicks;
    std::atomic<std::int64_t> _bootTicks = 0;
};

/// Frame time and clocks, in seconds. Game time is scaled by `TimeScale`; "unscaled" and "real" time are not.
class Time {
public:
    /// Scaled length of this frame; the fixed step while one runs.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// `DeltaTime` averaged over the last few frames.
    static float SmoothDeltaTime();

    /// Game time at the start of this frame; that of the fixed step while one runs.
    static float Now();
    static double NowAsDouble();
    static float UnscaledTime();
    static double UnscaledTimeAsDouble();
    static float TimeSinceLevelLoad();
    static int FrameCount();

    static float TimeScale();
    /// 0 freezes game time and fixed steps; updates and frame waits go on. Negative values count as 0.
    static void SetTimeScale(float scale);

    static float FixedTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static bool InFixedStep();
    /// A longer frame advances game time by only this much (a third of a second unless set).
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    // These read the clock source at the call, and may be called from any thread.
    static float RealtimeSinceStartup();
    static double RealtimeSinceStartupAsDouble();
    static double SecondsSinceBoot();
    static std::int64_t UtcTicks();
    /// Real time that stands still while the application is paused; sounds are scheduled on it.
    static double AudioTime();
};

}  // namespace karvex
