#include "framework/core/app/runtime_info.h"

#include <exception>

#include "base/fields.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/scene/global.h"
#include "framework/core/app/region.h"

namespace karvex::core {

namespace {

Global<Edition> edition{[] { return Settings::Read<Edition>("edition"); }};
Global<RuntimeImpl> runtime;

}  // namespace

Edition& Edition::Current() {
    return *edition;
}

void Edition::Describe(Fields& fields) {
    fields("retail", retail);
    fields("korea", korea);
    fields("amazon", amazon);
    fields("chineseCompliant", chineseCompliant);
}

const RuntimeImpl& RuntimeInfo::runtimeImpl() {
    return *runtime;
}

bool RuntimeInfo::IsDebug() {
    return runtimeImpl().IsDebug();
}

bool RuntimeInfo::IsIos() {
    return Device::Platform() == "ios";
}

bool RuntimeInfo::IsAndroid() {
    return Device::Platform() == "android";
}

// Chinese without a script or a country ("zh") names neither script, so the region decides, as it does for any other
// language. The engine's answer is the one the localization's locale plugin gives, which lies above this layer: the
// engine already tells the two scripts apart by the locale.
bool RuntimeInfo::IsChina() {
    const SystemLanguage language = Device::Language();
    return language == SystemLanguage::ChineseSimplified || language == SystemLanguage::ChineseTraditional ||
           Region::Id() == "CN";
}

bool RuntimeInfo::IsChineseCompliant() {
    // The read only starts the region service, as this question always has: a failure to read the region is ignored,
    // and the answer is the edition's.
    try {
        static_cast<void>(Region::Id());
    } catch (const std::exception&) {
    }
    return Edition::Current().chineseCompliant;
}

}  // namespace karvex::core
