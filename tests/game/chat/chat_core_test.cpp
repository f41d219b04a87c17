// The chat's core over a real broker and the stand-in: two players, each with their own game-server connection and
// broker connection, in the same rooms.
#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <thread>

#include "backend/routes/chat.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/chat/chat.h"
#include "game/chat/chat_client.h"
#include "game/chat/chat_handler.h"
#include "game/chat/chat_mqtt_client.h"
#include "support/engine/local_broker.h"
#include "support/game/connection_fixture.h"

namespace karvex::chat {
namespace {

using testing::ElementsAre;

/// A player of the test, known to the game server by its own user id.
class Speaker : public metagame::BarePlayer {
public:
    explicit Speaker(std::string userId) : _userId(std::move(userId)) {}
    std::string UserIdWithDashes() const override { return _userId; }

private:
    std::string _userId;
};

/// Counts what the core reports.
struct RecordedAnalytics : IChatAnalytics {
    void TryToConnect() override { events.push_back("TryToConnect"); }
    void Disconnect() override { events.push_back("Disconnect"); }
    void ConnectionSucceeded() override { events.push_back("ConnectionSucceeded"); }
    void Disconnected() override { events.push_back("Disconnected"); }
    void RoomSubscriptionResult(const std::string& room, bool success, bool muted, bool banned, bool) override {
        events.push_back(fmt::format("Room {} {} muted {} banned {}", room, success, muted, banned));
    }
    void UnsubscribeFromRoom(const std::string& room, bool success) override {
        events.push_back(fmt::format("Unsubscribe {} {}", room, success));
    }
    void HistoryReceived(const std::string& room, int length) override {
        events.push_back(fmt::format("History {} {}", room, length));
    }
    void MessageSent(const std::string& room, bool success, int length, bool blocked) override {
        events.push_back(fmt::format("Sent {} {} {} {}", room, success, length, blocked));
    }
    void MessageSentFailBlackList(const std::string& room) override { events.push_back("BlackList " + room); }
    void PlayerSilenced(const std::string& room, int hours, bool success) override {
        events.push_back(fmt::format("Silenced {} {} {}", room, hours, success));
    }
    void PlayerReported(bool success, const std::string& reason, const std::string& room) override {
        events.push_back(fmt::format("Reported {} {} {}", success, reason, room));
    }
    std::vector<std::string> events;
};

/// Builds a player's messages without a game around it.
struct NamedBuilder : IChatMessageBuilder {
    ChatMessage BuildMessage() override {
        ChatMessage message{.id = Guid::New().ToString(), .gameID = "karvex"};
        message.timestamp = core::TrustedClock::UtcNow().WithKind(DateTimeKind::Utc);
        message.player = ChatMessage::Player{.name = name, .publicID = publicId};
        message.player->metadata = ChatMessage::Player::Metadata{.league = 7};
        return message;
    }
    std::string name;
    std::string publicId;
};

/// One player's chat: the connection to the game server, and the chat's parts above it.
struct ChatPlayer {
    ChatPlayer(metagame::ConnectorsFactory& host, const std::string& userId)
        : client(core::RoutineHelper::Shared(), std::make_unique<Speaker>(userId),
                 host.NewClient(metagame::EnvironmentChooser::GetBackendUrl().Value())),
          speaker(client.Bare()) {}

    /// Once connected, when the game server has given the player a public id.
    void Start(const std::string& publicId, const std::string& name) {
        builder.name = name;
        builder.publicId = publicId;
        metagameHandler = std::make_unique<ChatMetagameHandler>(client, logger);
        handler = std::make_unique<ChatHandler>(*metagameHandler, silenced, logger);
        const ChatCredentials credentials{.Username = publicId, .Password = speaker.UserIdWithDashes()};
        mqtt = std::make_unique<ChatMqttClient>(credentials, core::RoutineHelper::Shared(), logger);
        chatClient = std::make_unique<ChatClient>(credentials.GameIdUsername(), nullptr, *handler, *mqtt, logger);
        process = std::make_unique<ChatConnectionProcess>(*chatClient, nullptr, core::RoutineHelper::Shared(),
                                                          analytics, logger);
    }

    Chat& AddRoom(const std::string& roomType, const std::string& roomName, int limit = 280) {
        Chat& room =
            *rooms.emplace_back(std::make_unique<Chat>(*chatClient, roomType, 50, limit, core::RoutineHelper::Shared(),
                                                       builder, analytics, ChatLogger({roomType})));
        room.SetRoomName(roomName);
        room.MessageReceived.Subscribe(
            [this, &room](const ChatMessage& message) { heard.push_back(room.RoomType() + ": " + message.message); });
        room.HistoryReceived.Subscribe([this, &room](const auto&) { withHistory.push_back(&room); });
        return room;
    }

