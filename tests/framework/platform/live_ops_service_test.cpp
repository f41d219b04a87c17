#include <gmock/gmock.h>

#include <atomic>
#include <thread>

#include "base/bytes.h"
#include "framework/analytics/analytics_wrapper.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "framework/platform/analytics/analytics_platform_adapter.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/liveops/live_ops.h"
#include "framework/platform/metagame/metagame_client.h"
#include "framework/platform/orlenta_platform.h"
#include "live_ops_fixture.h"
#include "support/framework/logged_events.h"
#include "support/framework/stand_in.h"

namespace karvex::platform::liveops {
namespace {

using backend::Reply;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr const char* UserId = "3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b";

/// The host's wheel screen: it shows what it is given and answers when the test says.
class WheelScreen : public ILiveOpsWheelController {
public:
    void ShowWheel(const WheelPtr& wheel, std::function<void()> onDismiss,
                   std::function<void(const std::string&)> onError) override {
        // Ids pile up in order over the whole test, while the wheel and its two callbacks are
        // replaced by each showing. A test can therefore answer the latest showing, and has to
        // copy a callback to answer an older one.
        shown.push_back(wheel->Id());
        current = wheel;
        dismiss = std::move(onDismiss);
        fail = std::move(onError);
        // Comes last because it calls the callback stored just above. The module gets the refusal
        // while it is still inside its own call to ShowWheel, so its failure path must cope with
        // that.
        if (!refusal.empty()) fail(refusal);
    }
    void RequestMetagameToSpin(const std::string& groupedWheelId, const std::string& wheelId,
                               const std::string& wheelTicket, const std::string&,
                               std::function<void(const WheelSpinData&)> onSuccess,
                               std::function<void(const WheelSpinError&)> onError) override {
        // Written as group/wheel/ticket, for example daily/daily-free/d1. Nothing is answered
        // here: the spin stays open until the test calls spun or spinFailed.
        spins.push_back(groupedWheelId + "/" + wheelId + "/" + wheelTicket);
        spun = std::move(onSuccess);
        spinFailed = std::move(onError);
    }
    void BuyPremiumTicket(const std::string& sku, const std::string&, const std::string& wheelSpinTicket,
                          const std::string&, std::function<void()> onPurchaseSuccessCallback,
                          std::function<void(const WheelPurchaseError&)> onPurchaseErrorCallback) override {
        purchases.push_back(sku);
        // The ticket id comes from the module together with the purchase. It is kept so that a
        // test can check that this very id ends up on the wheel once bought is called.
        boughtTicket = wheelSpinTicket;
        bought = std::move(onPurchaseSuccessCallback);
        buyFailed = std::move(onPurchaseErrorCallback);
    }

    // While this holds text, each showing fails at once with that text as the error. Clearing it
    // makes the screen accept wheels again.
    std::string refusal;
    std::vector<std::string> shown;
    /// The wheel last shown, as the module keeps it up to date.
    WheelPtr current;
    std::function<void()> dismiss;
    std::function<void(const std::string&)> fail;
    std::vector<std::string> spins;
    std::function<void(const WheelSpinData&)> spun;
    std::function<void(const WheelSpinError&)> spinFailed;
    std::vector<std::string> purchases;
    std::string boughtTicket;
    std::function<void()> bought;
    std::function<void(const WheelPurchaseError&)> buyFailed;
};

/// A passive grouped wheel with a free and a premium wheel, a triggered one with a free wheel that holds a ticket,
/// and one without tickets that two segments would pick.
constexpr std::string_view Wheels = R"({"grouped_wheels": [
    {"id": "daily", "manual": true, "segment_id": "all", "wheels": [
        {"id": "daily-free", "type": "WHEEL_TYPE_FREE", "tickets": ["d1"]},
        {"id": "daily-premium", "type": "WHEEL_TYPE_PREMIUM", "price": {"sku": "wheel.premium"}}]},
    {"id": "won", "segment_id": "winners", "trigger": {"trigger_events": ["LevelWon", "Bought"]}, "wheels": [
        {"id": "won-free", "type": "WHEEL_TYPE_FREE", "tickets": ["w1"]}]},
    {"id": "empty", "segment_id": "winners", "trigger": {"trigger_events": ["LevelWon"]}, "wheels": [
        {"id": "empty-free", "type": "WHEEL_TYPE_FREE"}]}]})";

