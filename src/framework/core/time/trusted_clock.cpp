#include "framework/core/time/trusted_clock.h"

#include "engine/scene/global.h"
#include "engine/scene/time.h"

namespace karvex::core {

namespace {

Global<Ref<IAppDateTimeKarvex>> currentClock;
Global<NaiveAppDateTime> deviceClock;

}  // namespace

DateTime DeviceUtcNow() {
    return DateTime(Time::UtcTicks(), DateTimeKind::Utc);
}

DateTime DeviceLocalNow() {
    return DeviceUtcNow().ToLocalTime();
}

// The answer of a phone's device layer: the milliseconds since the epoch at which the device started.
DateTime BootTimePlugin::GetUtcBootTime() {
    const double bootMilliseconds = (DeviceUtcNow() - Epoch).TotalMilliseconds() - Time::SecondsSinceBoot() * 1000;
    return Epoch.AddMilliseconds(bootMilliseconds);
}

void TrustedClock::Set(const Ref<IAppDateTimeKarvex>& clock) {
    *currentClock = clock;
}

bool TrustedClock::IsSet() {
    return *currentClock != nullptr;
}

IAppDateTimeKarvex& TrustedClock::Get() {
    return IsSet() ? **currentClock : *deviceClock;
}

}  // namespace karvex::core
