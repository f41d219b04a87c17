#include <gmock/gmock.h>

#include <thread>

#include "account_fixture.h"
#include "base/numbers.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/metagame/metagame_connection.h"
#include "support/framework/stand_in.h"

namespace karvex::platform::metagame {
namespace {

using backend::Reply;
using testing::ElementsAre;

struct Seat {
    std::string PlayerName;
    int TableNumber = 0;
    std::string UserID;

    // Serves both directions: the same names are used to write a request and to read an answer,
    // after they are turned into snake case.
    void Describe(Fields& fields) {
        fields("PlayerName", PlayerName);
        fields("TableNumber", TableNumber);
        fields("UserID", UserID);
    }
};

/// An account that is signed in or not as the test says; the connection reads only its status and account.
class SignIn : public IPlatformAccountManagerInternal {
public:
    void CreateOrAuthenticate(ResultAction) override {}
    void AssociateAccountWithProvider(ProviderType, std::function<void()>,
                                      std::function<void(const IAccountAssociationError&)>) override {}
    void RecoverAccountFromProvider(ProviderType, std::function<void(const IPlatformPlayer&)>,
                                    std::function<void(const IAccountRecoveryError&)>) override {}
    void LoadAssociatedProviders(std::function<void(const std::vector<ProviderType>&)>,
                                 std::function<void(const IProviderAssociationLoadError&)>) override {}
    bool Logout(ProviderType) override { return false; }
    bool IsLogged(ProviderType) const override { return false; }
    bool IsAssociated(ProviderType) const override { return false; }
    bool IsProviderEnabled(ProviderType) const override { return false; }
    void Create(CreateSuccess, CreateFailure) override {}
    void Authenticate(AuthenticateSuccess, AuthenticateFailure) override {}
    IPlatformLogger* Logger() const override { return nullptr; }
    void SetLogger(IPlatformLogger*) override {}
    void SetupAnalytics(IAnalytics*) override {}
    void EnableAnalytics(IAccountManagerAnalytics*) override {}

    AuthenticationStatus Status() const override { return status; }
    // There is an account only while the status is Authenticated, so a test has to set the status
    // before it raises OnAuthenticated.
    const IPlayerAccount* Account() const override {
        return status == AuthenticationStatus::Authenticated ? &account : nullptr;
    }

    // Changing this tells nobody. A test that wants the connection to notice must raise the event
    // as well.
    AuthenticationStatus status = AuthenticationStatus::Authenticated;
    PlayerAccount account = MakeAccount("tenant", "account-7", "token");
};

Reply AnswerLater(JsonValue body, double seconds) {
    Reply reply = Reply::Answer(std::move(body));
    reply.delaySeconds = seconds;
    return reply;
}

class PlatformConnection : public EngineTest {
protected:
    PlatformConnection() { Engine::Current().Start(); }

    std::unique_ptr<MetagameConnection> Open(MetagameConnectionOptions options = {}) {
        const std::string address = server.SocketAddress();
        const std::size_t colon = address.rfind(':');
        if (options.Port == 0) {
            options.Host = address.substr(0, colon);
            options.Port = static_cast<std::uint16_t>(*TryParseInt(address.substr(colon + 1)));
        }
        auto connection = std::make_unique<MetagameConnection>(
            signIn, PlatformDevice{"device-1", "com.karvex", "phone", "en", "14", "PT"}, nullptr, threading,
            std::move(options));
        // The handlers write into the fixture, so a connection must not outlive it. The tests keep
        // theirs in a local variable.
        connection->OnConnectedEvent.Subscribe([this] { events.push_back("connected"); });
        connection->OnReconnectedEvent.Subscribe([this] { events.push_back("reconnected"); });
        connection->OnKickedEvent.Subscribe([this] { events.push_back("kicked"); });
        // An error is there only for some disconnections, and its code then becomes part of the
        // text. "disconnected" alone means that none was given.
        connection->OnDisconnectedEvent.Subscribe([this](const std::optional<MetagameConnectionError>& error) {
            events.push_back(error ? "disconnected: " + error->Code() : "disconnected");
        });
        connection->OnFailedToConnectEvent.Subscribe(
            [this](const MetagameConnectionError& error) { events.push_back("failed: " + error.Code()); });
        return connection;
    }

