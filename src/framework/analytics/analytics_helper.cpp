#include "framework/analytics/analytics_helper.h"

#include <fmt/core.h>

namespace karvex::analytics {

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
