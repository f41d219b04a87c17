/*
 * Checks the rules by which analytics loggers are registered and told of events. The typed tests
 * run the same cases against the shared registry and against the module's own, which
 * ModuleRegistry gives the same interface. Listeners write down the event ids they hear and can
 * react from inside the call, which is how the tests provoke exceptions, nested events and
 * removals in the middle of an event.
 */
#include "framework/analytics/logger_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/type_name.h"
#include "framework/analytics/analytics_internal.h"

namespace karvex::analytics {
namespace {

using Texts = std::vector<std::string>;

/// Each `Kind` is a class of its own to the registry.
template <int Kind>
struct Listener : IAnalyticsLogger {
    void LogEvent(std::string_view eventId, const TextParameters&, bool) override {
        // The event is written down before the reaction runs, so it counts as heard even when the
        // reaction throws.
        heard.emplace_back(eventId);
        if (react) react();
    }

    Texts heard;
    std::function<void()> react;
};

/// The module's own registry, as the shared one is driven: it keeps the analytics platform's logger first, which drops
/// every event until it is started.
struct ModuleRegistry {
    void AddLogger(std::shared_ptr<IAnalyticsLogger> logger) { module.AddLogger(std::move(logger)); }
    void RemoveLogger(const IAnalyticsLogger& logger) { module.RemoveLogger(logger); }
    void RemoveAllLoggers() { module.RemoveAllLoggers(); }
    // The module takes the parameters by pointer, so this adapts it to the reference that the
    // typed tests pass.
    void LogEvent(std::string_view eventId, const TextParameters& parameters, bool oneTime) {
        module.LogEvent(eventId, &parameters, oneTime);
    }

    AnalyticsInternal module{{}, {}};
};

/// The same rules hold for the shared registry and for the module's own.
template <class Registry>
class EveryRegistry : public ::testing::Test {
protected:
    // The order matters: "first" is told of an event before "second", so what "first" does can
    // affect what "second" hears.
    EveryRegistry() {
        registry.AddLogger(first);
        registry.AddLogger(second);
    }

    Registry registry;
    std::shared_ptr<Listener<1>> first = std::make_shared<Listener<1>>();
    std::shared_ptr<Listener<2>> second = std::make_shared<Listener<2>>();
};

using Registries = ::testing::Types<LoggerRegistry, ModuleRegistry>;
TYPED_TEST_SUITE(EveryRegistry, Registries);

TYPED_TEST(EveryRegistry, KeepsOneOfEachClass) {
    auto& registry = this->registry;
    const auto twin = std::make_shared<Listener<1>>();
    // The twin shares its class with "first" and is refused, so "a" reaches "first" alone. Once
    // "first" is removed the class is free and the twin is accepted.
    registry.AddLogger(twin);
    registry.LogEvent("a", {}, false);
    registry.RemoveLogger(*this->first);
    registry.AddLogger(twin);
    registry.LogEvent("b", {}, false);

    EXPECT_EQ(this->first->heard, Texts{"a"});
    EXPECT_EQ(twin->heard, Texts{"b"});
}

TYPED_TEST(EveryRegistry, GoesOnPastALoggerThatThrows) {
    auto& registry = this->registry;
    this->first->react = [] { throw Error("broken"); };
    registry.LogEvent("a", {}, false);
    // An exception that is not an Error, here a plain int, must be contained as well.
    this->first->react = [] { throw 7; };
    registry.LogEvent("b", {}, false);

    EXPECT_EQ(this->second->heard, (Texts{"a", "b"}));
}

TYPED_TEST(EveryRegistry, HandsAnEventSentFromInsideOutAfterwardsAndEndsAnEcho) {
    auto& registry = this->registry;
    this->first->react = [&] { registry.LogEvent("echo", {}, false); };
    registry.LogEvent("a", {}, false);

    // "first" answers every event with another, which would go on for ever. The nested event waits
    // until the current one has reached both loggers, so "second" hears "a" before any echo, and
    // the chain is cut after three echoes.
    EXPECT_EQ(this->second->heard, (Texts{"a", "echo", "echo", "echo"}));
    EXPECT_EQ(this->first->heard, this->second->heard);
}

TYPED_TEST(EveryRegistry, StopsTellingALoggerRemovedDuringAnEvent) {
    auto& registry = this->registry;
    // "second" is still waiting for its turn when the list is emptied, and it must then be passed
    // over.
    this->first->react = [&] { registry.RemoveAllLoggers(); };
    registry.LogEvent("a", {}, false);

    EXPECT_TRUE(this->second->heard.empty());
}

// A fixture for the shared registry alone, since ModuleRegistry offers no LoggerNames.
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

TEST_F(Loggers, TheirClassesAreListedInTheOrderTheyCameAndARefusedOneFreesNone) {
    const auto twin = std::make_shared<Listener<1>>();
    registry.AddLogger(twin);
    // Removal goes by instance and not by class: removing the refused twin leaves "first" in
    // place, so "third" is refused too.
    registry.RemoveLogger(*twin);
    const auto third = std::make_shared<Listener<1>>();
    registry.AddLogger(third);
    EXPECT_EQ(registry.LoggerNames(), TypeName<Listener<1>>() + ", " + TypeName<Listener<2>>());

    registry.RemoveLogger(*first);
    registry.AddLogger(third);
    registry.LogEvent("a", {}, false);
    // The class that was freed and taken again moves to the end of the list, which reverses the
    // two names.
    EXPECT_EQ(registry.LoggerNames(), TypeName<Listener<2>>() + ", " + TypeName<Listener<1>>());
    EXPECT_EQ(first->heard, Texts{});
    EXPECT_EQ(third->heard, Texts{"a"});
}

}  // namespace
}  // namespace karvex::analytics
