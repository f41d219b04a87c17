#include "framework/analytics/analytics_helper.h"

#include <fmt/core.h>

#include "base/log.h"

namespace karvex::analytics {

void AnalyticsHelper::Log(std::string_view message) {
    karvex::Log::Debug("Analytics: {}", message);
}

void AnalyticsHelper::LogWarning(std::string_view message) {
    karvex::Log::Debug("Analytics warning: {}", message);
}

void AnalyticsHelper::LogError(std::string_view message) {
    karvex::Log::Debug("Analytics error: {}", message);
}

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
