/*
 * Runs the MQTT client against a real broker process and checks what it reports. SetUp subscribes
 * recorders that fill vectors in the fixture, a test starts the broker and opens the client, and
 * Await then runs frames until the wanted record appears. Two clocks are at work: the broker needs
 * wall time, while the client's ping and connection timeout follow the game's clock, which tests
 * move with Step. The recorders stay subscribed across reconnections, so losses, arrivals and
 * acknowledgements add up over a test, while states starts afresh with each opening.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include "base/files.h"
#include "framework/net/mqtt/mqtt.h"
#include "framework/net/rest/ssl_certificate_validator.h"
#include "support/engine/engine_test.h"
#include "support/engine/local_broker.h"

namespace karvex::net::mqtt {
namespace {

using testing::ElementsAre;

/// A real broker on loopback, and a client whose events are recorded.
class MqttLiveBroker : public EngineTest {
protected:
    void StartBroker(std::string_view options = "allow_anonymous true") { ASSERT_TRUE(server.Start(options)); }

    void StopBroker() { server.Stop(); }

    /// A self-signed certificate for 127.0.0.1; its key is beside it.
    std::string MakeCertificate(std::string_view name) {
        const std::string file = DataPath() / name;
        EXPECT_EQ(
            std::system(
                fmt::format("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=broker "
                            "-addext subjectAltName=IP:127.0.0.1 -out '{0}' -keyout '{0}.key' 2>/dev/null",
                            file)
                    .c_str()),
            0);
        return file;
    }

    /// The broker lives in wall time, so this waits for it without moving the game's clock.
    bool Await(FunctionRef<bool()> condition) {
        // Up to 10,000 rounds of 2 ms give the broker at least 20 seconds before the wait fails.
        // The condition is evaluated again after it has held, so it must not have side effects.
        for (int attempt = 0; attempt < 10'000 && !condition(); ++attempt) {
            usleep(2000);
            // A frame of zero length lets the client deliver its events without bringing its
            // timers any closer.
            Step(0);
        }
        return condition();
    }

    void Open() {
        // Without this, a wait for a non-empty list would be met at once by the state of an
        // earlier connection.
        states.clear();
        client->InitClient("127.0.0.1", port, false, nullptr, [&](NetWorkState state) { states.push_back(state); });
    }

    // Waits for any first state, an error as much as a success, so callers check which one came.
    // It returns void because ASSERT_TRUE can be used only in functions that do.
    void OpenAndWait() {
        Open();
        ASSERT_TRUE(Await([&] { return !states.empty(); }));
    }

    /// Over TLS, trusting only the brokers whose key is one of the certificates'.
    void OpenPinnedAndWait(const std::vector<std::string>& pinnedFiles) {
        std::vector<std::string> pinned;
        for (const std::string& file : pinnedFiles) pinned.push_back(ReadFile(file));
        // Shared with the callback, which holds its own reference, because the client may call it
        // after this function has returned.
        const auto validator = std::make_shared<SslCertificateValidator>(pinned);
        states.clear();
        asked.clear();
        client->InitClient(
            "127.0.0.1", port, true,
            [this, validator](const std::string& sender, std::string_view certificate,
                              const std::vector<std::string>& chain, const std::string& sslPolicyErrors) {
                // Recorded before the validator decides, so refused certificates are listed too.
                asked.push_back({sender, chain.size(), sslPolicyErrors});
                return validator->ValidateServerCertificate(sender, certificate, chain, sslPolicyErrors);
            },
            [&](NetWorkState state) { states.push_back(state); });
        ASSERT_TRUE(Await([&] { return !states.empty(); }));
    }

    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running.
        if (!LocalBroker::Available()) GTEST_SKIP() << "no MQTT broker on this machine";
        client->ConnectionLost().Subscribe([&](const std::optional<MqttConnackEventArgs>& refusal) {
            // An empty entry is a connection lost without a refusal from the broker; otherwise the
            // entry is the code it refused with.
            losses.push_back(refusal ? std::optional(refusal->ConnectionResponse()) : std::nullopt);
        });
        client->Published().Subscribe(
            [&](const CompleteArgs& complete) { acknowledged.push_back(complete.MessageID()); });
        // Shares one list with publications, so a test can wait for both kinds by its size.
        // Subscriptions raise a separate event and are not in it.
        client->Unsubscribed().Subscribe(
            [&](const CompleteArgs& complete) { acknowledged.push_back(complete.MessageID()); });
        client->PublishArrived().Subscribe([&](const PublishArrivedArgs& message, bool& accepted) {
            arrived.push_back({message.Topic(), message.Payload(), message.QualityOfService(), message.Retained()});
            accepted = true;
        });
    }

    // Must stay ahead of port and log, which are initialised from it in order of declaration. The
    // port is read once, so a broker stopped and started again is expected on the same one.
    LocalBroker server{DataPath()};
    const uint16_t port = server.Port();
    const std::string log = server.LogFile();
    const std::shared_ptr<Mqtt> client =
        std::dynamic_pointer_cast<Mqtt>(MqttClientFactory::CreateClient("", "player", "", ""));
    std::vector<NetWorkState> states;
    /// What each certificate check was told besides the certificate: the host, the size of the chain and the faults.
    struct Asked {
        std::string sender;
        std::size_t chain;
        std::string faults;
    };
    std::vector<Asked> asked;
    std::vector<std::optional<MqttConnectionResponse>> losses;
    std::vector<MqttParcel> arrived;
    std::vector<int> acknowledged;
};

// Throws on every message after recording it, so a test that hears several also shows that the
// fault does not stop later deliveries.
struct Room : Tracked, ITopicSubscriber {
    bool OnPublishArrived(const PublishArrivedArgs& message) override {
        heard.push_back(message.Payload());
        throw Error("A subscriber's fault stays its own");
    }
    std::vector<std::string> heard;
};

TEST_F(MqttLiveBroker, CarriesEachQualityOfServiceThroughWildcards) {
    StartBroker();
    OpenAndWait();
    Room room;
    client->Subscribe({"chat/+/room/#", QoS::OnceAndOnceOnly}, &room);
    for (const QoS qos : {QoS::BestEfforts, QoS::AtLeastOnce, QoS::OnceAndOnceOnly}) {
        const MqttParcel parcel{"chat/1/room/global", "héllo", qos};
        client->Publish(parcel);
        // The parcels differ in their quality of service, so the last arrival cannot match by
        // being the previous round's. The subscription asks for the highest level, which lets the
        // broker pass each message on at the level it was published with.
        ASSERT_TRUE(Await([&] { return !arrived.empty() && arrived.back() == parcel; }));
    }
    client->Unsubscribe("chat/+/room/#", &room);
    client->Publish({"chat/1/room/global", "unheard", QoS::AtLeastOnce});
    ASSERT_TRUE(Await([&] { return acknowledged.size() == 4; }));
    // The six requests take the numbers 1 to 6. The subscription (1) is not recorded here and a
    // best-efforts publication (2) is never acknowledged, which leaves two publications (3, 4),
    // the unsubscription (5) and the last publication (6). Their order is left open because the
    // exactly-once handshake takes more round trips than the others.
    EXPECT_THAT(acknowledged, testing::UnorderedElementsAre(3, 4, 5, 6));
    EXPECT_THAT(room.heard, ElementsAre("héllo", "héllo", "héllo"));
}

// A settling driver asks whether the broker still owes a reply; one that has come, though not yet read, is owed no
// more, or every exchange would cost the driver its whole patience.
TEST_F(MqttLiveBroker, AReplyThatHasComeIsNoLongerAwaitedThoughItIsReadOnlyInTheNextFrame) {
    StartBroker();
    IoSource& io = *client;
    const auto awaitReply = [&] {
        for (int attempt = 0; attempt < 10'000 && io.AwaitsLoopback(); ++attempt) {
            usleep(2000);
            // Moves data between the socket and the client without running a frame, so the reply
            // can arrive while its event is still held back.
            io.Transfer();
        }
        return !io.AwaitsLoopback();
    };
    Open();
    ASSERT_TRUE(awaitReply());
    EXPECT_THAT(states, ElementsAre());
    Step(0);
    EXPECT_THAT(states, ElementsAre(NetWorkState::CONNECTING));

    std::vector<int> subscribed;
    client->Subscribed().Subscribe([&](const CompleteArgs& complete) { subscribed.push_back(complete.MessageID()); });
    const int id = client->Subscribe(std::vector<Subscription>{{"chat/#", QoS::AtLeastOnce}});
    // The request counts as owed a reply as soon as it is made, before any transfer.
    EXPECT_TRUE(io.AwaitsLoopback());
    ASSERT_TRUE(awaitReply());
    EXPECT_THAT(subscribed, ElementsAre());
    Step(0);
    EXPECT_THAT(subscribed, ElementsAre(id));
}

TEST_F(MqttLiveBroker, PingsWhileIdle) {
    StartBroker();
    OpenAndWait();
    // Moves only the game's clock, so the ping falls due without half a minute of real waiting.
    Step(31);
    // The broker's own log is the evidence, read again each round because the broker writes it in
    // its own time. "player" is the name given to CreateClient.
    EXPECT_TRUE(Await([&] { return ReadFile(log).find("Received PINGREQ from player") != std::string::npos; }));
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(MqttLiveBroker, ReportsADeadBrokerOnceAndCanConnectAgain) {
    StartBroker();
    OpenAndWait();
    StopBroker();
    ASSERT_TRUE(Await([&] { return !client->IsConnected(); }));
    EXPECT_THROW(client->Publish({"a"}), MqttNotConnectedException);
    OpenAndWait();
    // Opening cleared the list, so this is the failed second attempt alone. That attempt adds
    // nothing to losses, whose single entry is the first connection's end.
    EXPECT_THAT(states, ElementsAre(NetWorkState::ERROR));
    EXPECT_THAT(losses, ElementsAre(std::nullopt));

    StartBroker();
    OpenAndWait();
    EXPECT_TRUE(client->IsConnected());
}

TEST_F(MqttLiveBroker, TimesOutOnASilentBrokerAndHearsALateRefusal) {
    StartBroker("allow_anonymous false");
    // Paused before the client opens, so no answer can come while the game's clock moves.
    server.Pause();
    Open();
    Step(7.9F);
    EXPECT_THAT(states, ElementsAre());
    // Brings the total from 7.9 to 8.1, so the timeout must fall between the two.
    Step(0.2F);
    EXPECT_THAT(states, ElementsAre(NetWorkState::TIMEOUT));

    server.Resume();
    // The timeout has been reported but the attempt is not abandoned: the refusal sent after
    // resuming still reaches the client, as a loss and not as another state.
    ASSERT_TRUE(Await([&] { return !losses.empty(); }));
    EXPECT_THAT(losses, ElementsAre(MqttConnectionResponse::NotAuthorized));
}

TEST_F(MqttLiveBroker, TrustsABrokerByItsPinnedKeyAlone) {
    const std::string own = MakeCertificate("own.pem");
    const std::string other = MakeCertificate("other.pem");
    StartBroker(fmt::format("allow_anonymous true\ncertfile {0}\nkeyfile {0}.key", own));
    // An empty list of pins trusts no broker, rather than switching the check off.
    OpenPinnedAndWait({});
    EXPECT_THAT(states, ElementsAre(NetWorkState::ERROR));
    OpenPinnedAndWait({other});
    EXPECT_THAT(states, ElementsAre(NetWorkState::ERROR));
    // Self-signed and trusted by no authority, but its key is the pinned one.
    OpenPinnedAndWait({other, own});
    EXPECT_THAT(states, ElementsAre(NetWorkState::CONNECTING));
    EXPECT_TRUE(client->IsConnected());
    // The check hears the host asked for, the broker's lone certificate with nothing after it, and the TLS library's
    // own objection, which it overrules. The library asks it again for each fault it finds.
    ASSERT_FALSE(asked.empty());
    // These belong to the third connection only, since each opening clears the list.
    for (const Asked& each : asked) {
        EXPECT_EQ(each.sender, "127.0.0.1");
        EXPECT_EQ(each.chain, 0U);
    }
    EXPECT_THAT(asked.back().faults, testing::HasSubstr("self-signed"));
}

}  // namespace
}  // namespace karvex::net::mqtt
