#include "framework/analytics/analytics_helper.h"

#include <fmt/core.h>

namespace karvex::analytics {

// The module's diagnostics are written nowhere: what goes wrong in analytics is never the player's, and a console
// logger's copy of every event would only bury the game's own log.
void AnalyticsHelper::Log(std::string_view) {}

void AnalyticsHelper::LogWarning(std::string_view) {}

void AnalyticsHelper::LogError(std::string_view) {}

std::string DictionaryToString(const TextParameters& parameters) {
    std::string lines;
    for (const auto& [key, value] : parameters) lines += fmt::format("{}: {}\n", key, value);
    return lines;
}

std::string DescribeEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    return fmt::format("LogEvent eventId:{} oneTime:{}\nparameters: {}", eventId, oneTime ? "True" : "False",
                       DictionaryToString(parameters));
}

}  // namespace karvex::analytics
