/*
 * Runs the app offline and checks what its crash handlers make of log messages, exceptions and
 * analytics events. These leave breadcrumbs, which the tests read back from the report file, while
 * a log listener collects the error lines. CreateApp installs the handlers and Finish puts the old
 * terminate handler back, so the order of the two matters. The last tests cover a real
 * termination, a reporter that cannot start and the events of the start-up.
 */
#include "game/app/crash_handlers.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "base/files.h"
#include "engine/device/data_folder.h"
#include "engine/scene/application.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "framework/analytics/analytics_module.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/holdings.h"
#include "support/base/scratch_folder.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::app {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

class CrashHandling : public GameTest {
protected:
    /// The breadcrumbs so far, as the next crash report carries them.
    std::string Breadcrumbs() {
        // A report of its own brings the breadcrumbs into the file, and its text is the marker to
        // wait for. The marker of an earlier call would end the wait at once, so a test calls this
        // only once.
        sdk::Get<sdk::CrashReporter>().Report(sdk::Severity::Info, "breadcrumbs");
        // The reporter writes on a thread of its own.
        std::string written;
        Game().RunUntil([&] {
            written = TryReadFile(DataFolder::Path() / "reports/crashes.jsonl").value_or("");
            return written.find("breadcrumbs") != std::string::npos;
        });
        return written;
    }

    std::vector<std::string> errors;
    // Declared after the list it writes to, so that it is destroyed first.
    LogListener listener{[this](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) errors.emplace_back(message);
    }};
};

TEST_F(CrashHandling, ErrorsAndExceptionsLeaveBreadcrumbsAndOnlyAnExceptionMayQuit) {
    CreateApp({.offline = true});
    Log::Warning("a quiet warning");
    Log::Error("a loud error");
    // The driver fails on a logged exception, so this one goes straight to the handler.
    AppCrashHandlers::HandleLog(LogLevel::Exception, "a caught failure");
    EXPECT_FALSE(Application::QuitRequested());
    EXPECT_THAT(Breadcrumbs(), AllOf(HasSubstr(R"("Error: a loud error")"),
                                     HasSubstr(R"("Exception: a caught failure")"), Not(HasSubstr("a quiet warning"))));

    // Changed while the app runs, the setting applies to the next message. It concerns exceptions
    // alone: the error below still leaves the app open.
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"CrashHandlers": {"ForceCloseApp": true}})");
    Log::Error("another error");
    EXPECT_FALSE(Application::QuitRequested());
    AppCrashHandlers::HandleLog(LogLevel::Exception, "a second failure", "frame 1");
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(CrashHandling, EachAnalyticsEventLeavesOneTextInTheCrashReportersLog) {
    CreateApp({.offline = true});
    analytics::modules::Analytics::SendEvent("LevelStart", {{"level", "5"}, {"mode", ""}});
    analytics::modules::Analytics::SendEvent("Once", {}, true);

    // The report escapes a line break as a backslash and an n, which the raw strings match
    // literally. An empty value keeps its line, and passing true to SendEvent adds ",Timed" to the
    // name.
    EXPECT_THAT(Breadcrumbs(), AllOf(HasSubstr(R"("LevelStart\nParameters:\nlevel: 5\nmode: \n")"),
                                     HasSubstr(R"("Once,Timed\nParameters:\n")")));
}

TEST_F(CrashHandling, AnExceptionThatNothingCaughtIsRecordedBeforeTheProcessEnds) {
    // Read before the app exists, as CreateApp replaces this handler and Finish has to bring it
    // back.
    const std::terminate_handler before = std::get_terminate();
    CreateApp({.offline = true});
    EXPECT_NE(std::get_terminate(), before);

    AppCrashHandlers::HandleException(std::make_exception_ptr(std::logic_error("escaped")), "frame 1");
    // With no stack trace, as for every exception that reaches the terminate handler, the line break still follows.
    AppCrashHandlers::HandleException(std::make_exception_ptr(std::logic_error("lost")));
    EXPECT_THAT(Breadcrumbs(), AllOf(HasSubstr(R"(Unhandled exception: escaped\nframe 1)"),
                                     HasSubstr(R"("Unhandled exception: lost\n")")));
    EXPECT_THAT(errors, testing::Contains("Domain Exception::\nescaped stacktrace:\nframe 1"));
    EXPECT_FALSE(Application::QuitRequested());

    Game().Finish();
    EXPECT_EQ(std::get_terminate(), before);
}

/// As when an exception reaches a function that may not throw.
[[noreturn]] void Escape() {
    try {
        throw std::runtime_error("escaped for real");
    } catch (...) {
        // Inside the catch block the exception is still the current one, so the terminate handler
        // can get it from std::current_exception.
        std::terminate();
    }
}

TEST_F(CrashHandling, ATerminatingExceptionIsLoggedBeforeTheProcessEnds) {
    // This style starts the test program anew for the dying part instead of only forking, which
    // suits a process with threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The dying copy of this program leaves its folders behind: it makes them in one of this test's, which it inherits
    // as its temporary folder.
    const ScratchFolder deaths("death");
    // Copied into a string at once, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string temporary = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", deaths.Path().c_str(), 1);
    EXPECT_DEATH(
        {
            CreateApp({.offline = true});
            Escape();
        },
        "Domain Exception::\nescaped for real stacktrace:");
    temporary.empty() ? unsetenv("TMPDIR") : setenv("TMPDIR", temporary.c_str(), 1);
}

TEST_F(CrashHandling, AReporterThatCannotStartCostsOnlyTheCrashReports) {
    // A plain file named "reports" lies where the reporter needs a folder, so its start fails.
    CreateApp({.offline = true, .prepare = [] { WriteFileAtomically(DataFolder::Path() / "reports", "in the way"); }});
    EXPECT_THAT(analytics::LoggedEvents("CrashReporterFailedToInitialize"), SizeIs(1));
    EXPECT_EQ(Holdings::Find<AppCrashHandlers>(), nullptr);
    EXPECT_TRUE(App::IsValid());
}

TEST_F(CrashHandling, TheStartUpStagesOfARunShareOneInteractionId) {
    // Groups the event names by id in the order they were logged and leaves out events without an
    // id.
    const auto stagesById = [] {
        std::map<std::string, std::vector<std::string>> stages;
        for (const JsonValue& event : analytics::LoggedEvents()) {
            const JsonValue& parameters = event["parameters"];
            if (parameters.Contains("InteractionId"))
                stages[parameters["InteractionId"].AsString()].push_back(event["event"].AsString());
        }
        return stages;
    };
    CreateApp({.offline = true});
    Game().Frames(2);
    const auto firstRun = stagesById();
    ASSERT_THAT(firstRun, SizeIs(1));
    EXPECT_THAT(firstRun.begin()->second,
                testing::ElementsAre("AppApplyLocalization", "AppAwake", "AppSetup", "AppConfigureDependencies",
                                     "AppLoadGame", "AppAwakeEnd", "AppStart"));

    Relaunch();
    Game().Frames(2);
    // The log still holds the events of the first run, so the new id of the second makes two.
    EXPECT_THAT(stagesById(), SizeIs(2));
}

}  // namespace
}  // namespace karvex::app