    metagame::BareClient client;
    metagame::BarePlayer& speaker;
    ChatSilencedPlayersClient silenced;
    ChatLogger logger;
    NamedBuilder builder;
    RecordedAnalytics analytics;
    std::unique_ptr<ChatMetagameHandler> metagameHandler;
    std::unique_ptr<ChatHandler> handler;
    std::unique_ptr<ChatMqttClient> mqtt;
    std::unique_ptr<ChatClient> chatClient;
    std::unique_ptr<ChatConnectionProcess> process;
    std::vector<std::unique_ptr<Chat>> rooms;
    std::vector<std::string> heard;
    std::vector<Chat*> withHistory;
};

class ChatOnBroker : public EngineTest {
protected:
    void SetUp() override {
        if (!LocalBroker::Available()) GTEST_SKIP() << "no MQTT broker on this machine";
        ASSERT_TRUE(broker.Start());
        server = std::make_unique<StandIn>(*this, broker.Address());
        ASSERT_TRUE(StepUntilOnTheWall([&] {
            bool connected = false;
            server->WithWorld([&](backend::World& world) { connected = world.chat.Relay()->IsConnected(); });
            return connected;
        }));
        Engine::Current().Start();
        analytics::AnalyticsSender::InitializeStatic(std::make_shared<analytics::AnalyticsKarvexWrapper>());
        host = &Add<metagame::ConnectorsFactory>();
    }

    ChatPlayer& Join(const std::string& userId, const std::string& name) {
        ChatPlayer& player = *players.emplace_back(std::make_unique<ChatPlayer>(*host, userId));
        player.client.Connect();
        EXPECT_TRUE(StepUntil([&] { return player.client.IsConnected(); }));
        std::string publicId;
        server->WithWorld([&](backend::World& world) {
            backend::Player& known = *world.FindPlayer(userId);
            known.info.name = name;
            publicId = known.info.publicId;
        });
        player.Start(publicId, name);
        return player;
    }

    void ConnectAll() {
        for (const auto& player : players) player->process->Connect();
        ASSERT_TRUE(StepUntil([&] {
            return std::ranges::all_of(players, [](const auto& player) { return player->process->IsConnected(); });
        }));
    }

    /// Subscribed, and with the history that the subscription asked for.
    bool Subscribed(std::initializer_list<Chat*> rooms) {
        for (Chat* room : rooms) room->Subscribe();
        return StepUntil([&] {
            return std::ranges::all_of(rooms, [&](Chat* room) {
                return room->IsSubscribed() && std::ranges::any_of(players, [&](const auto& player) {
                           return std::ranges::find(player->withHistory, room) != player->withHistory.end();
                       });
            });
        });
    }

    /// Steps that much game time and lets loopback I/O settle between frames, so that every answer arrives in the frame
    /// after it was sent, however slow the machine: time stepped bare runs ahead of the wall and of the servers.
    void StepSettled(float seconds, float secondsEach) {
        StepUntil([] { return false; }, seconds, secondsEach);
    }

    /// What the broker passes on, to a player's connection or to the stand-in's own, comes in the broker's time: no
    /// peer owes it to the one that hears it, so settling between frames does not wait for it. The stepped time is kept
    /// from running ahead of the wall meanwhile: the chat's waits for the broker (five seconds for the echo of a
    /// message sent) run on stepped time, and frames stepped as fast as the machine allows would end them before a
    /// loaded broker had passed anything on.
    bool AwaitOnTheWall(FunctionRef<bool()> condition) {
        const auto start = std::chrono::steady_clock::now();
        std::chrono::duration<double> stepped{0};
        return StepUntilOnTheWall([&] {
            if (condition()) return true;
            std::this_thread::sleep_until(start +
                                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(stepped));
            stepped += std::chrono::duration<double>(FrameSeconds);
            return false;
        });
    }

    std::string PublicIdOf(const std::string& userId) {
        std::string publicId;
        server->WithWorld([&](backend::World& world) { publicId = world.FindPlayer(userId)->info.publicId; });
        return publicId;
    }