// Service, Wheel and PlayerId go through the platform pointer, so a test has to call Build before
// it uses them, or ServeWheels, which needs both a wheel module and a player id. Tests that
// assemble their own objects leave the platform empty.
struct LiveOpsService : EngineTest {
    // Brings the parts up in the order in which they depend on each other: engine, server records,
    // connected socket, client on that socket, then the platform that gets the client. It returns
    // once the first wheel download has been answered, so a test starts from a settled state.
    OrlentaPlatform& Build(bool withWheel = true) {
        Engine::Current().Start();
        // The live-ops services take the tokens of the games they keep.
        server.WithWorld([](backend::World& world) {
            // The key is the game id given to the configuration below, and the two tokens are the
            // ones passed to the triggering options and the wheel options. They have to be changed
            // together.
            world.records["liveOpsGames"]["42"] =
                JsonValue::Object({{"triggeringToken", "secret-token"}, {"wheelToken", "wheel-token"}});
        });
        socket = std::make_unique<net::PelornClientWrapper>(server.SocketAddress(), std::nullopt);
        bool connected = false;
        socket->Connect([&](net::ConnectionResult) { connected = true; });
        EXPECT_TRUE(StepUntil([&] { return connected; }, 10));
        client = std::make_unique<SocketMetagameClient>(*socket);

        LiveOpsRemoteConfig config;
        // The tests follow the service through its own events, so all of them are on the white
        // list.
        config.analyticsWhiteList = AllLiveOpsEvents();
        config.triggeringOptions = {"secret-token", server.Url()};
        config.gameId = 42;
        OrlentaPlatformBuilder builder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production));
        builder.WithPlayer(UserId)
            .WithAnalytics("app", AnalyticsOptions({}, serviceAnalytics ? serviceAnalytics : analytics))
            .WithLiveOps({config, QueueExecutionCallback{"host", [this](ActionType) { return allow; }}})
            .WithMetagameClient(client.get());
        if (withWheel) builder.WithLiveOpsWheel({screen, "wheel-token", server.Url()});
        platform = builder.Build();
        // The optional has no value until a download was answered. With nothing served for the
        // player it then holds an empty list, which is enough to end this wait.
        if (withWheel) EXPECT_TRUE(StepUntil([&] { return Wheel().PassiveWheels().has_value(); }, 10));
        return *platform;
    }

    LiveOps& Service() const { return *platform->LiveOps(); }
    IWheelModule& Wheel() const { return *Service().Wheel(); }
    std::string PlayerId() const { return platform->Identification().Player().PrivatePlayerId(); }

    /// Serves the wheels to this player and downloads them again.
    void ServeWheels(std::string_view json = Wheels) {
        // The record is stored per player, under the private id that the service also puts into
        // the download's address. Serving again replaces the earlier wheels for that player.
        server.WithWorld(
            [&](backend::World& world) { world.records["liveOpsWheels"][PlayerId()] = JsonValue::Parse(json); });
        bool done = false;
        // Either answer ends the wait, so a failed download does not hang the test for the full
        // ten seconds. Whether the new wheels arrived is left to the checks that follow in each
        // test.
        Wheel().GetWheels([&] { done = true; }, [&](const OnErrorData&) { done = true; });
        EXPECT_TRUE(StepUntil([&] { return done; }, 10));
    }

    // Sends one action as the server would and returns when the service has handed it to its
    // queue. Type 1 is a wheel action, and type 0 is one for which the service in these tests has
    // no executor.
    void Push(int type, const std::string& contentId, const std::string& payload, const std::string& traceId = "tr") {
        server.Push("liveops.triggering.clientPush",
                    JsonValue::Object(
                        {{"content_id", contentId}, {"payload", payload}, {"type", type}, {"trace_id", traceId}}));
        // The wait is for the count to grow beyond this value and not for a fixed number, so Push
        // can be called several times in one test.
        const int heard = analytics->Count("liveops_sdk:sent_action_to_queue_manager");
        EXPECT_TRUE(
            StepUntil([&] { return analytics->Count("liveops_sdk:sent_action_to_queue_manager") > heard; }, 10));
    }

    std::vector<backend::Request> Evaluations() const { return server.Requests("POST /api/v1/events"); }

    StandIn server{*this};
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    /// In place of the recording one.
    std::shared_ptr<IAnalytics> serviceAnalytics;
    std::shared_ptr<WheelScreen> screen = std::make_shared<WheelScreen>();
    bool allow = true;
    // The platform is given a plain pointer to the client, and the client is made on the socket.
    // Members are destroyed in reverse order, so the platform ends first, then the client, then
    // the socket; keep these three in this order.
    std::unique_ptr<net::PelornClientWrapper> socket;
    std::unique_ptr<SocketMetagameClient> client;
    std::unique_ptr<OrlentaPlatform> platform;
};

TEST_F(LiveOpsService, IsBuiltOnlyWhenEnabledWithAnalyticsAndAClient) {
    Engine::Current().Start();
    RecordingAnalytics events;
    RecordingLogger logger;
    // Keeps the routes and drops the handlers, so no push can come in through it. That is enough
    // to see that Initialize subscribes to exactly one route.
    struct : IMetagameClient {
        void Subscribe(const std::string& route, PushHandler) override { routes.push_back(route); }
        void Unsubscribe(const std::string&) override {}
        std::vector<std::string> routes;
    } pushes;
    LiveOpsRemoteConfig config;
    config.analyticsWhiteList = AllLiveOpsEvents();

    LiveOpsRemoteConfig disabled = config;
    disabled.enable = false;
    // A disabled configuration gives a null service and two events, one for the reason and one for
    // the attempt to build.
    EXPECT_EQ(LiveOpsBuilder(LiveOpsOptions{disabled, {}}, &events, &pushes, &logger, nullptr).Build(), nullptr);
    EXPECT_THAT(events.Ids(),
                ElementsAre("liveops_sdk:sdk_disabled_by_config", "liveops_sdk:try_build_without_valid_options"));
    EXPECT_TRUE(logger.Has("Error [LiveOps SDK] The liveops SDK disabled by config"));

    // ElementsAre and empty look at the whole list, so the events of the previous case must go
    // first.
    events.sent.clear();
    EXPECT_EQ(LiveOpsBuilder(LiveOpsOptions{config, {}}, nullptr, &pushes, &logger, nullptr).Build(), nullptr);
    EXPECT_EQ(LiveOpsBuilder(LiveOpsOptions{}, &events, &pushes, &logger, nullptr).Build(), nullptr);
    EXPECT_TRUE(events.sent.empty());  // without analytics or a configuration there is nobody to tell
    EXPECT_TRUE(logger.Has("Error [LiveOps SDK] You need to pass an IAnalytics valid reference."));
    EXPECT_TRUE(logger.Has("Error [LiveOps SDK] You need to pass a LiveOps Config."));
    // Analytics is present this time, so the refusal is reported as an event and not just in the
    // log.
    EXPECT_EQ(LiveOpsBuilder(LiveOpsOptions{config, {}}, &events, nullptr, &logger, nullptr).Build(), nullptr);
    EXPECT_EQ(events.Count("liveops_sdk:metagame_client_not_received_on_liveops_options"), 1);

    events.sent.clear();
    LiveOpsBuilder builder(LiveOpsOptions{config, {}}, &events, &pushes, &logger, nullptr);
    // Neither call gives a usable wheel: the first has no options, the second no controller. Each
    // is reported by its own event, and the build still succeeds with a service whose Wheel is
    // null.
    builder.WithWheel(std::nullopt).WithWheel(WheelOptions{nullptr, "t", "u"});
    const auto service = builder.Build();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->Wheel(), nullptr);
    // Expected to be true before Initialize and with nothing enqueued, so at this point the flag
    // does not tell that an action was started.
    EXPECT_TRUE(service->IsActionExecuting());
    EXPECT_THAT(
        events.Ids(),
        ElementsAre("liveops_sdk:builder_created_with_success", "liveops_sdk:wheel_options_null",
                    "liveops_sdk:wheel_controller_null", "liveops_sdk:queue_manager_initialized_with_success",
                    "liveops_sdk:triggering_system_initialized_with_success", "liveops_sdk:sdk_created_with_success"));
    service->Initialize();
    EXPECT_TRUE(service->Initialized());
    EXPECT_THAT(pushes.routes, ElementsAre("liveops.triggering.clientPush"));
    // Without a wheel module there is no executor for wheel actions, so this one is reported when
    // it is enqueued.
    service->EnqueueAction(std::make_shared<WheelAction>("{}", "t", "g", "triggering"));
    EXPECT_EQ(events.Count("liveops_sdk:action_executor_null"), 1);
    service->Dispose();
    // Dispose must take the service's listener off the analytics object, which belongs to the
    // caller and lives on after the service.
    EXPECT_EQ(events.LoggerCount(), 0U);

    // A second build of the same builder keeps its queue and triggering.
    EXPECT_NE(builder.Build(), nullptr);
    EXPECT_EQ(events.Count("liveops_sdk:queue_manager_already_initialized"), 1);
    EXPECT_EQ(events.Count("liveops_sdk:triggering_system_already_initialized"), 1);
}

