#pragma once

#include <limits>
#include <string>

#include "base/ref.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/time/trusted_clock.h"
#include "game/metagame/clock/pelorn_time_handler.h"

namespace karvex::metagame {

/// Tells whether the device's clock has been set since the last measurement, which moves its boot time.
class PelornDateChangedDetector {
public:
    PelornDateChangedDetector(std::string bootTimeSaveKey, const core::TagLogger& logger);

    bool IsDateSameSinceLastValidation() const;
    void ValidateDate();

private:
    std::string _bootTimeSaveKey;
    core::TagLogger _logger;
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
    static constexpr const char* timeServerOffsetKey = "PelornClock_ServerOffset";
    static constexpr const char* timeServerDeltaKey = "PelornClock_ServerDelta";
    static constexpr float initialRetrySeconds = 2;
    static constexpr float maxRetrySeconds = 30;
    /// Milliseconds of network delay under which the measurements stop.
    static constexpr int deltaMillisecondsTarget = 400;
    /// Milliseconds of network delay up to which the clock counts as validated.
    static constexpr int deltaLimit = 10000;
    static constexpr int Unmeasured = std::numeric_limits<int>::max();

    void Start();
    void FetchNow();
    void OnMeasured(const PelornTimeDeltaResponse& measurement);
    void ScheduleRetry();
    void RetryNow();

    Ref<PelornTimeHandler> _handler;
    // The logger comes before the detector, which is made with it.
    core::TagLogger _logger{"PelornClock"};
    PelornDateChangedDetector _dateChangedDetector;
    TimeSpan _serverOffset;
    int _serverDelta = Unmeasured;  // milliseconds
    bool _retryScheduled = false;
    float _exponentialRetrySeconds = initialRetrySeconds;
    Signal<bool> _onValidationChanged;  // raising it with no subscriber does nothing, so it needs no placeholder
};

}  // namespace karvex::metagame
