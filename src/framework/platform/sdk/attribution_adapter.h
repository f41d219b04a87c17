#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/platform/platform_service.h"

namespace karvex::platform {

class PlatformIdentification;

struct PreInstallTrackerData {
    std::string Manufacturer;
    std::string Tracker;
};

struct AdjustOptions {
    std::string Token;
    std::vector<PreInstallTrackerData> PreInstallTrackers;
};

/// The platform's adapter to the attribution service: it starts it for this install and forwards events and links.
class Adjust {
public:
    /// Answers whether the running app came with the device. Without a maker's check, it did not.
    using PreInstallValidator = std::function<bool()>;

    bool IsInitialized() const { return _isInitialized; }
    PlatformLogLevel LogLevel() const { return _logLevel; }
    void SetLogLevel(PlatformLogLevel level) { _logLevel = level; }
    /// The tracker that a pre-installed copy reports, empty when none applies.
    const std::string& DefaultTracker() const { return _defaultTracker; }

    void Initialize(const AdjustOptions& options, const PlatformIdentification& identification,
                    PreInstallValidator isPreInstall = {});

    void LogEvent(const std::string& eventToken);
    void AppWillOpen(const std::string& url);

private:
    bool _isInitialized = false;
    PlatformLogLevel _logLevel = PlatformLogLevel::Suppress;
    std::string _defaultTracker;
};

}  // namespace karvex::platform