/// A module that the facade knows only by its own interface; what it is asked is written to the shared journal.
struct Journal {
    // One list for both fakes, so a test checks the order between the two modules and not just the
    // order within each.
    std::vector<std::string> calls;
};

// Carries three interfaces in one object. The facade has to find the live-ops and the disposable
// side by itself, since it is handed the fake as a queue.
struct FakeQueue : IQueueModule, ILiveOpsModule, IDisposable {
    explicit FakeQueue(Journal& journal) : journal(journal) {}
    bool IsActionExecuting() const override { return executing; }
    void AddExecutor(ActionType, std::shared_ptr<IActionExecutor>) override {}
    void Enqueue(const ActionPtr& action) override { journal.calls.push_back("enqueue " + action->ContentId()); }
    void ProcessQueue() override { journal.calls.push_back("process"); }
    std::string ModuleName() const override { return "Queue"; }
    // Reports from inside the call, so the facade must accept a report before it has started the
    // next module. The triggering fake below covers the opposite case, a report that comes after
    // Initialize has returned.
    void Initialize() override {
        journal.calls.push_back("start queue");
        ReportInitialized(ModuleStage::Initialized);
    }
    void Dispose() override { journal.calls.push_back("dispose queue"); }

    // A reference, so the journal has to outlive the fake. The test declares it before both
    // modules for that reason.
    Journal& journal;
    bool executing = false;
};

/// Neither a live-ops module nor disposable: the facade only forwards to it.
struct BareTriggering : ITriggeringModule {
    void RegistryEvent(const std::optional<EventInfo>&) override {}
};

struct FakeTriggering : ITriggeringModule, ILiveOpsModule, IDisposable {
    explicit FakeTriggering(Journal& journal) : journal(journal) {}
    void RegistryEvent(const std::optional<EventInfo>&) override {}
    std::string ModuleName() const override { return "Triggering"; }
    /// Reports later, when the test says.
    void Initialize() override { journal.calls.push_back("start triggering"); }
    void Report() { ReportInitialized(ModuleStage::Initialized); }
    void Dispose() override { journal.calls.push_back("dispose triggering"); }

    Journal& journal;
};

// Uses the facade without the builder, so its handling of start, report and end is seen apart from
// the real modules. The journal is compared as a whole, which makes a repeated or misplaced call
// fail the test.
TEST_F(LiveOpsService, TheFacadeDrivesWhateverModulesItIsGivenThroughTheirInterfaces) {
    Engine::Current().Start();
    RecordingAnalytics events;
    RecordingLogger logger;
    Journal journal;
    auto queue = std::make_shared<FakeQueue>(journal);
    auto triggering = std::make_shared<FakeTriggering>(journal);
    {
        LiveOps service(std::make_shared<AnalyticsWrapper>(events, std::set<std::string, std::less<>>{}, nullptr),
                        std::make_shared<LiveOpsLogger>(&logger), queue, triggering, nullptr);
        EXPECT_EQ(service.Wheel(), nullptr);
        EXPECT_FALSE(service.IsActionExecuting());
        queue->executing = true;
        EXPECT_TRUE(service.IsActionExecuting());

        // Enqueueing and processing are forwarded even before Initialize, which is why they lead
        // the expected journal. The third argument is the content id that the fake writes down,
        // here spring.
        service.EnqueueAction(std::make_shared<WheelAction>("{}", "t", "spring", "triggering"));
        service.ProcessActionQueue();
        service.Initialize();
        // Initialized waits for the last module's report.
        EXPECT_FALSE(service.Initialized());
        triggering->Report();
        EXPECT_TRUE(service.Initialized());
        // A second Initialize must not start the modules again, and a second Dispose must not end
        // them again. The closing brace then runs the facade's destructor as a third chance to
        // dispose, and the journal still shows each module ended once.
        service.Initialize();
        service.Dispose();
        service.Dispose();
    }
    // Started once, in order, and disposed once, in order, also when the facade itself ends after its Dispose.
    EXPECT_THAT(journal.calls, ElementsAre("enqueue spring", "process", "start queue", "start triggering",
                                           "dispose queue", "dispose triggering"));

    // Modules that are neither live-ops modules nor disposable are only forwarded to; the facade's end fails nothing.
    journal.calls.clear();
    {
        // The queue fake is used again under a new facade and is started again, so having started
        // once is remembered by the facade and not by the module.
        LiveOps service(std::make_shared<AnalyticsWrapper>(events, std::set<std::string, std::less<>>{}, nullptr),
                        std::make_shared<LiveOpsLogger>(&logger), queue, std::make_shared<BareTriggering>(), nullptr);
        service.Initialize();
        // The bare triggering has nothing to report, so the facade must not wait for it: the
        // queue's immediate report completes the start. Dispose is not called in this block, and
        // the dispose entry in the journal comes from the facade's end.
        EXPECT_TRUE(service.Initialized());
    }
    EXPECT_THAT(journal.calls, ElementsAre("start queue", "dispose queue"));
}

