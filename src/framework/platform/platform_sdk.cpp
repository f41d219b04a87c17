#include "framework/platform/platform_sdk.h"

#include <memory>

#include "engine/scene/global.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "framework/platform/networking/platform_services.h"
#include "framework/platform/orlenta_platform.h"

namespace karvex::platform {
namespace {

Global<std::unique_ptr<OrlentaPlatform>> instance;
Global<std::function<std::string()>> userIdSource;

}  // namespace

OrlentaPlatform& PlatformSDK::Instance() {
    if (!*instance) InitializeOrlentaPlatformSDK();
    return **instance;
}

bool PlatformSDK::IsBuilt() {
    return instance.Exists() && *instance;
}

void PlatformSDK::SetUserIdSource(std::function<std::string()> userId) {
    *userIdSource = std::move(userId);
}

void PlatformSDK::Dispose() {
    if (IsBuilt()) (*instance)->Dispose();
}

void PlatformSDK::InitializeOrlentaPlatformSDK() {
    // This build always talks to the production platform.
    OrlentaPlatformBuilder builder(
        OrlentaPlatformOptions(PlatformServices::GameTokenId(), PlatformEnvironment::Production));
    if (*userIdSource) builder.WithPlayer((*userIdSource)());
    *instance = builder.Build();
    sdk::Get<sdk::Monitoring>().LogBreadcrumb("Platform SDK Initialized");
}

}  // namespace karvex::platform