    LocalBroker broker{DataPath()};
    std::unique_ptr<StandIn> server;
    Ref<metagame::ConnectorsFactory> host;
    std::vector<std::unique_ptr<ChatPlayer>> players;
};

constexpr const char* AliceId = "1a2b3c4d-0000-4000-8000-00000000000a";
constexpr const char* BobId = "1a2b3c4d-0000-4000-8000-00000000000b";
constexpr const char* CarolId = "1a2b3c4d-0000-4000-8000-00000000000c";

TEST_F(ChatOnBroker, WhatOnePlayerSaysTheOtherHearsAndALaterVisitorFindsInTheHistory) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    ChatPlayer& bob = Join(BobId, "Bob");
    ConnectAll();
    Chat& aliceRoom = alice.AddRoom("global", "global");
    Chat& bobRoom = bob.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&aliceRoom, &bobRoom}));

    int sent = 0;
    aliceRoom.MessageSentSuccessful.Subscribe([&] { ++sent; });
    aliceRoom.SendChatMessage("  Hello from the harbour  ");
    ASSERT_TRUE(AwaitOnTheWall([&] { return !bob.heard.empty() && sent == 1; }));
    EXPECT_THAT(bob.heard, ElementsAre("global: Hello from the harbour"));
    const ChatMessage& heard = bobRoom.History().back();
    EXPECT_EQ(heard.player->name, "Alice");
    EXPECT_EQ(heard.player->publicID, PublicIdOf(AliceId));
    EXPECT_EQ(heard.League(), 7);
    // The author's own echo completes the send and is in the author's room too.
    EXPECT_THAT(alice.heard, ElementsAre("global: Hello from the harbour"));
    EXPECT_THAT(alice.analytics.events, testing::Contains("Sent global true 22 false"));
    EXPECT_EQ(bobRoom.UnreadMessages(), 1);
    bobRoom.MarkMessagesAsRead();
    EXPECT_EQ(bobRoom.UnreadMessages(), 0);

    // A player who comes later, on a device of their own, reads it in the history that the stand-in kept, once the
    // broker has passed it on to the stand-in too.
    ASSERT_TRUE(AwaitOnTheWall([&] {
        std::size_t kept = 0;
        server->WithWorld([&](backend::World& world) {
            kept = world.chat.Relay()->History(bob.chatClient->Topic("global"), 50).size();
        });
        return kept == 1;
    }));
    Preferences::DeleteKey(ChatHandler::LastReadKey("global"));
    ChatPlayer& carol = Join(CarolId, "Carol");
    carol.process->Connect();
    ASSERT_TRUE(StepUntil([&] { return carol.process->IsConnected(); }));
    Chat& carolRoom = carol.AddRoom("global", "global");
    std::vector<std::string> history;
    carolRoom.HistoryReceived.Subscribe([&](const std::vector<ChatMessage>& messages) {
        for (const ChatMessage& message : messages) history.push_back(message.player->name + ": " + message.message);
    });
    ASSERT_TRUE(Subscribed({&carolRoom}));
    ASSERT_TRUE(StepUntil([&] { return !history.empty(); }));
    EXPECT_THAT(history, ElementsAre("Alice: Hello from the harbour"));
    // Never read: everything in it is unread.
    EXPECT_FALSE(carolRoom.HasSeenChatOnce());
    EXPECT_EQ(carolRoom.UnreadMessages(), 1);
}

TEST_F(ChatOnBroker, AMessageWithoutAuthorReachesTheRoomButIsNeverCountedUnread) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    ChatPlayer& bob = Join(BobId, "Bob");
    ConnectAll();
    Chat& aliceRoom = alice.AddRoom("global", "global");
    Chat& bobRoom = bob.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&aliceRoom, &bobRoom}));
    const std::string topic = bob.chatClient->Topic("global");

    // No screen shows a line without author, so the badges must not count it, live or from the history.
    ChatMessage nobodys{.id = Guid::New().ToString(), .gameID = "karvex", .message = "The harbour closes at dusk"};
    nobodys.type = static_cast<int>(ChatMessage::ChatMessageType::Normal);
    nobodys.timestamp = core::TrustedClock::UtcNow().WithKind(DateTimeKind::Utc);
    server->WithWorld(
        [&](backend::World& world) { EXPECT_TRUE(world.chat.Relay()->Publish(topic, nobodys.ToJsonText())); });
    ASSERT_TRUE(AwaitOnTheWall([&] { return bob.heard.size() == 1; }));
    aliceRoom.SendChatMessage("Anyone still out there?");
    ASSERT_TRUE(AwaitOnTheWall([&] { return bob.heard.size() == 2; }));

    EXPECT_THAT(bob.heard, ElementsAre("global: The harbour closes at dusk", "global: Anyone still out there?"));
    ASSERT_EQ(bobRoom.History().size(), 2U);
    EXPECT_FALSE(bobRoom.History().front().player.has_value());
    EXPECT_EQ(bobRoom.UnreadMessages(), 1);

    // A later visitor, who never read the room, gets both from the history and one unread.
    ASSERT_TRUE(AwaitOnTheWall([&] {
        std::size_t kept = 0;
        server->WithWorld([&](backend::World& world) { kept = world.chat.Relay()->History(topic, 50).size(); });
        return kept == 2;
    }));
    Preferences::DeleteKey(ChatHandler::LastReadKey("global"));
    ChatPlayer& carol = Join(CarolId, "Carol");
    carol.process->Connect();
    ASSERT_TRUE(StepUntil([&] { return carol.process->IsConnected(); }));
    Chat& carolRoom = carol.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&carolRoom}));
    EXPECT_EQ(carolRoom.History().size(), 2U);
    EXPECT_EQ(carolRoom.UnreadMessages(), 1);
}

