/*
 * Drives a metagame client against a scripted server through first connection, relaunch, back-off,
 * outages, bans, migration, account deletion and health checks. A typical test scripts replies,
 * connects, moves time on with server.Run or StepUntil, then compares what the callbacks collected
 * with the requests the server recorded and the analytics events that were logged. Replies have to
 * be scripted before the request they are meant for arrives, and subscriptions made before the
 * step they observe. The server's record outlives LaunchAgain, so request counts add up over the
 * launches within a test.
 */
#include "base/files.h"
#include "base/strings.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "framework/platform/social/social_interactor.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/metagame/connection/authentication.h"
#include "game/metagame/connection/health_check.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/core/metagame_analytics.h"
#include "game/metagame/core/metagame_config.h"
#include "game/metagame/handlers/cheater_id_history_handler.h"
#include "game/metagame/handlers/item_handler.h"
#include "game/metagame/handlers/monetization_configs_handler.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/ui/ui_socket_handler.h"
#include "support/framework/logged_events.h"
#include "support/game/connection_fixture.h"

namespace karvex::metagame {
namespace {

using backend::Reply;
using testing::ElementsAre;
using testing::FloatNear;

// Script is given the full route, while Requests is asked for a fragment of it, such as
// "authenticate".
constexpr const char* AuthenticateRoute = "metagame.playerHandler.authenticate";

// Adds to the fixture a way to send a named request and to read from one list how it ended,
// whether the server served it or the client failed it by itself.
class Connection : public ConnectionTest {
protected:
    // Scripts the reply, then sends through the client's queue. Ask("first") leaves "first KVX-200
    // served" in answers when the server is reached, or something like "first KVX-000
    // QueueBlockedResponse" when the client answers by itself. The name is captured by value
    // because the answer may come long after this call has returned.
    void Ask(const std::string& name) {
        server.Script("test." + name, Reply::Answer(JsonValue::Object({{"msg", "served"}})));
        client->SendRequest("test." + name, {}, [this, name](const JsonValue& answer) {
            answers.push_back(name + " " + answer["code"].AsString() + " " + answer["msg"].AsString());
        });
    }

