#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <thread>

#include "base/culture.h"
#include "base/files.h"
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
    EXPECT_EQ(
        MessageFactory::Connect({"c", "é", "p"}, 30, true, MqttParcel{"t", "w", QoS::AtLeastOnce, true}).Serialise(),
        "\x10\x1C\0\6MQIsdp\3\xEE\0\x1E\0\1c\0\1t\0\1w\0\2é\0\1p"sv);
    EXPECT_EQ(MessageFactory::Connect({"c", "  ", "p"}, 30, false, {}).Serialise(),
              "\x10\x0F\0\6MQIsdp\3\0\0\x1E\0\1c"sv);
}

TEST(MqttMessages, WaitsForWholePacketsAndRefusesBadOnes) {
    const std::string packet = MessageFactory::Publish(7, {"a/b", std::string(200, 'x'), QoS::AtLeastOnce}).Serialise();
    for (size_t length = 0; length < packet.size(); ++length) {
        std::string_view part(packet.data(), length);
        EXPECT_FALSE(MessageFactory::CreateMessage(part));
        EXPECT_EQ(part.size(), length);
    }
    for (std::string_view bad : {"\x10\0"sv, "\xF0\0"sv, "\x20\1\0"sv, "\x30\3\0\5a"sv, "\x32\3\0\1a"sv,
                                 "\x36\5\0\1a\0\1"sv, "\x30\xFF\xFF\xFF\x7F"sv, "\x30\x80\x80\x80\x80\0"sv}) {
        EXPECT_THROW(MessageFactory::CreateMessage(bad), MqttException);
    }
}

TEST(TopicTree, HonoursWildcardsOnBothSides) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"a/#", "a/b/c", true}, {"a/#", "a", false},    {"a/+", "a/b", true}, {"a/+", "a/b/c", false}, {"#", "x", true},
        {"+/b", "x/c", false},  {"a/b", "a/b/", false}, {"a/x", "a/+", true}, {"a/x/y", "a/#", true}};
    for (const auto& [filter, topic, matches] : cases) {
        TopicTree<int> tree;
        tree.Add(filter, 1);
        EXPECT_EQ(!tree.CollectMatches(topic).empty(), matches) << filter << " " << topic;
    }

    TopicTree<int> tree;
    tree.Add("a/b", 1);
    tree.Add("a/+", 1);
    tree.Add("a/+", 2);
    EXPECT_THAT(tree.CollectMatches("a/b"), ElementsAre(1, 2));
    tree.Remove("a/+", 1);
    tree.RemoveAll(2);
    EXPECT_THAT(tree.CollectMatches("a/b"), ElementsAre(1));
    EXPECT_THAT(tree.CollectMatches("a/c"), ElementsAre());

    tree.Add("a/x", 3);
    tree.Add("a/y", 4);
    tree.Add("a/x/y", 5);
    EXPECT_THAT(tree.CollectMatches("a/+"), ElementsAre(1, 3, 4));
    EXPECT_THAT(tree.CollectMatches("a/#"), ElementsAre(1, 3, 5, 4));
    tree.RemoveAll();
    EXPECT_THAT(tree.CollectMatches("#"), ElementsAre());

    EXPECT_THAT(Topic("/a//b").Levels(), ElementsAre("", "a", "", "b"));
    EXPECT_THAT(Topic("a").Levels(), ElementsAre("a"));
}

using MqttSupport = EngineTest;

TEST_F(MqttSupport, ResendsUntilAcknowledged) {
    QoSManager manager;
    manager.ProcessSentMessage(MessageFactory::Subscribe(1, {}), 0);
    manager.ProcessSentMessage(MessageFactory::Unsubscribe(2, {}), 0);
    std::vector<int> resentAt;
    for (int second = 0; second < 30; ++second) {
        if (second == 15) manager.ProcessReceivedMessage(MessageFactory::Acknowledge(MessageType::Suback, 1));
        for (const MqttMessage& message : manager.TakeResends(second)) {
            EXPECT_EQ(message.Serialise(), "\x8A\2\0\1"sv);
            resentAt.push_back(second);
        }
    }
    EXPECT_THAT(resentAt, ElementsAre(6, 12));
}

