#include "framework/platform/sdk/attribution_adapter.h"

#include "base/log.h"
#include "base/strings.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "framework/platform/identification/platform_identification.h"

namespace karvex::platform {

void Adjust::Initialize(const AdjustOptions& options, const PlatformIdentification& identification,
                        PreInstallValidator isPreInstall) {
    _defaultTracker.clear();
    if (isPreInstall && isPreInstall()) {
        for (const PreInstallTrackerData& tracker : options.PreInstallTrackers) {
            if (tracker.Manufacturer.empty() || ToLower(tracker.Manufacturer) != "xiaomi") continue;
            _defaultTracker = tracker.Tracker;
            break;
        }
    }
    auto& attribution = sdk::Get<sdk::Attribution>();
    attribution.SetSessionParameter("fiu", identification.DeviceId());
    Log::Info("Adjust initialized");
    _isInitialized = true;
}

void Adjust::LogEvent(const std::string& eventToken) {
    sdk::Get<sdk::Attribution>().TrackEvent(eventToken);
}

void Adjust::AppWillOpen(const std::string& url) {
    sdk::Get<sdk::Attribution>().TrackOpenedLink(url);
}

}  // namespace karvex::platform