    // Filled in the order in which callbacks run, so an ElementsAre on it checks the order of the
    // answers as well as their text.
    std::vector<std::string> answers;
};

TEST_F(Connection, AFreshInstallCreatesItsPlayerAndARelaunchOnlyAuthenticates) {
    // Registered before there is a connection, so the action is held. It has to run ahead of the
    // "connected" event, which the order of events below shows.
    client->ExecuteOnConnect([&] { events.push_back("deferred"); });
    Connect();
    // A second Connect on a client that is already connected must change nothing: no further event
    // and no further authentication.
    client->Connect();
    server.Run(1);
    EXPECT_THAT(events, ElementsAre("deferred", "connected"));
    // One authentication is refused because the player is unknown, and the second follows the
    // creation of the player.
    EXPECT_EQ(server.Requests("authenticate").size(), 2U);

    LaunchAgain();
    Connect();
    // The relaunch adds a single authentication to the two before it, and the count of creations
    // stays at one because the player already exists on the server.
    EXPECT_EQ(server.Requests("authenticate").size(), 3U);
    EXPECT_EQ(server.Requests("player/create").size(), 1U);

    // The facts by which the server chooses the player's configuration go with every authentication, each fact under
    // its query parameter's name, null when the download has none, then the A/B tests.
    std::vector<std::string> keys;
    // Takes the first authentication, the one sent before any player existed. The keys are
    // compared in sequence, so a reordered parameter fails the test just as a missing one does.
    for (const auto& [key, value] : server.Requests("authenticate").at(0).body["rcSyncParams"].Members()) {
        keys.push_back(key);
    }
    EXPECT_THAT(keys,
                ElementsAre("fresh_install", "bundle_id", "platform", "lib_v", "game_v", "os_v", "region", "language",
                            "build_n", "activation_date", "device_type", "adid", "fiu", "abt", "abtg"));
}

// Whoever registers at the client's listener register hears each answer to an authentication before the attempt acts on
// it: on a fresh install the refusal of an unknown player, then the welcome of the created one.
TEST_F(Connection, AuthenticationListenersHearEveryAnswerBeforeTheAttemptGoesOn) {
    // Writes into the same list as the fixture's own events, which is what lets the test compare
    // the moment of each answer with the moment of "connected".
    struct Listener : IAuthenticationListener {
        explicit Listener(std::vector<std::string>& heard) : heard(heard) {}
        void Authenticated(const AuthenticateInformation& information) override {
            heard.push_back("heard " + std::string(EnumName(information.Result)));
        }
        std::vector<std::string>& heard;
    } listener(events);
    IAuthenticationListenerRegister& listeners = client->AuthenticationListenerRegister();
    // Has to come before Connect, or the refusal that opens a fresh install would go unheard.
    listeners.RegisterNewListener(listener);
    Connect();
    EXPECT_THAT(events, ElementsAre("heard FailedPlayerNotFound", "heard Success", "connected"));
}

TEST_F(Connection, AFreshInstallReportsEachStepOfItsConnectionUnderOneInteraction) {
    Connect();
    std::vector<std::string> steps;
    std::vector<std::string> interactions;
    for (const JsonValue& event : analytics::LoggedEvents()) {
        const JsonValue& parameters = event["parameters"];
        // Other events may be logged during the connection; those without this parameter are not
        // steps of the process and are passed over.
        if (!parameters.Contains("processIsValid")) continue;
        steps.push_back(event["event"].AsString());
        interactions.push_back(parameters["interactionId"].AsString());
        EXPECT_EQ(parameters["processIsValid"].AsString(), "True") << event.Dump();
        // The name was pushed just above, so back() is the event in hand. The two decisions are
        // checked on this one step.
        if (steps.back() != "DecisionOfMigrating") continue;
        EXPECT_EQ(parameters["serverDecision"].AsString(), "create");
        EXPECT_EQ(parameters["clientDecision"].AsString(), "create");
    }
    EXPECT_THAT(steps, ElementsAre("ProcessStarted", "SocketConnectionSucceeded", "DecisionOfMigrating",
                                   "PlayerCreationSucceeded", "AuthenticationSucceeded", "ProfileSyncSucceeded"));
    // Stops the test here if nothing was collected, since front() on an empty vector is undefined.
    ASSERT_FALSE(interactions.empty());
    EXPECT_NE(interactions.front(), "");
    for (const std::string& interaction : interactions) EXPECT_EQ(interaction, interactions.front());
}

// A loss counts before it is reported, and the start of a disconnection reports the count as it stands.
TEST_F(Connection, SocketLossesAreCountedForTheRunAndALossWithoutAnErrorSaysNull) {
    // Uses an analytics object of its own, whose count of losses starts from zero whatever the
    // fixture's client has been through.
    MetagameAnalytics analytics;
    analytics.SocketDisconnected(net::DisconnectReason::Timeout, std::nullopt, true);
    // Placed between the two losses on purpose: the report must carry a count of 1, neither 0 nor
    // the final 2.
    analytics.SocketDisconnectionStart(net::DisconnectionOrigin::CriticalRouteFailed,
                                       net::PelornNetWorkState::Connected);
    analytics.SocketDisconnected(net::DisconnectReason::Error, net::NetworkError{"E42", "reset by peer"}, false);

    const std::vector<JsonValue> losses = analytics::LoggedEvents("SocketDisconnected");
    ASSERT_GE(losses.size(), 2U);
    // Reads from the end of the log, so that losses logged earlier do not shift the pair made
    // here.
    const JsonValue& first = losses[losses.size() - 2]["parameters"];
    EXPECT_EQ(first["sessionSocketsDisconnectionCount"].AsString(), "1");
    EXPECT_EQ(first["reason"].AsString(), "Timeout");
    // An absent error is sent as the text "null" in both fields, not left out of the event.
    EXPECT_EQ(first["error"].AsString(), "null");
    EXPECT_EQ(first["errorDescription"].AsString(), "null");
    EXPECT_EQ(first["wasConnecting"].AsString(), "True");
    const JsonValue& second = losses.back()["parameters"];
    EXPECT_EQ(second["sessionSocketsDisconnectionCount"].AsString(), "2");
    EXPECT_EQ(second["error"].AsString(), "E42");
    EXPECT_EQ(second["errorDescription"].AsString(), "reset by peer");

    const std::vector<JsonValue> starts = analytics::LoggedEvents("DisconnectionProcessStarted");
    ASSERT_FALSE(starts.empty());
    const JsonValue& start = starts.back()["parameters"];
    EXPECT_EQ(start["sessionSocketsDisconnectionCount"].AsString(), "1");
    EXPECT_EQ(start["origin"].AsString(), "CriticalRouteFailed");
    EXPECT_EQ(start["currentState"].AsString(), "Connected");
    // This object was never told that a connection process had started, so the parameter is absent
    // altogether and not merely empty.
    EXPECT_FALSE(start.Contains("interactionId")) << "no interaction was started";
}

// Before the first connection a handler's queued send fails before it returns, with the queue's own answer, while its
// parallel send goes to the socket, which the queue's state does not touch; once connected, both reach the server.
TEST_F(Connection, AHandlersQueuedSendFailsAtOnceBeforeTheFirstConnectionAndItsParallelSendBypassesTheQueue) {
    // The builder's two parts go in front of each name given to the sender: "queued" travels as
    // "test.sender.queued", the route scripted further down.
    const HandlerSender sender(*client, net::RouteBuilder("test", "sender"));
    // Makes a callback that marks its answer with the road it came by, "ok" or "error". The
    // verdict is kept as a bare pointer, which holds because each caller passes a string literal.
    const auto tell = [this](const char* verdict) {
        return [this, verdict](const BasePayloadResponse& answer) {
            answers.push_back(std::string(verdict) + " " + answer.code + " " + answer.msg);
        };
    };
    sender.Send<BasePayloadResponse>(EmptyRequest{}, "early", tell("ok"), tell("error"));
    // Checked before any time has run, which proves that the failure was delivered inside Send
    // itself.
    EXPECT_THAT(answers, ElementsAre("error KVX-000 QueueBlockedResponse"));
    sender.SendParallel<BasePayloadResponse>(EmptyRequest{}, "beside", tell("ok"), tell("error"));
    server.Run(1);
    // The exact words of the socket's failure are left open. What counts is that the parallel send
    // fails and that its answer does not come from the queue.
    EXPECT_THAT(answers,
                ElementsAre("error KVX-000 QueueBlockedResponse",
                            testing::AllOf(testing::StartsWith("error "), testing::Not(testing::HasSubstr("Queue")))));

    answers.clear();
    Connect();
    server.Script("test.sender.queued", Reply::Answer(JsonValue::Object({{"msg", "served"}})));
    server.Script("test.sender.parallel", Reply::Answer(JsonValue::Object({{"msg", "served"}})));
    sender.Send<BasePayloadResponse>(EmptyRequest{}, "queued", tell("ok"), tell("error"));
    sender.SendParallel<BasePayloadResponse>(EmptyRequest{}, "parallel", tell("ok"), tell("error"));
    server.Run(1);
    // The two expected texts are equal, so this checks that both sends were served, not which was
    // answered first.
    EXPECT_THAT(answers, testing::UnorderedElementsAre("ok KVX-200 served", "ok KVX-200 served"));
}

// A ban sets the user property and logs nothing; a connection clears it before its own event goes out.
TEST_F(Connection, TheBanStatusFollowsTheLastDetectionAndAConnectionClearsIt) {
    MetagameAnalytics analytics;
    // The log may already hold events, so the check compares sizes before and after the detection.
    const std::size_t logged = analytics::LoggedEvents().size();
    analytics.CheaterDetected(false);
    EXPECT_EQ(analytics::LoggedEvents().size(), logged);
    // Sent for its headers: the ban status can be seen only on an event logged after the
    // detection. The argument false gives "temporary_ban", true gives "permanent_ban".
    analytics.ConnectionGaveUp(3);
    EXPECT_EQ(analytics::LoggedEvents("ConnectionGaveUp").back()["headers"]["ban_status"].AsString(), "temporary_ban");
    analytics.CheaterDetected(true);
    analytics.ConnectionGaveUp(4);
    EXPECT_EQ(analytics::LoggedEvents("ConnectionGaveUp").back()["headers"]["ban_status"].AsString(), "permanent_ban");
    analytics.ConnectionProcessSucceeded("ReachableViaLocalAreaNetwork", 1, "7.1");
    // The status is read from the very event that reports the connection, so clearing it after
    // logging would still show "permanent_ban" here.
    EXPECT_EQ(analytics::LoggedEvents("ConnectionProcessSucceeded").back()["headers"]["ban_status"].AsString(), "none");
}

TEST_F(Connection, WithoutAServerAttemptsBackOffAndGiveUp) {
    server.SetReachable(false);
    std::vector<float> failures;
    // Notes the time of each failed attempt, from which the waits between attempts can be read.
    client->ConnectionProcessFailed.Subscribe([&] { failures.push_back(Time::Now()); });
    client->Connect();
    Ask("early");
    // Runs well past the fifth failure at about 30 seconds. Had the waits gone on doubling, a
    // sixth attempt would fall near 30 + 32 = 62 and show up within the 80.
    server.Run(80);

    // The waits between failures are 2, 4, 8 and 16 seconds, which puts the five failures at 0, 2,
    // 6, 14 and 30.
    EXPECT_THAT(failures,
                ElementsAre(FloatNear(0, 1), FloatNear(2, 1), FloatNear(6, 1), FloatNear(14, 1.5), FloatNear(30, 1.5)));
    // The request is answered once, by the client itself, and is not kept for a connection that
    // might come later.
    EXPECT_THAT(answers, ElementsAre("early KVX-000 QueueBlockedResponse"));
    EXPECT_EQ(analytics::LoggedEvents("ConnectionGaveUp").size(), 1U);

    server.SetReachable(true);
    Connect();
}

// Once the attempts have given up, nothing tries again until something calls Connect: not time, with the server back,
// nor a request or a notification, which are answered or dropped as offline.
TEST_F(Connection, AfterGivingUpOnlyConnectTriesAgain) {
    server.SetReachable(false);
    client->Connect();
    // Long enough for all five attempts, the last of which fails at about 30 seconds.
    server.Run(40);
    ASSERT_EQ(analytics::LoggedEvents("ConnectionGaveUp").size(), 1U);
    // Taken after giving up, so any attempt started by time, by the request or by the notification
    // would raise the count above this.
    const std::size_t attempts = analytics::LoggedEvents("ConnectionProcessStarted").size();
    server.SetReachable(true);
    server.Run(30);
    Ask("later");
    client->SendNotify("test.note", {});
    server.Run(30);
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(analytics::LoggedEvents("ConnectionProcessStarted").size(), attempts);
    EXPECT_THAT(answers, ElementsAre("later KVX-000 QueueBlockedResponse"));

    client->Connect();
    server.Run(1);
    EXPECT_TRUE(client->IsConnected());
    Ask("then");
    server.Run(1);
    EXPECT_THAT(answers, ElementsAre("later KVX-000 QueueBlockedResponse", "then KVX-200 served"));
}

// A server that takes the handshake and then closes at once, for each way of closing: the first reconnection is at
// once, the next ones back off as failed attempts do and then give up, until something calls Connect.
TEST_F(Connection, AConnectionLostSoonAfterItsHandshakeBacksOff) {
    for (const std::string way : {"kick", "close"}) {
        SCOPED_TRACE(way);
        // Each way of closing gets a fresh launch, so the losses of the first pass do not count
        // towards the back-off of the second. The subscription below has to follow, as it belongs
        // to the client of this launch.
        LaunchAgain();
        std::vector<float> connections;
        client->Connected.Subscribe([&] { connections.push_back(Time::Now()); });
        Connect();
        // Moves in slices of 0.05 seconds and cuts the connection as soon as a slice ends with the
        // client online, so no connection lasts. The expected gaps add up to 2 + 4 + 8 + 16 = 30
        // seconds, and a further wait of 32 would end at 62, still inside the 75.
        for (float end = Time::Now() + 75; Time::Now() < end; server.Run(0.05F, 0.05F)) {
            if (client->IsConnected()) way == "kick" ? server.Kick() : server.DropConnections();
        }
        // The first connection and five reconnections. The gaps below are the differences between
        // neighbours, so six times give five gaps.
        ASSERT_EQ(connections.size(), 6U);
        std::vector<float> gaps;
        for (std::size_t index = 1; index < connections.size(); ++index) {
            gaps.push_back(connections[index] - connections[index - 1]);
        }
        EXPECT_THAT(gaps, ElementsAre(FloatNear(0, 0.5), FloatNear(2, 0.5), FloatNear(4, 0.5), FloatNear(8, 0.5),
                                      FloatNear(16, 0.5)));
        EXPECT_FALSE(client->IsConnected());

        Ask("after");
        server.Run(2);
        EXPECT_FALSE(client->IsConnected()) << "a request does not try again";
        // From here on nothing cuts the connection, so the same client that had given up comes
        // online and stays there.
        client->Connect();
        server.Run(2);
        EXPECT_TRUE(client->IsConnected());
    }
}

// A connection that has lasted is lost as any other: the reconnection is at once, however many came before.
TEST_F(Connection, AConnectionThatLastedReconnectsAtOnce) {
    Connect();
    // Four losses are enough to tell the two rules apart: if they added up as for short
    // connections, the waits would be 0, 2, 4 and 8 seconds, and the second loss would already
    // break the limit of one second.
    for (int loss = 0; loss < 4; ++loss) {
        // Keeps the connection up for 31 seconds before each loss, so that it counts as one that
        // has lasted.
        server.Run(31);
        const float lost = Time::Now();
        server.Kick();
        ASSERT_TRUE(StepUntil([&] { return client->IsConnected(); }));
        EXPECT_LT(Time::Now() - lost, 1);
    }
}

TEST_F(Connection, RequestsOfAShortOutageGoOutInOrder) {
    Connect();
    server.SetReachable(false);
    server.Run(1);
    // Both requests are made while the server cannot be reached and are held in the queue. They go
    // out in the order asked once the connection is back.
    Ask("first");
    Ask("second");
    client->SendNotify("test.notification", {});
    server.SetReachable(true);
    server.Run(10);
    EXPECT_THAT(answers, ElementsAre("first KVX-200 served", "second KVX-200 served"));
    // A notification is not held as requests are: the one sent during the outage is dropped and
    // does not reach the server afterwards.
    EXPECT_TRUE(server.Requests("notification").empty());
}

TEST_F(Connection, AnInterfaceHearsItsAnswersOnlyWhileItIsThere) {
    Connect();
    // Builds an interface's socket handler wired to this client, which serves it both as the way
    // to send and as the source of the connection's status.
    const auto through = [this] {
        UISocketHandler& ui = Add<UISocketHandler>();
        ui.Handler = client.get();
        ui.MetagameStatus = client.get();
        return Ref(&ui);
    };
    Reply slow = Reply::Answer(JsonValue::Object());
    // Keeps the answers outstanding while the object is destroyed, so they arrive when nobody is
    // there to hear them.
    slow.delaySeconds = 0.5;
    server.Script("test.slow", slow);
    server.Script("test.fast", Reply::Answer(JsonValue::Object()));
    const Ref<UISocketHandler> kept = through();
    const Ref<UISocketHandler> closed = through();
    EXPECT_TRUE(kept->IsConnected());
    kept->SendRequest("test.fast", {}, [this](const JsonValue&) { answers.push_back("kept"); });
    closed->SendRequest("test.slow", {}, [this](const JsonValue&) { answers.push_back("closed"); });
    closed->SendRequestParallel("test.slow", {}, [this](const JsonValue&) { answers.push_back("closed, parallel"); });
    // Happens after both slow requests were handed over and before any time has run. The callbacks
    // of the queued and the parallel request must both stay silent, while the other interface
    // still hears its answer.
    Destroy(closed->GetSceneObject());
    server.Run(2);
    EXPECT_THAT(answers, ElementsAre("kept"));
    EXPECT_EQ(server.Requests("test.slow").size(), 2U) << "the requests still went out";
}

TEST_F(Connection, MonetizationConfigsAreAskedAgainAtDoublingWaitsUntilTheServerAnswers) {
    Connect();
    constexpr const char* Route = "metagame.monetizationConfigsHandler.getMonetizationConfigs";
    // Three refusals, after which the server falls back to its ordinary answer.
    server.Script(Route, Reply::Refuse("KVX-500").Times(3));
    // It sends on the application's communication, which this client stands for here.
    app::Holdings holdings;
    // Published before the handler asks for anything, so that the request finds this client.
    holdings.Publish<IMetagameCommunication>(*client);
    MonetizationConfigsHandler handler;
    handler.GetMonetizationConfigs();
    server.Run(0.5F);
    EXPECT_EQ(server.Requests(Route).size(), 1U) << "the first retry waits a second";
    // Retried 1, 2 and 4 seconds apart, then answered.
    ASSERT_TRUE(StepUntil([&] { return MonetizationConfigsHandler::MonetizationConfigs().has_value(); }, 15));
    // The first request and its three retries.
    EXPECT_EQ(server.Requests(Route).size(), 4U);
    // Doubled after each refusal, from 1 to 2, 4 and then 8. It is the wait that a fourth refusal
    // would have brought, and the successful answer does not reset it.
    EXPECT_EQ(handler.WaitTime(), 8);
}

TEST_F(Connection, RequestsOfALongOutageEachFailOnce) {
    Connect();
    server.SetReachable(false);
    server.Run(1);
    // Asked one second into the outage, early enough to be held in the queue.
    Ask("held");
    // By now the outage has gone on for about 5.5 seconds. The queue has been emptied, failing
    // "held" with CleanQueueResponse, and a new request is turned away at once with
    // QueueBlockedResponse.
    server.Run(4.5F);
    Ask("late");
    server.SetReachable(true);
    server.Run(10);
    EXPECT_TRUE(client->IsConnected());
    EXPECT_THAT(answers, ElementsAre("held KVX-000 CleanQueueResponse", "late KVX-000 QueueBlockedResponse"));
    // A request that was reported as failed must not be sent after the reconnection, or its caller
    // would see a failure for something the server has carried out.
    EXPECT_TRUE(server.Requests("test.").empty());
}

TEST_F(Connection, ARefusedCriticalRouteEmptiesTheQueueReconnectsAndSyncs) {
    Connect();
    ItemHandler items(*client);
    server.Script("metagame.itemHandler.equipWeapon", Reply::Refuse("KVX-500"));
    items.EquipWeapon("rifle");
    // Queued behind a refused route that is not critical, so the refusal has to leave it alone and
    // it is served.
    Ask("behindHarmless");
    items.PurchaseWeapon(
        {.itemId = "rifle", .currencyType = Currency::Gem, .cost = {.gems = 50}},
        [&](bool success, const BasePayloadResponse&) { events.push_back(success ? "bought" : "refused"); });
    // Queued behind the purchase, whose refusal empties the queue, so this one fails without
    // reaching the server.
    Ask("behindCritical");
    server.Run(2);

    EXPECT_THAT(answers, ElementsAre("behindHarmless KVX-200 served", "behindCritical KVX-000 CleanQueueResponse"));
    // The caller hears the refusal first. Then the critical failure is announced, the client
    // disconnects, and it comes back by itself.
    EXPECT_THAT(events, ElementsAre("connected", "refused", "critical", "disconnected", "connected"));
    // One sync for each of the two connections, so the player's state is read again after the
    // failure.
    EXPECT_EQ(player->syncs, 2);
}

TEST_F(Connection, ACallbackThatThrowsFailsOnlyWhatWasQueuedBehindIt) {
    Connect();
    client->SendRequest("test.any", {}, [](const JsonValue&) { throw InvalidOperationError("broken callback"); });
    // Already waiting when the callback throws, so it is failed with the client's default answer.
    // The request made a second later is served, which shows that the queue goes on working.
    Ask("behind");
    server.Run(1);
    Ask("later");
    server.Run(1);
    EXPECT_THAT(answers, ElementsAre("behind KVX-000 DefaultFailResponse", "later KVX-200 served"));
    // The exception does not escape from server.Run; it is logged, once.
    EXPECT_EQ(TakeLogged("broken callback"), 1);
}

TEST_F(Connection, ASyncThatEndsAfterTheSocketWasLostDoesNotGoOnline) {
    // Leaves each sync open until the test ends it, so the socket can be lost in the middle of
    // one.
    player->holdsSync = true;
    client->Connect();
    ASSERT_TRUE(StepUntil([&] { return player->syncs == 1; }));
    // Copied now, because the sync of the next connection puts its own callback in the same place.
    const auto finishStaleSync = player->finishSync;
    server.DropConnections();
    ASSERT_TRUE(StepUntil([&] { return player->syncs == 2; }));

    // The first sync reports success although its socket is gone. Taking that as the end of the
    // second sync would put the client online too early.
    finishStaleSync(true);
    EXPECT_FALSE(client->IsConnected());
    player->finishSync(true);
    // There is no "connected" before the "disconnected", since the first connection was lost
    // before its sync ended.
    EXPECT_THAT(events, ElementsAre("disconnected", "connected"));
}

TEST_F(Connection, ABannedPlayerIsToldWhyAndNotRetried) {
    const JsonValue ban =
        JsonValue::Object({{"banned_until", "86400"}, {"permanent_ban", "False"}, {"ban_reason", "aim"}});
    server.Script(AuthenticateRoute, Reply::Refuse("KVX-AUTH-003", ban));
    std::vector<CheaterResponseData> bans;
    client->PlayerIsTaggedAsCheater.Subscribe([&](const CheaterResponseData& data) { bans.push_back(data); });
    client->Connect();
    // A first retry would come after about 2 seconds, so 8 are enough to show that none is made.
    server.Run(8);

    ASSERT_EQ(bans.size(), 1U);
    EXPECT_FALSE(bans[0].IsBanPermanent);
    // The expiry is sent as text holding seconds since 1 January 1970: 86400 seconds are one day,
    // hence 2 January.
    EXPECT_EQ(bans[0].BanExpirationDate, DateTime(1970, 1, 2));
    EXPECT_EQ(bans[0].BanReason, "aim");
    EXPECT_EQ(client->MetagameServerVersion(), "metadata_missing_version");

    std::string newId;
    client->ReportUserIDChange([&](const std::string& id) { newId = id; }, {});
    server.Run(1);
    const JsonValue change = server.Requests("reportUserIDChange").at(0).body;
    EXPECT_EQ(change["oldUserID"].AsString(), App::UserIdWithDashes()) << "the application's id is the one replaced";
    // The server receives the new id with hyphens, while the callback gives it as 32 bare digits.
    // The "N" format brings both to the same form.
    EXPECT_EQ(Guid::Parse(change["newUserID"].AsString()).ToString("N"), newId);
}

// What an answer to the authentication means: a repeat on the same session is a success, whatever the letter case of
// the server's words and wherever they stand; the other codes of the player's state are matched exactly.
TEST(AuthenticationVerdict, EachCodeMeansItsOwnRoad) {
    // One row for each rule. The message is decisive with KVX-400: the words about the session
    // turn it into a success, but the same words with KVX-403 remain a failure. The row
    // "kvx-auth-003" shows that the codes themselves depend on letter case.
    struct Case {
        const char* code;
        const char* message;
        AuthenticationResult result;
    };
    for (const Case& c : {
             Case{"KVX-200", "", AuthenticationResult::Success},
             Case{"KVX-304", "", AuthenticationResult::Success},
             Case{"KVX-400", "Error: Session Already Authenticated.", AuthenticationResult::Success},
             Case{"KVX-400", "", AuthenticationResult::FailedOther},
             Case{"KVX-400", "bad request", AuthenticationResult::FailedOther},
             Case{"KVX-403", "session already authenticated", AuthenticationResult::FailedOther},
             Case{"KVX-AUTH-001", "", AuthenticationResult::FailedPlayerNotFound},
             Case{"KVX-AUTH-002", "", AuthenticationResult::FailedPlayerNotMigrated},
             Case{"KVX-AUTH-003", "", AuthenticationResult::FailedPlayerCheater},
             Case{"KVX-AUTH-004", "", AuthenticationResult::FailedAttemptingToMigrate},
             Case{"kvx-auth-003", "", AuthenticationResult::FailedOther},
             Case{"", "", AuthenticationResult::FailedOther},
         }) {
        EXPECT_EQ(AuthenticationSocketHandler::ParseRequestResult(c.code, c.message), c.result)
            << c.code << " " << c.message;
    }
}

// A player whom the server finds migrating elsewhere is told so once, and the game does not try again by itself.
TEST_F(Connection, APlayerAttemptingToMigrateIsToldAndNotRetried) {
    server.Script(AuthenticateRoute, Reply::Refuse("KVX-AUTH-004"));
    int told = 0;
    int failures = 0;
    client->PlayerIsAttemptingToMigrate.Subscribe([&] { ++told; });
    client->ConnectionProcessFailed.Subscribe([&] { ++failures; });
    client->Connect();
    // Ordinary retries would come at about 2, 6 and 14 seconds, so several would show within 20.
    server.Run(20);

    EXPECT_EQ(told, 1);
    // Being told about the migration does not replace the general failure event; listeners of
    // either one hear it once.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(server.Requests("authenticate").size(), 1U);
    EXPECT_TRUE(server.Requests("player/create").empty());
    EXPECT_FALSE(client->IsConnected());
}

// The second authentication, after the player was made, reads only whether it succeeded: a cheater's refusal there is
// an ordinary failure, retried, with no ban to tell.
TEST_F(Connection, ACheaterRefusalAfterThePlayerWasMadeIsAnOrdinaryFailure) {
    // Holds the creation for a second, which leaves a gap between the two authentications in which
    // the reply to the second can be changed.
    server.Script("POST /player/create", Reply::Delay(1).Times(1));
    int bans = 0;
    int failures = 0;
    client->PlayerIsTaggedAsCheater.Subscribe([&](const CheaterResponseData&) { ++bans; });
    client->ConnectionProcessFailed.Subscribe([&] { ++failures; });
    client->Connect();
    ASSERT_TRUE(StepUntil([&] { return !server.Requests("player/create").empty(); }));
    // The first authentication has been answered by now, so this single refusal falls on the
    // second, and the retry gets the ordinary answer again.
    server.Script(AuthenticateRoute, Reply::Refuse("KVX-AUTH-003").Times(1));
    server.Run(8);

    EXPECT_EQ(bans, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(client->IsConnected()) << "the retry authenticates the player that was made";
    // The refusal of the unknown player, the cheater's refusal after the creation, and the retry
    // that succeeds.
    EXPECT_EQ(server.Requests("authenticate").size(), 3U);
    EXPECT_EQ(server.Requests("player/create").size(), 1U);
}

// The id replaced is the application's own; either id that is no GUID stops the report before it leaves.
TEST_F(Connection, TheUserIdReportSendsBothIdsHyphenatedInLowerCaseAndNeverAnIdThatIsNoGuid) {
    Connect();
    // The id belongs to the whole application, so it is kept here and put back at the end of the
    // test.
    const std::string userId = App::UserId();
    CheaterIDHistorySocketHandler history(*socket);
    std::vector<bool> results;
    const auto record = [&](bool success) { results.push_back(success); };
    // Capitals without hyphens here and braces around the other id: both forms are accepted and
    // brought to the same spelling before they are sent.
    App::SetUserId("0123456789ABCDEF0123456789ABCDEF");
    history.ReportUserIDChange("{FEDCBA98-7654-3210-FEDC-BA9876543210}", record);
    history.ReportUserIDChange("not an id", record);
    App::SetUserId("not an id either");
    history.ReportUserIDChange("0123456789abcdef0123456789abcdef", record);
    EXPECT_THAT(results, ElementsAre(false, false));  // refused before anything left
    server.Run(1);

    // The two bad reports failed inside their calls, so their results come first, although the
    // good report was made before them.
    EXPECT_THAT(results, ElementsAre(false, false, true));
    ASSERT_EQ(server.Requests("reportUserIDChange").size(), 1U);
    const JsonValue change = server.Requests("reportUserIDChange").at(0).body;
    EXPECT_EQ(change["oldUserID"].AsString(), "01234567-89ab-cdef-0123-456789abcdef");
    EXPECT_EQ(change["newUserID"].AsString(), "fedcba98-7654-3210-fedc-ba9876543210");

    // No one need hear the answer: the report still goes.
    App::SetUserId("0123456789abcdef0123456789abcdef");
    history.ReportUserIDChange("fedcba9876543210fedcba9876543210");
    server.Run(1);
    EXPECT_EQ(server.Requests("reportUserIDChange").size(), 2U);
    App::SetUserId(userId);
}

/// A player signed in to the social login with a token of their own.
class SignedInPlayer : public platform::ISocialInteractor {
public:
    std::string SocialPlatformName() const override { return "test"; }
    std::string AccessToken() const override { return "social-token"; }
    Signal<bool>& OnAuthenticationChanged() override { return _changed; }
    bool IsAuthenticated() const override { return true; }
    std::string UserId() const override { return "social-user"; }
    void TryAutoConnect() override {}
    // Answers before it returns, so a caller has its result without any time being run.
    void Connect(std::function<void(bool)> callback) override {
        if (callback) callback(true);
    }
    // The callback is not called, so nothing may wait for a sign-out from this player.
    void SignOut(std::function<void()>) override {}

private:
    Signal<bool> _changed;
};

TEST_F(Connection, StaysOfflineOnlyAfterADeletionThatSucceeded) {
    SignedInPlayer social;
    app::Holdings held;
    held.Publish<platform::ISocialInteractor>(social);
    Connect();
    PlayerHandler players(*client);
    // Refuses the first deletion only, matching the order of the loop: a failure, then a success.
    server.Script("metagame.playerHandler.deleteAccount", Reply::Refuse("KVX-500").Times(1));
    for (const bool succeeds : {false, true}) {
        players.DeleteAccount();  // no callback: the answer still switches reconnection
        server.Run(1);
        // After the refusal the client may still reconnect; after the success it may not, as the
        // account it would authenticate is gone.
        EXPECT_EQ(client->IsReconnectionEnabled(), !succeeds);
    }
    // The handler reads the social login's token itself.
    ASSERT_EQ(server.Requests("deleteAccount").size(), 2U);
    // The token travels under this name whatever the social platform is called; here it is "test".
    EXPECT_EQ(server.Requests("deleteAccount").at(0).body["appleToken"].AsString(), "social-token");
}

/// Fails every request before it can leave.
class BrokenCommunication : public Tracked, public IMetagameCommunication {
public:
    void SendNotify(const std::string&, const JsonValue&) override {}
    // Throws to the caller and leaves the handler uncalled, so a sender that waits for an answer
    // would not get one.
    void SendRequest(const std::string&, const JsonValue&, ResponseHandler) override {
        throw InvalidOperationError("no way out");
    }
    void SendRequestParallel(const std::string& route, const JsonValue& payload, ResponseHandler handler) override {
        SendRequest(route, payload, std::move(handler));
    }
    Subscription RegisterPushListener(const std::string&, ResponseHandler) override { return Subscription::None; }
    void DeregisterPushListener(const std::string&, Subscription) override {}
};

TEST_F(Connection, ADeletionThatCannotLeaveIsReportedWithoutTheUserId) {
    // Started before the deletion, so that its failure is written to the monitoring record read
    // below.
    sdk::Get<sdk::Monitoring>().Start(false);
    SignedInPlayer social;
    app::Holdings held;
    held.Publish<platform::ISocialInteractor>(social);
    BrokenCommunication broken;
    // Empty until the callback runs, which tells a callback that was not called from one that
    // reported false.
    std::optional<bool> deleted;
    PlayerHandler(broken).DeleteAccount([&](bool success) { deleted = success; });
    // No time has run, so the handler has caught the exception and reported the failure before
    // returning.
    EXPECT_EQ(deleted, false);

    LaunchAgain();  // the record is complete once the run has ended
    std::vector<std::string> breadcrumbs;
    for (const std::string& line : Split(ReadFile(DataPath() / "reports/monitoring.jsonl"), '\n')) {
        // A line that does not parse, such as an empty one after the last line break, becomes an
        // empty value and is not taken for a breadcrumb.
        const JsonValue record = JsonValue::TryParse(line).value_or(JsonValue());
        if (record["kind"].AsString() == "breadcrumb") breadcrumbs.push_back(record["text"].AsString());
    }
    EXPECT_THAT(breadcrumbs, ElementsAre("Fail to delete the user with the error: no way out"));
}

TEST_F(Connection, TheHealthCheckDropsAConnectionThatStopsAnswering) {
    // Switches the check on before the objects that use it are built.
    MetagameConfig::DefaultFactory().Override.emplace().HealthCheckEnabled = true;
    MetagameHealthCheck check(*client);
    const HealthCheckMonitor monitor(check, *client, *client, Add<HealthCheckRunner>());
    Connect();
    server.Run(19);
    EXPECT_TRUE(server.Requests("healthCheck").empty());
    // With 31 seconds run in all, two checks have been sent, none of them in the first 19.
    server.Run(12);
    EXPECT_EQ(server.Requests("healthCheck").size(), 2U);

    server.Script("connector.healthCheckHandler.healthCheck", Reply::Refuse("KVX-500").Times(1));
    // Twelve seconds cover the next check. Its single refusal is enough to drop the connection,
    // and the client then reconnects by itself.
    server.Run(12);
    EXPECT_THAT(events, ElementsAre("connected", "disconnected", "connected"));
}

}  // namespace
}  // namespace karvex::metagame
