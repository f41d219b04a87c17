#pragma once

#include <string>
#include <string_view>

#include "base/log.h"

namespace karvex::app {

/// Tells the crash reporter who is playing, and has it record the analytics events.
void InitializeCrashReporter(const std::string& userId);

/// Turns logged errors and exceptions into breadcrumbs, and quits after an exception if the configuration asks for it.
class AppCrashHandlers {
public:
    AppCrashHandlers();

private:
    static void HandleLog(LogLevel level, std::string_view message);

    LogListener _listener;
};

}  // namespace karvex::app
