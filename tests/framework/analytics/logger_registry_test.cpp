#include "framework/analytics/logger_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/type_name.h"

namespace karvex::analytics {
namespace {

using Texts = std::vector<std::string>;

/// Each `Kind` is a class of its own to the registry.
template <int Kind>
struct Listener : IAnalyticsLogger {
    void LogEvent(std::string_view eventId, const TextParameters&, bool) override {
        heard.emplace_back(eventId);
        if (react) react();
    }

    Texts heard;
    std::function<void()> react;
};

class Loggers : public ::testing::Test {
protected:
    Loggers() {
        registry.AddLogger(first);
        registry.AddLogger(second);
    }

    LoggerRegistry registry;
    std::shared_ptr<Listener<1>> first = std::make_shared<Listener<1>>();
    std::shared_ptr<Listener<2>> second = std::make_shared<Listener<2>>();
};

TEST_F(Loggers, OneOfEachClassIsKept) {
    const auto twin = std::make_shared<Listener<1>>();
    registry.AddLogger(twin);
    registry.LogEvent("a", {}, false);
    registry.RemoveLogger(*first);
    registry.AddLogger(twin);
    registry.LogEvent("b", {}, false);

    EXPECT_EQ(first->heard, Texts{"a"});
    EXPECT_EQ(twin->heard, Texts{"b"});
}

TEST_F(Loggers, TheirClassesAreListedInTheOrderTheyCameAndARefusedOneFreesNone) {
    const auto twin = std::make_shared<Listener<1>>();
    registry.AddLogger(twin);
    registry.RemoveLogger(*twin);
    const auto third = std::make_shared<Listener<1>>();
    registry.AddLogger(third);
    EXPECT_EQ(registry.LoggerNames(), TypeName<Listener<1>>() + ", " + TypeName<Listener<2>>());

    registry.RemoveLogger(*first);
    registry.AddLogger(third);
    registry.LogEvent("a", {}, false);
    EXPECT_EQ(registry.LoggerNames(), TypeName<Listener<2>>() + ", " + TypeName<Listener<1>>());
    EXPECT_EQ(first->heard, Texts{});
    EXPECT_EQ(third->heard, Texts{"a"});
}

TEST_F(Loggers, OneThatThrowsStopsNeitherTheSenderNorTheOthers) {
    first->react = [] { throw Error("broken"); };
    registry.LogEvent("a", {}, false);
    first->react = [] { throw 7; };
    registry.LogEvent("b", {}, false);

    EXPECT_EQ(second->heard, (Texts{"a", "b"}));
}

TEST_F(Loggers, AnEventSentFromInsideComesAfterwardsAndCannotEchoForEver) {
    first->react = [&] { registry.LogEvent("echo", {}, false); };
    registry.LogEvent("a", {}, false);

    EXPECT_EQ(second->heard, (Texts{"a", "echo", "echo", "echo"}));
    EXPECT_EQ(first->heard, second->heard);
}

TEST_F(Loggers, OneRemovedDuringAnEventHearsNoMore) {
    first->react = [&] { registry.RemoveAllLoggers(); };
    registry.LogEvent("a", {}, false);

    EXPECT_TRUE(second->heard.empty());
}

}  // namespace
}  // namespace karvex::analytics
