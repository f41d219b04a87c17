#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karvex {
class Fields;
}

namespace karvex::analytics {

/// The module's settings, from config/analytics.json. They hold the analytics platform's application key, a setting
/// of the build like every other key, so they are read from the build's settings rather than from a shipped resource.
struct AnalyticsData {
    static constexpr std::int64_t DEFAULT_ZIREL_EVENT_THRESHOLD = 30;
    static constexpr std::int64_t DEFAULT_ZIREL_UPLOAD_INTERVAL = 30;

    /// A logger to create at start-up, by the name under which its class is known.
    struct AnalyticsLogger {
        std::string Logger;
        bool Enable = false;

        void Describe(Fields& fields);
    };

    static AnalyticsData Load();
    /// The settings, read on first use and kept until the engine ends.
    static const AnalyticsData& Data();

    void Describe(Fields& fields);

    const std::string& ZirelAppKey() const { return androidZirelAppKey; }
    std::int64_t ZirelEventThreshold() const { return zirelEventThreshold; }
    std::int64_t ZirelUploadInterval() const { return zirelUploadInterval; }

    /// Read for the other phone family, whose build this is not; kept so that one settings file serves both.
    std::string noTrackingUsageMessage;
    std::string androidZirelAppKey;
    /// Read for the other phone family, like noTrackingUsageMessage.
    std::string iOSZirelAppKey;
    std::int64_t zirelEventThreshold = DEFAULT_ZIREL_EVENT_THRESHOLD;
    std::int64_t zirelUploadInterval = DEFAULT_ZIREL_UPLOAD_INTERVAL;
    std::vector<AnalyticsLogger> AvailableAnalyticsLoggers;
    /// Read for the other phone family, like noTrackingUsageMessage.
    int iOSLogLevel = 3;
};

}  // namespace karvex::analytics
