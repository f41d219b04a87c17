/*
 * Derives the time from the device's clock plus an offset learnt from a remote source. Create
 * restores a stored offset if the boot time still matches, OnStart asks both sources, and OnUpdate
 * takes the first one ready. The offset, the boot time and the last valid time live in preferences
 * under the clock's own keys. Losing the validation freezes UtcNow at the last valid time.
 */
#include "framework/core/time/synced_clock.h"

#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/preference_utils.h"

namespace karvex::core {

KARVEX_COMPONENT(SyncedClock);

namespace {

constexpr TimeSpan lastValidTimeThreshold(0, 10, 0);

}  // namespace

DateChangedDetector::DateChangedDetector(std::string_view preferenceKey)
    : _preferenceKey(preferenceKey), _lastTrustableBootTime(KarvexUtils::PlayerPrefsGetDate(preferenceKey, {})) {}

void DateChangedDetector::ValidateDate() {
    _lastTrustableBootTime = GetUtcBootTime();
    // Written in the invariant general form, not the current culture's: a change of language between two runs would
    // otherwise leave the stored time unreadable and drop a valid offset.
    Preferences::SetString(_preferenceKey, _lastTrustableBootTime.ToString("G"));
}

// The boot time is the device's time less its uptime, so setting the clock back an hour moves it
// by an hour, and a restart moves it forward. Duration drops the sign, so both directions count; a
// shift of 3 seconds still passes the 10-second threshold.
bool DateChangedDetector::IsDateSameSinceLastValidation() const {
    return (_lastTrustableBootTime - GetUtcBootTime()).Duration() < _defaultTimeThreshold;
}

DateTime DateChangedDetector::GetUtcBootTime() const {
    return BootTimePlugin::GetUtcBootTime();
}

void SyncedClock::Create(Ref<SyncedClock>& slot, const Names& names, Signal<bool>& onValidationChanged) {
    SceneObject& object = SceneObject::Create(std::string(names.object));
    object.SetHidden(true);
    object.KeepAcrossScenes();

    auto& clock = object.AddComponent<SyncedClock>();
    // These members must all be set before RestoreOffset, which uses the names, the signal and the
    // detector.
    clock._names = names;
    clock._onValidationChanged = &onValidationChanged;
    clock._dateChangedDetector.emplace(names.bootTimeKey);
    clock._ntpClock.emplace(std::string(names.ntpErrorPrefix));
    clock._httpClock.emplace(std::string(names.httpErrorPrefix));
    // Restoring raises the signal, whose handlers may already ask for the clock.
    slot = &clock;
    clock.RestoreOffset();
}

DateTime SyncedClock::UtcNow() {
    return _validated ? DeviceUtcNow() + _serverOffset : LastValidTime();
}

DateTime SyncedClock::LastValidTime() {
    // The stored text carries its zone, so the instant read back is already the one written; relabelling it UTC gives
    // what a conversion through local time would.
    if (!_latestValidTimeCache) {
        // With nothing stored, the device's time at this first read is cached, so an unvalidated
        // clock stands still there instead of running on.
        _latestValidTimeCache =
            KarvexUtils::PlayerPrefsGetDate(_names.lastValidTimeKey, DeviceUtcNow()).WithKind(DateTimeKind::Utc);
    }
    return *_latestValidTimeCache;
}

void SyncedClock::SetLastValidTime(DateTime time) {
    KarvexUtils::PlayerPrefsSetDate(_names.lastValidTimeKey, time);
    _latestValidTimeCache = time;
}

void SyncedClock::SyncClock() {
    // Sync clears each source's ready state, so OnUpdate cannot take an answer left from an
    // earlier round.
    _waitingClock = true;
    _ntpClock->Sync();
    _httpClock->Sync();
}

void SyncedClock::CheckTime() {
    if (_validated && !_dateChangedDetector->IsDateSameSinceLastValidation()) SetValidated(false);
}

void SyncedClock::SaveLastValidTime() {
    if (_validated) SetLastValidTime(UtcNow());
}

void SyncedClock::OnStart() {
    CheckTime();
    SyncClock();
}

void SyncedClock::OnUpdate() {
    // Taking an offset clears the waiting flag, so the next line is skipped: NTP wins when both
    // are ready in the same frame.
    if (_waitingClock && _ntpClock->IsReady()) TakeOffsetFrom(*_ntpClock);
    if (_waitingClock && _httpClock->IsReady()) TakeOffsetFrom(*_httpClock);
    // Saves only once the stored time lies more than ten minutes back, which spares a preference
    // write each frame.
    if (_validated && UtcNow() - LastValidTime() > lastValidTimeThreshold) SaveLastValidTime();
}

void SyncedClock::OnApplicationPause(bool paused) {
    if (!paused) {
        if (!_validated) SyncClock();
        CheckTime();
    }
    // Runs on pause and on resume. On resume CheckTime comes first, so a time based on a changed
    // device clock is not stored.
    SaveLastValidTime();
}

void SyncedClock::RestoreOffset() {
    const std::optional<TimeSpan> offset = TimeSpan::TryParse(Preferences::GetString(_names.offsetKey));
    if (!offset || !_dateChangedDetector->IsDateSameSinceLastValidation()) return;
    // Set before the validation, because UtcNow adds it as soon as the clock counts as validated.
    _serverOffset = *offset;
    SetValidated(true);
    SaveLastValidTime();
}

void SyncedClock::TakeOffsetFrom(const IRemoteClock& clock) {
    // A server time of 12:00:05 against a device time of 12:00:00 gives +5 s, so at 12:01:00 on
    // the device UtcNow answers 12:01:05.
    _serverOffset = clock.ServerTime() - DeviceUtcNow();
    _waitingClock = false;
    SetValidated(true);
    // Stores the boot time that goes with the new offset; RestoreOffset accepts the offset in a
    // later run only if the two still match.
    _dateChangedDetector->ValidateDate();
    Preferences::SetString(_names.offsetKey, _serverOffset.ToString());
    Preferences::Save();
    SaveLastValidTime();
}

void SyncedClock::SetValidated(bool validated) {
    // Raised only on a change, so a new offset for an already validated clock arrives without a
    // signal.
    if (validated != _validated) (*_onValidationChanged)(validated);
    _validated = validated;
}

}  // namespace karvex::core
