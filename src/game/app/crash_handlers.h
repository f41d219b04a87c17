#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "base/log.h"
#include "framework/remoteconfig/typed_config.h"

namespace karvex::app {

class App;

/// The application root's crash-reporter set-up, kept here beside the handlers it installs so that the root's own
/// header stays a list of names. Starts the crash reporter. Once it is ready, tells it who is playing, has it record
/// the analytics events and calls `ready`, unless `app` has ended by then. A reporter that cannot start is reported to
/// analytics and costs only the crash reports.
void InitializeCrashReporter(App& app, const std::string& userId, std::function<void()> ready);

/// Turns logged errors and exceptions, and exceptions that nothing caught, into breadcrumbs; after an exception the
/// application quits if the configuration asks for it. One set of handlers at a time. They are set up by making one
/// rather than by a static call: the terminate handler they replace is given back, and the log listener removed, when
/// the application root that holds them ends, so a restart sets up one set again and never two.
class AppCrashHandlers {
public:
    /// The remote switch "CrashHandlers".
    struct CrashHandlersConfig : remoteconfig::ClientConfig<CrashHandlersConfig, "CrashHandlers"> {
        bool ForceCloseApp = false;

        void Describe(Fields& fields) { fields("ForceCloseApp", ForceCloseApp); }
    };

    AppCrashHandlers();
    AppCrashHandlers(const AppCrashHandlers&) = delete;
    AppCrashHandlers& operator=(const AppCrashHandlers&) = delete;
    ~AppCrashHandlers();

    static void HandleLog(LogLevel level, std::string_view message, std::string_view stackTrace = {});
    /// For an exception that nothing caught: the process ends after it.
    static void HandleException(const std::exception_ptr& exception, std::string_view stackTrace = {});
    static void PlayerCrashException();
    /// Quits when the configuration asks for it; otherwise the game goes on.
    static void ForceCloseApp();

private:
    LogListener _listener;
    std::terminate_handler _previousTerminate;
};

}  // namespace karvex::app
