#include "game/app/crash_handlers.h"

#include <cstdlib>

#include "base/culture.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "framework/analytics/analytics_module.h"
#include "framework/analytics/loggers/text_loggers.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/platform/sdk/crash_reporter_wrapper.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/graphics/quality/karvex_quality_settings.h"

namespace karvex::app {

namespace {

// The handler that was in place before ours; the terminate handler is a plain function.
std::terminate_handler previousTerminate = nullptr;

[[noreturn]] void OnTerminate() {
    if (const std::exception_ptr exception = std::current_exception()) AppCrashHandlers::HandleException(exception);
    if (previousTerminate) previousTerminate();
    std::abort();
}

std::string WithStackTrace(std::string_view message, std::string_view stackTrace) {
    return stackTrace.empty() ? std::string(message) : fmt::format("{}\n{}", message, stackTrace);
}

std::string MessageOf(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
        return caught.what();
    } catch (...) {
        return "an exception of unknown type";
    }
}

/// The crash reporter's log as the breadcrumbs' second log. It asks for the process's wrapper at each line, since a
/// restart may have replaced the wrapper it was handed over for.
class CrashReporterLog final : public Tracked, public core::IFirebaseWrapper {
public:
    bool Initialized() const override { return platform::FirebaseAppFactory::GetInstance().Initialized(); }
    void Log(std::string_view content) override {
        platform::FirebaseAppFactory::GetInstance().Log(std::string(content));
    }
};

OrderedMap<std::string, std::string> BuildCrashReporterCustomKeysDictionary() {
    return {{"country", Culture::Current().name},
            {"quality-level", EnumName(App::Quality().CurrentBaseQuality())},
            {"fiu", analytics::modules::Analytics::FirstInstallId()}};
}

void OnCrashReporterInitialized(platform::IFirebaseAppWrapper& reporter, const std::string& userId) {
    const OrderedMap<std::string, std::string> keys = BuildCrashReporterCustomKeysDictionary();
    reporter.SetClientInfo(userId, &keys);

    // The analytics module outlives a restart, and refuses a second logger of a class.
    static Global<bool> isLoggerAdded;
    if (!std::exchange(*isLoggerAdded, true)) {
        analytics::modules::Analytics::AddLogger(std::make_shared<analytics::CrashlyticsLogger>(reporter));
    }
    static Global<CrashReporterLog> crashReporterLog;
    core::Debuglytics::AddFirebaseWrapper(&*crashReporterLog);
}

void OnCrashReporterInitializationFailed() {
    analytics::modules::Analytics::SendEvent("CrashReporterFailedToInitialize");
}

}  // namespace

void InitializeCrashReporter(App& owner, const std::string& userId, std::function<void()> ready) {
    const Ref<App> app(&owner);
    platform::IFirebaseAppWrapper& reporter = platform::FirebaseAppFactory::GetInstance();
    // Each answer is taken once: the handler that runs unsubscribes itself.
    auto succeeded = std::make_shared<Subscription>(Subscription::None);
    auto failed = std::make_shared<Subscription>(Subscription::None);
    *succeeded = reporter.InitializationSuccessful.Subscribe([&reporter, succeeded, app, userId, ready] {
        // The reporter may answer after the app that asked has gone, which then has nothing to set up. The handlers
        // come first, so that what follows is already watched.
        if (app) ready();
        reporter.InitializationSuccessful.Unsubscribe(*succeeded);
        if (app) OnCrashReporterInitialized(reporter, userId);
    });
    *failed = reporter.InitializationFailed.Subscribe([&reporter, failed] {
        reporter.InitializationFailed.Unsubscribe(*failed);
        OnCrashReporterInitializationFailed();
    });
    reporter.Initialize();
}

AppCrashHandlers::AppCrashHandlers()
    : _listener([](LogLevel level, std::string_view message) { HandleLog(level, message); }),
      _previousTerminate(std::set_terminate(&OnTerminate)) {
    previousTerminate = _previousTerminate;
}

AppCrashHandlers::~AppCrashHandlers() {
    std::set_terminate(_previousTerminate);
    previousTerminate = nullptr;
}

void AppCrashHandlers::HandleLog(LogLevel level, std::string_view message, std::string_view stackTrace) {
    // A listener hears a message on the thread that wrote it; the breadcrumbs and the quit belong to the main thread,
    // which has no lock to share them.
    if (level < LogLevel::Error || !Engine::IsMainThread()) return;
    const bool isException = level == LogLevel::Exception;
    core::Debuglytics::LogMessage(isException ? "Exception" : "Error", WithStackTrace(message, stackTrace));
    if (!isException) return;
    Log::Error("Log Exception::\n{} stacktrace:\n{}", message, stackTrace);
    ForceCloseApp();
}

void AppCrashHandlers::HandleException(const std::exception_ptr& exception, std::string_view stackTrace) {
    const std::string message = MessageOf(exception);
    core::Debuglytics::LogMessage("Unhandled exception", fmt::format("{}\n{}", message, stackTrace));
    Log::Error("Domain Exception::\n{} stacktrace:\n{}", message, stackTrace);
    ForceCloseApp();
}

void AppCrashHandlers::PlayerCrashException() {
    ForceCloseApp();
}

void AppCrashHandlers::ForceCloseApp() {
    if (AppCrashHandlers::CrashHandlersConfig::Get().ForceCloseApp) Application::Quit();
}

}  // namespace karvex::app
