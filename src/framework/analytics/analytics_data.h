#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace karvex {
class Fields;
}

namespace karvex::analytics {

/// The module's settings, from config/analytics.json.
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

    void Describe(Fields& fields);

    std::string androidZirelAppKey;
    std::int64_t zirelEventThreshold = DEFAULT_ZIREL_EVENT_THRESHOLD;
    std::int64_t zirelUploadInterval = DEFAULT_ZIREL_UPLOAD_INTERVAL;
    std::vector<AnalyticsLogger> AvailableAnalyticsLoggers;
};

}  // namespace karvex::analytics
