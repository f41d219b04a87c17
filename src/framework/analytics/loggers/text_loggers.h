#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>
#include <utility>

#include "framework/analytics/analytics_helper.h"
#include "framework/analytics/analytics_logger.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/platform/sdk/crash_reporter_wrapper.h"

namespace karvex::analytics {

/// Copies every event into the crash reporter's log, so that a report shows what led up to it.
class CrashlyticsLogger : public IAnalyticsLogger {
public:
    /// Writes through the game's crash reporter wrapper, which outlives the logger.
    explicit CrashlyticsLogger(platform::IFirebaseAppWrapper& wrapper);

    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool timed) override;

private:
    /// The event id, marked ",Timed" for a one-time event.
    static std::string JoinEventTimed(std::string_view eventId, bool timed);
    /// One "key: value" line for each parameter, in the map's order.
    static std::string DictionaryToString(const TextParameters& dictionary);

    platform::IFirebaseAppWrapper& _wrapper;
};

/// Prints every event to the module's diagnostic log.
class ConsoleAnalyticsLogger : public IAnalyticsLogger {
public:
    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool timed) override;

private:
    /// The module's diagnostic log, each line marked as this logger's.
    template <class... Args>
    static void Log(fmt::format_string<Args...> format, Args&&... args) {
        modules::AnalyticsHelper::Log("[ConsoleAnalyticsLogger] {}", fmt::format(format, std::forward<Args>(args)...));
    }
    /// One "key: value" line for each parameter, in the map's order.
    static std::string DictionaryToString(const TextParameters& dictionary);
};

/// Can be named in the settings' logger list. It holds a logger tagged "Analytics" and writes nothing to it.
class AnalyticsTagLogger : public IAnalyticsLogger {
public:
    void LogEvent(std::string_view, const TextParameters&, bool) override {}

private:
    core::TagLogger _logger{"Analytics"};
};

}  // namespace karvex::analytics
