#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/reporting.h"

namespace karvex::sdk {

/// What the analytics platform knows about this install.
struct InstallFacts {
    std::string adId;
    /// UTC, "yyyy-MM-ddTHH:mm:ssZ".
    std::string activationDate;
    std::string firstInstallId;
    std::string firstInstallAppVersion;
    int sessionCount = 0;
    bool isFirstSession = false;
    bool isReinstall = false;
};

/// What the delivery is started with.
struct AnalyticsOptions {
    std::string appKey;
    std::string appVersion;
    std::int64_t eventThreshold = 0;
    std::int64_t uploadInterval = 0;
    bool isDebugBuild = false;
    /// Given by a caller that keeps track of the install itself.
    std::optional<InstallFacts> install;
};

/// What the platform layer's own analytics starts a session with: the player and the install as the platform's
/// identification knows them. The phone library's start call also takes the current activity, which this engine has
/// none of.
struct PlatformStart {
    bool debug = false;
    std::string appId;
    std::string accountId;
    std::string deviceId;
    /// The current install's.
    std::string gameInstallId;
    /// UTC, "yyyy-MM-ddTHH:mm:ssZ".
    std::string firstInstallDate;
    std::string installDate;
    std::string firstInstallVersion;
    std::string firstInstallBuildNumber;
    bool reinstall = false;
    int sessionCount = 0;
};

/// Stores events and takes them to the analytics platform. Locally they are appended to "analytics/events.jsonl" in
/// the data folder as they come, and nothing is uploaded.
class AnalyticsDelivery {
public:
    virtual ~AnalyticsDelivery() = default;

    /// Starts a session.
    virtual void Init(const AnalyticsOptions& options) = 0;
    /// Starts a session with the facts that the caller keeps: the install is the first one, as the identification
    /// records it, and the device id is its id.
    virtual void Init(const PlatformStart& start) {
        Init(AnalyticsOptions{.appKey = start.appId,
                              .isDebugBuild = start.debug,
                              .install = InstallFacts{.activationDate = start.firstInstallDate,
                                                      .firstInstallId = start.deviceId,
                                                      .firstInstallAppVersion = start.firstInstallVersion,
                                                      .sessionCount = start.sessionCount,
                                                      .isFirstSession = start.sessionCount == 1,
                                                      .isReinstall = start.reinstall}});
    }
    virtual InstallFacts Install() const = 0;

    /// The parameters come as two parallel arrays, the keys and their values, with their count. A one-time event is
    /// stored once per install for each id and parameters.
    virtual void LogEvent(std::string_view eventId, const std::vector<std::string>& keys,
                          const std::vector<std::string>& values, int count, bool oneTime) = 0;
    /// Sent with every later event of this run.
    virtual void AddHeaderModifier(std::string_view key, std::string_view value) = 0;

    /// Locally, returns once every event so far is in the file.
    virtual void TriggerAllEventsUpload() = 0;
    virtual void EventCountThreshold(std::int64_t threshold) = 0;
    virtual void PeriodicUploadInterval(std::int64_t interval) = 0;
};

}  // namespace karvex::sdk
