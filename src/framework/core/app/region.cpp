#include "framework/core/app/region.h"

#include "base/signal.h"
#include "engine/device/device.h"
#include "engine/scene/application.h"
#include "engine/scene/global.h"

namespace karvex::core {

namespace {

// The facts are kept here, made on first use, rather than on a scene object of their own: they need the scene for
// nothing but the pause callback, which the application's signal gives without one.
struct RegionInfo : Tracked {
    RegionInfo() {
        Update();
        Application::PauseChanged().Subscribe(this, &RegionInfo::Update);
    }

    // The device layer stands for the phone's native device-info class; it holds no handle to release, and answers
    // in this order, as that class is asked.
    void Update() {
        id = Device::RegionCode();
        locale = Device::LanguageCode();
        timeZone = Device::TimeZone();
    }

    std::string id;
    std::string locale;
    std::string timeZone;
};

Global<RegionInfo> info;

}  // namespace

std::string Region::Id() {
    return info->id;
}

std::string Region::Locale() {
    return info->locale;
}

std::string Region::TimeZone() {
    return info->timeZone;
}

void Region::UpdateInfo() {
    info->Update();
}

}  // namespace karvex::core
