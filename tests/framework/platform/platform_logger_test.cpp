/*
 * Checks which messages the platform logger lets through, how it formats them, and what JSON
 * reaches the console and the remote side. Most tests build a logger through PlatformLoggerBuilder
 * with capturing sinks, log a few messages and inspect what the sinks gathered. The sinks write
 * into vectors owned by the fixture, so they have to be emptied when one test looks at several
 * loggers. The last test needs a process that really ends, so it prints to standard error and
 * reads the output of a child process.
 */
#include "framework/platform/core/platform_logger.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "framework/platform/core/platform_threading.h"
#include "support/engine/engine_test.h"

namespace karvex::platform {
namespace {

struct Line {
    // The level that was passed beside the text, kept apart from the "Level" number inside the
    // JSON so that both can be checked.
    PlatformLogLevel level;
    JsonValue json;
};

class CapturedConsole final : public ILocalLogger {
public:
    explicit CapturedConsole(std::vector<Line>& lines) : _lines(lines) {}
    void Log(PlatformLogLevel level, const std::string& text) override {
        // Parsing at once also demands that every line handed to the console is a JSON document of
        // its own.
        _lines.push_back({level, JsonValue::Parse(text)});
    }

private:
    std::vector<Line>& _lines;
};

class CapturedUploads final : public IRemoteLogger {
public:
    explicit CapturedUploads(std::vector<LogMessage>& entries) : _entries(entries) {}
    void Log(LogMessage entry) override { _entries.push_back(std::move(entry)); }
    void Pause() override {}
    void Resume() override {}

private:
    // Refers to the fixture's vector, as the logger owns this sink and the test could not easily
    // reach into it.
    std::vector<LogMessage>& _entries;
};

struct PlatformLoggerTest : EngineTest {
    // Builds a logger that writes to `lines` and, when `remote` is set, to `uploads` too. The
    // remote sink is put in directly, so the options need not turn remote logging on.
    std::unique_ptr<PlatformLogger> Logger(PlatformLogLevel level, bool remote = false) {
        PlatformLoggerBuilder builder(nullptr, nullptr, PlatformLoggerOptions(level));
        builder.SetLocalLogger(std::make_shared<CapturedConsole>(lines));
        if (remote) builder.SetRemoteLogger(std::make_unique<CapturedUploads>(uploads));
        return std::move(builder.Build().logger);
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const Line& line : lines) messages.push_back(line.json["Message"].AsString());
        return messages;
    }

