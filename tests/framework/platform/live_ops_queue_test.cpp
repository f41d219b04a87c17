/*
 * Tests the live-ops queue, the triggering module, the analytics wrapper and their value types
 * against fakes. An action is enqueued, handed by ProcessQueue to the executor registered for its
 * type, and finished when that executor calls one of the handlers it received. The scripted
 * executor keeps those handlers, so a test decides when a run reports and with what. Results are
 * read from the recorded events, the log lines and the executor's own lists. The queue fixture
 * allows every listed event id, so that the wrapper does not hide the events being checked.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "base/fields.h"
#include "framework/platform/liveops/queue_module.h"
#include "framework/platform/liveops/triggering_module.h"
#include "framework/platform/metagame/metagame_client.h"
#include "live_ops_fixture.h"

namespace karvex::platform::liveops {
namespace {

using testing::ElementsAre;

/// Runs what it is given when the test says, and reports as told.
class ScriptedExecutor : public IActionExecutor {
public:
    // Hands the action back as it is, so no conversion alters what runs.
    ActionPtr Convert(const ActionPtr& action) override { return action; }
    void Execute(const ActionPtr& action, SuccessHandler onSuccess, ErrorHandler onError) override {
        ran.push_back(action->ContentId());
        traces.push_back(action->LiveOpsTraceId());
        running = action;
        succeed = std::move(onSuccess);
        fail = std::move(onError);
        // Reports before Execute has returned to the queue. The call goes through the member
        // because the parameter was moved from above.
        if (reportAtOnce) succeed(ExecutionSuccess{action});
    }
    void Dispose() override { disposed = true; }

    std::vector<std::string> ran;
    std::vector<std::string> traces;
    ActionPtr running;
    // The handlers of the latest run: empty until the first Execute and overwritten by each later
    // one.
    SuccessHandler succeed;
    ErrorHandler fail;
    bool reportAtOnce = false;
    bool disposed = false;
};

// With the defaults, two calls with the same content id give equal actions, so a test can report
// on a run with a newly built action instead of the running pointer.
ActionPtr Popup(const std::string& contentId, const std::string& traceId = "t", const std::string& payload = "{}") {
    return std::make_shared<HandleAction>(payload, ActionType::Popup, traceId, contentId);
}

struct Queue : testing::Test {
    // The constructor body runs after every member is initialised, so the executor is there
    // although it is declared after the queue.
    Queue() { queue.AddExecutor(ActionType::Popup, executor); }

    // The order of the members matters. The wrapper refers to the analytics, and the queue is
    // built from the logger and the wrapper with a callback that uses the two members before it,
    // so all of these must be constructed before the queue and destroyed after it.
    RecordingAnalytics analytics;
    RecordingLogger logger;
    LiveOpsLogger liveOpsLogger{&logger};
    AnalyticsWrapper wrapper{analytics, AllowAll(), nullptr};
    std::vector<ActionType> asked;
    bool allow = true;
    QueueModule queue{liveOpsLogger, wrapper, std::make_shared<FeatureFlagsModule>(liveOpsLogger, std::nullopt),
                      QueueExecutionCallback{"host", [this](ActionType type) {
                                                 // Notes each question, so a test can tell whether
                                                 // the veto was consulted at all, then answers as the
                                                 // test has set.
                                                 asked.push_back(type);
                                                 return allow;
                                             }}};
    std::shared_ptr<ScriptedExecutor> executor = std::make_shared<ScriptedExecutor>();
};

TEST_F(Queue, RunsOneActionACallAndIsExecutingUntilItReports) {
    // True although nothing runs, and the first ProcessQueue() still hands over "a". The result
    // alone therefore does not prove that a run is under way.
    EXPECT_TRUE(queue.IsActionExecuting());  // before anything has run
    queue.Enqueue(Popup("a"));
    queue.Enqueue(Popup("b"));
    queue.ProcessQueue();
    // "a" has not reported yet, so this call starts nothing and sends the event counted below.
    queue.ProcessQueue();
    EXPECT_THAT(executor->ran, ElementsAre("a"));
    EXPECT_EQ(analytics.Count("liveops_sdk:try_process_queue_without_finish_previous_action"), 1);
    EXPECT_THAT(asked, ElementsAre(ActionType::Popup));  // the running action kept the veto from being asked again

    executor->succeed(ExecutionSuccess{Popup("a")});
    EXPECT_FALSE(queue.IsActionExecuting());
    EXPECT_EQ(analytics.Last("liveops_sdk:action_confirmed_with_success")["content_id"], "a");
    queue.ProcessQueue();
    EXPECT_THAT(executor->ran, ElementsAre("a", "b"));
    EXPECT_TRUE(queue.IsActionExecuting());
    EXPECT_TRUE(logger.Has("Info [LiveOps SDK] Queue Manager - Queue Manager - Action stage: SentToExecution"));

    // Takes effect at the next Execute only. "b" was handed over earlier, so its success is still
    // reported by hand.
    executor->reportAtOnce = true;
    executor->succeed(ExecutionSuccess{Popup("b")});
    queue.Enqueue(Popup("c"));
    queue.ProcessQueue();
    EXPECT_FALSE(queue.IsActionExecuting());  // reported inside the hand-over
    EXPECT_TRUE(logger.Has("Info [LiveOps SDK] Queue Manager - Queue Manager - Action stage: Executed"));
    // Nothing waits any more, so this call runs nothing and reports an empty queue.
    queue.ProcessQueue();
    EXPECT_EQ(analytics.Count("liveops_sdk:queue_actions_empty"), 1);
}

TEST_F(Queue, AdmitsOnlyActionsThatCanRunAndAreNotWaiting) {
    queue.Enqueue(nullptr);
    // The fixture registers an executor for popups only, so this action is refused on entry rather
    // than when its turn comes.
    queue.Enqueue(std::make_shared<HandleAction>("{}", ActionType::Wheel, "t", "w"));
    queue.Enqueue(Popup("a", "first"));
    queue.Enqueue(Popup("a", "second"));  // the trace id does not count
    // The payload does count: the same content id with another payload is a different action and
    // is admitted.
    queue.Enqueue(Popup("a", "t", "{\"other\":1}"));
    EXPECT_EQ(analytics.Count("liveops_sdk:action_null"), 1);
    EXPECT_EQ(analytics.Last("liveops_sdk:action_executor_null")["action_type"], "Wheel");
    EXPECT_EQ(analytics.Last("liveops_sdk:action_already_on_execution_queue")["liveops_trace_id"], "second");

    queue.ProcessQueue();
    queue.Enqueue(Popup("a", "again"));  // equal to the running one, which no longer waits
    // The three are "first", the one with the other payload, and "again".
    EXPECT_EQ(analytics.Count("liveops_sdk:action_enqued_with_success"), 3);

    // What was admitted runs, in order, and nothing else does.
    executor->reportAtOnce = true;
    executor->succeed(ExecutionSuccess{executor->running});
    // Two actions wait, so the first two calls run them and the third finds the queue empty. Each
    // run reports at once, which is why no success is needed between the calls.
    for (int call = 0; call < 3; ++call) queue.ProcessQueue();
    EXPECT_THAT(executor->traces, ElementsAre("first", "t", "again"));
    EXPECT_EQ(analytics.Count("liveops_sdk:queue_actions_empty"), 1);
}

TEST_F(Queue, AVetoedActionIsLostAndTheNextCallRunsTheFollowingOne) {
    queue.Enqueue(Popup("a"));
    queue.Enqueue(Popup("b"));
    allow = false;
    queue.ProcessQueue();
    // The source is the name given with the callback, which tells whose veto blocked the run.
    EXPECT_EQ(analytics.Last("liveops_sdk:execute_action_blocked")["source"], "host");
    allow = true;
    queue.ProcessQueue();
    EXPECT_THAT(executor->ran, ElementsAre("b"));
    executor->succeed(ExecutionSuccess{Popup("b")});
    queue.ProcessQueue();
    EXPECT_EQ(analytics.Count("liveops_sdk:queue_actions_empty"), 1);  // "a" did not go back
    EXPECT_THAT(executor->ran, ElementsAre("b"));
}

TEST_F(Queue, AFailedRunGoesBackBehindWhatArrivedMeanwhile) {
    queue.Enqueue(Popup("a"));
    queue.ProcessQueue();
    queue.Enqueue(Popup("b"));
    // A success for an action other than the running one is reported as an event but does not end
    // the run.
    executor->succeed(ExecutionSuccess{Popup("other")});
    EXPECT_TRUE(queue.IsActionExecuting());
    EXPECT_EQ(analytics.Count("liveops_sdk:success_with_different_action"), 1);

    // The failed action goes to the end: the queue changes from "b" to "b", "a".
    executor->fail(ExecutionError{Popup("a"), "no screen"});
    EXPECT_EQ(analytics.Last("liveops_sdk:error_to_execute_action")["error_message"], "no screen");
    queue.ProcessQueue();
    // "b" has not reported, so this call starts nothing; "a" runs only after the success below.
    queue.ProcessQueue();
    executor->succeed(ExecutionSuccess{Popup("b")});
    queue.ProcessQueue();
    EXPECT_THAT(executor->ran, ElementsAre("a", "b", "a"));
}

TEST_F(Queue, ReportsOfNothingAndSecondExecutorsAndBadVetoesAreRefused) {
    queue.Enqueue(Popup("a"));
    queue.ProcessQueue();
    // Two kinds of malformed report for each outcome: no value at all, and a value without an
    // action. Each sends an event of its own, and none of them ends the run of "a".
    executor->succeed(std::nullopt);
    executor->succeed(ExecutionSuccess{});
    executor->fail(std::nullopt);
    executor->fail(ExecutionError{nullptr, "x"});
    EXPECT_THAT(analytics.Ids(),
                testing::IsSupersetOf({"liveops_sdk:success_called_with_null", "liveops_sdk:success_with_null_action",
                                       "liveops_sdk:error_called_with_null", "liveops_sdk:error_with_null_action"}));
    EXPECT_TRUE(queue.IsActionExecuting());

    auto second = std::make_shared<ScriptedExecutor>();
    // The first executor keeps its place, so "b" runs on it below and Dispose() does not reach the
    // second one.
    queue.AddExecutor(ActionType::Popup, second);
    EXPECT_EQ(analytics.Last("liveops_sdk:already_has_action_executor")["action_type"], "Popup");
    EXPECT_TRUE(logger.Has("Error [LiveOps SDK] Queue Manager - The type:Popup already registered"));

    bool askedSilent = false;
    // A callback needs both a source and a function, and is refused with false otherwise. This one
    // would veto everything, so "b" running below also shows that it was not stored.
    EXPECT_FALSE(queue.AddQueueExecutionCallback(QueueExecutionCallback{"", [&](ActionType) {
                                                                            askedSilent = true;
                                                                            return false;
                                                                        }}));
    EXPECT_FALSE(queue.AddQueueExecutionCallback(QueueExecutionCallback{"nobody", {}}));
    EXPECT_TRUE(logger.Has("Error [LiveOps SDK] The queue execution source cannot be null or empty"));
    executor->succeed(ExecutionSuccess{Popup("a")});
    queue.Enqueue(Popup("b"));
    queue.ProcessQueue();
    EXPECT_FALSE(askedSilent);
    EXPECT_THAT(executor->ran, ElementsAre("a", "b"));

    queue.Dispose();
    EXPECT_TRUE(executor->disposed);
    EXPECT_FALSE(second->disposed);
}

TEST(LiveOpsActions, EqualActionsAndEventInfosHashAlike) {
    const HandleAction first("{}", ActionType::Wheel, "first", "w");
    const HandleAction second("{}", ActionType::Wheel, "second", "w");
    // Asserted first, because equal hashes are required only of equal objects.
    ASSERT_TRUE(first.Equals(second));
    EXPECT_EQ(first.Hash(), second.Hash());
    // Different objects may in general share a hash; these two checks pin that the type and the
    // content id both enter it.
    EXPECT_NE(first.Hash(), HandleAction("{}", ActionType::Popup, "first", "w").Hash());
    EXPECT_NE(first.Hash(), HandleAction("{}", ActionType::Wheel, "first", "other").Hash());

    EXPECT_EQ(EventInfo("LevelWon", "wheel-api").Hash(), EventInfo("LevelWon", "wheel-api").Hash());
    // The name is weighted, so a name and a source that trade places do not collide.
    EXPECT_NE(EventInfo("a", "b").Hash(), EventInfo("b", "a").Hash());
}

TEST(LiveOpsActions, ATriggerEventViewsTheListenersMapAndEqualsOnlyAnEventOverThatMap) {
    analytics::TextParameters parameters{{"level", "3"}};
    const TriggerEvent event("LevelWon", parameters);
    // Added after the event was built, yet the event sees two entries. Since it refers to the map,
    // the map must outlive the event.
    parameters["gems"] = "5";
    EXPECT_EQ(event.Parameters.size(), 2U);  // the very map, not a copy of it
    EXPECT_EQ(event, TriggerEvent("LevelWon", parameters));
    EXPECT_EQ(event.Hash(), TriggerEvent("LevelWon", parameters).Hash());
    const analytics::TextParameters sameEntries = parameters;
    // Equal entries in another map are not enough, because the comparison is by the identity of
    // the map, not by its contents.
    EXPECT_FALSE(event == TriggerEvent("LevelWon", sameEntries));
    EXPECT_FALSE(event == TriggerEvent("LevelLost", parameters));
    // The entries appear in the order in which they were added, "level" before "gems", not
    // alphabetically.
    EXPECT_EQ(event.ToString(),
              "Trigger event:{\n  EventName: LevelWon\n  Parameters: {\"level\" : \"3\",\"gems\" : \"5\"}\n}");
}

/// The triggering service as the module sees it: it keeps the names that it is asked to evaluate.
class EvaluatedNames final : public ITriggeringApi {
public:
    // The module takes ownership of this object, so the names go into a vector that the test owns
    // and can still read afterwards.
    explicit EvaluatedNames(std::vector<std::string>& names) : _names(names) {}

    void EvaluateEvent(const TriggerEvent& triggerEvent, std::function<void()> success,
                       std::function<void(const Error&)>) override {
        _names.push_back(triggerEvent.EventName);
        // Succeeds inside the call; the error handler is not used.
        success();
    }

private:
    std::vector<std::string>& _names;
};

/// Takes the push handlers and hears nothing.
class NoPushes final : public IMetagameClient {
public:
    void Subscribe(const std::string&, PushHandler) override {}
    void Unsubscribe(const std::string&) override {}
};

TEST_F(Queue, TheTriggeringEvaluatesOnlyWellFormedRegistrationsEachOnceWhileItListens) {
    std::vector<std::string> evaluated;
    NoPushes client;
    TriggeringModule triggering(wrapper, liveOpsLogger, std::make_unique<EvaluatedNames>(evaluated), client, queue);
    triggering.RegistryEvent(EventInfo("LevelWon", "test"));
    triggering.RegistryEvent(EventInfo("LevelWon", "test"));
    triggering.RegistryEvent(EventInfo("LevelWon", "other"));
    triggering.RegistryEvent(EventInfo("", "test"));
    triggering.RegistryEvent(EventInfo("Bought", ""));
    triggering.RegistryEvent(std::nullopt);
    EXPECT_EQ(analytics.Count("liveops_sdk:adding_event_info"), 3);

    // An event sent before Initialize() is not evaluated, and it is not kept for later either, as
    // the single evaluation below shows.
    analytics.SendEvent("LevelWon", {}, false);
    EXPECT_TRUE(evaluated.empty()) << "not listening before it is initialized";
    triggering.Initialize();
    for (const char* event : {"LevelWon", "levelwon", "Bought", ""}) analytics.SendEvent(event, {}, false);
    // One of the four events gets through. The match is case-sensitive, "Bought" was registered
    // without a source, and the empty name is refused. "LevelWon" is evaluated once although two
    // sources registered it.
    EXPECT_THAT(evaluated, ElementsAre("LevelWon"));

    triggering.Dispose();
    analytics.SendEvent("LevelWon", {}, false);
    EXPECT_THAT(evaluated, ElementsAre("LevelWon"));
}

TEST(LiveOpsAnalytics, SendsOnlyAllowedIdsEachWithTheVersionEntry) {
    RecordingAnalytics analytics;
    AnalyticsWrapper wrapper(analytics, {"liveops_sdk:a", "liveops_sdk:b"}, nullptr);
    wrapper.SendEvent("liveops_sdk:a");
    // The caller's value under the version key is overwritten, "old" becoming "1.0.0-alpha.20",
    // while the other entry stays.
    wrapper.SendEvent("liveops_sdk:b", {{"1.0.0-alpha.12", "old"}, {"k", "v"}});
    // Differs from an allowed id only in case, which is enough for it to be dropped.
    wrapper.SendEvent("liveops_sdk:A", {{"k", "v"}});
    wrapper.SendEvent("liveops_sdk:c");
    ASSERT_EQ(analytics.sent.size(), 2U);
    EXPECT_EQ(analytics.sent[0].parameters, (analytics::TextParameters{{"1.0.0-alpha.12", "1.0.0-alpha.20"}}));
    EXPECT_EQ(analytics.sent[1].parameters,
              (analytics::TextParameters{{"1.0.0-alpha.12", "1.0.0-alpha.20"}, {"k", "v"}}));

    // An empty allow list lets nothing through; it does not mean that all ids are allowed.
    AnalyticsWrapper silent(analytics, {}, nullptr);
    silent.SendEvent("liveops_sdk:a");
    EXPECT_EQ(analytics.sent.size(), 2U);

    // The caller's own map takes the entry; a dropped event leaves it as it was.
    analytics::TextParameters callers{{"k", "v"}};
    wrapper.SendEvent("liveops_sdk:a", callers);
    EXPECT_EQ(callers, (analytics::TextParameters{{"k", "v"}, {"1.0.0-alpha.12", "1.0.0-alpha.20"}}));
    analytics::TextParameters dropped{{"k", "v"}};
    // The id must be checked before the version entry is added, or the caller's map would change
    // here too.
    wrapper.SendEvent("liveops_sdk:c", dropped);
    EXPECT_EQ(dropped, (analytics::TextParameters{{"k", "v"}}));
}

TEST(LiveOpsAnalytics, TheConfigurationReadsFromJsonOverItsDefaults) {
    // Keys that the JSON leaves out keep their defaults: the configuration stays enabled and the
    // API token stays empty.
    const auto config = FromJsonText<LiveOpsRemoteConfig>(R"({"analyticsWhiteList": ["liveops_sdk:a"], "gameId": 7,
        "triggeringOptions": {"url": "http://127.0.0.1:1"}, "featureFlags": {"flags": [{"name": "f", "enable": true}]}})");
    EXPECT_TRUE(config.enable);
    EXPECT_EQ(config.gameId, 7);
    EXPECT_EQ(config.triggeringOptions.url, "http://127.0.0.1:1");
    EXPECT_EQ(config.triggeringOptions.apiToken, "");
    ASSERT_EQ(config.featureFlags.flags.size(), 1U);
    EXPECT_TRUE(config.featureFlags.flags[0].enable);
    EXPECT_FALSE(FromJsonText<LiveOpsRemoteConfig>(R"({"enable": false})").enable);
    EXPECT_TRUE(LiveOpsRemoteConfig{}.analyticsWhiteList.empty());
}

TEST(LiveOpsAnalytics, SubscriptionsFromSeveralThreadsAtOnceAreAllKept) {
    Subscribers<int> subscribers;
    std::atomic<int> heard = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int index = 0; index < 200; ++index) {
                const int id = subscribers.Subscribe([&](int) { ++heard; });
                // Every second subscription is withdrawn by the thread that made it. Of 4 * 200 =
                // 800 subscriptions, 400 remain, and the single raise reaches each of them once. A
                // lost or doubled entry would change that number.
                if (index % 2 == 1) subscribers.Unsubscribe(id);
            }
        });
    }
    // All threads are joined before the raise, so it sees the final set of subscribers.
    for (std::thread& thread : threads) thread.join();
    subscribers.Raise(0);
    EXPECT_EQ(heard, 400);
}

TEST(LiveOpsAnalytics, TraceIdsAreLowerCaseGuids) {
    const std::string first = TraceId::New();
    // The expression has to match the whole text, so upper-case digits or surrounding braces would
    // fail.
    EXPECT_THAT(first, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    EXPECT_NE(first, TraceId::New());
}

TEST(LiveOpsAnalytics, AModuleStartsWithoutListenersAndReportsToThoseThatListen) {
    RecordingAnalytics analytics;
    RecordingLogger logger;
    LiveOpsLogger liveOpsLogger(&logger);
    AnalyticsWrapper wrapper(analytics, {}, nullptr);
    // The empty callback is refused with a logged error, but the queue is still built and can be
    // initialized.
    QueueModule queue(liveOpsLogger, wrapper, std::make_shared<FeatureFlagsModule>(liveOpsLogger, std::nullopt), {});
    EXPECT_TRUE(logger.Has("Error [LiveOps SDK] The queue execution callback cannot be null"));
    // Initialized three times: before anyone listens, with one listener, and after it has left.
    // Only the middle call is heard, so an earlier initialization is not replayed to a late
    // subscriber.
    queue.Initialize();
    std::vector<std::string> heard;
    const int id = queue.OnInitialize().Subscribe(
        [&](const LiveOpsModuleInitializedEventArgs& args) { heard.push_back(args.Name + EnumName(args.Stage)); });
    queue.Initialize();
    queue.OnInitialize().Unsubscribe(id);
    queue.Initialize();
    EXPECT_THAT(heard, ElementsAre("QueueInitialized"));

    // Without a logger the lines are dropped and the level reads as Suppress, so callers need not
    // check whether a logger was given.
    LiveOpsLogger withoutLogger(nullptr);
    withoutLogger.LogError("goes nowhere");
    EXPECT_EQ(withoutLogger.LogLevel(), PlatformLogLevel::Suppress);
}

}  // namespace
}  // namespace karvex::platform::liveops