TEST_F(LiveOpsService, ARequestWithoutAnyAnswerFailsWithStatusZero) {
    Engine::Current().Start();
    RecordingLogger logger;
    // Nothing listens on the discard port of loopback.
    const std::string nobody = "http://127.0.0.1:9";
    std::optional<Error> evaluation;
    // Both API objects are temporaries that end with their statement, before the wait below. An
    // answer that comes later must still reach its callback, so the request cannot rely on the
    // object that sent it.
    TriggeringApi("t", nobody, logger, "player", 1, "Android")
        .EvaluateEvent({"E", {}}, [] {}, [&](const Error& error) { evaluation = error; });
    std::optional<OnErrorData> download;
    WheelAPI(nobody, 1, "player", "t", logger)
        .GetGroupedWheels("trace", [](const OnSuccessData&) {}, [&](const OnErrorData& error) { download = error; });
    ASSERT_TRUE(StepUntil([&] { return evaluation && download; }, 10));
    // Zero stands for no HTTP status at all, which tells this case from any answer of a server.
    // The error text is filled in all the same, and the download's error carries the trace id it
    // was asked with.
    EXPECT_EQ(evaluation->StatusCode, 0);
    EXPECT_FALSE(evaluation->ErrorMessage.empty());
    EXPECT_EQ(download->Error.StatusCode, 0);
    EXPECT_EQ(download->TraceId, "trace");
}

TEST_F(LiveOpsService, TheWheelsAreAskedUnderThePlayersIdWhateverItHolds) {
    Engine::Current().Start();
    RecordingLogger logger;
    std::string url = server.Url();
    // The API gets the address one character shorter than the one Build passes on, and the route
    // checked below must come out right from this form too.
    url.pop_back();
    // Put into an address as it stands, this id would end the path at the question mark, start a
    // query with c and turn everything after the hash into a fragment. It has to be escaped so
    // that it stays within one part of the path.
    const std::string odd = "a/b?c&d#e f";
    bool answered = false;
    // Either answer will do, because the test is about the request that the server saw and not
    // about the wheels.
    WheelAPI(url, 42, odd, "t", logger)
        .GetGroupedWheels(
            "trace", [&](const OnSuccessData&) { answered = true; }, [&](const OnErrorData&) { answered = true; });
    ASSERT_TRUE(StepUntil([&] { return answered; }, 10));
    const std::vector<backend::Request> asked = server.Requests("wheels");
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].route, "GET /api/v1/games/42/player/" + odd + "/wheels");
    // The query holds the platform and nothing else, which shows that no piece of the id leaked
    // into it.
    EXPECT_EQ(asked[0].query, JsonValue::Object({{"platform", "PLATFORM_ANDROID"}}));
}

TEST_F(LiveOpsService, ThePlatformHasNoLiveOpsWithoutAMetagameClient) {
    Engine::Current().Start();
    OrlentaPlatformBuilder builder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production));
    const auto built = builder.WithPlayer(UserId)
                           .WithAnalytics("app", AnalyticsOptions({}, analytics))
                           .WithLiveOps({LiveOpsRemoteConfig{}, {}})
                           .Build();
    // The platform itself is built; it is just the live-ops part that is null, so callers have to
    // check for it.
    EXPECT_EQ(built->LiveOps(), nullptr);
}

TEST_F(LiveOpsService, SendsRegisteredEventsToTheTriggeringService) {
    Build();
    EXPECT_TRUE(Service().Initialized());
    // The triggered wheels register their events.
    ServeWheels();

    // Event names are compared with their case. This one differs from the registered LevelWon by
    // case alone and is not sent on, so a single evaluation is expected below.
    analytics->SendEvent("levelwon", {}, false);
    analytics->SendEvent("LevelWon", {{"level", "3"}, {"quote", "a\"b"}}, false);
    ASSERT_TRUE(StepUntil([&] { return analytics->Count("liveops_sdk:evaluate_request_success") == 1; }, 10));
    ASSERT_EQ(Evaluations().size(), 1U);
    const backend::Request request = Evaluations()[0];
    EXPECT_EQ(request.headers["authorization"].AsString(), "Basic " + ToBase64("secret-token"));
    EXPECT_EQ(request.headers["source"].AsString(), "SDK");
    EXPECT_EQ(request.headers["version"].AsString(), "1.0.0-alpha.20");
    EXPECT_EQ(request.headers["platform"].AsString(), "Android");
    EXPECT_TRUE(request.headers["orlenta-platform-player-token"].IsNull());
    EXPECT_EQ(request.body["player_id"].AsString(), PlayerId());
    EXPECT_EQ(request.body["event_name"].AsString(), "LevelWon");
    // The parameters arrive as a JSON object with text values: the level stays the string 3, and
    // the quotation mark within a value is escaped and does not end it.
    EXPECT_EQ(request.body["event_parameters"].Dump(), R"({"level":"3","quote":"a\"b"})");
    EXPECT_EQ(request.body["trace_id"].AsString().size(), 36U);

    // The scripted answer holds for one request, after which the server answers in its usual way
    // again.
    server.Script("POST /api/v1/events", Reply::Answer("nope", 404).Times(1));
    analytics->SendEvent("LevelWon", {}, false);
    ASSERT_TRUE(StepUntil([&] { return analytics->Count("liveops_sdk:evaluate_request_error") == 1; }, 10));
    EXPECT_EQ(analytics->Last("liveops_sdk:evaluate_request_error"),
              (analytics::TextParameters{
                  {"error_message", "nope"}, {"status_code", "404"}, {"1.0.0-alpha.12", "1.0.0-alpha.20"}}));

    // A 304 with an empty body counts as a success, so the success count goes from one to two
    // although there is nothing to read.
    server.Script("POST /api/v1/events", Reply::Answer("", 304).Times(1));
    analytics->SendEvent("LevelWon", {}, false);
    EXPECT_TRUE(StepUntil([&] { return analytics->Count("liveops_sdk:evaluate_request_success") == 2; }, 10));

    // The service's own events go past the listener too, and start nothing.
    EXPECT_EQ(Evaluations().size(), 3U);
    // Once disposed, the service must no longer listen to the analytics object. The half second
    // gives a request that was sent by mistake the time to arrive before the count is compared
    // again.
    platform->Dispose();
    analytics->SendEvent("LevelWon", {}, false);
    server.Run(0.5F);
    EXPECT_EQ(Evaluations().size(), 3U);
}

