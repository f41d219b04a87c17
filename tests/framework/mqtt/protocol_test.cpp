/*
 * Checks an MQTT client from its bytes upward. Message classes are compared with literal packets
 * in both directions, the topic tree with pairs of filter and topic, and QoSManager is driven by
 * hand with a count of seconds. Whole clients then talk over loopback to ScriptedBroker, whose
 * thread answers the first bytes and records what follows, while the test thread steps the engine
 * until the expected bytes are there and only then compares. The log sink, the culture and the
 * current folder belong to the whole process, so a test that changes one resets it before it ends.
 */
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>
#include <thread>

#include "base/culture.h"
#include "base/date_time.h"
#include "base/files.h"
#include "base/time_span.h"
#include "framework/net/mqtt/mqtt.h"
#include "framework/net/mqtt/mqtt_log.h"
#include "framework/net/mqtt/stream_factory.h"
#include "framework/net/socket/tcp_stream.h"
#include "support/engine/engine_test.h"

namespace karvex::net::mqtt {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using testing::ElementsAre;

TEST(MqttMessages, ConnectCarriesWillAndCredentials) {
    // The flag byte 0xEE is user name 0x80, password 0x40, will retain 0x20, will QoS 1 as 0x08,
    // will 0x04 and clean session 0x02. The length 0x1C is 28: 12 bytes of header and 16 of
    // length-prefixed strings, where "é" counts as two bytes.
    EXPECT_EQ(MqttConnectMessage({"c", "é", "p"}, 30, true, MqttParcel{"t", "w", QoS::AtLeastOnce, true}).Serialise(),
              "\x10\x1C\0\6MQIsdp\3\xEE\0\x1E\0\1c\0\1t\0\1w\0\2é\0\1p"sv);
    // A user name of blanks counts as none and takes the password with it, so the flags are 0 and
    // the length is 12 + 3 = 15.
    EXPECT_EQ(MqttConnectMessage({"c", "  ", "p"}, 30, false, {}).Serialise(), "\x10\x0F\0\6MQIsdp\3\0\0\x1E\0\1c"sv);
}

TEST(MqttMessages, WaitsForWholePacketsAndRefusesBadOnes) {
    // The 200-byte payload makes the remaining length 2 + 3 + 2 + 200 = 207, which needs two
    // length bytes (0xCF, 0x01). The loop therefore also cuts the packet in the middle of its
    // length field.
    const std::string packet = MqttPublishMessage(7, {"a/b", std::string(200, 'x'), QoS::AtLeastOnce}).Serialise();
    for (size_t length = 0; length < packet.size(); ++length) {
        std::string_view part(packet.data(), length);
        EXPECT_FALSE(MessageFactory::CreateMessage(part));
        // An incomplete packet must leave the view as it was, so that the caller can try again
        // from the same start once more bytes have come.
        EXPECT_EQ(part.size(), length);
    }
    // In order: a CONNECT, which this client does not read; type 15; a CONNACK body of one byte; a
    // topic length of 5 with one byte behind it; QoS 1 without an id; QoS 3; the largest length
    // four bytes can hold; a length that runs into a fifth byte. The largest length must throw at
    // once although its body has not come, where the cut packets above just wait.
    for (std::string_view bad : {"\x10\0"sv, "\xF0\0"sv, "\x20\1\0"sv, "\x30\3\0\5a"sv, "\x32\3\0\1a"sv,
                                 "\x36\5\0\1a\0\1"sv, "\x30\xFF\xFF\xFF\x7F"sv, "\x30\x80\x80\x80\x80\0"sv}) {
        EXPECT_THROW(MessageFactory::CreateMessage(bad), MqttException);
    }
}

TEST(MqttMessages, ReadsEachKindIntoItsOwnClass) {
    // Four packets stand back to back in one view. CreateMessage takes the view by reference and
    // moves it past the packet it read, so the calls below depend on their order, and the view
    // must end up empty.
    std::string_view bytes =
        "\x20\2\0\2"
        "\x30\7\0\3a/bhi"
        "\x90\5\0\x0C\1\0\2"
        "\xE0\0"sv;
    const auto connack = MessageFactory::CreateMessage(bytes);
    ASSERT_TRUE(dynamic_cast<MqttConnackMessage*>(connack.get()));
    EXPECT_EQ(static_cast<MqttConnackMessage&>(*connack).Response(), MqttConnectionResponse::IdentifierRejected);

    const auto publish = MessageFactory::CreateMessage(bytes);
    ASSERT_TRUE(dynamic_cast<MqttPublishMessage*>(publish.get()));
    EXPECT_EQ(static_cast<MqttPublishMessage&>(*publish).Topic(), "a/b");
    EXPECT_EQ(static_cast<MqttPublishMessage&>(*publish).Payload(), "hi");
    EXPECT_EQ(publish->VariableHeaderLength(), 7);

    // The broker grants one quality for each filter asked for.
    const auto suback = MessageFactory::CreateMessage(bytes);
    // The body of 5 bytes is the id 0x000C, which is 12, followed by the grants 1, 0 and 2 in the
    // order of the filters.
    ASSERT_TRUE(dynamic_cast<MqttSubackMessage*>(suback.get()));
    EXPECT_EQ(suback->MessageID(), 12);
    EXPECT_THAT(static_cast<MqttSubackMessage&>(*suback).GrantedQos(),
                ElementsAre(QoS::AtLeastOnce, QoS::BestEfforts, QoS::OnceAndOnceOnly));

    const auto disconnect = MessageFactory::CreateMessage(bytes);
    ASSERT_TRUE(disconnect);
    EXPECT_EQ(disconnect->MsgType(), MessageType::Disconnect);
    EXPECT_TRUE(bytes.empty());
}

TEST(MqttMessages, EachKindRefusesWhatTheClientDoesNotDo) {
    // The texts are compared character for character, so a changed wording or spelling in an
    // exception fails here.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { MqttConnackMessage().Serialise(); }, "Protocol does not support sending this message type"},
        {[] { MqttSubackMessage().Serialise(); }, "Protocol does not support sending this message type"},
        {[] { MqttUnsubackMessage().Serialise(); }, "Protocol does not support sending this message type"},
        {[] { MqttConnectMessage({"c"}, 30, true, {}).ConstructFromStream(""); },
         "The method or operation is not implemented."},
        {[] { MqttSubscribeMessage(1, std::vector<Subscription>{}).ConstructFromStream(""); },
         "The method or operation is not implemented."},
        {[] { MqttUnsubscribeMessage(1, std::vector<std::string>{}).ConstructFromStream(""); },
         "Protocol does not support recieving UNSUBSCRIBE messages"},
        {[] { MqttDisconnectMessage().ConstructFromStream(""); },
         "Protocol does not support receiving DISCONNECT message"},
    };
    for (const auto& [call, text] : cases) {
        try {
            call();
            // Reached only when the call did not throw; the text then tells which case it was. An
            // exception of another type is not caught and fails the test as a whole.
            ADD_FAILURE() << text;
        } catch (const MqttException& error) {
            EXPECT_STREQ(error.what(), text);
        }
    }
    EXPECT_EQ(MqttPingReqMessage().Serialise(), "\xC0\0"sv);
    EXPECT_EQ(MqttPubrelMessage(9).Serialise(), "\x60\2\0\x09"sv);
}

