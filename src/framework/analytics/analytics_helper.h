#pragma once

#include <string>
#include <string_view>

#include "framework/analytics/parameters.h"

namespace karvex::analytics {

/// The module's diagnostic log, which writes nothing.
class AnalyticsHelper {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

/// One "key: value" line for each parameter. Shared rather than kept on each logger: the crash reporter's logger, the
/// console logger and the console binding write the very same lines.
std::string DictionaryToString(const TextParameters& parameters);
/// An event as the console loggers print it; the console logger adds its prefix, as its own Log would.
std::string DescribeEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime);

}  // namespace karvex::analytics