TEST_F(LiveOpsService, HearsTheEventsOfTheGamesAnalyticsModule) {
    // Has to be set before Build, which hands it to the platform in place of the recorder. The
    // results are then read from the logged events of the game's analytics module.
    serviceAnalytics = std::make_shared<AnalyticsPlatformAdapter>();
    Build();
    ServeWheels();
    analytics::AnalyticsKarvexWrapper().LogEvent("LevelWon", {{"level", 4}});
    ASSERT_TRUE(StepUntil([&] { return !Evaluations().empty(); }, 10));
    // The event was logged with the number 4, and its value reaches the service as text.
    EXPECT_EQ(Evaluations()[0].body["event_parameters"]["level"].AsString(), "4");
    // Its own events went to the module too, with the version entry.
    const auto handled = analytics::LoggedEvents("liveops_sdk:handle_event");
    ASSERT_EQ(handled.size(), 1U);
    EXPECT_EQ(handled[0]["parameters"]["1.0.0-alpha.12"].AsString(), "1.0.0-alpha.20");
}

TEST_F(LiveOpsService, QueuesPushedActionsThatItCanRun) {
    Build();
    ServeWheels();
    // No executor takes this type, so the action is reported and not queued. It does not show up
    // again when the queue is processed below.
    Push(0, "popup", "{}");
    EXPECT_EQ(analytics->Last("liveops_sdk:action_executor_null")["content_id"], "popup");
    Push(1, "won", R"({"ticket_id": "granted"})", "first");
    // The push is passed on to the queue, or Push would not return, but the queue keeps one entry
    // for the two. The trace id therefore does not count when two actions are compared.
    Push(1, "won", R"({"ticket_id": "granted"})", "second");  // the same action under another trace id
    client->Unsubscribe("liveops.triggering.clientPush");
    // Sent directly and not through Push, which would wait for an event that must not come. The
    // last event recorded below is still the one with trace id second, so this push was not heard.
    server.Push("liveops.triggering.clientPush", JsonValue::Object({{"content_id", "late"}, {"type", 1}}));
    server.Run(0.5F);
    EXPECT_EQ(analytics->Last("liveops_sdk:sent_action_to_queue_manager"),
              (analytics::TextParameters{{"action_type", "Wheel"},
                                         {"liveops_trace_id", "second"},
                                         {"content_id", "won"},
                                         {"1.0.0-alpha.12", "1.0.0-alpha.20"}}));

    // One action waits: it runs, and then the queue is empty.
    Service().ProcessActionQueue();
    EXPECT_THAT(screen->shown, ElementsAre("won-free"));
    // The action lasts as long as its wheel is on screen. Dismissing the wheel ends it, and the
    // next call can then find the queue empty.
    screen->dismiss();
    Service().ProcessActionQueue();
    EXPECT_EQ(analytics->Count("liveops_sdk:queue_actions_empty"), 1);
    EXPECT_THAT(screen->shown, ElementsAre("won-free"));
}