    std::vector<Line> lines;
    std::vector<LogMessage> uploads;
};

TEST_F(PlatformLoggerTest, PassesMessagesUpToItsLevel) {
    // The level is the least severe one that still passes, so Warn lets three of the six messages
    // through. Suppress stops even fatal ones.
    const struct {
        PlatformLogLevel level;
        std::vector<std::string> passed;
    } cases[] = {
        {PlatformLogLevel::Warn, {"warning", "error", "fatal"}},
        {PlatformLogLevel::Suppress, {}},
        {PlatformLogLevel::Fatal, {"fatal"}},
        {PlatformLogLevel::Trace, {"trace", "debug", "info", "warning", "error", "fatal"}},
    };
    for (const auto& test : cases) {
        // Each case builds a new logger over the same vectors, so entries of the case before would
        // be counted again.
        lines.clear();
        uploads.clear();
        auto logger = Logger(test.level, true);
        logger->LogTrace("trace");
        logger->LogDebug("debug");
        logger->LogInfo("info");
        logger->LogWarning("warning");
        logger->LogError("error");
        logger->LogFatal("fatal");
        EXPECT_EQ(Messages(), test.passed) << EnumName(test.level);
        // The remote side has to receive as many entries as the console, which shows that the
        // level holds for both.
        EXPECT_EQ(uploads.size(), test.passed.size()) << EnumName(test.level);
    }
}

TEST_F(PlatformLoggerTest, FormatsOnlyWhenArgumentsAreGivenAndCarriesTheException) {
    auto logger = Logger(PlatformLogLevel::Info);
    // Without arguments the text is not treated as a format, so braces in it come through
    // unharmed.
    logger->LogInfo("kept {0} as it is");
    // N0 writes the number with grouping and no decimals: 12500 becomes "12,500".
    logger->LogInfo("player {0} has {1:N0} gold", "ada", 12500);
    logger->LogError(std::runtime_error("disk full"), "could not save");
    EXPECT_EQ(Messages(),
              std::vector<std::string>({"kept {0} as it is", "player ada has 12,500 gold", "could not save"}));
    EXPECT_TRUE(lines[0].json["ErrorMessage"].IsNull());
    EXPECT_EQ(lines[2].json["ErrorMessage"].AsString(), "disk full");
    // Error is 1 and fatal is 0, as checked further down: the smaller the number, the graver the
    // entry.
    EXPECT_EQ(lines[2].json["Level"].AsInt(), 1);
    // The place of the call is recorded without being passed: TestBody is the function that
    // GoogleTest generates for the body of a test.
    EXPECT_NE(lines[2].json["FunctionName"].AsString().find("TestBody"), std::string::npos);
    EXPECT_GT(lines[2].json["LineNumber"].AsInt(), 0);
    std::vector<std::string> keys;
    for (const auto& [key, value] : lines[0].json.Members()) keys.push_back(key);
    // The order counts as well as the names. The death test at the end matches three of these keys
    // as one run of text.
    EXPECT_EQ(keys, std::vector<std::string>({"ID", "SessionID", "PlayerID", "ProjectName", "ProjectVersion",
                                              "ClientTimestamp", "ErrorMessage", "StackTrace", "Level", "Message",
                                              "FunctionName", "Filename", "LineNumber", "Metadata"}));
    // The key is in the list above, so a missing ID is written as null and not left out.
    EXPECT_TRUE(lines[0].json["ID"].IsNull());
}

TEST_F(PlatformLoggerTest, TheLevelGivenAsAValueFormatsAsTheLevelsOwnMethods) {
    EXPECT_EQ(StringUtils::Format("kept {0} as it is"), "kept {0} as it is");
    EXPECT_EQ(StringUtils::Format("{0} of {1}", 3, "ten"), "3 of ten");

    auto logger = Logger(PlatformLogLevel::Warn);
    // Stopped by the Warn level, so three lines remain and the error sits at index 1.
    logger->Log(PlatformLogLevel::Info, "below the level {0}", 1);
    logger->Log(PlatformLogLevel::Warn, "kept {0} as it is");
    logger->Log(PlatformLogLevel::Error, "attempt {0} failed", 2);
    logger->Log(PlatformLogLevel::Fatal, std::runtime_error("disk full"), "could not save {0}", "slot");
    EXPECT_EQ(Messages(), std::vector<std::string>({"kept {0} as it is", "attempt 2 failed", "could not save slot"}));
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[1].level, PlatformLogLevel::Error);
    EXPECT_EQ(lines[2].json["ErrorMessage"].AsString(), "disk full");
    EXPECT_EQ(lines[2].json["Level"].AsInt(), 0);
}

TEST_F(PlatformLoggerTest, EntriesShareTheLoggersFieldsSortedByKey) {
    auto logger = Logger(PlatformLogLevel::Info, true);
    logger->WithField("zone", "eu");
    logger->LogInfo("first");
    // Changed after the message was logged. The entry still shows "us" and the new "attempt",
    // since it reads the logger's fields when asked and holds no copy from the time of the call.
    logger->WithFields(JsonValue::Object({{"attempt", 2}, {"zone", "us"}}));
    ASSERT_EQ(uploads.size(), 1U);
    const JsonValue metadata = uploads[0].MetadataJson();
    EXPECT_EQ(metadata.Dump(), R"({"attempt":2,"zone":"us"})");
}

