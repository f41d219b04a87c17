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
    /// A logger to create at start-up, by the name under which its class is known.
    struct AnalyticsLogger {
        std::string Logger;
        bool Enable = false;

        void Describe(Fields& fields);
    };

    static AnalyticsData Load();

    void Describe(Fields& fields);

    std::string androidZirelAppKey;
    std::int64_t zirelEventThreshold = 30;
    std::int64_t zirelUploadInterval = 30;
    std::vector<AnalyticsLogger> AvailableAnalyticsLoggers;
};

}  // namespace karvex::analytics
