#include "framework/analytics/loggers/text_loggers.h"

#include <fmt/core.h>

#include <string>

#include "framework/analytics/analytics_helper.h"

namespace karvex::analytics {
namespace {

/// The event id, marked ",Timed" for a one-time event.
std::string JoinEventTimed(std::string_view eventId, bool timed) {
    return fmt::format("{0}{1}", eventId, timed ? ",Timed" : "");
}

}  // namespace

CrashlyticsLogger::CrashlyticsLogger(platform::IFirebaseAppWrapper& wrapper) : _wrapper(wrapper) {}

void CrashlyticsLogger::LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    _wrapper.Log(fmt::format("{}\nParameters:\n{}", JoinEventTimed(eventId, oneTime), DictionaryToString(parameters)));
}

void ConsoleAnalyticsLogger::LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    AnalyticsHelper::Log("[ConsoleAnalyticsLogger] " + DescribeEvent(eventId, parameters, oneTime));
}

}  // namespace karvex::analytics