TEST_F(PlatformLoggerTest, BuilderRefusesRemoteLoggingItCannotFileAndStoresCustomFields) {
    const PlatformLoggerOptions remote(PlatformLogLevel::Info, std::make_shared<RemoteLoggerOptions>(true, 5));
    // Turns the stored exception back into its text. The pointer must not be null, because
    // rethrowing a null one is undefined.
    const auto message = [](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& caught) {
            return std::string(caught.what());
        }
    };
    // Remote logging is on but no project id is given. Build does not throw: it returns no logger
    // and hands the reason over in `error`.
    PlatformLoggerBuilder::Built noProject = PlatformLoggerBuilder(nullptr, nullptr, remote).Build();
    EXPECT_FALSE(noProject.logger);
    EXPECT_EQ(message(noProject.error), NoProjectIdException().what());

    auto local = PlatformLoggerBuilder(nullptr, nullptr, {})
                     .SetLocalLogger(std::make_shared<CapturedConsole>(lines))
                     .WithCustomField("build", 77)
                     .WithCustomFields(JsonValue::Object({{"count", 5}, {"name", "karvex"}}))
                     .Build();
    ASSERT_TRUE(local.logger);
    EXPECT_FALSE(local.error);
    EXPECT_EQ(local.logger->LogLevel(), PlatformLogLevel::Info);
    EXPECT_EQ(local.logger->Remote(), nullptr);
    local.logger->LogInfo("hello");
    ASSERT_EQ(lines.size(), 1U);
    // A single field keeps its type, so 77 stays a number, while the fields given as an object
    // arrive as text: 5 becomes "5".
    EXPECT_EQ(lines[0].json["Metadata"].Dump(), R"({"build":77,"count":"5","name":"karvex"})");

    auto other = PlatformLoggerBuilder(nullptr, nullptr, {}).Build();
    // The session id belongs to the process and not to the logger: two builders and a provider
    // made on the spot all answer the same one.
    EXPECT_EQ(other.logger->SessionId(), local.logger->SessionId());
    EXPECT_EQ(other.logger->SessionId(), SessionIDProvider().GetSessionID());
    EXPECT_EQ(other.logger->SessionId().size(), 36U);

    struct FixedSession final : ISessionIDProvider {
        std::string GetSessionID() override { return "fixed-session"; }
    };
    // The "hello" of the logger before is still in `lines` and would break the count of one.
    lines.clear();
    auto fixed = PlatformLoggerBuilder(nullptr, nullptr, {})
                     .SetSessionIDProvider(std::make_shared<FixedSession>())
                     .SetLocalLogger(std::make_shared<CapturedConsole>(lines))
                     .Build();
    fixed.logger->LogInfo("hello");
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].json["SessionID"].AsString(), "fixed-session");
}

TEST_F(PlatformLoggerTest, AnExceptionThatEndsTheProcessIsLoggedFatalThenError) {
    auto logger = Logger(PlatformLogLevel::Warn, true);
    // The flag says that the process is ending. One exception then gives two entries with the same
    // text, the fatal one first.
    logger->LogUnhandledException(std::runtime_error("boom"), true);
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0].level, PlatformLogLevel::Fatal);
    EXPECT_EQ(lines[1].level, PlatformLogLevel::Error);
    for (const Line& line : lines) {
        EXPECT_EQ(line.json["Message"].AsString(),
                  "Unhandled exception logged by the PlatformLogger's UnhandledExceptionEventHandler");
        EXPECT_EQ(line.json["FunctionName"].AsString(), "UnhandledExceptionLogger");
        EXPECT_EQ(line.json["ErrorMessage"].AsString(), "boom");
    }
}

class StandardError final : public ILocalLogger {
public:
    // A death test runs its statement in a child process, whose memory the test cannot see, so
    // entries have to leave through standard error, where EXPECT_DEATH looks for them.
    void Log(PlatformLogLevel, const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

struct PlatformLoggerDeathTest : EngineTest {};

// The process ends before the main thread's next turn, so the entry is printed by the thread that threw.
TEST_F(PlatformLoggerDeathTest, ReportsAnExceptionThatNobodyCatches) {
    // This style starts the test program afresh for the child instead of only forking it, which
    // matters as the statement starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            PlatformThreading threading;
            PlatformLogger logger(PlatformLogLevel::Warn, nullptr, &threading, "session",
                                  std::make_shared<StandardError>());
            std::thread([] { throw std::runtime_error("nobody catches this"); }).join();
        },
        "\"ErrorMessage\":\"nobody catches this\",\"StackTrace\":\"\",\"Level\":0");
}

}  // namespace
}  // namespace karvex::platform