TEST(MqttMessages, PayloadsCountFromTheirOffset) {
    EXPECT_EQ(MqttPayload("héllo").TrimmedBuffer(), "héllo");
    EXPECT_EQ(MqttPayload("xxwill", 2).ToString(), "will");
    // An offset at the end, or past it as in the next case, gives an empty payload and not an
    // error.
    EXPECT_EQ(MqttPayload("ab", 2).TrimmedBuffer(), "");
    EXPECT_EQ(MqttPayload("ab", 5).TrimmedBuffer(), "");
    EXPECT_EQ(MqttPayload("xxwill", 2), "will");
    // Relies on the implicit conversion to a string, which has to stay available to callers.
    const std::string text = MqttPayload("text");
    EXPECT_EQ(text, "text");
    // What goes on the wire is what counts of the payload.
    EXPECT_EQ(MqttPublishMessage(1, {"t", MqttPayload("--hi", 2)}).Serialise(), "\x30\5\0\1thi"sv);
}

TEST(TopicTree, HonoursWildcardsOnBothSides) {
    // "a/#" needs at least one level below "a", so "a" alone does not match. A trailing slash adds
    // an empty level, which keeps "a/b" from matching "a/b/". The last two cases put the wildcard
    // into the topic that is looked up and the plain text into the tree.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"a/#", "a/b/c", true}, {"a/#", "a", false},    {"a/+", "a/b", true}, {"a/+", "a/b/c", false}, {"#", "x", true},
        {"+/b", "x/c", false},  {"a/b", "a/b/", false}, {"a/x", "a/+", true}, {"a/x/y", "a/#", true}};
    for (const auto& [filter, topic, matches] : cases) {
        // A new tree for each pair, so that an earlier filter cannot supply the match.
        TopicTree<int> tree;
        tree.Add(filter, 1);
        EXPECT_EQ(!tree.CollectMatches(topic).empty(), matches) << filter << " " << topic;
    }

    TopicTree<int> tree;
    tree.Add("a/b", 1);
    tree.Add("a/+", 1);
    tree.Add("a/+", 2);
    // 1 is stored under both "a/b" and "a/+", and both match, yet it is returned once.
    EXPECT_THAT(tree.CollectMatches("a/b"), ElementsAre(1, 2));
    // Remove takes 1 from "a/+" alone and leaves it under "a/b", while RemoveAll with a value
    // takes that value out wherever it stands. After both, "a/+" holds nothing, so "a/c" finds
    // nothing.
    tree.Remove("a/+", 1);
    tree.RemoveAll(2);
    EXPECT_THAT(tree.CollectMatches("a/b"), ElementsAre(1));
    EXPECT_THAT(tree.CollectMatches("a/c"), ElementsAre());

    tree.Add("a/x", 3);
    tree.Add("a/y", 4);
    tree.Add("a/x/y", 5);
    EXPECT_THAT(tree.CollectMatches("a/+"), ElementsAre(1, 3, 4));
    // The order is depth first: 3 from "a/x", then 5 from "a/x/y" below it, and only then 4 from
    // its sibling "a/y".
    EXPECT_THAT(tree.CollectMatches("a/#"), ElementsAre(1, 3, 5, 4));
    tree.RemoveAll();
    EXPECT_THAT(tree.CollectMatches("#"), ElementsAre());

    // Empty levels are kept, both before a leading slash and between two slashes; dropping them
    // would make "/a" and "a" the same topic.
    EXPECT_THAT(Topic("/a//b").Levels(), ElementsAre("", "a", "", "b"));
    EXPECT_THAT(Topic("a").Levels(), ElementsAre("a"));
}

