/*
 * Keeps the offset between the device's clock and the server's, and measures it again until the
 * network delay meets the target. The first Connected signal starts it: a saved offset is taken up
 * if the boot time still matches, and a fetch follows unless the saved delay is already low
 * enough. A measurement records the boot time, tells subscribers and is saved; one that is too
 * slow, or that fails, schedules a retry.
 */
#include "game/metagame/clock/pelorn_clock.h"

#include <algorithm>

#include "base/guard.h"
#include "engine/device/preferences.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"

namespace karvex::metagame {

namespace {

constexpr const char* BootTimeKey = "PelornClock_SaveKey";
constexpr TimeSpan BootTimeTolerance(0, 0, 10);

}  // namespace

// The last initialiser reads the key from the member, not from the moved parameter, so the key
// must stay declared before the boot time.
PelornDateChangedDetector::PelornDateChangedDetector(std::string bootTimeSaveKey, const core::TagLogger& logger)
    : _bootTimeSaveKey(std::move(bootTimeSaveKey)),
      _logger(logger),
      _lastTrustworthyBootTime(DateTime::TryParse(Preferences::GetString(_bootTimeSaveKey)).value_or(DateTime())) {}

// Duration drops the sign, so a clock set back counts like one set forward. A shift of 9 seconds
// passes; one of exactly 10 does not.
bool PelornDateChangedDetector::IsDateSameSinceLastValidation() const {
    return (core::BootTimePlugin::GetUtcBootTime() - _lastTrustworthyBootTime).Duration() < BootTimeTolerance;
}

void PelornDateChangedDetector::ValidateDate() {
    _lastTrustworthyBootTime = core::BootTimePlugin::GetUtcBootTime();
    Preferences::SetString(_bootTimeSaveKey, _lastTrustworthyBootTime.ToString("G"));
}

PelornClock::PelornClock(PelornTimeHandler& handler) : _handler(&handler), _dateChangedDetector(BootTimeKey, _logger) {
    handler.Connected.Subscribe(this, &PelornClock::Start);
}

DateTime PelornClock::UtcNow() const {
    return core::DeviceUtcNow() + _serverOffset;
}

bool PelornClock::Validated() const {
    return _serverDelta <= deltaLimit;
}

// Stricter than Validated: a delay of 700 ms is valid for use, yet measuring goes on.
bool PelornClock::IsAboveTarget() const {
    return _serverDelta > deltaMillisecondsTarget;
}

void PelornClock::OnApplicationResumed() {
    if (!_dateChangedDetector.IsDateSameSinceLastValidation()) {
        InvalidateAndFetch();
    } else if (IsAboveTarget()) {
        Fetch();
    }
}

void PelornClock::InvalidateAndFetch() {
    // Only the delay is reset, before subscribers are told, so that Validated already answers
    // false. UtcNow keeps the old offset until the next measurement.
    _serverDelta = Unmeasured;
    _onValidationChanged(false);
    Fetch();
}

void PelornClock::Fetch() {
    CancelRetry();
    FetchNow();
}

// The call already dispatched stays pending; with the flag cleared, RetryNow ignores it.
void PelornClock::CancelRetry() {
    _exponentialRetrySeconds = initialRetrySeconds;
    _retryScheduled = false;
}

void PelornClock::Start() {
    // Connected is raised again at later attempts, and the saved values are to be read only once.
    _handler->Connected.Unsubscribe(this, &PelornClock::Start);
    const std::optional<TimeSpan> savedOffset = TimeSpan::TryParse(Preferences::GetString(timeServerOffsetKey));
    if (savedOffset && _dateChangedDetector.IsDateSameSinceLastValidation()) {
        _serverOffset = *savedOffset;
        _serverDelta = Preferences::GetInt(timeServerDeltaKey, _serverDelta);
    }
    if (IsAboveTarget()) Fetch();
}

void PelornClock::FetchNow() {
    _handler->FetchTime(Guard(this, &PelornClock::OnMeasured), Guard(this, &PelornClock::ScheduleRetry));
}

void PelornClock::OnMeasured(const PelornTimeDeltaResponse& measurement) {
    _serverOffset = TimeSpan(measurement.Theta * TimeSpan::TicksPerMillisecond);
    // Clamped rather than cut to 32 bits: a delay beyond the int range would otherwise wrap and could read as valid.
    _serverDelta = static_cast<int>(std::clamp<std::int64_t>(measurement.Delta, -Unmeasured, Unmeasured));
    _dateChangedDetector.ValidateDate();
    _onValidationChanged(true);
    Preferences::SetString(timeServerOffsetKey, _serverOffset.ToString());
    Preferences::SetInt(timeServerDeltaKey, _serverDelta);
    if (IsAboveTarget()) ScheduleRetry();
}

void PelornClock::ScheduleRetry() {
    _retryScheduled = true;
    core::MainThreadDispatcher::DispatchAfter(_exponentialRetrySeconds, Guard(this, &PelornClock::RetryNow));
    // Doubled after use, so the waits run 2, 4, 8, 16 and then 30 seconds until CancelRetry resets
    // them.
    _exponentialRetrySeconds = std::min(_exponentialRetrySeconds * 2, maxRetrySeconds);
}

void PelornClock::RetryNow() {
    if (std::exchange(_retryScheduled, false)) FetchNow();
}

}  // namespace karvex::metagame
