/*
 * Two loggers that turn an event into a single text, the id and the one-time flag first and then a
 * line for each parameter. One hands the text to the crash reporter's wrapper, the other to the
 * diagnostic log, and neither keeps anything between events.
 */
#include "framework/analytics/loggers/text_loggers.h"

#include <fmt/core.h>

#include <string>

#include "framework/analytics/analytics_helper.h"

namespace karvex::analytics {

std::string CrashlyticsLogger::JoinEventTimed(std::string_view eventId, bool timed) {
    return fmt::format("{0}{1}", eventId, timed ? ",Timed" : "");
}

CrashlyticsLogger::CrashlyticsLogger(platform::IFirebaseAppWrapper& wrapper) : _wrapper(wrapper) {}

void CrashlyticsLogger::LogEvent(std::string_view eventId, const TextParameters& parameters, bool timed) {
    _wrapper.Log(fmt::format("{}\nParameters:\n{}", JoinEventTimed(eventId, timed), DictionaryToString(parameters)));
}

std::string CrashlyticsLogger::DictionaryToString(const TextParameters& dictionary) {
    // Each pair ends with its own newline, so a=1 and b=2 give two lines and an empty map gives an
    // empty string.
    std::string lines;
    for (const auto& [key, value] : dictionary) lines += fmt::format("{}: {}\n", key, value);
    return lines;
}

void ConsoleAnalyticsLogger::LogEvent(std::string_view eventId, const TextParameters& parameters, bool timed) {
    Log("LogEvent eventId:{0} oneTime:{1}\nparameters: {2}", eventId, timed ? "True" : "False",
        DictionaryToString(parameters));
}

std::string ConsoleAnalyticsLogger::DictionaryToString(const TextParameters& dictionary) {
    std::string lines;
    for (const auto& [key, value] : dictionary) lines += fmt::format("{}: {}\n", key, value);
    return lines;
}

}  // namespace karvex::analytics