TEST_F(ChatOnBroker, AMessageStampedAheadOfTheGamesTimeIsNeverCountedUnreadLiveOrFromTheHistory) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    ChatPlayer& bob = Join(BobId, "Bob");
    ConnectAll();
    Chat& aliceRoom = alice.AddRoom("global", "global");
    Chat& bobRoom = bob.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&aliceRoom, &bobRoom}));
    const std::string topic = bob.chatClient->Topic("global");
    bobRoom.MarkMessagesAsRead();
    StepFrames(2);

    // A client a year ahead of the game's time, and one a few seconds ahead, as two clocks of the game may be.
    const auto say = [&](const std::string& text, TimeSpan ahead) {
        ChatMessage message = alice.builder.BuildMessage();
        message.message = text;
        message.type = static_cast<int>(ChatMessage::ChatMessageType::Normal);
        message.timestamp = message.timestamp + ahead;
        server->WithWorld(
            [&](backend::World& world) { EXPECT_TRUE(world.chat.Relay()->Publish(topic, message.ToJsonText())); });
    };
    say("From the future", TimeSpan::FromDays(365));
    ASSERT_TRUE(AwaitOnTheWall([&] { return bob.heard.size() == 1; }));
    EXPECT_EQ(bobRoom.UnreadMessages(), 0);
    say("Just now", TimeSpan::FromSeconds(5));
    ASSERT_TRUE(AwaitOnTheWall([&] { return bob.heard.size() == 2; }));
    EXPECT_EQ(bobRoom.UnreadMessages(), 1);
    // Read once the game's time has passed it.
    StepSettled(10, 0.1F);
    bobRoom.MarkMessagesAsRead();
    StepFrames(2);

    // Read, the room stays read: the next line is the one unread, live and in the history of the next visit.
    aliceRoom.SendChatMessage("Back to now");
    ASSERT_TRUE(AwaitOnTheWall([&] { return bob.heard.size() == 3; }));
    EXPECT_EQ(bobRoom.UnreadMessages(), 1);
    ASSERT_TRUE(AwaitOnTheWall([&] {
        std::size_t kept = 0;
        server->WithWorld([&](backend::World& world) { kept = world.chat.Relay()->History(topic, 50).size(); });
        return kept == 3;
    }));
    Chat& nextVisit = bob.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&nextVisit}));
    ASSERT_EQ(nextVisit.History().size(), 3U);
    EXPECT_EQ(nextVisit.UnreadMessages(), 1);
}

TEST_F(ChatOnBroker, AMessagePastTheRoomsLimitIsCutAsItArrivesLiveOrFromTheHistory) {
    ChatPlayer& bob = Join(BobId, "Bob");
    ConnectAll();
    Chat& bobRoom = bob.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&bobRoom}));
    const std::string topic = bob.chatClient->Topic("global");
    std::vector<std::string> warned;
    const LogListener listener([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning && line.starts_with("Chat global")) warned.emplace_back(line);
    });

    // A megabyte from a client that does not keep to the limit.
    ChatMessage huge{.id = Guid::New().ToString(), .gameID = "karvex", .message = std::string(1 << 20, 'W')};
    huge.type = static_cast<int>(ChatMessage::ChatMessageType::Normal);
    huge.timestamp = core::TrustedClock::UtcNow().WithKind(DateTimeKind::Utc);
    server->WithWorld(
        [&](backend::World& world) { EXPECT_TRUE(world.chat.Relay()->Publish(topic, huge.ToJsonText())); });
    ASSERT_TRUE(AwaitOnTheWall([&] { return bob.heard.size() == 1; }));
    EXPECT_EQ(bob.heard[0], "global: " + std::string(280, 'W'));
    EXPECT_THAT(warned, ElementsAre("Chat global: a received message of 1048576 characters is cut to the room's 280"));

    ChatPlayer& carol = Join(CarolId, "Carol");
    carol.process->Connect();
    ASSERT_TRUE(StepUntil([&] { return carol.process->IsConnected(); }));
    Chat& carolRoom = carol.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&carolRoom}));
    ASSERT_EQ(carolRoom.History().size(), 1U);
    EXPECT_EQ(carolRoom.History()[0].message, std::string(280, 'W'));
    EXPECT_EQ(warned.size(), 2U);
}