    void Connect(MetagameConnection& connection) {
        const auto connected = connection.Connect();
        // A failed assertion in here leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(StepUntil([&] { return connected->IsFinished(); }));
        ASSERT_FALSE(connected->IsFaulted());
        // Drops the "connected" of this call, so the lists that tests compare begin after the
        // connection is up.
        events.clear();
    }

    // Empty for a task that succeeded and also for one that is still running, so it does not show
    // that a task has finished.
    static std::string FailureOf(const core::Task& task) {
        return task.IsFaulted() ? core::ExceptionText(task.Exception()) : "";
    }

    StandIn server{*this};
    SignIn signIn;
    PlatformThreading threading;
    std::vector<std::string> events;
};

TEST_F(PlatformConnection, ConnectsOnlyForASignedInPlayerAndTellsTheServerWhoItIs) {
    const auto connection = Open();
    signIn.status = AuthenticationStatus::Unauthenticated;
    const auto refused = connection->Connect();
    // Checked without a step in between: without a sign-in the task has failed by the time Connect
    // returns.
    EXPECT_THAT(FailureOf(*refused), testing::HasSubstr("client is not authenticated"));

    signIn.status = AuthenticationStatus::Authenticating;
    const auto waiting = connection->Connect();
    StepSeconds(1);
    // While the sign-in is under way the attempt has to wait, neither failing nor connecting.
    EXPECT_FALSE(waiting->IsFinished() || connection->IsConnected());
    // The status comes first because Account() answers null until then, and the handshake needs
    // the account id.
    signIn.status = AuthenticationStatus::Authenticated;
    signIn.OnAuthenticated();
    ASSERT_TRUE(StepUntil([&] { return waiting->IsFinished(); }));
    EXPECT_FALSE(waiting->IsFaulted());
    // The refused attempt and the one that waited each leave one event. "TBD" is the code that the
    // refusal carries.
    EXPECT_THAT(events, ElementsAre("failed: TBD", "connected"));

    const auto& handshake = connection->Client().HandshakeParameters();
    EXPECT_EQ(handshake.at("accountID"), "account-7");
    EXPECT_EQ(handshake.at("fiu"), "device-1");
    EXPECT_EQ(handshake.at("region"), "PT");

    signIn.status = AuthenticationStatus::Authenticating;
    const auto failed = connection->Connect();
    // Raised while the attempt is waiting for the sign-in, so the task fails at once and no step
    // is needed.
    signIn.OnFailedToAuthenticate(PlatformAccountError{401, "expired"});
    EXPECT_THAT(FailureOf(*failed), testing::HasSubstr("authentication failed"));
}

TEST_F(PlatformConnection, RetriesAtOnceAsOftenAsAskedAndThenGivesUp) {
    for (const int retries : {0, 2}) {
        const auto connection = Open({.Host = "127.0.0.1", .Port = 1, .ConnectionRetries = retries});
        const auto attempt = connection->Connect();
        ASSERT_TRUE(StepUntil([&] { return attempt->IsFinished(); }, 5));
        EXPECT_THAT(FailureOf(*attempt), testing::HasSubstr("Code=Connection closed"));
        // The first try is not a retry: 0 retries give 1 line and 2 give 3. The second round
        // expects 3 and not 4, so TakeLogged has to take out the lines it counts.
        EXPECT_EQ(TakeLogged("will connect to host '127.0.0.1' on port '1'"), retries + 1);
        // However many tries were made, the failure is told once, after the last.
        EXPECT_THAT(events, ElementsAre("failed: Connection closed"));
        events.clear();
    }
}

TEST_F(PlatformConnection, WithoutAnAccountSendsOnlyTheDevice) {
    const auto connection = Open({.Host = "127.0.0.1", .Port = 1});
    // Goes straight to the client and past the connection's own check of the sign-in, so no
    // account has been handed to the client even though the player is signed in.
    connection->Client().Connect();
    EXPECT_EQ(TakeLogged("Account was not set on MetagameClient"), 1);
    EXPECT_FALSE(connection->Client().HandshakeParameters().contains("accountID"));
    EXPECT_EQ(connection->Client().HandshakeParameters().at("deviceType"), "phone");
    // Waits for the outcome of the attempt, so that it is not still open when the test ends.
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }, 5));
}