/// A broker on loopback that answers the client's first bytes with fixed ones, then only listens.
class ScriptedBroker {
public:
    explicit ScriptedBroker(std::string reply) : _listener(socket(AF_INET, SOCK_STREAM, 0)) {
        std::signal(SIGPIPE, SIG_IGN);
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        bind(_listener, reinterpret_cast<sockaddr*>(&address), size);
        listen(_listener, 1);
        getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
        _port = ntohs(address.sin_port);
        _thread = std::jthread([this, reply = std::move(reply)](const std::stop_token& stop) {
            if (!Await(_listener, stop)) return;
            const int peer = accept(_listener, nullptr, nullptr);
            bool replied = false;
            char bytes[4096];
            while (Await(peer, stop)) {
                const ssize_t count = read(peer, bytes, sizeof bytes);
                if (count <= 0) break;
                const std::scoped_lock lock(_lock);
                (replied ? _heard : _first).append(bytes, static_cast<size_t>(count));
                if (!std::exchange(replied, true)) write(peer, reply.data(), reply.size());
            }
            close(peer);
        });
    }
    ~ScriptedBroker() {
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
            if (poll(&watched, 1, 1) > 0) return true;
        }
        return false;
    }

    int _listener;
    uint16_t _port = 0;
    mutable std::mutex _lock;
    std::string _first;
    std::string _heard;
    std::jthread _thread;
};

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
    const std::shared_ptr<Mqtt> client = MqttClientFactory::CreateClient("", "player", "", "");
    std::vector<std::string> arrived;
    client->PublishArrived.Subscribe([&](const MqttParcel& parcel, bool& accepted) {
        arrived.push_back(parcel.payload);
        accepted = true;
    });
    client->InitClient("127.0.0.1", broker.Port(), std::nullopt, nullptr);

    // PUBREC for each of the three, and PUBCOMP for the PUBREL.
    const std::string acknowledgements = "\x50\x02\0\x09\x50\x02\0\x09\x70\x02\0\x09\x50\x02\0\x09"s;
    for (int attempt = 0; attempt < 5'000 && broker.Heard().size() < acknowledgements.size(); ++attempt) {
        usleep(1000);
        Step(0);
    }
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
    const std::shared_ptr<Mqtt> client = MqttClientFactory::CreateClient("", "player", "", "");
    client->PublishArrived.Subscribe(
        [&](const MqttParcel& parcel, bool& accepted) { accepted = parcel.payload == "yes"; });
    client->PublishArrived.Subscribe([&](const MqttParcel& parcel, bool&) {
        if (parcel.payload == "sub") throw InvalidOperationError("a listener that fails");
    });

    /// Takes what comes under its filter.
    struct Taker final : Tracked, ITopicSubscriber {
        bool OnPublishArrived(const MqttParcel&) override { return true; }
    } taker;
    client->InitClient("127.0.0.1", broker.Port(), std::nullopt, [&](NetWorkState state) {
        if (state == NetWorkState::Connecting) client->Subscribe({"s/+", QoS::AtLeastOnce}, &taker);
    });

    // The SUBSCRIBE, then PUBACKs for 6 and for 7, which the subscriber took though a listener failed; none for 5.
    const std::string subscribe =
        MessageFactory::Subscribe(1, std::vector<Subscription>{{"s/+", QoS::AtLeastOnce}}).Serialise();
    const std::string expected = subscribe + "\x40\x02\0\x06\x40\x02\0\x07"s;
    for (int attempt = 0; attempt < 5'000 && broker.Heard().size() < expected.size(); ++attempt) {
        usleep(1000);
        Step(0);
    }
    EXPECT_EQ(broker.Heard(), expected);
}

TEST_F(MqttSupport, ReadsConnectionStrings) {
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
    log.SetMaxSize(0);
    log.Write("later");
    EXPECT_THAT(ReadFile(first), testing::MatchesRegex("#\n# Creating new log\n#\n[^\n]* - \\[ERROR\\]loud\n"));
    EXPECT_THAT(ReadFile(log.Filename()), testing::EndsWith("[DEBUG]later\n"));
}

TEST_F(MqttSupport, FileLogByNameRotatesInTheCurrentFolder) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(DataPath());
    FileLog log("chat");
    std::filesystem::current_path(before);
    EXPECT_EQ(log.Filename(), DataPath() / "chat.log");
    EXPECT_EQ(log.Name(), "chat");
    EXPECT_EQ(log.Mode(), LogFileModes::ROTATE);
    EXPECT_EQ(log.MaxSize(), 1024);

    log.Write("first");
    log.SetMaxSize(0);
    log.Write("second");
    EXPECT_EQ(log.Filename(), DataPath() / "chat.log");
    EXPECT_THAT(ReadFile(log.Filename()), testing::MatchesRegex("[^\n]* - \\[DEBUG\\]second\n"));
}

TEST_F(MqttSupport, TheLogGoesNowhereUntilASinkIsSetAndKeepsTheOneItHas) {
    Log::Write(LogLevel::ERROR, "lost");
    ILog& first = Log::CreateLog("chat");
    EXPECT_NE(dynamic_cast<ConsoleLog*>(&first), nullptr);
    EXPECT_THROW(first.LoggingLevel(), NotSupportedError);

    Log::SetSink(std::make_unique<FileLog>(DataPath(), "chat"));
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
    Culture::SetCurrent(before);
    EXPECT_THAT(
        ReadFile(log.Filename()),
        testing::MatchesRegex("#\n# Creating new log\n#\n[0-9]+\\.[0-9]+\\.[0-9]+ - [0-9:]+ - \\[ERROR\\]loud\n"));
}

}  // namespace
}  // namespace karvex::net::mqtt
