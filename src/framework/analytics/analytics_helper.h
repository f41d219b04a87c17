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

/// One "key: value" line for each parameter. Shared rather than kept on each logger: the crash reporter's logger, the
/// console logger and the console binding write the very same lines.
std::string DictionaryToString(const TextParameters& parameters);
/// An event as the console loggers print it; the console logger adds its prefix, as its own Log would.
std::string DescribeEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime);

}  // namespace karvex::analytics
