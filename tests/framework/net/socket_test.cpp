/*
 * Puts PelornClientWrapper through connecting, requests, pushes, losses and disposal, and tests
 * the steps of a queued Request and the pinning of certificates by themselves. Tests that need a
 * conversation use a StandIn with scripted replies, moved along by its Run; those that need exact
 * bytes or silence use a ScriptedPeer. The fixture opens the socket and gathers what it reports in
 * two lists: losses, which Reopen empties, and answers, which the tests clear themselves. Waits
 * run on stepped engine time, except where a host name must be looked up.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/length_frames.h"
#include "engine/http/network_io.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "framework/core/app/runtime_info.h"
#include "framework/net/rest/certificate_validation_factory.h"
#include "framework/net/rest/ssl_certificate_validator.h"
#include "framework/net/scripted_peer.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "framework/net/socket/request.h"
#include "support/engine/silent_monitoring.h"
#include "support/framework/stand_in.h"

namespace karvex::net {
namespace {

using backend::Reply;
using testing::ElementsAre;
using Then = ScriptedPeer::Then;

// The complete first frame of a server. A peer that sends this and nothing more is enough for
// Connect to report Success.
const std::string Handshake = MakeFrame(R"({"type":"handshake"})");

class Socket : public EngineTest {
protected:
    // Starts the engine and opens the first socket. Reopen does the second part alone, for further
    // sockets and for tests that do not start the engine.
    ConnectionResult Connect(const std::string& address, std::optional<std::string> certificates = {}) {
        Engine::Current().Start();
        return Reopen(address, std::move(certificates));
    }

    // Replaces the socket and waits for its attempt to end. The subscription comes before Connect,
    // so a loss that follows close on the handshake is recorded too.
    ConnectionResult Reopen(const std::string& address, std::optional<std::string> certificates = {}) {
        losses.clear();
        socket = std::make_unique<PelornClientWrapper>(address, std::move(certificates));
        socket->ConnectionLost.Subscribe(
            [this](DisconnectReason reason, const auto&, bool) { losses.push_back(reason); });
        std::optional<ConnectionResult> result;
        socket->Connect([&](ConnectionResult reported) { result = reported; });
        // A host's name is looked up on a thread of its own, which no number of stepped frames waits for.
        const bool byName = !address.starts_with("127.");
        // A numeric address can be stepped in frames of half a second. The limit of 60 lies well
        // past the 30 seconds or so after which a silent server is given up on.
        EXPECT_TRUE(byName ? StepUntilOnTheWall([&] { return result.has_value(); })
                           : StepUntil([&] { return result.has_value(); }, 60, 0.5F));
        // Stands for an attempt that never reported. No test here expects Maintenance, so it
        // cannot pass for a real result.
        return result.value_or(ConnectionResult::Maintenance);
    }

    // Notes each answer as it comes, so the list shows the order in which requests ended, not the
    // order in which they were made. Failures produced on this side of the connection arrive
    // through the same callback, under codes of their own.
    void Ask(const std::string& route) {
        socket->SendRequest(route, JsonValue::Object(), [this, route](const JsonValue& answer) {
            answers.push_back(route + " " + answer["code"].AsString());
        });
    }

    std::unique_ptr<PelornClientWrapper> socket;
    std::vector<DisconnectReason> losses;
    std::vector<std::string> answers;
};

std::string AddressOf(const ScriptedPeer& peer, const char* host = "127.0.0.1") {
    return fmt::format("{}:{}", host, peer.Port());
}

TEST_F(Socket, AnswersEveryRequestExactlyOnceWhateverTheServerDoes) {
    StandIn server(*this);
    ASSERT_EQ(Connect(server.SocketAddress()), ConnectionResult::Success);
    server.Script("ignored", Reply::Drop());
    server.Script("tooLate", Reply::Delay(12));
    server.Script("refused", Reply::Refuse("KVX-453"));
    server.Script("fine", Reply::Answer({}));
    server.Script("cut", Reply::Disconnect());

    for (const char* route : {"ignored", "tooLate", "refused", "fine", "unknown"}) Ask(route);
    // After 9.5 seconds the two unanswered requests are still waiting. The four seconds run below
    // bring the clock to 13.5, past their timeout and also past the reply due at 12, which must
    // not count as a second answer.
    server.Run(9.5F, 0.5F);
    EXPECT_THAT(answers, ElementsAre("refused KVX-453", "fine KVX-200", "unknown KVX-404"));

    answers.clear();
    server.Run(4, 0.5F);
    Ask("cut");
    server.Run(1);
    Ask("afterwards");
    // The code tells when the connection went: a request under way as the server disconnects ends
    // with RESET, one made after the loss with INT.
    EXPECT_THAT(answers, ElementsAre("ignored GZK-LIB-TIMEOUT", "tooLate GZK-LIB-TIMEOUT", "cut GZK-LIB-RESET",
                                     "afterwards GZK-LIB-INT"));
    EXPECT_THAT(losses, ElementsAre(DisconnectReason::Disconnected));
}

/// Keeps the messages logged to the crash reporter, with their properties.
class RecordedMonitoring final : public SilentMonitoring {
public:
    explicit RecordedMonitoring(std::vector<std::pair<std::string, sdk::Properties>>& messages) : _messages(messages) {}

    void LogMessage(std::string_view message, sdk::Severity, const sdk::Properties& properties, bool) override {
        _messages.emplace_back(message, properties);
    }

private:
    // The test's own list, which it reads after the recorder has been handed over to sdk::Install.
    std::vector<std::pair<std::string, sdk::Properties>>& _messages;
};

TEST_F(Socket, ReportsToTheCrashReporterOnlyFailuresOutsideTheGamesOwnCodes) {
    std::vector<std::pair<std::string, sdk::Properties>> reported;
    sdk::Install<sdk::Monitoring>(std::make_unique<RecordedMonitoring>(reported));
    StandIn server(*this);
    ASSERT_EQ(Connect(server.SocketAddress()), ConnectionResult::Success);
    server.Script("cheat", Reply::Refuse("KVX-453"));
    server.Script("library", Reply::Refuse("GZK-000"));
    server.Script("odd", Reply::Refuse("SRV-9", JsonValue::Object({{"route", "theirs"}, {"shard", "4"}})));
    server.Script("ignored", Reply::Drop());
    for (const char* route : {"cheat", "library", "odd", "ignored"}) Ask(route);
    server.Run(11, 0.5F);

    EXPECT_THAT(answers, ElementsAre("cheat KVX-453", "library GZK-000", "odd SRV-9", "ignored GZK-LIB-TIMEOUT"));
    // Neither KVX-453 nor GZK-000 is reported, but GZK-LIB-TIMEOUT is, so the letters GZK alone do
    // not exempt a failure.
    ASSERT_EQ(reported.size(), 2U);
    EXPECT_EQ(reported[0].first, "LOG-001: odd failed SRV-9");
    // The refusal carried a route of its own, theirs, which gives way to the route that was asked
    // for. Its shard has no such rival and is passed on unchanged.
    EXPECT_THAT(reported[0].second,
                testing::UnorderedElementsAre(std::pair<std::string, std::string>("shard", "4"),
                                              std::pair<std::string, std::string>("route", "odd"),
                                              std::pair<std::string, std::string>("code", "SRV-9"),
                                              std::pair<std::string, std::string>("message", "refused")));
    EXPECT_EQ(reported[1].first, "LOG-001: ignored failed GZK-LIB-TIMEOUT");
}

TEST_F(Socket, DisposingFailsWhatIsWaitingAndRaisesNothing) {
    StandIn server(*this);
    Connect(server.SocketAddress());
    Ask("waiting");
    // Takes the client away. The request already under way ends with GZK-LIB-INT, while the one
    // made afterwards finds no client and gets KVX-000. A disposal that was asked for is not a
    // loss, so that list stays empty.
    socket->Dispose();
    Ask("noClient");
    server.Run(1);
    EXPECT_THAT(answers, ElementsAre("waiting GZK-LIB-INT", "noClient KVX-000"));
    EXPECT_TRUE(losses.empty());

    answers.clear();
    ASSERT_EQ(Reopen(server.SocketAddress()), ConnectionResult::Success);
    server.Script("ignored", Reply::Drop());
    Ask("ignored");
    server.Run(1);
    // Destroying the wrapper has to fail the waiting request as Dispose does, or its caller would
    // never hear back.
    socket.reset();
    EXPECT_THAT(answers, ElementsAre("ignored GZK-LIB-INT")) << "a socket dropped without Dispose";
}

TEST_F(Socket, WithoutAClientEveryCallerIsHandedTheOneDefaultFailure) {
    Engine::Current().Start();
    // Connect is never called, so there is no client behind the wrapper, whatever the address.
    socket = std::make_unique<PelornClientWrapper>("127.0.0.1:1", std::nullopt);
    // Hides the fixture's list of the same name. It keeps addresses, not copies, because both
    // callers must be handed the very same object; that object has to outlive the callbacks, as it
    // is read through these pointers afterwards.
    std::vector<const JsonValue*> answers;
    const auto keep = [&](const JsonValue& answer) { answers.push_back(&answer); };
    socket->SendRequest("first", JsonValue::Object(), keep);
    socket->SendRequest("second", JsonValue::Object({{"n", 2}}), keep);

    // Nothing has been stepped, so both requests were answered within the call itself.
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(*answers[0], JsonValue::Object({{"code", "KVX-000"}, {"msg", "Metagame data mismatch"}}));
}

TEST_F(Socket, WithoutAClientEitherFormOfRequestIsAnsweredAndAnAttemptCutShortLeavesRoomForTheNext) {
    StandIn server(*this);
    Engine::Current().Start();
    socket = std::make_unique<PelornClientWrapper>(server.SocketAddress(), std::nullopt);
    std::vector<std::string> failures;
    // This form takes failures in a callback of its own. The answer callback is then left alone,
    // which is why it may be null in the second request.
    const auto fail = [&](const PelornError& error) { failures.push_back(error.Code + " " + error.Msg); };
    socket->SendRequest("early", JsonValue::Object(), [&](const JsonValue&) { failures.push_back("answered"); }, fail);

    std::vector<ConnectionResult> results;
    socket->Connect([&](ConnectionResult result) { results.push_back(result); });
    // Ends the attempt before a single frame has been stepped. Its completion is not called: the
    // results at the end hold one Success, from the attempt made after this.
    socket->Dispose();
    socket->SendRequest("disposed", JsonValue::Object(), nullptr, fail);
    EXPECT_THAT(failures, ElementsAre("KVX-000 Metagame data mismatch", "KVX-000 Metagame data mismatch"));

    socket->Connect([&](ConnectionResult result) { results.push_back(result); });
    EXPECT_TRUE(StepUntil([&] { return !results.empty(); }));
    EXPECT_THAT(results, ElementsAre(ConnectionResult::Success));
}

TEST_F(Socket, WritesItsClientsOwnDebugLinesOutsideTheRetailEditionOnly) {
    StandIn server(*this);
    Engine::Current().Start();
    for (const bool retail : {true, false}) {
        SCOPED_TRACE(retail ? "retail" : "development");
        core::Edition::Current().retail = retail;
        ASSERT_EQ(Reopen(server.SocketAddress()), ConnectionResult::Success);
        socket->Disconnect(DisconnectionOrigin::ArenaEndMatch);
        // Reopen has emptied the losses, so this waits for the disconnection of the present round.
        // The notification that follows then finds no connection, which is what the client writes
        // its line about.
        ASSERT_TRUE(StepUntil([&] { return !losses.empty(); }));
        socket->SendNotify("metagame.playerHandler.closed", JsonValue::Object());
        EXPECT_EQ(TakeLogged("notify - failed to send metagame.playerHandler.closed"), retail ? 0 : 1);
        socket.reset();
    }
}

TEST_F(Socket, PushListenersOutlastAKickUntilTheyAreDeregistered) {
    StandIn server(*this);
    Connect(server.SocketAddress());
    std::vector<int> heard;
    const Subscription listener =
        socket->RegisterPushListener("news", [&](const JsonValue& body) { heard.push_back(body.AsInt()); });
    server.Push("news", 1);
    server.Push("other", 2);
    server.Kick();
    server.Run(1);
    // One kick is heard as two losses: first the reason, then the end of the connection itself.
    EXPECT_THAT(losses, ElementsAre(DisconnectReason::Kicked, DisconnectReason::Disconnected));

    // The completion may be empty. The same wrapper connects again, and the listener registered
    // before the kick goes on to hear 3 without being registered anew.
    socket->Connect({});
    server.Run(60, 1);  // heartbeats keep an idle connection open
    server.Push("news", 3);
    server.Run(1);
    socket->DeregisterPushListener("news", listener);
    server.Push("news", 4);
    server.Run(1);
    EXPECT_THAT(heard, ElementsAre(1, 3));
}

TEST_F(Socket, TextListenersTakeTheBodyAsItCameInOrderWithTheOtherPushes) {
    StandIn server(*this);
    Connect(server.SocketAddress());
    std::vector<std::string> heard;
    socket->RegisterPushListener("news", [&](const JsonValue& body) { heard.push_back("json " + body.Dump()); });
    const Subscription listener = socket->RegisterTextPushListener(
        "fast", [&](std::string_view body) { heard.push_back("text " + std::string(body)); });
    server.Push("news", 1);
    // The text listener gets JSON text, not a value: the escaped quote and the null arrive as
    // written, and the plain string pushed below keeps its quotes. Pushing to the two routes in
    // turn shows that neither kind of listener overtakes the other.
    server.Push("fast", JsonValue::Object({{"a", JsonValue::Array({1, "x\"y"})}, {"b", nullptr}}));
    server.Push("news", 2);
    server.Push("fast", "plain");
    server.Run(1);
    EXPECT_THAT(heard, ElementsAre("json 1", R"(text {"a":[1,"x\"y"],"b":null})", "json 2", R"(text "plain")"));

    // A text notification reaches the server as the body it is.
    socket->SendNotifyText("metagame.test.told", R"({"said":[1,2],"who":"me"})");
    server.Run(1);
    const std::vector<backend::Request> told = server.Requests("told");
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].body, JsonValue::Parse(R"({"said":[1,2],"who":"me"})"));

    heard.clear();
    socket->DeregisterPushListener("fast", listener);
    // Nobody listens to this route any more. The push is dropped, and the listener for the other
    // route still hears the one after it.
    server.Push("fast", 3);
    server.Push("news", 4);
    server.Run(1);
    EXPECT_THAT(heard, ElementsAre("json 4"));
}

TEST_F(Socket, BadFramesCloseTheConnection) {
    // The brackets are balanced JSON, so it is not their syntax that is refused. The last two
    // cases differ in being whole: a second complete handshake is an error, while nine bytes of
    // one, cut off by the end of the stream, are an ordinary disconnection.
    const std::pair<std::string, DisconnectReason> cases[] = {
        {std::string("\x7f\0\0\0", 4), DisconnectReason::Error},
        {std::string(4, '\0'), DisconnectReason::Error},
        {MakeFrame("not json"), DisconnectReason::Error},
        {MakeFrame(R"({"type":"answer","id":"1"})"), DisconnectReason::Error},
        {MakeFrame(R"({"type":"gossip"})"), DisconnectReason::Error},
        {MakeFrame(std::string(100'000, '[') + std::string(100'000, ']')), DisconnectReason::Error},
        {Handshake, DisconnectReason::Error},
        {Handshake.substr(0, 9), DisconnectReason::Disconnected},
    };
    for (const auto& [bytes, reason] : cases) {
        // The handshake goes first, so that the attempt succeeds and the bad bytes meet an open
        // connection.
        const ScriptedPeer peer(Handshake + bytes, Then::HangUp, nullptr, ScriptedPeer::Seen::AsAStreamOfThisProcess);
        EXPECT_EQ(Reopen(AddressOf(peer)), ConnectionResult::Success);
        // The bad bytes are written together with the handshake, so the connection may already be
        // closed again when Reopen returns.
        if (socket->IsConnected()) Ask("anything");
        StepUntil([&] { return !losses.empty(); });
        EXPECT_THAT(losses, ElementsAre(reason)) << bytes.substr(0, 40);
    }
}

TEST_F(Socket, ASilentServerIsGivenUpOnWithoutHoldingUpFrames) {
    const ScriptedPeer mute("", Then::StaySilent);
    EXPECT_EQ(Connect(AddressOf(mute)), ConnectionResult::ConnectionError);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 30, 1);

    // Settling between frames waits only while a peer is pending, and a frame's own transfer never waits: so the
    // frames on which anything waits are those that follow the few times the connection stirred, however many run.
    const ScriptedPeer greeter(Handshake, Then::StaySilent);
    EXPECT_EQ(Reopen(AddressOf(greeter)), ConnectionResult::Success);
    int frames = 0;
    int waitedOn = 0;
    EXPECT_TRUE(StepUntil(
        [&] {
            ++frames;
            // Looks once in each frame at whether anything is still pending on the network, for
            // the count checked below.
            waitedOn += network_io::IsPending() ? 1 : 0;
            return !socket->IsConnected();
        },
        31));
    // Shows that the time passed in many small frames. Without it, a low count of waits could
    // simply mean that few frames were run.
    EXPECT_GT(frames, 1'400);
    EXPECT_LE(waitedOn, 3) << "the silent server is waited for once, and again only once it has stirred";
}

TEST_F(Socket, ConnectAnswersAtOnceWhileConnectedOrConnectingAndEveryAttemptEndsWithEventConnected) {
    StandIn server(*this);
    Engine::Current().Start();
    std::vector<std::string> heard;
    const auto record = [&](const char* caller) {
        return [&heard, caller](ConnectionResult result) {
            heard.push_back(caller + std::string(" ") + EnumName(result));
        };
    };
    // Runs the same calls against a server that answers and against an address where the attempt
    // fails.
    for (const std::string& address : {server.SocketAddress(), std::string("127.0.0.1:1")}) {
        SCOPED_TRACE(address);
        heard.clear();
        socket = std::make_unique<PelornClientWrapper>(address, std::nullopt);
        socket->EventConnected().Subscribe([&] { heard.push_back("EventConnected"); });
        socket->Connect(record("first"));
        socket->Connect(record("second"));
        // The second caller is turned away within its own call, while the first is still waiting
        // for the attempt to end.
        EXPECT_THAT(heard, ElementsAre("second AlreadyConnecting"));
        ASSERT_TRUE(StepUntil([&] { return heard.size() == 3; }));
        const bool reachable = address == server.SocketAddress();
        // The event comes before the caller's result, and after a failure as well as a success. It
        // marks the end of an attempt, so only IsConnected tells whether there is a connection.
        EXPECT_EQ(heard[1], "EventConnected");
        EXPECT_EQ(heard[2], reachable ? "first Success" : "first ConnectionError");
        EXPECT_EQ(socket->IsConnected(), reachable);

        socket->Connect(record("third"));
        if (reachable) EXPECT_EQ(heard.back(), "third Success") << "at once, and without a new attempt";
        server.Run(1);
        // With a connection, the third call adds just its own Success: 3 + 1 = 4. Without one it
        // starts a new attempt, which adds an event and a result: 3 + 2 = 5.
        EXPECT_EQ(heard.size(), reachable ? 4U : 5U);
    }
}

TEST_F(Socket, AnAttemptStartedAsTheLastOneEndsHearsOnlyItsOwnResult) {
    Engine::Current().Start();
    socket = std::make_unique<PelornClientWrapper>("127.0.0.1:1", std::nullopt);
    std::vector<std::string> heard;
    const auto record = [&heard](const char* caller) {
        return [&heard, caller](ConnectionResult result) {
            heard.push_back(caller + std::string(" ") + EnumName(result));
        };
    };
    bool retried = false;
    socket->EventConnected().Subscribe([&] {
        // Runs while the first attempt is ending, before its caller has heard the result. The
        // second attempt raises the event again, and the flag keeps that from starting a third.
        if (!std::exchange(retried, true)) socket->Connect(record("second"));
    });
    socket->Connect(record("first"));
    ASSERT_TRUE(StepUntil([&] { return heard.size() == 2; }, 60, 0.5F));
    // The wrapper must be ready for a new attempt by the time it raises the event; otherwise the
    // second caller would be listed with AlreadyConnecting. Each completion runs once, with the
    // result of its own attempt.
    EXPECT_THAT(heard, ElementsAre("first ConnectionError", "second ConnectionError"));
}

TEST_F(Socket, UnusableAddressesFailTheAttempt) {
    // In turn: a port that cannot be connected to, no port, a port that is not a number, and one
    // above the highest, 65535. Each comes back as an ordinary result, not an exception.
    for (const char* address : {"127.0.0.1:1", "127.0.0.1", "127.0.0.1:port", "127.0.0.1:70000"}) {
        EXPECT_EQ(Reopen(address), ConnectionResult::ConnectionError) << address;
    }
}

TEST_F(Socket, AnAddressNamesItsPortUpToASecondColon) {
    StandIn server(*this);
    // What follows the second colon is no part of the port and does not keep the client from
    // connecting.
    EXPECT_EQ(Connect(server.SocketAddress() + ":shard-2"), ConnectionResult::Success);
}

TEST_F(Socket, TlsAcceptsOnlyATrustedCertificateForThatHost) {
    const TestCertificate genuine("localhost");
    const TestCertificate impostor("localhost");
    const TestCertificate elsewhere("elsewhere.example");
    const std::string trusted = DataPath() / "trusted.pem";
    // Two of the three are trusted. The impostor has the right name but is not in the file; the
    // third is in the file, so only its name can be the reason for refusing it.
    WriteFileAtomically(trusted, genuine.Pem() + elsewhere.Pem());

    for (const TestCertificate* shown : {&genuine, &impostor, &elsewhere}) {
        const ScriptedPeer peer(Handshake, Then::StaySilent, shown);
        // Connects by name, not by number, because the name is what the certificate has to match.
        EXPECT_EQ(Reopen(AddressOf(peer, "localhost"), trusted) == ConnectionResult::Success, shown == &genuine);
    }
}

TEST_F(Socket, TheShippedCertificatesArePinned) {
    const TestCertificate chat("chat.example");
    AddResource("Test/certificates/chat.pem", chat.Pem());
    // The asset is listed without the leading Test/ under which the resource was added.
    const auto& factory = Spawn<CertificateValidationFactory>(
        R"({"CertificateValidationFactory": {"_serverPublicCertificateAssets": ["certificates/chat.pem"]}})");
    const auto validator = factory.CreateSslValidator();
    EXPECT_TRUE(validator->ValidateServerCertificate("chat.example", chat.Pem(), {}, ""));
    // A certificate made on the spot for the same host has a new key, and is refused for it.
    EXPECT_FALSE(validator->ValidateServerCertificate("chat.example", TestCertificate("chat.example").Pem(), {}, ""));
}

TEST(QueuedRequest, EndsItsTaskOnceItsCallbackHasRunAndKeepsWhatAStepThrew) {
    const auto broken = [](const JsonValue&) -> bool { throw InvalidOperationError("broken"); };
    const JsonValue answer = JsonValue::Object({{"code", "KVX-200"}});
    std::vector<std::string> heard;
    const auto task = std::make_shared<core::ActionTask<>>();
    // Both the validation and the filter are left out here. The checks below show what stands in
    // for them: every answer is valid, and it passes through unchanged.
    impl::Request request("metagame.playerHandler.sync", JsonValue::Object(), task,
                          [&](const JsonValue& received) { heard.push_back(received["code"].AsString()); });
    EXPECT_TRUE(request.Validate(answer)) << "without a validation";
    EXPECT_EQ(request.Filter(answer), answer) << "without a filter";
    request.Complete(answer);
    EXPECT_THAT(heard, ElementsAre("KVX-200"));
    EXPECT_TRUE(task->IsFinished());
    EXPECT_FALSE(task->IsFaulted());

    const auto failing = std::make_shared<core::ActionTask<>>();
    // Each of the three steps throws a different text, so the one that the task keeps shows which
    // came first.
    impl::Request throwing(
        "r", JsonValue::Object(), failing, [](const JsonValue&) { throw InvalidOperationError("x"); }, broken,
        [](const JsonValue&) -> JsonValue { throw InvalidOperationError("filter"); });
    EXPECT_TRUE(throwing.Validate(answer)) << "a validation that throws lets the answer through";
    // The task is faulted as soon as the validation has thrown, before the request is completed.
    ASSERT_TRUE(failing->IsFaulted());
    EXPECT_EQ(core::ExceptionText(failing->Exception()), "InvalidOperationError: broken");
    EXPECT_EQ(throwing.Filter(answer), answer) << "a filter that throws leaves the answer as it was";
    throwing.Complete(answer);
    // Completing runs the callback that throws x. Neither that nor the filter's exception replaces
    // the one from the validation.
    EXPECT_EQ(core::ExceptionText(failing->Exception()), "InvalidOperationError: broken") << "the first failure stays";
}

// Only the presented certificate's key counts: not the host, not what came with it, not what the TLS library found.
TEST(CertificatePinning, KnowsServersByTheirKeys) {
    const TestCertificate pinned("chat.example");
    // Has the same host name as the pinned one, so the two differ by key and not by name.
    const TestCertificate stranger("chat.example");
    // The certificate used below is second in the list, so looking at the first entry alone would
    // not find it.
    const SslCertificateValidator validator({TestCertificate("other.example").Pem(), pinned.Pem()});
    const std::vector<std::string> none;
    EXPECT_TRUE(validator.ValidateServerCertificate("chat.example", pinned.Pem(), none, ""));
    EXPECT_TRUE(validator.ValidateServerCertificate("elsewhere.example", pinned.Pem(), {stranger.Pem()},
                                                    "self-signed certificate\ncertificate has expired\n"));
    // The reverse of the case above: the pinned certificate merely comes along, and the one
    // presented is a stranger's.
    EXPECT_FALSE(validator.ValidateServerCertificate("chat.example", stranger.Pem(), {pinned.Pem()}, ""));
    // Text that is no certificate at all is turned down without an exception.
    EXPECT_FALSE(validator.ValidateServerCertificate("chat.example", "rubbish", none, ""));
    // With nothing pinned, no server is accepted; an empty list does not switch the check off.
    EXPECT_FALSE(SslCertificateValidator({}).ValidateServerCertificate("chat.example", pinned.Pem(), none, ""));
}

}  // namespace
}  // namespace karvex::net