TEST_F(LiveOpsService, DownloadsTheWheelsAndRegistersTheTriggeredOnesEvents) {
    Build();
    // Nothing was served at first: both lists are empty, and no event is worth evaluating.
    EXPECT_FALSE(Wheel().ShowTriggeredWheelByID("won"));
    EXPECT_TRUE(Wheel().PassiveWheels()->empty());
    EXPECT_TRUE(Service().Initialized());
    analytics->SendEvent("LevelWon", {}, false);
    server.Run(0.5F);
    EXPECT_TRUE(Evaluations().empty());

    std::vector<std::size_t> updates;
    // Subscribed after Build, so the first, empty download is not counted. ServeWheels then causes
    // one update of size 1, because daily is the one passive group and the other two are
    // triggered.
    Wheel().OnPassiveWheelsUpdated().Subscribe(
        [&](const GroupedWheelList& passive) { updates.push_back(passive.size()); });
    ServeWheels();
    EXPECT_THAT(updates, ElementsAre(1U));
    EXPECT_EQ(Wheel().PassiveWheels()->front()->Id(), "daily");
    // The triggered wheels' events are evaluated from now on, each once though two wheels name it.
    for (const char* event : {"LevelWon", "Bought", "Other"}) analytics->SendEvent(event, {}, false);
    ASSERT_TRUE(StepUntil([&] { return Evaluations().size() >= 2; }, 10));
    // The wait above ends at two requests. Running on for a while lets a third one show up, such
    // as a second LevelWon for the group empty or one for the unregistered Other.
    server.Run(0.5F);
    std::vector<std::string> evaluated;
    for (const backend::Request& request : Evaluations()) evaluated.push_back(request.body["event_name"].AsString());
    // Each evaluation is a request of its own, and they may reach the server in either order.
    EXPECT_THAT(evaluated, UnorderedElementsAre("LevelWon", "Bought"));

    const auto downloads = server.Requests("GET /api/v1/games/42/player/" + PlayerId() + "/wheels");
    // One download comes from Build and one from ServeWheels. The token goes into the header as it
    // is, unlike the triggering token, which is sent as Basic with Base64.
    ASSERT_EQ(downloads.size(), 2U);
    EXPECT_EQ(downloads.back().query["platform"].AsString(), "PLATFORM_ANDROID");
    EXPECT_EQ(downloads.back().headers["authorization"].AsString(), "wheel-token");
    EXPECT_EQ(downloads.back().headers["liveops-trace-id"].AsString(),
              analytics->Last("liveops_sdk:wheel:get_wheels")["liveops_trace_id"]);

    // Scripted without a number of times, so the address keeps answering 503 until the test ends.
    server.Script("GET /api/v1/games/42/player/" + PlayerId() + "/wheels", Reply::Answer("down", 503));
    OnErrorData failure;
    Wheel().GetWheels([] {}, [&](const OnErrorData& error) { failure = error; });
    // A status other than zero is the sign that the error callback ran, which relies on a fresh
    // OnErrorData starting with zero.
    ASSERT_TRUE(StepUntil([&] { return failure.Error.StatusCode != 0; }, 10));
    EXPECT_EQ(failure.Error.StatusCode, 503);
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:get_wheels_error")["http_error_status"], "503");
    // The last good lists stay.
    EXPECT_TRUE(Wheel().ShowTriggeredWheelByID("won"));
    EXPECT_TRUE(StepUntil([&] { return !screen->shown.empty(); }, 10));
    EXPECT_THAT(screen->shown, ElementsAre("won-free"));
}

TEST_F(LiveOpsService, AGroupedWheelShowsItsFreeThenItsPremiumWheelAndTellsTheWholeTimeOnScreen) {
    Build();
    ServeWheels();
    int successes = 0;
    Wheel().ShowPassiveWheel("daily", [&] { ++successes; }, [](const std::string&) {});
    EXPECT_THAT(screen->shown, ElementsAre("daily-free"));
    EXPECT_TRUE(Wheel().IsWheelVisible());
    Clock().Advance(2.5);
    // Dismissing the free wheel shows the premium one from within the callback, so the group stays
    // on screen and the success callback is not yet called.
    screen->dismiss();
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:dismissed"),
              (analytics::TextParameters{{"impression_time", "2500"},
                                         {"content_id", "daily"},
                                         {"wheel_id", "daily-free"},
                                         {"wheel_group_id", "daily"},
                                         {"wheel_category", "free"},
                                         {"1.0.0-alpha.12", "1.0.0-alpha.20"}}));
    EXPECT_THAT(screen->shown, ElementsAre("daily-free", "daily-premium"));
    Clock().Advance(0.25);
    screen->dismiss();
    // The time starts anew with each wheel: 2.5 seconds gave 2500 for the free one, and a further
    // 0.25 seconds gives 250 here, not 2750.
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:dismissed")["impression_time"], "250");
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:dismissed")["wheel_category"], "premium");
    // Two wheels were dismissed, yet the group as a whole succeeds once, after its last wheel.
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(Wheel().IsWheelVisible());

    std::vector<std::string> errors;
    // The group won exists but is a triggered one, and this call looks among the passive groups
    // alone.
    Wheel().ShowPassiveWheel("won", [] {}, [&](const std::string& error) { errors.push_back(error); });
    screen->refusal = "no screen";
    Wheel().ShowPassiveWheel("daily", [] {}, [&](const std::string& error) { errors.push_back(error); });
    EXPECT_THAT(errors, ElementsAre("grouped_wheel_not_found", "no screen"));
    EXPECT_THAT(screen->shown, ElementsAre("daily-free", "daily-premium", "daily-free"));  // no premium after a failure
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:show_error")["error_message"], "no screen");
    EXPECT_FALSE(Wheel().IsWheelVisible());
}

TEST_F(LiveOpsService, AWheelActionShowsItsGroupedWheelWithTheTicketThatItGrants) {
    Build();
    ServeWheels();
    Push(1, "won", R"({"ticket_id": "granted"})");
    Service().ProcessActionQueue();
    EXPECT_THAT(screen->shown, ElementsAre("won-free"));
    // The granted ticket is added behind the one that the wheel already held.
    EXPECT_THAT(screen->current->Tickets(), ElementsAre("w1", "granted"));
    EXPECT_TRUE(Service().IsActionExecuting());
    screen->dismiss();
    EXPECT_FALSE(Service().IsActionExecuting());
    EXPECT_EQ(analytics->Last("liveops_sdk:action_confirmed_with_success")["content_id"], "won");

    // Without a ticket: shown with a warning while the free wheel holds one, refused and queued again when not.
    Push(1, "won", "{}");
    Service().ProcessActionQueue();
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:action_error")["error_message"], "invalid-ticket");
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:show_warning")["wheel_group_id"], "won");
    screen->dismiss();
    Push(1, "empty", "not JSON");
    Service().ProcessActionQueue();
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:action_error")["error_message"], "invalid-ticket");
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:action_error")["payload"], "not JSON");
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:show_error")["error_type"], "ticket_not_valid");
    EXPECT_EQ(analytics->Last("liveops_sdk:error_to_execute_action")["error_message"], "ticket_not_valid");
    // The group empty is not in the list: with no ticket on the wheel or in the payload, it is
    // refused before the screen is asked.
    EXPECT_THAT(screen->shown, ElementsAre("won-free", "won-free"));

    // The refused action waits again, and a vetoed one is gone.
    allow = false;
    Service().ProcessActionQueue();
    EXPECT_EQ(analytics->Last("liveops_sdk:execute_action_blocked")["source"], "host");
    EXPECT_EQ(analytics->Last("liveops_sdk:execute_action_blocked")["content_id"], "empty");
    allow = true;
    // Taken just before the call, so the check holds whatever was counted earlier. An increase of
    // one shows that the vetoed action was removed and not put back.
    const int empty = analytics->Count("liveops_sdk:queue_actions_empty");
    Service().ProcessActionQueue();
    EXPECT_EQ(analytics->Count("liveops_sdk:queue_actions_empty"), empty + 1);
}

