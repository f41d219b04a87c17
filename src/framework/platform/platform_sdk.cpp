#include "framework/platform/platform_sdk.h"

#include <memory>

#include "base/fields.h"
#include "engine/scene/global.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "framework/core/app/runtime_info.h"
#include "framework/platform/analytics/analytics_platform_adapter.h"
#include "framework/platform/deeplink/deep_link_listener.h"
#include "framework/platform/networking/platform_services.h"
#include "framework/platform/orlenta_platform.h"
#include "framework/platform/sdk/attribution_adapter.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::platform {
namespace {

Global<std::unique_ptr<OrlentaPlatform>> instance;
Global<std::function<std::string()>> userIdSource;
Global<TelemetryConfig> defaultTelemetry{[] {
    const bool retail = core::RuntimeInfo::IsRetail();
    return TelemetryConfig{.FlushInterval = retail ? 5000 : 2000, .SamplingRate = retail ? 0.1 : 1.0};
}};

}  // namespace

const TelemetryConfig& TelemetryConfig::Default() {
    return *defaultTelemetry;
}

TelemetryConfig TelemetryConfig::Get() {
    if (!remoteconfig::RemoteConfig::IsValid()) return Default();
    return remoteconfig::RemoteConfig::Get<TelemetryConfig>(ConfigKey, Default());
}

void TelemetryConfig::Describe(Fields& fields) {
    fields("FlushInterval", FlushInterval);
    fields("SamplingRate", SamplingRate);
}

IOrlentaPlatform& PlatformSDK::Instance() {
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
    // The game's environment chooser sits above this layer, and in a shipped build it always answers production. The
    // platform's hosts come from the deployment settings whatever the game server's environment, so a game pointed at
    // a local or staging server keeps its platform files in the production folder rather than moving them.
    OrlentaPlatformBuilder builder(
        OrlentaPlatformOptions(PlatformServices::GameTokenId(), PlatformEnvironment::Production));
    // Without a source (a platform asked for before the application has started) the builder looks for the cached
    // player, or makes a new id, as it does for any build without a player.
    if (*userIdSource) builder.WithPlayer((*userIdSource)());
    builder.WithAdjust(PlatformServices::AttributionAppToken());
    TelemetryOptions telemetry;
    telemetry.SetFlushInterval(TelemetryConfig::Get().FlushInterval);
    telemetry.SetSamplingRate(TelemetryConfig::Get().SamplingRate);
    builder.WithTelemetry(telemetry);
    builder.WithAnalytics(PlatformServices::AnalyticsAppId(),
                          AnalyticsOptions({}, std::make_shared<AnalyticsPlatformAdapter>()));
    *instance = builder.Build();
    // The link listener reports each link to the attribution service, which exists from here on; making it with the
    // platform gives the game exactly one, alive for the process.
    DeepLinkListener::Create();
    sdk::Get<sdk::Monitoring>().LogBreadcrumb("Platform SDK Initialized");
}

}  // namespace karvex::platform
