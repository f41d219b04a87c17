/*
 * Keeps the platform layer's SyncedClock in a global slot of its own, under its own preference
 * keys, and answers the static queries through it. Instance makes the clock on demand through the
 * listener's Create; when there is none and the application is quitting, callers get the device's
 * time, not validated.
 */
#include "framework/core/time/safe_date_time.h"

#include "base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/global.h"
#include "framework/core/time/synced_clock.h"
#include "framework/core/time/trusted_clock.h"

namespace karvex::core {

namespace {

constexpr SyncedClock::Names ClockNames{
    .object = "SafeDateTimeEngineListener",
    .offsetKey = "SafeDateTime_ServerOffset",
    .lastValidTimeKey = "SafeDateTime_LatestValidTime",
    .bootTimeKey = "SafeDateTimeBoot",
    .ntpErrorPrefix = "[SafeDateTime] NtpClock - error while getting remote clock: ",
    .httpErrorPrefix = "[SafeDateTime] HttpClock - error while getting remote clock: "};

Global<Ref<SyncedClock>> instance;
Global<Signal<bool>> validationChanged;

}  // namespace

Ref<SyncedClock> SafeDateTime::Instance() {
    if (!*instance && !Application::IsQuitting()) SafeDateTimeEngineListener::Create();
    return *instance;
}

void SafeDateTimeEngineListener::Create() {
    // Instance has already checked the slot, so this guards direct calls: a second clock would
    // replace the first in the slot and share its keys.
    if (*instance) {
        Log::Warning("A SafeDateTime Listener has already been created");
        return;
    }
    SyncedClock::Create(*instance, ClockNames, *validationChanged);
}

DateTime SafeDateTime::UtcNow() {
    const Ref<SyncedClock> clock = Instance();
    return clock ? clock->UtcNow() : DeviceUtcNow();
}

bool SafeDateTime::Validated() {
    const Ref<SyncedClock> clock = Instance();
    return clock && clock->Validated();
}

Signal<bool>& SafeDateTime::OnValidationChanged() {
    return *validationChanged;
}

}  // namespace karvex::core
