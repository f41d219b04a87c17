#include "framework/core/app/region.h"

#include "engine/device/device.h"

namespace karvex::core {

// Not registered for content by name: this object is made by code alone, and the campaign map's own Region component
// is the one that content names so.

// Once the application quits no such object is made any more, and the device is asked directly: a late question then
// still has its answer rather than reaching for an object that is not there.

std::string Region::Id() {
    const Ref<Region> region = Instance();
    return region ? region->_id : Device::RegionCode();
}

std::string Region::Locale() {
    const Ref<Region> region = Instance();
    return region ? region->_locale : Device::LanguageCode();
}

std::string Region::TimeZone() {
    const Ref<Region> region = Instance();
    return region ? region->_timeZone : Device::TimeZone();
}

void Region::UpdateInfo() {
    if (const Ref<Region> region = Instance()) region->Update();
}

void Region::OnCreate() {
    Update();
}

void Region::OnApplicationPause(bool) {
    Update();
}

// The device layer stands for the phone's native device-info class; it holds no handle to release, and answers in
// this order, as that class is asked.
void Region::Update() {
    _id = Device::RegionCode();
    _locale = Device::LanguageCode();
    _timeZone = Device::TimeZone();
}

}  // namespace karvex::core
