#pragma once

#include <limits>
#include <string>

#include "base/ref.h"
#include "framework/core/time/trusted_clock.h"
#include "game/metagame/clock/pelorn_time_handler.h"

namespace karvex::metagame {

/// Tells whether the device's clock has been set since the last measurement, which moves its boot time.
class PelornDateChangedDetector {
public:
    explicit PelornDateChangedDetector(std::string bootTimeSaveKey);

    bool IsDateSameSinceLastValidation() const;
    void ValidateDate();

private:
    std::string _bootTimeSaveKey;
    DateTime _lastTrustworthyBootTime;
};

/// The device's clock corrected to agree with the game server's. It measures again until the network delay is small,
/// and keeps its offset across a restart for as long as the device's clock is left alone.
class PelornClock : public Tracked, public core::IAppDateTimeKarvex {
public:
    explicit PelornClock(PelornTimeHandler& handler);

    Signal<bool>& OnValidationChanged() override { return _onValidationChanged; }
    DateTime UtcNow() const override;
    bool Validated() const override;
    bool IsOffline() const { return !Validated(); }
    bool IsAboveTarget() const;

    void OnApplicationResumed();
    void InvalidateAndFetch();
    void Fetch();
    void CancelRetry();

private:
    static constexpr int Unmeasured = std::numeric_limits<int>::max();
    static constexpr float InitialRetrySeconds = 2;

    void Start();
    void FetchNow();
    void OnMeasured(const PelornTimeDeltaResponse& measurement);
    void ScheduleRetry();
    void RetryNow();

    Ref<PelornTimeHandler> _handler;
    PelornDateChangedDetector _dateChangedDetector;
    TimeSpan _serverOffset;
    int _serverDelta = Unmeasured;  // milliseconds
    bool _retryScheduled = false;
    float _exponentialRetrySeconds = InitialRetrySeconds;
    Signal<bool> _onValidationChanged;
};

}  // namespace karvex::metagame