TEST_F(PlatformConnection, ReportsOnlyTheDisconnectionsThatItShould) {
    // Reconnecting by itself would bring the connection back after an end and add events of its
    // own.
    const auto connection = Open({.IsAutomaticReconnectionEnabled = false});
    std::vector<std::string> heard;
    for (const auto& end : std::vector<std::function<void()>>{
             [&] { connection->Disconnect(false); }, [&] { connection->Disconnect(true); }, [&] { server.Kick(); }}) {
        Connect(*connection);
        end();
        // Gives a late event time to come, since the test also wants to show that some do not.
        StepSeconds(0.5);
        heard.insert(heard.end(), events.begin(), events.end());
    }
    // Three ends leave only two events, so at least one of them stays silent.
    EXPECT_THAT(heard, ElementsAre("disconnected", "kicked"));
    EXPECT_FALSE(connection->IsConnected());
}

TEST_F(PlatformConnection, ReconnectsByItselfAfterTheServerHangsUpAndKeepsItsSubscriptions) {
    const auto connection = Open();
    Connect(*connection);
    std::vector<std::string> pushed;
    // Subscribed once, before the connection is lost. The push after the reconnection has to
    // arrive, and only once.
    connection->Subscribe<Seat>("platform.seats.freed", [&](const Seat& seat) { pushed.push_back(seat.PlayerName); });
    server.DropConnections();
    ASSERT_TRUE(StepUntil([&] { return events.size() == 2; }, 5));
    // Coming back by itself is told as "reconnected", not as a second "connected".
    EXPECT_THAT(events, ElementsAre("disconnected: Connection closed", "reconnected"));
    EXPECT_TRUE(connection->IsConnected());

    server.Push("platform.seats.freed", JsonValue::Object({{"player_name", "Eva"}}));
    server.Run(0.5);
    EXPECT_THAT(pushed, ElementsAre("Eva"));
}

TEST_F(PlatformConnection, WritesAndReadsRecordsWithSnakeCaseNames) {
    EXPECT_EQ(SnakeCaseContractResolver::ToSnakeCase("AccountId"), "account_id");
    // Each capital after the first gets its own underscore, so "UserID" becomes "user_i_d". The
    // server has to use that spelling.
    EXPECT_EQ(SnakeCaseContractResolver::ToSnakeCase("UserID"), "user_i_d");
    EXPECT_EQ(SnakeCaseContractResolver::ToSnakeCase(""), "");

    const auto connection = Open();
    Connect(*connection);
    server.Script("platform.seats.take",
                  Reply::Answer(JsonValue::Object({{"player_name", "Ana"}, {"table_number", 4}, {"extra", 1}})));
    const auto answer = connection->Request<Seat>("platform.seats.take", Seat{"Rui", 2, "u-1"});
    ASSERT_TRUE(StepUntil([&] { return answer->IsFinished(); }));
    EXPECT_EQ(answer->Result().PlayerName, "Ana");
    EXPECT_EQ(answer->Result().TableNumber, 4);
    const JsonValue sent = server.Requests("platform.seats.take").at(0).body;
    EXPECT_EQ(sent, JsonValue::Object({{"player_name", "Rui"}, {"table_number", 2}, {"user_i_d", "u-1"}}));

    std::vector<std::string> pushed;
    connection->Subscribe<Seat>("platform.seats.freed", [&](const Seat& seat) { pushed.push_back(seat.PlayerName); });
    server.Push("platform.seats.freed", JsonValue::Object({{"player_name", "Eva"}}));
    ASSERT_TRUE(StepUntil([&] { return !pushed.empty(); }));
    // Removes the handler, so "Ivo" must not show up although the half second leaves time for it.
    connection->ClearRouteSubscriptions("platform.seats.freed");
    server.Push("platform.seats.freed", JsonValue::Object({{"player_name", "Ivo"}}));
    StepSeconds(0.5);
    EXPECT_THAT(pushed, ElementsAre("Eva"));

    const auto refused = connection->Request<Seat>("platform.seats.unknown", JsonValue::Object());
    ASSERT_TRUE(StepUntil([&] { return refused->IsFinished(); }));
    EXPECT_THAT(FailureOf(*refused), testing::HasSubstr("Code=KVX-404"));
}

