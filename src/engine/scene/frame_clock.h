#pragma once

#include <atomic>
#include <memory>

namespace karvex {

class ClockSource;

/// The state behind `Time`, which the engine advances.
struct FrameClock {
    /// Two instants this close count as the same, so that fifty steps of 0.02 s make a second.
    static constexpr double Tolerance = 1e-5;

    static FrameClock& Get();

    FrameClock();

    /// Counts from now on that source; on the machine's clocks when it is empty.
    void Start(std::shared_ptr<ClockSource> clock);
    void BeginFrame();
    /// Enters the next fixed step if one is due, and otherwise leaves the fixed steps.
    bool NextFixedStep();
    void SetSuspended(bool suspended);
    double Realtime() const;

    std::shared_ptr<ClockSource> source;
    double bootTimeAtStart = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    double levelLoadTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02F;
    float maximumDeltaTime = 1.0F / 3;
    int frameCount = 0;
    bool inFixedStep = false;

    /// Negative while the application runs.
    std::atomic<double> suspendedSince = -1;
    std::atomic<double> suspendedTotal = 0;
};

}  // namespace karvex