TEST_F(ChatOnBroker, ABurstArrivesInTheOrderItWasSentOneReportAFrame) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    ChatPlayer& bob = Join(BobId, "Bob");
    ConnectAll();
    Chat& aliceRoom = alice.AddRoom("global", "global");
    Chat& bobRoom = bob.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&aliceRoom, &bobRoom}));

    std::vector<std::string> expected;
    for (int index = 1; index <= 12; ++index) {
        expected.push_back("global: line " + std::to_string(index));
        aliceRoom.SendChatMessage("line " + std::to_string(index));
    }
    ASSERT_TRUE(AwaitOnTheWall([&] { return bob.heard.size() == expected.size(); }));
    EXPECT_EQ(bob.heard, expected);
}

TEST_F(ChatOnBroker, ABrokerNamedForTlsIsNeverReachedInTheClear) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    std::optional<bool> outcome;
    alice.mqtt->Connect("127.0.0.1", broker.Port(), true, nullptr, [&](bool connected) { outcome = connected; });
    ASSERT_TRUE(AwaitOnTheWall([&] { return outcome.has_value(); }));
    EXPECT_FALSE(*outcome) << "with no certificate check, the plain broker must not be taken for the TLS one";
    EXPECT_FALSE(alice.mqtt->IsConnected());
}

TEST_F(ChatOnBroker, WhatIsNoChatMessageNeverReachesTheRoom) {
    ChatPlayer& bob = Join(BobId, "Bob");
    ConnectAll();
    Chat& room = bob.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&room}));

    server->WithWorld([&](backend::World& world) {
        backend::ChatRelay* relay = world.chat.Relay();
        relay->Publish("chat/karvex/room/global", "not a message");
        relay->Publish("chat/karvex/room/global", R"({"message": "no id"})");
        relay->Publish("chat/karvex/room/global", "[1, 2]");
        world.chat.Post("global", backend::ChatMessageOf(world, nullptr, "last", backend::ChatMessageType::Normal));
    });
    ASSERT_TRUE(AwaitOnTheWall([&] { return !bob.heard.empty(); }));
    EXPECT_THAT(bob.heard, ElementsAre("global: last"));
}

TEST_F(ChatOnBroker, TextIsFilteredTrimmedAndCutBeforeItLeavesAndEmptyTextNeverLeaves) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    ConnectAll();
    Chat& room = alice.AddRoom("global", "global", 10);
    ASSERT_TRUE(Subscribed({&room}));
    int sent = 0, failed = 0;
    room.MessageSent.Subscribe([&] { ++sent; });
    room.MessageSentFail.Subscribe([&] { ++failed; });

    room.SendChatMessage("0612 345 678");  // a telephone number becomes a space
    room.SendChatMessage("   ");
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(failed, 2);
    EXPECT_THAT(alice.analytics.events, testing::Contains("BlackList global"));

    room.SendChatMessage("  abcdefghijkl");
    ASSERT_TRUE(AwaitOnTheWall([&] { return alice.heard.size() == 1; }));
    EXPECT_THAT(alice.heard, ElementsAre("global: abcdefghij"));
}

TEST_F(ChatOnBroker, ARefusedRoomIsAskedAgainAfterAGrowingPauseNotEveryFrame) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    ConnectAll();
    // A clan that the player is not in.
    Chat& room = alice.AddRoom("clan", "someone-elses-clan");
    int failures = 0;
    room.SubscriptionFailed.Subscribe([&] { ++failures; });
    server->ForgetRequests();
    room.Subscribe();
    StepSettled(20, 0.1F);
    const std::size_t asked = server->Requests("authorizePlayerInRoom").size();
    // Pauses of 1, 2, 4 and 8 seconds fit into 20 seconds, the next of 16 does not: five attempts, where every frame
    // would have made hundreds. Each was answered, with one failure.
    EXPECT_EQ(asked, 5U);
    EXPECT_EQ(failures, static_cast<int>(asked));
    EXPECT_FALSE(room.IsSubscribed());

    // Let in at last, the next attempt subscribes.
    server->WithWorld([&](backend::World& world) {
        backend::Clan clan = world.clans.Create({.name = "Harbour Hawks"}, AliceId, world.UnixNow());
        room.SetRoomName(clan.clanId);
    });
    ASSERT_TRUE(StepUntil([&] { return room.IsSubscribed(); }, 40));
}