// Shared by the tests that need the engine's frames, clock or data folder; the message and tree
// tests above do without it.
class MqttSupport : public EngineTest {
protected:
    /// Runs frames that take no game time, so that no keep-alive or re-send is due, while the broker's thread is
    /// answered and heard. The patience only ends a test that would hang: loopback bytes come long before it.
    void AwaitTheBroker(FunctionRef<bool()> condition) {
        // Measured in real time, because frames of length 0 would never bring a deadline in game
        // time nearer. Running out is not reported here, so a caller has to check afterwards that
        // what it waited for is there.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!condition() && std::chrono::steady_clock::now() < deadline) {
            // Leaves the broker's thread a moment to run between two frames instead of spinning.
            usleep(1000);
            Step(0);
        }
    }
};

TEST_F(MqttSupport, ResendsUntilAcknowledged) {
    QoSManager manager;
    manager.ProcessSentMessage(std::make_shared<MqttSubscribeMessage>(1, std::vector<Subscription>{}), 0);
    manager.ProcessSentMessage(std::make_shared<MqttUnsubscribeMessage>(2, std::vector<std::string>{}), 0);
    // The wait is counted from the last sending and ends at the first whole second past 5: sent at
    // 0, the SUBSCRIBE goes again at 6 and at 12. Its SUBACK at 15 comes before the repeat that
    // would be due at 18. The UNSUBSCRIBE with id 2 is handed in as well but is not among the
    // repeats.
    std::vector<int> resentAt;
    for (int second = 0; second < 30; ++second) {
        if (second == 15) {
            std::string_view suback = "\x90\2\0\1"sv;
            manager.ProcessReceivedMessage(MessageFactory::CreateMessage(suback).get());
        }
        for (const auto& message : manager.TakeResends(second)) {
            // 0x8A is the SUBSCRIBE type 0x80 with the duplicate flag 0x08 and QoS 1 as 0x02. The
            // id stays 1, so that the answer to either copy settles the message.
            EXPECT_EQ(message->Serialise(), "\x8A\2\0\1"sv);
            resentAt.push_back(second);
        }
    }
    EXPECT_THAT(resentAt, ElementsAre(6, 12));
}

