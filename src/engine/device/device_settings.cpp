/*
 * Reads the "device" settings afresh on each call and, for a headless engine, fills in fixed
 * values where locale, time zone or reachability is absent.
 */
#include "engine/device/device_settings.h"

#include "base/fields.h"
#include "engine/device/settings.h"
#include "engine/scene/engine.h"

namespace karvex {

DeviceSettings DeviceSettings::Current() {
    auto settings = Settings::Read<DeviceSettings>("device");
    if (Engine::Current().Options().headless) {
        // A configured value still wins; with "fr-FR" set, a headless run stays French. Memory and
        // unique id get no such default.
        settings.locale = settings.locale.value_or("en-US");
        settings.timeZone = settings.timeZone.value_or("UTC");
        settings.reachability = settings.reachability.value_or(Reachability::ReachableViaLocalAreaNetwork);
    }
    return settings;
}

void DeviceSettings::Describe(Fields& fields) {
    fields("platform", platform);
    fields("locale", locale);
    fields("timeZone", timeZone);
    fields("uniqueId", uniqueId);
    fields("memoryMegabytes", memoryMegabytes);
    fields("reachability", reachability);
    fields("helpCenterUrl", helpCenterUrl);
    fields("tiltSensor", tiltSensor);
    fields("advertisingId", advertisingId);
}

}  // namespace karvex