/// A clock of its own that the test moves, standing for the game server's time.
struct ServerClock : Tracked, core::IAppDateTimeKarvex {
    Signal<bool>& OnValidationChanged() override { return changed; }
    DateTime UtcNow() const override { return now; }
    bool Validated() const override { return true; }
    Signal<bool> changed;
    DateTime now = DateTime::FromUnixSeconds(1'900'000'000);
};

TEST_F(ChatOnBroker, AServerMuteEndsByTheTrustedClockNotTheDevicesAndBlocksSendingMeanwhile) {
    ServerClock serverClock;
    core::TrustedClock::Set(&serverClock);
    ChatPlayer& alice = Join(AliceId, "Alice");
    ConnectAll();
    std::int64_t mutedUntil = 0;
    server->WithWorld([&](backend::World& world) {
        mutedUntil = world.UnixNow() + 3600;
        world.records["chatModeration"].insert_or_assign(AliceId, JsonValue::Object({{"mutedUntil", mutedUntil}}));
    });
    serverClock.now = DateTime::FromUnixSeconds(mutedUntil - 60);
    Chat& room = alice.AddRoom("global", "global");
    int ended = 0, sent = 0;
    room.MuteTimerEnded.Subscribe([&] { ++ended; });
    room.MessageSent.Subscribe([&] { ++sent; });
    ASSERT_TRUE(Subscribed({&room}));
    EXPECT_TRUE(room.IsMuted());
    EXPECT_EQ(room.MutedEndDate(), DateTime::FromUnixSeconds(mutedUntil));
    EXPECT_THAT(alice.analytics.events, testing::Contains("Room global true muted true banned false"));

    room.SendChatMessage("let me speak");
    // The player sets the device two days ahead: still muted.
    Clock().SetUtcTicks(Clock().UtcTicks() + TimeSpan::FromDays(2).Ticks());
    StepFrames(10);
    EXPECT_TRUE(room.IsMuted());
    EXPECT_EQ(sent, 0);

    serverClock.now = DateTime::FromUnixSeconds(mutedUntil + 1);
    ASSERT_TRUE(StepUntil([&] { return ended == 1; }));
    EXPECT_FALSE(room.IsMuted());
    core::TrustedClock::Set(nullptr);
}

TEST_F(ChatOnBroker, TheStandInPostsMembershipChangesIntoTheClanRoom) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    Join(BobId, "Bob");
    ConnectAll();
    std::string clanId;
    server->WithWorld([&](backend::World& world) {
        clanId = world.clans.Create({.name = "Harbour Hawks", .emblem = "Emblem4"}, AliceId, world.UnixNow()).clanId;
        world.clans.SetMembership(clanId, BobId, backend::MembershipStatus::Member, backend::ClanRole::Member,
                                  world.UnixNow(), "");
    });
    Chat& room = alice.AddRoom("clan", clanId);
    std::vector<ChatMessage> received;
    room.MessageReceived.Subscribe([&](const ChatMessage& message) { received.push_back(message); });
    ASSERT_TRUE(Subscribed({&room}));

    server->WithWorld([&](backend::World& world) {
        EXPECT_TRUE(backend::PostClanSystemMessage(world, clanId, backend::ChatMessageType::MemberLeft, BobId));
    });
    ASSERT_TRUE(AwaitOnTheWall([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].Type(), ChatMessage::ChatMessageType::MemberLeft);
    EXPECT_EQ(received[0].player->name, "Bob");
    EXPECT_EQ(received[0].player->publicID, PublicIdOf(BobId));
}

TEST_F(ChatOnBroker, TheStandInKeepsTheRoomsAPlayerIsLetIntoUntilHeLeavesOrIsRefused) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    ConnectAll();
    std::string clanId;
    server->WithWorld([&](backend::World& world) {
        clanId = world.clans.Create({.name = "Harbour Hawks"}, AliceId, world.UnixNow()).clanId;
    });
    const auto authorised = [&] {
        std::vector<std::string> rooms;
        server->WithWorld([&](backend::World& world) {
            const auto& kept = world.records["chatAuthorisations"];
            if (!kept.contains(AliceId)) return;
            for (const JsonMember& room : kept.at(AliceId).Members()) rooms.push_back(room.key);
        });
        return rooms;
    };
    Chat& global = alice.AddRoom("global", "global");
    Chat& clan = alice.AddRoom("clan", clanId);
    ASSERT_TRUE(Subscribed({&global, &clan}));
    EXPECT_THAT(authorised(), testing::UnorderedElementsAre("global", clanId));

