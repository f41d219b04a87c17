#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/sdk/sdk.h"

namespace karvex::sdk {

using Properties = std::vector<std::pair<std::string, std::string>>;

enum class Severity { Info, Warning, Error };

/// Collects problems with what led up to them. Locally they go to "reports/crashes.jsonl" in the data folder.
class CrashReporter {
public:
    virtual ~CrashReporter() = default;

    /// Starts the reporter. Exactly one of the two is called, perhaps later.
    virtual void Initialize(std::function<void()> onInitialized, std::function<void()> onFailed) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
    virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
    /// The latest breadcrumbs are attached to each report.
    virtual void AddBreadcrumb(std::string_view message) = 0;
    virtual void Report(Severity severity, std::string_view message, const Properties& properties = {}) = 0;
};

/// How the attribution service is started for this install.
struct AttributionConfig {
    std::string appToken;
    /// "production" or "sandbox".
    std::string environment = "production";
    /// "verbose", "debug", "info", "warn", "error", "assert" or "suppress".
    std::string logLevel = "suppress";
    std::string externalDeviceId;
    /// The tracker that an install reports when it came with the device; empty for none.
    std::string defaultTracker;
    bool preinstallTracking = false;
    bool storeAttributionHandling = true;
};

/// The reporting vendor's own analytics of the app: who plays and whether anything is collected. Locally nothing is
/// collected; each switch of collection is written to "reports/app_analytics.jsonl".
class AppAnalytics {
public:
    virtual ~AppAnalytics() = default;

    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetUserId(std::string_view userId) = 0;
};

/// Tells where installs and milestones come from. Locally events go to "reports/attribution.jsonl".
class Attribution {
public:
    virtual ~Attribution() = default;

    /// Starts tracking with the configuration; the session parameters set before it go with the first session.
    virtual void Start(const AttributionConfig& config) = 0;

    /// Sent along with every later event.
    virtual void SetSessionParameter(std::string_view key, std::string_view value) = 0;
    virtual void TrackEvent(std::string_view token, const Properties& parameters = {}) = 0;
    virtual void TrackOpenedLink(std::string_view url) = 0;
};

}  // namespace karvex::sdk