TEST_F(PlatformConnection, TellsCriticalErrorsFromTheOthers) {
    const struct {
        const char* code;
        const char* message;
        bool isCritical;
    } cases[] = {{"KVX-404", "", true},     {"KVX-AUTH", "", true},  {"KVX-200", "", false},
                 {"KVX-200", "busy", true}, {"KVX-1399", "", false}, {"", "", true}};
    for (const auto& [code, message, isCritical] : cases) {
        EXPECT_EQ(MetagameQueueServerErrorHandler::IsCriticalError({code, message, {}}), isCritical) << code;
    }
}

// The caller hears an answer a frame after it came; a cancellation in that frame still silences it.
TEST_F(PlatformConnection, ACancellationBetweenTheAnswerAndItsDeliveryIsHeard) {
    struct AnsweringClient : IMetagameClient {
        void Request(const std::string&, const JsonValue&, ResponseHandler onResponse,
                     FailureHandler onFailure) override {
            // Answers from inside Request, so the result is known before Execute returns and only
            // its delivery is still to come.
            if (fails) return onFailure({"KVX-500", "down", {}});
            onResponse(JsonValue::Object({{"n", 3}}));
        }
        bool IsConnected() const override { return true; }
        void ForceDisconnect() override {}
        bool fails = false;
    } client;
    MetagameRequestFactory factory;
    std::vector<std::string> heard;
    // Both ways out are tried, since a cancellation has to silence an error as well as an answer.
    for (const bool fails : {false, true}) {
        client.fails = fails;
        const auto request = factory.BuildRequest<JsonValue>(
            "platform.cancel", {}, [&](const JsonValue&) { heard.emplace_back("answer"); },
            [&](const MetagameError&) { heard.emplace_back("error"); });
        // Answered at once: the delivery is posted when Execute returns, and has not run yet.
        request->Execute(client, [](const std::optional<MetagameError>&) {});
        request->Cancel();
        // Lets the posted delivery run. Without this step the list would be empty whether or not
        // the cancellation worked.
        Step();
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(PlatformConnection, SendsQueuedRequestsOneAtATimeAndMovesOnBeforeTheCallerHears) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::size_t> queuedWhenHeard;
    const auto connection = Open();
    Connect(*connection);
    // The first answer is held back for a second, which leaves time to see that the second request
    // has not been sent.
    server.Script("platform.queue.first", AnswerLater(JsonValue::Object({{"n", 1}}), 1));
    server.Script("platform.queue.second", Reply::Answer(JsonValue::Object({{"n", 2}})));

    // The body is given as a function here, and the call returns the request's handle together
    // with the task for its result.
    auto [first, firstResult] =
        connection->QueueRequest<JsonValue>("platform.queue.first", [] { return JsonValue::Object(); });
    auto [second, secondResult] =
        connection->QueueRequest<JsonValue>("platform.queue.second", [] { return JsonValue::Object(); });
    // Identifiers count up in the order of queuing.
    EXPECT_EQ(second.Identifier, first.Identifier + 1);
    for (const auto& result : {firstResult, secondResult}) {
        result->OnFinished([&](core::Task&) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            // Notes how many requests are left at the moment a caller hears. The expected 1 and 0
            // show that a finished request has left the queue before its caller is told.
            queuedWhenHeard.push_back(connection->Requests().QueuedCount());
        });
    }
    server.Run(0.5);
    EXPECT_TRUE(server.Requests("platform.queue.second").empty()) << "the second waits for the first";

    // Brings the time to 1.5 seconds, past the delay of 1 second, so the first is answered and the
    // second can follow.
    server.Run(1);
    ASSERT_TRUE(secondResult->IsFinished());
    EXPECT_THAT(queuedWhenHeard, ElementsAre(1, 0));
    EXPECT_EQ(secondResult->Result()["n"].AsInt(), 2);
}