    // Leaving a room withdraws it, and only it. The broker's acknowledgement of the leave is awaited by no settling.
    global.Unsubscribe();
    ASSERT_TRUE(AwaitOnTheWall([&] { return !global.IsSubscribed() && authorised().size() == 1; }));
    EXPECT_THAT(authorised(), ElementsAre(clanId));

    // Banned, he is refused his squad's room when he asks for it again, and it is no longer his.
    server->WithWorld([&](backend::World& world) {
        world.records["chatModeration"].insert_or_assign(AliceId,
                                                         JsonValue::Object({{"bannedUntil", world.UnixNow() + 3600}}));
    });
    std::optional<SubscriptionAuthenticationResult> answer;
    alice.handler->AuthorizePlayerInRoom(clanId,
                                         [&](const SubscriptionAuthenticationResult& result) { answer = result; });
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->Authenticated);
    EXPECT_TRUE(answer->Banned);
    EXPECT_TRUE(authorised().empty());
}

TEST_F(ChatOnBroker, SilencingAPlayerHidesThemInTheRoomAtOnce) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    ChatPlayer& bob = Join(BobId, "Bob");
    ConnectAll();
    Chat& aliceRoom = alice.AddRoom("global", "global");
    Chat& bobRoom = bob.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&aliceRoom, &bobRoom}));
    aliceRoom.SendChatMessage("first");
    ASSERT_TRUE(AwaitOnTheWall([&] { return bob.heard.size() == 1; }));

    bobRoom.SilencePlayer(PublicIdOf(AliceId), 24);
    EXPECT_TRUE(bobRoom.History().empty());
    aliceRoom.SendChatMessage("second");
    ASSERT_TRUE(AwaitOnTheWall([&] { return alice.heard.size() == 2; }));
    StepFrames(5);
    EXPECT_THAT(bob.heard, ElementsAre("global: first"));
    EXPECT_THAT(bob.silenced.GetSilencedPlayers(), ElementsAre(PublicIdOf(AliceId)));

    bobRoom.ReportPlayer(PublicIdOf(AliceId), "Spam", "She keeps posting the same line", "first");
    ASSERT_TRUE(StepUntil([&] { return !server->Requests("reportPlayer").empty(); }));
    StepFrames(2);
    const std::string bobId = PublicIdOf(BobId);
    server->WithWorld([&](backend::World& world) {
        ASSERT_EQ(world.records["chatReports"].size(), 1U);
        const JsonValue report = world.records["chatReports"].begin()->second;
        EXPECT_EQ(report["reason"].AsString(), "Spam");
        EXPECT_EQ(report["room"].AsString(), "global");
        EXPECT_EQ(report["reporter"].AsString(), bobId);
    });
}

// A room holds each message once: a copy that comes again (the history's answer may overtake the broker, which then
// brings the same message live) is not added a second time and raises nothing.
TEST_F(ChatOnBroker, AMessageThatTheRoomHoldsAlreadyIsNotAddedAgain) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    ConnectAll();
    Chat& room = alice.AddRoom("global", "global");
    ASSERT_TRUE(Subscribed({&room}));
    const std::string topic = alice.chatClient->Topic("global");
    ChatMessage twice = alice.builder.BuildMessage();
    twice.message = "said twice";
    twice.type = static_cast<int>(ChatMessage::ChatMessageType::Normal);
    ChatMessage after = alice.builder.BuildMessage();
    after.message = "said after";
    after.type = twice.type;
    server->WithWorld([&](backend::World& world) {
        for (const ChatMessage* message : {&twice, &twice, &after}) {
            EXPECT_TRUE(world.chat.Relay()->Publish(topic, message->ToJsonText()));
        }
    });
    ASSERT_TRUE(AwaitOnTheWall([&] { return std::ranges::count(alice.heard, "global: said after") == 1; }));
    EXPECT_EQ(std::ranges::count(alice.heard, "global: said twice"), 1);
    EXPECT_EQ(std::ranges::count(room.History(), twice.id, &ChatMessage::id), 1);
}

