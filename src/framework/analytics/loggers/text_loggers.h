#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/analytics/analytics_logger.h"

namespace karvex::analytics {

/// Copies every event into the crash reporter's log, so that a report shows what led up to it.
class CrashReporterLogger : public IAnalyticsLogger {
public:
    using CustomLog = std::function<void(const std::string& text)>;

    /// Writes straight to the device's crash reporter.
    CrashReporterLogger();
    explicit CrashReporterLogger(CustomLog log);

    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) override;

private:
    CustomLog _log;
};

/// Prints every event to the module's diagnostic log.
class ConsoleAnalyticsLogger : public IAnalyticsLogger {
public:
    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) override;
};

/// Can be named in the settings' logger list, and writes nothing.
class AnalyticsTagLogger : public IAnalyticsLogger {
public:
    void LogEvent(std::string_view, const TextParameters&, bool) override {}
};

}  // namespace karvex::analytics