TEST_F(MqttSupport, MessagesAreStampedWithTheDevicesTimeWhenMadeAndWhenSentAgain) {
    const auto local = [](int64_t utcTicks) { return DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime().Ticks(); };
    // Expected values are worked out from UTC ticks with the device's own conversion, so the test
    // does not depend on the time zone it runs in.
    const int64_t made = Clock().UtcTicks();
    QoSManager manager;
    const auto subscribe =
        std::make_shared<MqttSubscribeMessage>(1, std::vector<Subscription>{{"a", QoS::AtLeastOnce}});
    EXPECT_EQ(subscribe->Timestamp(), local(made));
    manager.ProcessSentMessage(subscribe, 0);

    // The device's clock moves by a minute while the manager is told second 6: the stamp comes
    // from the clock, and whether a repeat is due from the number passed in.
    const int64_t later = made + 60 * TimeSpan::TicksPerSecond;
    Clock().SetUtcTicks(later);
    std::string_view suback = "\x90\3\0\1\1"sv;
    // This SUBACK is made only for its stamp. It is not given to the manager, which would
    // otherwise have nothing left to send again.
    EXPECT_EQ(MessageFactory::CreateMessage(suback)->Timestamp(), local(later));
    ASSERT_EQ(manager.TakeResends(6).size(), 1U);
    // The repeat is the very object handed in at the start, stamped anew and marked as a
    // duplicate, and not a copy.
    EXPECT_EQ(subscribe->Timestamp(), local(later));
    EXPECT_TRUE(subscribe->Duplicate());
}

TEST_F(MqttSupport, TheQualityManagerHandsOnEachMessageAfterItsBookkeeping) {
    Log::SetSink(std::make_unique<FileLog>(DataPath(), "chat"));
    QoSManager manager;
    std::vector<std::vector<QoS>> granted;
    int failures = 0;
    manager.MessageReceived.Subscribe([&](const MqttMessageReceivedEventArgs& received) {
        // A null message reaches the handlers as an event without a message. The void() after the
        // comma makes this a return without a value, as the lambda needs.
        if (!received.Message()) return ++failures, void();
        if (const auto* suback = dynamic_cast<const MqttSubackMessage*>(received.Message())) {
            granted.push_back(suback->GrantedQos());
        }
        // Thrown on the SUBACK, after its grants were noted. The manager has to catch it and log
        // it; let through, it would leave the test before the null message is processed.
        throw InvalidOperationError("a handler that fails");
    });
    manager.ProcessSentMessage(std::make_shared<MqttSubscribeMessage>(
                                   3, std::vector<Subscription>{{"a", QoS::OnceAndOnceOnly}, {"b", QoS::AtLeastOnce}}),
                               0);
    // Owed from the moment the SUBSCRIBE is processed as sent until the SUBACK with the same id,
    // 3, has been processed.
    EXPECT_TRUE(manager.AwaitsAcknowledgementBeyond({}));
    std::string_view suback = "\x90\4\0\3\2\1"sv;
    manager.ProcessReceivedMessage(MessageFactory::CreateMessage(suback).get());
    manager.ProcessReceivedMessage(nullptr);
    EXPECT_FALSE(manager.AwaitsAcknowledgementBeyond({}));
    EXPECT_THAT(granted, ElementsAre(ElementsAre(QoS::OnceAndOnceOnly, QoS::AtLeastOnce)));
    EXPECT_EQ(failures, 1);
    // The sink is static and would otherwise receive what later tests log.
    Log::SetSink(nullptr);
    EXPECT_THAT(ReadFile(DataPath() / "chat.log"), testing::HasSubstr("[ERROR]a handler that fails\n"));
}

TEST_F(MqttSupport, TheFactoryMakesEachKindOfClient) {
    const std::shared_ptr<IMqtt> client = MqttClientFactory::CreateClient("tcp://anything:1", "player", "", "");
    EXPECT_FALSE(client->IsConnected());
    // Before InitClient there is no connection: publishing and subscribing are refused as not
    // connected, and Connect as having no broker, although the connection string names a host.
    EXPECT_THROW(client->Publish("t", "x", QoS::BestEfforts, false), MqttNotConnectedException);
    EXPECT_THROW(client->Subscribe("t", QoS::BestEfforts), MqttNotConnectedException);
    EXPECT_THROW(client->Connect(), MqttBrokerUnavailableException);
    EXPECT_EQ(client->KeepAliveInterval(), 30);
    EXPECT_EQ(client->ResendInterval(), 5000);

    const std::shared_ptr<IMqttShared> shared = MqttClientFactory::CreateSharedClient("", "player", "", "");
    EXPECT_FALSE(shared->IsConnected());
    // The missing connection is reported even though no subscriber is given.
    EXPECT_THROW(shared->Unsubscribe("t", nullptr), MqttNotConnectedException);
    EXPECT_THROW(MqttClientFactory::CreateBufferedClient("", "player"), NotImplementedException);
}