TEST_F(PlatformConnection, ACriticalFailureEmptiesTheQueueAndDisconnects) {
    // With automatic reconnection the list of events would not stay at the one disconnection.
    const auto connection = Open({.IsAutomaticReconnectionEnabled = false});
    Connect(*connection);
    server.Script("platform.queue.broken", Reply::Refuse("KVX-404"));
    // KVX-404 is among the critical codes, so this failure ends the connection and drops what
    // waits behind it.
    auto [broken, brokenResult] = connection->QueueRequest<JsonValue>("platform.queue.broken", {});
    auto [behind, behindResult] = connection->QueueRequest<JsonValue>("platform.queue.behind", {});
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }, 5));
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(connection->Requests().QueuedCount(), 0U);
    EXPECT_THAT(FailureOf(*brokenResult), testing::HasSubstr("Code=KVX-404"));
    // The task of a dropped request neither succeeds nor fails. Code that waits for it has to
    // watch the disconnection too.
    EXPECT_FALSE(behindResult->IsFinished()) << "dropped unheard, as the caller was told of the disconnection";
    EXPECT_THAT(events, ElementsAre("disconnected"));
    EXPECT_EQ(TakeLogged("Invalid queued request platform.queue.broken (#1)"), 1);
}

TEST_F(PlatformConnection, AFailureThatTheCallerHandlesOnlyMovesTheQueueOn) {
    const auto connection = Open();
    Connect(*connection);
    server.Script("platform.queue.broken", Reply::Refuse("KVX-500"));
    server.Script("platform.queue.behind", Reply::Answer(JsonValue::Object()));
    std::vector<std::string> heard;
    // Makes a handler that notes a fixed word whatever it is given, so it fits answers and errors
    // alike. The word is captured by copy because the parameter is gone once this returns.
    const auto remember = [&](const std::string& what) {
        return [&heard, what](const auto&) { heard.push_back(what); };
    };
    const auto unhandled =
        connection->QueueRequest<JsonValue>("platform.queue.broken", {}, {.ShouldHandleError = false}).second;
    const int cancelled =
        connection->Requests().Request<JsonValue>("platform.queue.broken", {}, remember("answer"), remember("error"));
    connection->Requests().Request<JsonValue>("platform.queue.behind", {}, remember("behind"), remember("error"));
    connection->CancelQueuedRequest(cancelled);
    // No request has this number, which only leads to a log line.
    connection->CancelQueuedRequest(99);
    ASSERT_TRUE(StepUntil([&] { return !heard.empty(); }, 5));
    // Last in the queue, so when it is heard the two before it are over. The cancelled request has
    // left neither "answer" nor "error".
    EXPECT_THAT(heard, ElementsAre("behind"));
    EXPECT_THAT(FailureOf(*unhandled), testing::HasSubstr("Code=KVX-500"));
    EXPECT_TRUE(connection->IsConnected());
    EXPECT_EQ(TakeLogged("Ignored canceled error."), 1);
    EXPECT_EQ(TakeLogged("identifier '99' but it wasn't found"), 1);
}

TEST_F(PlatformConnection, IndependentRequestsLeaveAtOnce) {
    const auto connection = Open();
    Connect(*connection);
    server.Script("platform.queue.slow", AnswerLater(JsonValue::Object(), 2));
    server.Script("platform.side.fast", Reply::Answer(JsonValue::Object({{"ok", true}})));
    const auto slow = connection->QueueRequest<JsonValue>("platform.queue.slow", {}).second;
    const auto fast = connection->Request<JsonValue>("platform.side.fast", JsonValue::Object());
    // Stays empty if the handler does not run, so the comparison with 0 cannot pass by accident.
    std::optional<std::size_t> independentWhenHeard;
    fast->OnFinished([&](core::Task&) { independentWhenHeard = connection->Requests().IndependentCount(); });
    server.Run(0.5);
    ASSERT_TRUE(fast->IsFinished());
    EXPECT_TRUE(fast->Result()["ok"].AsBool());
    EXPECT_EQ(independentWhenHeard, 0U) << "the request was forgotten before its caller heard";
    // The slow request still holds the queue while the independent one is finished, so neither
    // waits for the other.
    EXPECT_EQ(connection->Requests().QueuedCount(), 1U);
    server.Run(2);
    EXPECT_TRUE(slow->IsFinished());
}

