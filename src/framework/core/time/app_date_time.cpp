/*
 * Keeps the core's one SyncedClock in a global slot and answers the static time queries through
 * it. The first query that needs the clock makes it; when there is none and the application is
 * quitting, the time falls back to the device's and counts as not validated. AppDateTimeKarvex
 * wraps the same clock as an object: it passes the ready signals of both sources on to static ones
 * and reads its enabled state through a supplied function.
 */
#include "framework/core/time/app_date_time.h"

#include <optional>

#include "base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/global.h"
#include "framework/core/time/synced_clock.h"
#include "framework/core/utils/preference_utils.h"

namespace karvex::core {

namespace {

constexpr SyncedClock::Names ClockNames{.object = "Vorn.AppDateTime",
                                        .offsetKey = "AppDateTimeServerOffset",
                                        .lastValidTimeKey = "AppDateTime_LatestValidTime",
                                        .bootTimeKey = "AppDateTimeBoot",
                                        .httpErrorPrefix = "Core: error while getting remote clock: "};

Global<Ref<SyncedClock>> instance;
// Held apart from the clock, so handlers can subscribe before one exists and without starting it.
Global<Signal<bool>> validationChanged;
/// The cache of the stored enable flag.
Global<std::optional<bool>> isEnabledInternal;

// Subscribed to the HTTP source alone, so failures that the NTP source reports are not logged
// here.
void WarnOfFailure(const SafeDateTimeClockSyncData& sync) {
    if (!sync.Success) Log::Warning(sync.Message);
}

}  // namespace

Ref<SyncedClock> AppDateTime::Instance() {
    Initialize();
    return *instance;
}

bool AppDateTime::IsValid() {
    return *instance != nullptr;
}

void AppDateTime::Initialize() {
    if (IsValid() || Application::IsQuitting()) return;
    SyncedClock::Create(*instance, ClockNames, *validationChanged);
    (*instance)->Http().OnFinishSync.Subscribe(&WarnOfFailure);
}

DateTime AppDateTime::UtcNow() {
    const Ref<SyncedClock> clock = Instance();
    return clock ? clock->UtcNow() : DeviceUtcNow();
}

bool AppDateTime::Validated() {
    const Ref<SyncedClock> clock = Instance();
    return clock && clock->Validated();
}

Signal<bool>& AppDateTime::OnValidationChanged() {
    return *validationChanged;
}

void AppDateTime::SetIsEnabled(bool isEnabled) {
    KarvexUtils::PlayerPrefsSetBool("AppDateTime_IsEnabled", isEnabled);
    *isEnabledInternal = isEnabled;
}

void AppDateTimeKarvex::Config::Describe(Fields& fields) {
    fields("Enabled", Enabled);
}

AppDateTimeKarvex::AppDateTimeKarvex(std::function<Config()> dateTimeConfig)
    : _dateTimeConfig(std::move(dateTimeConfig)) {
    // The clocks belong to the instance, so it is made before their answers can be followed.
    const Ref<SyncedClock> clock = AppDateTime::Instance();
    clock->Ntp().OnReady.Subscribe(this, &AppDateTimeKarvex::NtpClockOnReady);
    clock->Http().OnReady.Subscribe(this, &AppDateTimeKarvex::HttpClockOnReady);
}

// The first call fetches the static signal and the second raises it. Each object subscribes for
// itself, so with two of them one answer raises it twice.
void AppDateTimeKarvex::NtpClockOnReady() {
    NtpClockReady()();
}

void AppDateTimeKarvex::HttpClockOnReady() {
    HttpClockReady()();
}

namespace {

Global<Signal<>> ntpClockReady;
Global<Signal<>> httpClockReady;

}  // namespace

Signal<>& AppDateTimeKarvex::NtpClockReady() {
    return *ntpClockReady;
}

Signal<>& AppDateTimeKarvex::HttpClockReady() {
    return *httpClockReady;
}

Signal<bool>& AppDateTimeKarvex::OnValidationChanged() {
    return AppDateTime::OnValidationChanged();
}

// Asks IsValid first, since AppDateTime::UtcNow would make a missing clock.
DateTime AppDateTimeKarvex::UtcNow() const {
    return AppDateTime::IsValid() ? AppDateTime::UtcNow() : DeviceUtcNow();
}

bool AppDateTimeKarvex::Validated() const {
    return !AppDateTime::IsValid() || AppDateTime::Validated();
}

// The function runs on each query, so a changed record counts from the next call. It must not be
// empty: calling an empty std::function throws.
bool AppDateTimeKarvex::IsEnabled() const {
    return _dateTimeConfig().Enabled && AppDateTime::IsEnabled();
}

}  // namespace karvex::core