/// A broker on loopback that answers the client's first bytes with fixed ones, then only listens.
class ScriptedBroker {
public:
    // The socket is bound and listening before the constructor returns, so a client may connect to
    // Port() at once, even if the thread has not run yet.
    explicit ScriptedBroker(std::string reply) : _listener(socket(AF_INET, SOCK_STREAM, 0)) {
        // Writing to a peer that has gone would otherwise raise SIGPIPE and end the whole test
        // process.
        std::signal(SIGPIPE, SIG_IGN);
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        // The port is left at 0, so the system picks a free one; getsockname reads it back into
        // the same address. Fixed ports could clash between test runs.
        bind(_listener, reinterpret_cast<sockaddr*>(&address), size);
        listen(_listener, 1);
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
        // Started last, once the listener and the port are set, because the thread uses this
        // object straight away.
        _thread = std::jthread([this, reply = std::move(reply)](const std::stop_token& stop) {
            if (!Await(_listener, stop)) return;
            const int peer = accept(_listener, nullptr, nullptr);
            bool replied = false;
            char bytes[4096];
            while (Await(peer, stop)) {
                const ssize_t count = read(peer, bytes, sizeof bytes);
                // 0 means that the client closed the connection and a negative count that reading
                // failed; both end the conversation.
                if (count <= 0) break;
                // Heard() reads from the test's thread while this one appends.
                const std::scoped_lock lock(_lock);
                (replied ? _heard : _first).append(bytes, static_cast<size_t>(count));
                // The exchange is false just once, so the reply goes out after the first read and
                // not again. What that read returned is in _first; all later bytes land in _heard,
                // which is what the tests compare.
                if (!std::exchange(replied, true)) write(peer, reply.data(), reply.size());
            }
            close(peer);
        });
    }
    ~ScriptedBroker() {
        // Assigning an empty jthread asks the old one to stop and joins it. That has to come
        // before the close, since the thread may still be polling the listener.
        _thread = {};
        close(_listener);
    }

    uint16_t Port() const { return _port; }
    /// What the client sent after its first bytes.
    std::string Heard() const {
        const std::scoped_lock lock(_lock);
        return _heard;
    }

private:
    static bool Await(int socket, const std::stop_token& stop) {
        pollfd watched{socket, POLLIN};
        while (!stop.stop_requested()) {
            // The timeout of one millisecond lets the loop see a stop request soon. A hang-up also
            // counts as ready, and the read that follows then returns 0 or fails.
            if (poll(&watched, 1, 1) > 0) return true;
        }
        return false;
    }

    int _listener;
    uint16_t _port = 0;
    mutable std::mutex _lock;
    std::string _first;
    std::string _heard;
    // Declared last, so it would be destroyed first, before the lock and the strings it uses.
    std::jthread _thread;
};

// 0x34 is a PUBLISH at QoS 2, and 0x3C the same with the duplicate flag. The length 0x0A is 3
// bytes of topic, 2 of id and 5 of text. The literals are split before the text because the "f" of
// "first" is a hex digit and would be read as part of "\x09".
TEST_F(MqttSupport, AMessageOfTheHighestQualityReachesTheApplicationOnceThoughTheBrokerSendsItAgain) {
    // CONNACK; "first" as id 9; "first" again, its PUBREC taken for lost; the broker's PUBREL; then a new message
    // under the id that is free once more.
    const std::string reply =
        "\x20\x02\0\0"
        "\x34\x0A\0\1t\0\x09"
        "first"
        "\x3C\x0A\0\1t\0\x09"
        "first"
        "\x62\x02\0\x09"
        "\x34\x0B\0\1t\0\x09"
        "second"s;
    ScriptedBroker broker(reply);
    const std::shared_ptr<IMqtt> client = MqttClientFactory::CreateClient("", "player", "", "");
    std::vector<std::string> arrived;
    // Subscribed before InitClient, so that no message can arrive unheard.
    client->PublishArrived().Subscribe([&](const PublishArrivedArgs& message, bool& accepted) {
        arrived.push_back(message.Payload());
        accepted = true;
    });
    client->InitClient("127.0.0.1", broker.Port(), false, nullptr, nullptr);

    // PUBREC for each of the three, and PUBCOMP for the PUBREL.
    const std::string acknowledgements = "\x50\x02\0\x09\x50\x02\0\x09\x70\x02\0\x09\x50\x02\0\x09"s;
    // Waits for the number of bytes and leaves the content to the comparison, so a wrong answer
    // fails at once with its bytes shown instead of running into the deadline.
    AwaitTheBroker([&] { return broker.Heard().size() >= acknowledgements.size(); });
    EXPECT_EQ(broker.Heard(), acknowledgements);
    EXPECT_THAT(arrived, ElementsAre("first", "second"));
}

