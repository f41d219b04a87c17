#include "framework/platform/sdk/attribution_adapter.h"

#include <stdexcept>

#include "base/fields.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "framework/platform/identification/platform_identification.h"

namespace karvex::platform {

KARVEX_ASSET(AdjustOptionsAsset);

void PreInstallTrackerData::Describe(Fields& fields) {
    fields("Manufacturer", Manufacturer);
    fields("Tracker", Tracker);
}

void AdjustOptionsAsset::Describe(Fields& fields) {
    fields("_iOSToken", _iOSToken);
    fields("_androidToken", _androidToken);
    fields("_preInstallTrackers", _preInstallTrackers);
}

XiaomiValidator::XiaomiValidator(std::string packageId, SystemQuery isPreinstalledPackage)
    : _packageId(std::move(packageId)), _isPreinstalledPackage(std::move(isPreinstalledPackage)) {
    if (!_isPreinstalledPackage) {
        // Only that maker's system has the class, and this build runs on no such device.
        _isPreinstalledPackage = [](const std::string&) -> bool {
            throw std::runtime_error("The system class miui.os.MiuiInit is not present.");
        };
    }
}

bool XiaomiValidator::IsPreInstall() {
    try {
        return _isPreinstalledPackage(_packageId);
    } catch (const std::exception& error) {
        // A C++ exception carries no stack trace, so its message stands in its place.
        Log::Info("Failed to determine if it is a Xiaomi preinstall. Exception: {}", error.what());
        return false;
    }
}

void Adjust::Initialize(const AdjustOptions& options, const IPlatformIdentification& identification,
                        IAndroidPreInstallValidator* validator) {
    // The attribution SDK is reached through the engine's attribution service: its configuration record carries what
    // the SDK's configuration takes (app token, environment, log level, external device id, default tracker,
    // pre-install tracking, and the store's own attribution switched off), and the session parameter, the start, the
    // events and the opened links are its calls. Production and silent whatever the platform's environment.
    _ownLogLevel = AdjustLogLevel::Suppress;
    sdk::AttributionConfig config{.appToken = options.Token,
                                  .environment = "production",
                                  .logLevel = ToLower(EnumName(_ownLogLevel)),
                                  .externalDeviceId = identification.DeviceId(),
                                  .preinstallTracking = true,
                                  .storeAttributionHandling = false};

    XiaomiValidator makers(identification.BundleId());
    if ((validator ? *validator : makers).IsPreInstall()) {
        const std::string maker = ToLower(EnumName(AndroidManufacturer::Xiaomi));
        const std::vector<PreInstallTrackerData> none;
        const auto& trackers = options.PreInstallTrackers ? *options.PreInstallTrackers : none;
        const auto entry = std::ranges::find_if(trackers, [&](const PreInstallTrackerData& tracker) {
            return !tracker.Manufacturer.empty() && ToLower(tracker.Manufacturer) == maker;
        });
        if (entry != trackers.end() && !entry->Tracker.empty()) config.defaultTracker = entry->Tracker;
    }

    auto& attribution = sdk::Get<sdk::Attribution>();
    attribution.SetSessionParameter("fiu", identification.DeviceId());
    attribution.Start(config);
    Log::Info("Adjust initialized");
    _isInitialized = true;
}

void Adjust::LogEvent(const AdjustEvent& event) {
    sdk::Get<sdk::Attribution>().TrackEvent(event.Token, event.CallbackParameters);
}

void Adjust::LogEvent(const std::string& eventToken) {
    LogEvent(AdjustEvent{.Token = eventToken});
}

void Adjust::AppWillOpen(const std::string& url) {
    sdk::Get<sdk::Attribution>().TrackOpenedLink(url);
}

}  // namespace karvex::platform