TEST_F(LiveOpsService, AWheelActionThatRunsAgainAfterAFailedShowingGrantsItsTicketOnce) {
    Build();
    ServeWheels();
    Push(1, "won", R"({"ticket_id": "granted"})");
    // The refused showing puts the action back into the queue, although its ticket may already
    // have been given to the wheel. Running it again must leave w1 and granted, not a second
    // granted.
    screen->refusal = "busy";
    Service().ProcessActionQueue();
    EXPECT_EQ(analytics->Last("liveops_sdk:error_to_execute_action")["content_id"], "won");
    screen->refusal.clear();
    Service().ProcessActionQueue();
    EXPECT_THAT(screen->shown, ElementsAre("won-free", "won-free"));
    EXPECT_THAT(screen->current->Tickets(), ElementsAre("w1", "granted"));
}

TEST_F(LiveOpsService, SpinsAndPurchasesGoThroughTheHostAndKeepTheTickets) {
    Build();
    ServeWheels();
    std::vector<std::string> errors;
    const auto spinError = [&](const WheelSpinError& error) { errors.push_back(error.GetErrorTypeString()); };
    const auto purchaseError = [&](const WheelPurchaseError& error) { errors.push_back(error.GetErrorTypeString()); };
    // Nothing is on screen yet, so both calls must fail by themselves, without asking the host to
    // spin or to sell.
    Wheel().Spin("daily-free", [] {}, spinError);
    Wheel().PurchasePremiumTicket("daily-premium", [] {}, purchaseError);
    EXPECT_THAT(errors, ElementsAre("no_visible_wheel", "undefined-error"));
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:spin_error")["error_message"], "wheel_not_visible");
    EXPECT_TRUE(screen->spins.empty());
    EXPECT_TRUE(screen->purchases.empty());

    Wheel().ShowPassiveWheel("daily", [] {}, [](const std::string&) {});
    int spun = 0;
    Wheel().Spin("daily-free", [&] { ++spun; }, spinError);
    EXPECT_THAT(screen->spins, ElementsAre("daily/daily-free/d1"));
    // A failed spin does not cost the ticket: d1 is still there, and the same wheel can be spun
    // again.
    screen->spinFailed({WheelSpinErrorType::Other, "server"});
    EXPECT_THAT(screen->current->Tickets(), ElementsAre("d1"));
    Wheel().Spin("daily-free", [&] { ++spun; }, spinError);
    // The answer brings no updated group. The module takes the used ticket off the wheel itself,
    // so the next attempt is refused for want of a ticket.
    screen->spun({});
    EXPECT_EQ(spun, 1);
    EXPECT_TRUE(screen->current->Tickets().empty());
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:spin_success")["updated_wheel_metadata"], "False");
    Wheel().Spin("daily-free", [] {}, spinError);
    EXPECT_EQ(errors.back(), "no_ticket_available");

    // Moves on to the premium wheel, since a purchase needs a visible wheel.
    screen->dismiss();
    Wheel().PurchasePremiumTicket("daily-premium", [] {}, purchaseError);
    EXPECT_THAT(screen->purchases, ElementsAre("wheel.premium"));
    // Cancelling is told apart from other errors, and the purchase can be tried again right after
    // it.
    screen->buyFailed({WheelPurchaseErrorType::Cancelled, "closed"});
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:purchase_ticket_error")["error_type"], "cancelled");
    Wheel().PurchasePremiumTicket("daily-premium", [] {}, purchaseError);
    screen->bought();
    // The bought ticket is the one whose id went out with the purchase, and it is the wheel's sole
    // ticket. The spin that follows must use it, which the last entry of spins confirms.
    EXPECT_THAT(screen->current->Tickets(), ElementsAre(screen->boughtTicket));
    Wheel().Spin("daily-premium", [] {}, spinError);
    EXPECT_EQ(screen->spins.back(), "daily/daily-premium/" + screen->boughtTicket);

    // The server's answer brings the grouped wheel up to date in its list.
    const GroupedWheelPtr updated = ToModel(FromJsonText<GroupedWheelsResponse>(
        R"({"grouped_wheels": [{"id": "daily", "manual": true, "name": "renewed"}]})"))[0];
    // This answers the spin of the premium wheel. The group daily in the passive list takes the
    // new name, while the wheel on screen loses the ticket that was just spent.
    screen->spun({updated});
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:spin_success")["updated_wheel_metadata"], "True");
    EXPECT_EQ(Wheel().PassiveWheels()->front()->Name(), "renewed");
    EXPECT_TRUE(screen->current->Tickets().empty());

    ServeWheels(R"({"grouped_wheels": [{"id": "odd", "manual": true, "wheels": [
        {"id": "odd-free", "type": "WHEEL_TYPE_FREE", "tickets": [""]}]}]})");
    // The old premium wheel is still on screen although the list behind it was replaced, so it is
    // dismissed before another group is shown.
    screen->dismiss();
    Wheel().ShowPassiveWheel("odd", [] {}, [](const std::string&) {});
    Wheel().Spin("odd-free", [] {}, spinError);
    // The wheel does hold a ticket, so the refusal is invalid_ticket and not no_ticket_available.
    EXPECT_EQ(errors.back(), "invalid_ticket");
}