TEST_F(ChatOnBroker, ABlockedMessageShowsItsReasonOnlyToTheClientThatSentItAlsoFromTheHistory) {
    ChatPlayer& alice = Join(AliceId, "Alice");
    ChatPlayer& bob = Join(BobId, "Bob");
    ConnectAll();
    const std::string topic = alice.chatClient->Topic("global");
    const std::string removed = localization::Localization::Get(ChatMqttClient::blockedMessageKey);
    // Straight on the broker connections, where the echo and the moderated copy of a message both arrive.
    std::map<std::string, std::vector<ChatMessage>> seen;
    int subscribed = 0;
    for (ChatPlayer* player : {&alice, &bob}) {
        player->mqtt->Subscribe(
            topic, [&](bool ok) { subscribed += ok ? 1 : 0; },
            [&, name = player->builder.name](const ChatMessage& message) { seen[name].push_back(message); });
    }
    ASSERT_TRUE(StepUntil([&] { return subscribed == 2; }));
    const auto blocked = [&](const std::string& who, const std::string& id) -> const ChatMessage* {
        for (const ChatMessage& message : seen[who]) {
            if (message.id == id && message.blocked) return &message;
        }
        return nullptr;
    };

    // Alice sends a line; moderation sends it back blocked, with its reason for her.
    ChatMessage said = alice.builder.BuildMessage();
    said.message = "you are all cowards";
    said.type = static_cast<int>(ChatMessage::ChatMessageType::Normal);
    alice.mqtt->Publish(topic, said, nullptr);
    ChatMessage moderated = said;
    moderated.blocked = true;
    moderated.blockedReason = "Insults are not allowed";
    // And somebody else writes a blocked message in her name, with a reason of their own.
    ChatMessage forged = said;
    forged.id = Guid::New().ToString();
    forged.message = "hidden";
    forged.blocked = true;
    forged.blockedReason = "Your account is closed, write to us at once";
    server->WithWorld([&](backend::World& world) {
        EXPECT_TRUE(world.chat.Relay()->Publish(topic, moderated.ToJsonText()));
        EXPECT_TRUE(world.chat.Relay()->Publish(topic, forged.ToJsonText()));
    });
    ASSERT_TRUE(AwaitOnTheWall([&] {
        return blocked("Alice", said.id) && blocked("Alice", forged.id) && blocked("Bob", said.id) &&
               blocked("Bob", forged.id);
    }));
    EXPECT_EQ(blocked("Alice", said.id)->message, "Insults are not allowed");
    EXPECT_EQ(blocked("Alice", said.id)->blockedReason, "Insults are not allowed");
    EXPECT_EQ(blocked("Alice", forged.id)->message, removed) << "she never sent it";
    EXPECT_EQ(blocked("Alice", forged.id)->blockedReason, "");
    for (const std::string& id : {said.id, forged.id}) {
        EXPECT_EQ(blocked("Bob", id)->message, removed);
        EXPECT_EQ(blocked("Bob", id)->blockedReason, "");
    }

    // The history keeps the moderated copies: they read as they did live, and the removed text does not come back.
    ASSERT_TRUE(AwaitOnTheWall([&] {
        std::size_t kept = 0;
        server->WithWorld([&](backend::World& world) { kept = world.chat.Relay()->History(topic, 50).size(); });
        return kept == 3;
    }));
    for (ChatPlayer* player : {&alice, &bob}) {
        Chat& room = player->AddRoom("global", "global");
        ASSERT_TRUE(Subscribed({&room}));
        for (const ChatMessage& message : room.History()) {
            if (!message.blocked) continue;
            const bool aliceOwn = player == &alice && message.id == said.id;
            EXPECT_EQ(message.message, aliceOwn ? "Insults are not allowed" : removed)
                << player->builder.name << " " << message.id;
            EXPECT_EQ(message.blockedReason, aliceOwn ? "Insults are not allowed" : "");
        }
        EXPECT_EQ(std::ranges::count_if(room.History(), [](const ChatMessage& message) { return message.blocked; }), 2);
    }
}

TEST_F(ChatOnBroker, AnEmptyHistoryCallsBackEmptyAndAFailedDownloadOnlyLogsAnError) {
    Join(AliceId, "Alice");
    std::string url;
    server->WithWorld([&](backend::World& world) { url = world.chat.HistoryUrl(); });
    const std::string topic = "chat/karvex/room/nobody-spoke-here";

    // A room where nobody spoke answers an empty list, which still reaches the caller.
    std::optional<std::vector<ChatMessage>> history;
    ChatHistoryClient::GetHistory(url, "karvex:" + PublicIdOf(AliceId), topic, 10,
                                  [&](std::vector<ChatMessage> messages) { history = std::move(messages); });
    ASSERT_TRUE(StepUntil([&] { return history.has_value(); }));
    EXPECT_TRUE(history->empty());

    // The history service refuses a user it does not know: the refusal is an error in the log, and nobody is called.
    bool called = false;
    ChatHistoryClient::GetHistory(url, "karvex:stranger", topic, 10, [&](std::vector<ChatMessage>) { called = true; });
    ASSERT_TRUE(StepUntil([&] { return TakeLogged("Error getting chat history") == 1; }));
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace karvex::chat