TEST_F(MqttSupport, AMessageThatNeedsAnAcknowledgementGetsOneOnlyWhenTheApplicationOrASubscriberTakesIt) {
    // CONNACK; "no" as id 5 and "yes" as id 6 at QoS 1 on topic "t", then "sub" as id 7 on topic "s/x".
    const std::string reply =
        "\x20\x02\0\0"
        "\x32\x07\0\1t\0\x05"
        "no"
        "\x32\x08\0\1t\0\x06"
        "yes"
        "\x32\x0A\0\3s/x\0\x07"
        "sub"s;
    ScriptedBroker broker(reply);
    const std::shared_ptr<IMqtt> client = MqttClientFactory::CreateClient("", "player", "", "");
    // Assigns the flag for each message: true for "yes", false for "no" and for "sub". Only the
    // subscriber can therefore take "sub".
    client->PublishArrived().Subscribe(
        [&](const PublishArrivedArgs& message, bool& accepted) { accepted = message.Payload() == "yes"; });
    client->PublishArrived().Subscribe([&](const PublishArrivedArgs& message, bool&) {
        if (message.Payload() == "sub") throw InvalidOperationError("a listener that fails");
    });

    /// Takes what comes under its filter.
    struct Taker final : Tracked, ITopicSubscriber {
        bool OnPublishArrived(const PublishArrivedArgs&) override { return true; }
    } taker;
    // The same client subscribes with a subscriber of its own for a filter.
    const auto shared = std::dynamic_pointer_cast<IMqttShared>(client);
    ASSERT_TRUE(shared);
    // Subscribing inside the state callback puts the SUBSCRIBE on the wire ahead of the
    // acknowledgements, although the broker sends its publishes right behind the CONNACK. The
    // expected bytes rely on that order, and on 1 being the first id a new client gives out.
    client->InitClient("127.0.0.1", broker.Port(), false, nullptr, [&](NetWorkState state) {
        if (state == NetWorkState::CONNECTING) shared->Subscribe({"s/+", QoS::AtLeastOnce}, &taker);
    });

    // The SUBSCRIBE, then PUBACKs for 6 and for 7, which the subscriber took though a listener failed; none for 5.
    const std::string subscribe =
        MqttSubscribeMessage(1, std::vector<Subscription>{{"s/+", QoS::AtLeastOnce}}).Serialise();
    const std::string expected = subscribe + "\x40\x02\0\x06\x40\x02\0\x07"s;
    AwaitTheBroker([&] { return broker.Heard().size() >= expected.size(); });
    EXPECT_EQ(broker.Heard(), expected);
}

// The first CONNECT is the broker's first bytes and is not in Heard(). The two sent over the open
// connection are, and these are compared.
TEST_F(MqttSupport, ConnectingAgainSendsTheWillAndTheCredentials) {
    ScriptedBroker broker("\x20\x02\0\0"s);
    const std::shared_ptr<IMqtt> client = MqttClientFactory::CreateClient("", "player", "name", "secret");
    bool connecting = false;
    client->InitClient("127.0.0.1", broker.Port(), false, nullptr,
                       [&](NetWorkState state) { connecting = state == NetWorkState::CONNECTING; });
    AwaitTheBroker([&] { return connecting; });
    ASSERT_TRUE(connecting);
    client->SetKeepAliveInterval(10);
    // The overload with a will leaves the session flag false, while Connect(true) sets it and
    // sends no will. The payload starts at offset 2, so "bye" goes out, and both messages carry
    // the new interval of 10.
    client->Connect("gone", QoS::AtLeastOnce, MqttPayload("--bye", 2), true);
    client->Connect(true);
    const std::string expected =
        MqttConnectMessage({"player", "name", "secret"}, 10, false, MqttParcel{"gone", "bye", QoS::AtLeastOnce, true})
            .Serialise() +
        MqttConnectMessage({"player", "name", "secret"}, 10, true, {}).Serialise();
    AwaitTheBroker([&] { return broker.Heard().size() >= expected.size(); });
    EXPECT_EQ(broker.Heard(), expected);
}