TEST_F(LiveOpsService, ASpinAnsweredOnceAnotherWheelIsOnScreenLeavesThatWheelAlone) {
    Build();
    ServeWheels();
    Wheel().ShowPassiveWheel("daily", [] {}, [](const std::string&) {});
    Wheel().Spin("daily-free", [] {}, [](const WheelSpinError&) {});
    // Keeps the answer of this spin, to be given once the group is gone from the screen.
    const auto answer = screen->spun;
    // The first call goes from the free to the premium wheel, and the second closes the group and
    // frees the screen for won.
    screen->dismiss();
    screen->dismiss();
    ASSERT_TRUE(Wheel().ShowTriggeredWheelByID("won"));
    EXPECT_THAT(screen->shown, ElementsAre("daily-free", "daily-premium", "won-free"));

    const GroupedWheelPtr updated = ToModel(FromJsonText<GroupedWheelsResponse>(R"({"grouped_wheels": [
        {"id": "daily", "manual": true, "wheels": [{"id": "daily-free", "type": "WHEEL_TYPE_FREE"},
                                                    {"id": "daily-premium", "type": "WHEEL_TYPE_PREMIUM"}]}]})"))[0];
    answer({updated});
    // Compares the pointers: the list now holds the very object from the answer, even though its
    // group is no longer on screen.
    EXPECT_EQ(Wheel().PassiveWheels()->front(), updated);
    EXPECT_EQ(screen->current->GroupedWheel()->Id(), "won");
    // The event names the group that is visible when the answer comes, not the one that was spun.
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:spin_success")["content_id"], "won");
    // The late answer brought a daily group with a premium wheel. Dismissing won must not lead on
    // to that one, so the list of shown wheels stays as it was.
    screen->dismiss();
    EXPECT_THAT(screen->shown, ElementsAre("daily-free", "daily-premium", "won-free"));
    EXPECT_FALSE(Wheel().IsWheelVisible());
}

TEST_F(LiveOpsService, ShowsOnRequestTheFirstTriggeredWheelOfAnIdOrSegment) {
    Build();
    EXPECT_FALSE(Wheel().ShowTriggeredWheelByID("won"));
    ServeWheels();
    const auto before = analytics->sent.size();
    EXPECT_FALSE(Wheel().ShowTriggeredWheelFromSegment("nobody"));
    EXPECT_FALSE(Wheel().ShowTriggeredWheelByID("daily"));  // passive
    // A search that finds nothing returns false without sending an event, so callers can try an id
    // or a segment at no cost to the analytics.
    EXPECT_EQ(analytics->sent.size(), before);

    // Both won and empty belong to winners. The first in the order of the download is taken, which
    // is won.
    EXPECT_TRUE(Wheel().ShowTriggeredWheelFromSegment("winners"));
    EXPECT_THAT(screen->shown, ElementsAre("won-free"));
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:show_requested")["source_of_impression"], "mocked");
    screen->dismiss();
    // True means that the group was found, not that it was shown: its wheel has no ticket, so the
    // error is reported and the screen is not asked.
    EXPECT_TRUE(Wheel().ShowTriggeredWheelByID("empty"));
    EXPECT_EQ(analytics->Last("liveops_sdk:wheel:show_error")["error_type"], "ticket_not_valid");
    EXPECT_THAT(screen->shown, ElementsAre("won-free"));
}

/// Answers every download at once with the same wheels.
class InstantWheels final : public IWheelAPI {
public:
    void GetGroupedWheels(const std::string& traceId, std::function<void(const OnSuccessData&)> onSuccess,
                          std::function<void(const OnErrorData&)>) override {
        // Answers before GetGroupedWheels returns and on the caller's thread, so each GetWheels of
        // the module replaces its lists within the call.
        onSuccess({traceId, answer});
    }

    // Parsed once when the object is made, so thousands of downloads do not parse the text again.
    GroupedWheelsResponse answer = FromJsonText<GroupedWheelsResponse>(Wheels);
};

class NoTriggering final : public ITriggeringModule {
public:
    void RegistryEvent(const std::optional<EventInfo>&) override {}
};

TEST_F(LiveOpsService, AskingForATriggeredWheelOnAnotherThreadIsSafeWhileTheWheelsAreReplaced) {
    RecordingLogger lines;
    RecordingAnalytics service;
    AnalyticsWrapper quiet(service, {}, nullptr);
    PlatformThreading threading;
    QueueModule queue(lines, quiet, nullptr, std::nullopt);
    NoTriggering triggering;
    // Built last because it is given the objects above, so it is also the first to be destroyed.
    WheelModule wheel(&threading, lines, quiet, std::make_shared<WheelScreen>(), queue, triggering,
                      std::make_unique<InstantWheels>());
    // Fills the lists before the second thread starts, as a search in empty lists would rightly
    // return false and spoil the count. Both callbacks are empty functions, which GetWheels has to
    // accept.
    wheel.GetWheels({}, {});

    constexpr int Rounds = 3000;
    std::atomic<int> found = 0;
    std::thread asker([&] {
        for (int round = 0; round < Rounds; ++round) found += wheel.ShowTriggeredWheelFromSegment("winners") ? 1 : 0;
    });
    // Replaces the lists on this thread while the other one searches them. The group winners is in
    // each download, so there is no moment at which it may be absent.
    for (int round = 0; round < Rounds; ++round) wheel.GetWheels({}, {});
    asker.join();
    // Each of the 3000 searches must succeed. One that fell between the clearing and the refilling
    // of a list would return false and lower the count, so the lists have to change in a single
    // step as seen from the other thread.
    EXPECT_EQ(found, Rounds);
}

}  // namespace
}  // namespace karvex::platform::liveops
