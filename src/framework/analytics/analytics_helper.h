#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>

#include "framework/analytics/parameters.h"

namespace karvex::analytics {
namespace modules {

/// The module's diagnostic log: each line is a format and its arguments. It writes nothing, so the text is never
/// put together: what goes wrong in analytics is never the player's, and a console logger's copy of every event would
/// only bury the game's own log.
class AnalyticsHelper {
public:
    template <class... Args>
    static void Log(fmt::format_string<Args...> /*format*/, Args&&... /*args*/) {}
    template <class... Args>
    static void LogWarning(fmt::format_string<Args...> /*format*/, Args&&... /*args*/) {}
    template <class... Args>
    static void LogError(fmt::format_string<Args...> /*format*/, Args&&... /*args*/) {}
};

}  // namespace modules

/// An event as the console binding prints it: "LogEvent eventId:... oneTime:...", then one "key: value" line for each
/// parameter.
std::string DescribeEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime);

}  // namespace karvex::analytics
