/*
 * Formats an event as text, one line per parameter; each line ends in a newline, so {level: 3}
 * yields "parameters: level: 3" and a line break.
 */
#include "framework/analytics/analytics_helper.h"

#include <fmt/core.h>

namespace karvex::analytics {

std::string DescribeEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
    std::string lines;
    for (const auto& [key, value] : parameters) lines += fmt::format("{}: {}\n", key, value);
    return fmt::format("LogEvent eventId:{} oneTime:{}\nparameters: {}", eventId, oneTime ? "True" : "False", lines);
}

}  // namespace karvex::analytics
