#include "game/app/crash_handlers.h"

#include "base/culture.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "framework/analytics/analytics_module.h"
#include "framework/analytics/loggers/text_loggers.h"
#include "framework/core/logging/debuglytics.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/graphics/quality/karvex_quality_settings.h"

namespace karvex::app {

void InitializeCrashReporter(const std::string& userId) {
    auto& reporter = sdk::Get<sdk::CrashReporter>();
    reporter.SetUserId(userId);
    reporter.SetCustomKey("country", Culture::Current().name);
    reporter.SetCustomKey("quality-level", EnumName(App::Quality().CurrentBaseQuality()));
    reporter.SetCustomKey("fiu", analytics::modules::Analytics::FirstInstallId());

    // The analytics module outlives a restart, and refuses a second logger of a class.
    static Global<bool> isLoggerAdded;
    if (!std::exchange(*isLoggerAdded, true)) {
        analytics::modules::Analytics::AddLogger(std::make_shared<analytics::CrashlyticsLogger>());
    }
}

AppCrashHandlers::AppCrashHandlers() : _listener(&AppCrashHandlers::HandleLog) {}

void AppCrashHandlers::HandleLog(LogLevel level, std::string_view message) {
    if (level < LogLevel::Error || !Engine::IsMainThread()) return;
    const bool isException = level == LogLevel::Exception;
    core::Debuglytics::LogMessage(isException ? "Exception" : "Error", message);
    if (isException && CrashHandlersConfig::Get().ForceCloseApp) Application::Quit();
}

}  // namespace karvex::app