TEST_F(MqttSupport, APublishPutsTheNextPingAWholeKeepAliveLaterAndAtTheLowestQualityCarriesNoId) {
    ScriptedBroker broker("\x20\x02\0\0"s);
    const std::shared_ptr<IMqtt> client = MqttClientFactory::CreateClient("", "player", "", "");
    int published = 0;
    client->Published().Subscribe([&](const CompleteArgs&) { ++published; });
    bool connecting = false;
    client->InitClient("127.0.0.1", broker.Port(), false, nullptr,
                       [&](NetWorkState state) { connecting = state == NetWorkState::CONNECTING; });
    AwaitTheBroker([&] { return connecting; });
    ASSERT_TRUE(connecting);

    // The bytes arrive in the order sent, so a ping sent too early would stand before the last publish.
    const int first = client->Publish("t", "a", QoS::BestEfforts, false);
    Step(10);
    EXPECT_EQ(client->Publish("t", "b", QoS::BestEfforts, false), first + 1);
    // Now 39 seconds after "a" but 29 after "b". A ping timed from the first publish would already
    // have gone out, and would stand before "c".
    Step(29);
    client->Publish("t", "c", QoS::BestEfforts, false);
    const std::string publishes = "\x30\x04\0\1ta\x30\x04\0\1tb\x30\x04\0\1tc"s;
    AwaitTheBroker([&] { return broker.Heard().size() >= publishes.size(); });
    EXPECT_EQ(broker.Heard(), publishes) << "no ping within a keep-alive of the last publish";
    // Just over the keep-alive of 30 seconds, counted from "c". The frames of length 0 in the
    // waits add nothing to it.
    Step(30.5F);
    const std::string ping = "\xC0\0"s;
    AwaitTheBroker([&] { return broker.Heard().size() >= publishes.size() + ping.size(); });
    EXPECT_EQ(broker.Heard(), publishes + ping);
    // Published stays silent for the lowest quality, which has no acknowledgement to complete it.
    EXPECT_EQ(published, 0);
}