TEST_F(PlatformConnection, AFailedIndependentRequestIsForgottenAndLoggedWithWhatTheServerSent) {
    const auto connection = Open();
    Connect(*connection);
    server.Script("platform.side.refused", Reply::Refuse("KVX-409", JsonValue::Object({{"reason", "taken"}})));
    const auto refused = connection->Request<JsonValue>("platform.side.refused", JsonValue::Object());
    ASSERT_TRUE(StepUntil([&] { return refused->IsFinished(); }, 5));
    EXPECT_THAT(FailureOf(*refused), testing::HasSubstr("Code=KVX-409"));
    EXPECT_EQ(connection->Requests().IndependentCount(), 0U);
    EXPECT_TRUE(connection->IsConnected()) << "only a queued failure disconnects";
    // What the server sent with the refusal is written below the message as key=value, one to a
    // line.
    EXPECT_EQ(TakeLogged("Request platform.side.refused (#1) failed. Error code: KVX-409, message: refused. "
                         "Response:\nreason=taken\n"),
              1);
}

TEST_F(PlatformConnection, RequestsMadeWithoutAConnectionLeaveOnceWhenItComes) {
    const auto connection = Open();
    server.Script("platform.queue.early", Reply::Answer(JsonValue::Object({{"n", 1}})));
    server.Script("platform.side.early", Reply::Answer(JsonValue::Object({{"n", 2}})));
    server.Script("platform.queue.outage", Reply::Answer(JsonValue::Object({{"n", 3}})));
    // Both kinds of request are made before there is a connection, and have to be held back and
    // not fail.
    const auto queued = connection->QueueRequest<JsonValue>("platform.queue.early", {}).second;
    const auto independent = connection->Request<JsonValue>("platform.side.early", JsonValue::Object());
    Connect(*connection);
    ASSERT_TRUE(StepUntil([&] { return queued->IsFinished() && independent->IsFinished(); }));
    EXPECT_EQ(queued->Result()["n"].AsInt(), 1);
    EXPECT_EQ(independent->Result()["n"].AsInt(), 2);

    // Asked while the server is away, sent when the connection is back.
    server.DropConnections();
    // Stops at the first event, the disconnection, so that the next request is queued before the
    // connection is back.
    ASSERT_TRUE(StepUntil([&] { return !events.empty(); }, 5));
    const auto duringOutage = connection->QueueRequest<JsonValue>("platform.queue.outage", {}).second;
    ASSERT_TRUE(StepUntil([&] { return duringOutage->IsFinished(); }, 5));
    EXPECT_EQ(duringOutage->Result()["n"].AsInt(), 3);
    EXPECT_THAT(events, ElementsAre("disconnected: Connection closed", "reconnected"));

    // Leaves time for a second copy to arrive. A request sent again after the reconnection would
    // raise a count to 2.
    server.Run(0.5);
    for (const char* route : {"platform.queue.early", "platform.side.early", "platform.queue.outage"}) {
        EXPECT_EQ(server.Requests(route).size(), 1U) << route;
    }
}

// Two errors are equal by their code, message and metadata's content, and equal ones hash alike though each holds a map
// of its own.
TEST(PlatformMetagameError, EqualErrorsCompareByContentAndHashAlike) {
    const MetagameError first("KVX-404", "missing", {{"route", JsonValue("a.b")}, {"tries", JsonValue(2)}});
    // The same metadata given in the other order, which must change neither equality nor the hash.
    const MetagameError same("KVX-404", "missing", {{"tries", JsonValue(2)}, {"route", JsonValue("a.b")}});
    EXPECT_EQ(first, same);
    EXPECT_EQ(first.Hash(), same.Hash());
    // The three that differ each change one thing: a value in the metadata, a missing key, and the
    // message.
    EXPECT_NE(first, MetagameError("KVX-404", "missing", {{"route", JsonValue("a.b")}, {"tries", JsonValue(3)}}));
    EXPECT_NE(first, MetagameError("KVX-404", "missing", {{"route", JsonValue("a.b")}}));
    EXPECT_NE(first, MetagameError("KVX-404", "gone", {{"route", JsonValue("a.b")}, {"tries", JsonValue(2)}}));
    // The text holds only the code and the message, so errors that differ in metadata can look the
    // same in a log.
    EXPECT_EQ(first.ToString(), "KVX-404: missing");
}

}  // namespace
}  // namespace karvex::platform::metagame