// A message that cannot be encoded is refused to its sender alone: kept for sending again, it would fail in every
// later pass, out of the network pump.
TEST_F(MqttSupport, AMessageThatCannotBeEncodedIsRefusedAndNotSentAgain) {
    ScriptedBroker broker("\x20\x02\0\0"s);
    const std::shared_ptr<IMqtt> client = MqttClientFactory::CreateClient("", "player", "", "");
    bool connecting = false;
    client->InitClient("127.0.0.1", broker.Port(), false, nullptr,
                       [&](NetWorkState state) { connecting = state == NetWorkState::CONNECTING; });
    AwaitTheBroker([&] { return connecting; });
    ASSERT_TRUE(connecting);
    // The topic's length goes into two bytes, so 65,535 is the most it can be and 70,000 cannot be
    // written.
    EXPECT_THROW(client->Publish(std::string(70'000, 't'), "x", QoS::AtLeastOnce, false), ArgumentError);
    // Nothing is owed for it.
    EXPECT_FALSE(static_cast<IoSource&>(*std::dynamic_pointer_cast<Mqtt>(client)).AwaitsLoopback());
    // Eight seconds lead past the first repeat, due at about 6; a message kept by mistake would be
    // encoded again and throw out of a frame here.
    for (int second = 0; second < 8; ++second) Step(1);
    EXPECT_TRUE(client->IsConnected());
    // The expected packet is built from the id returned, so it does not matter whether the refused
    // message used up a number.
    const int id = client->Publish("t", "x", QoS::AtLeastOnce, false);
    const std::string expected =
        MqttPublishMessage(static_cast<uint16_t>(id), {"t", "x", QoS::AtLeastOnce}).Serialise();
    AwaitTheBroker([&] { return broker.Heard().size() >= expected.size(); });
    EXPECT_EQ(broker.Heard(), expected);
}

// A handshake that cannot start fails the attempt, where it used to throw out of the network pump.
TEST_F(MqttSupport, AHandshakeThatCannotStartReportsAnError) {
    ScriptedBroker broker("\x20\x02\0\0"s);
    // The client id has a two-byte length as well, so the CONNECT itself cannot be encoded and the
    // broker's reply is never called for.
    const std::shared_ptr<IMqtt> client = MqttClientFactory::CreateClient("", std::string(70'000, 'c'), "", "");
    int losses = 0;
    client->ConnectionLost().Subscribe([&] { ++losses; });
    std::vector<NetWorkState> states;
    client->InitClient("127.0.0.1", broker.Port(), false, nullptr,
                       [&](NetWorkState state) { states.push_back(state); });
    AwaitTheBroker([&] { return !states.empty(); });
    EXPECT_THAT(states, ElementsAre(NetWorkState::ERROR));
    EXPECT_FALSE(client->IsConnected());
    // A connection that was never made is not reported as lost; the ERROR state is the one notice.
    EXPECT_EQ(losses, 0);
    try {
        client->Connect();
        ADD_FAILURE();
    } catch (const MqttBrokerUnavailableException& error) {
        EXPECT_STREQ(error.what(), "Unable to connect to the broker");
    }
}

TEST_F(MqttSupport, ReadsConnectionStrings) {
    // The scheme and the keys come back in capitals and the values as written. "=x" has no key and
    // "y" no equals sign, and both are skipped without an error.
    const auto [scheme, parameters] = ConnectionString::Parse("tcp://broker:1883;keepalive=10;=x;y");
    EXPECT_EQ(scheme, "TCP");
    EXPECT_EQ(parameters,
              (std::map<std::string, std::string>{{"HOST", "broker"}, {"PORT", "1883"}, {"KEEPALIVE", "10"}}));
    EXPECT_THROW(StreamFactory::Create("ssl://a:1"), UnsupportedProtocolException);
    EXPECT_THROW(StreamFactory::Create("broker"), MalformedConnectionStringException);
}

TEST_F(MqttSupport, FileLogFiltersAndMovesOnWhenFull) {
    FileLog log(DataPath(), "chat", LogFileModes::SEPARATE);
    const auto first = log.Filename();
    log.SetLoggingLevel(LogLevel::ERROR);
    log.Write(LogLevel::INFO, "quiet");
    log.Write(LogLevel::ERROR, "loud");
    Step();
    // With a limit of 0 the next write finds the file full. In SEPARATE mode it goes to a new file
    // under another name, so the first is complete and can be matched as a whole.
    log.SetMaxSize(0);
    // Without a level the line is marked DEBUG and written even though the log is set to ERROR;
    // the level filters only the calls that name one.
    log.Write("later");
    EXPECT_THAT(ReadFile(first), testing::MatchesRegex("#\n# Creating new log\n#\n[^\n]* - \\[ERROR\\]loud\n"));
    EXPECT_THAT(ReadFile(log.Filename()), testing::EndsWith("[DEBUG]later\n"));
}

TEST_F(MqttSupport, FileLogByNameRotatesInTheCurrentFolder) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(DataPath());
    FileLog log("chat");
    // The folder is put back at once: the log settled its full path when it was made and must not
    // follow later changes.
    std::filesystem::current_path(before);
    EXPECT_EQ(log.Filename(), DataPath() / "chat.log");
    EXPECT_EQ(log.Name(), "chat");
    EXPECT_EQ(log.Mode(), LogFileModes::ROTATE);
    EXPECT_EQ(log.MaxSize(), 1024);

    log.Write("first");
    log.SetMaxSize(0);
    log.Write("second");
    EXPECT_EQ(log.Filename(), DataPath() / "chat.log");
    // The pattern has to match the whole file, which shows that "first" is no longer in it
    // although the name stayed the same.
    EXPECT_THAT(ReadFile(log.Filename()), testing::MatchesRegex("[^\n]* - \\[DEBUG\\]second\n"));
}

TEST_F(MqttSupport, TheLogGoesNowhereUntilASinkIsSetAndKeepsTheOneItHas) {
    // Without a sink this is dropped; it must not raise an error.
    Log::Write(LogLevel::ERROR, "lost");
    ILog& first = Log::CreateLog("chat");
    EXPECT_NE(dynamic_cast<ConsoleLog*>(&first), nullptr);
    EXPECT_THROW(first.LoggingLevel(), NotImplementedException);

    Log::SetSink(std::make_unique<FileLog>(DataPath(), "chat"));
    // A sink is already set, so the folder and name given here are ignored, the existing log is
    // returned and no "other.log" comes into being.
    ILog& file = Log::CreateLog(DataPath(), "other");
    ASSERT_NE(dynamic_cast<FileLog*>(&file), nullptr);
    Log::Write(LogLevel::ERROR, "kept");
    EXPECT_EQ(&Log::CreateLog("chat"), &file);
    EXPECT_THAT(ReadFile(DataPath() / "chat.log"), testing::EndsWith("[ERROR]kept\n"));
    EXPECT_FALSE(std::filesystem::exists(DataPath() / "other.log"));
    Log::SetSink(nullptr);
}

TEST_F(MqttSupport, FileLogDatesItsLinesInTheDevicesCulture) {
    const Culture& before = Culture::Current();
    Culture::SetCurrent(Culture::Get("de-DE"));
    FileLog log(DataPath(), "chat", LogFileModes::NORMAL);
    log.Write(LogLevel::ERROR, "loud");
    // The culture is put back before anything is checked, so that a failed check cannot carry it
    // into other tests.
    Culture::SetCurrent(before);
    EXPECT_THAT(
        ReadFile(log.Filename()),
        testing::MatchesRegex("#\n# Creating new log\n#\n[0-9]+\\.[0-9]+\\.[0-9]+ - [0-9:]+ - \\[ERROR\\]loud\n"));
}

}  // namespace
}  // namespace karvex::net::mqtt
