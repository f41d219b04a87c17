#include <gmock/gmock.h>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/http/http.h"
#include "engine/http/network_io.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/framework/stand_in.h"

#include "backend/routes.h"

namespace karvex::backend {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Routes of the kind that the features write, on routes of their own.

JsonValue PushToTheAsker(const Call& call) {
    call.Push("test.news", JsonValue::Object({{"to", "asker"}}));
    return {};
}

JsonValue PushToAPlayer(const Call& call) {
    call.PushTo(call.body["userId"].AsString(), "test.news", JsonValue::Object({{"to", "player"}}));
    return {};
}

JsonValue PushToEveryone(const Call& call) {
    call.PushToAll("test.news", JsonValue::Object({{"to", "everyone"}}));
    return {};
}

JsonValue PushLater(const Call& call) {
    const std::string from = call.CurrentPlayer().info.userId;
    call.After(call.body["seconds"].AsDouble(), [from](const Call& later) {
        later.Push("test.news", JsonValue::Object({{"to", "asker later"}}));
        later.PushToAll("test.news", JsonValue::Object({{"to", "everyone later"}, {"from", from}}));
    });
    return {};
}

/// What it answers is read when the answer goes out.
JsonValue AnswerLater(const Call& call) {
    call.AnswerAfter(call.body["seconds"].AsDouble(), [](const Call& later) {
        if (later.CurrentPlayer().info.gems < 0) throw Refusal("KVX-403", "in debt");
        return JsonValue::Object({{"gems", later.CurrentPlayer().info.gems}});
    });
    return JsonValue::Object({{"gems", "never sent"}});
}

/// Slow to act on, as a busy server is: tells everyone when it heard.
JsonValue Told(const Call& call) {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    call.PushToAll("test.news", JsonValue::Object({{"round", call.body["round"]},
                                                   {"heardAt", call.world.Now().ToUnixMilliseconds()}}));
    return {};
}

/// Slower to act on than a settling driver waits for a silent peer, as a loaded machine makes the stand-in.
JsonValue Pondered(const Call& call) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return JsonValue::Object({{"pondered", call.body["question"]}});
}

/// Keeps the game server's thread busy, past the patience that a settling driver has for a silent peer, and says when
/// it has begun.
std::atomic<bool> isBusy = false;
JsonValue Busy(const Call&) {
    isBusy = true;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return {};
}

/// A web route as slow, on the web server's thread for the request.
WebAnswer SlowWeb(const WebCall&) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    return WebAnswer::Json(JsonValue::Object({{"slow", true}}));
}

JsonValue FindMatch(const Call& call) {
    const Match& match = call.matches.Create({call.CurrentPlayer().info.userId, "bot"}, call.world.Now());
    call.After(2, [matchId = match.id](const Call& later) {
        later.Push("metagame.testMatchmaking.matchFound",
                   JsonValue::Object({{"host", later.matches.Address()}, {"matchId", matchId}}));
    });
    return JsonValue::Object({{"estimatedTimeout", 2}});
}

struct Shots {
    int count = 0;
};

JsonValue JoinMatch(const Call& call) {
    const Match& match = call.JoinMatch(call.body["matchId"].AsString(), call.body["playerId"].AsString());
    call.PushToMatch(match.id, "match.testMatch.joined", JsonValue::Object({{"playerId", call.session.userId}}));
    return {};
}

/// A bot answers each shot a second later, for as long as the match lasts.
JsonValue Shoot(const Call& call) {
    call.AfterInMatch(1, call.CurrentMatch().id, [](const Call& later, Match& match) {
        later.PushToMatch(match.id, "match.testMatch.shotBack", JsonValue::Object({{"from", "bot"}}));
    });
    return JsonValue::Object({{"shots", ++call.CurrentMatch().StateAs<Shots>().count}});
}

JsonValue EndMatch(const Call& call) {
    call.matches.End(call.CurrentMatch().id);
    return {};
}

KARVEX_ROUTE("metagame.testPushes.asker", PushToTheAsker);
KARVEX_ROUTE("metagame.testPushes.player", PushToAPlayer);
KARVEX_ROUTE("metagame.testPushes.everyone", PushToEveryone);
KARVEX_ROUTE("metagame.testPushes.later", PushLater);
KARVEX_ROUTE("metagame.testPushes.slow", AnswerLater);
KARVEX_ROUTE("metagame.testPushes.told", Told);
KARVEX_ROUTE("metagame.testPushes.pondered", Pondered);
KARVEX_ROUTE("metagame.testPushes.busy", Busy);
KARVEX_WEB_ROUTE("GET /testPushes/slow", SlowWeb);
KARVEX_ROUTE("metagame.testMatchmaking.findMatch", FindMatch);
KARVEX_MATCH_ROUTE("match.testMatch.join", JoinMatch);
KARVEX_MATCH_ROUTE("match.testMatch.shoot", Shoot);
KARVEX_MATCH_ROUTE("match.testMatch.end", EndMatch);

constexpr const char* Ann = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* Ben = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

/// One of the game's sockets, with what it has been answered and pushed.
struct Client {
    Client(TestEngine& engine, const std::string& address) : engine(engine), socket(address, std::nullopt) {
        socket.Connect({});
        EXPECT_TRUE(engine.StepUntil([&] { return socket.IsConnected(); }));
    }

    JsonValue Ask(const std::string& route, const JsonValue& body = JsonValue::Object()) {
        std::optional<JsonValue> answer;
        socket.SendRequest(route, body, [&](const JsonValue& json) { answer = json; });
        EXPECT_TRUE(engine.StepUntil([&] { return answer.has_value(); }));
        return answer.value_or(JsonValue());
    }

    /// Pushes that go to other connections than the asker's may come some frames after its answer.
    void AwaitPushes(std::size_t count) {
        // The stand-in pushes from a thread of its own, which no number of stepped frames waits for.
        EXPECT_TRUE(engine.StepUntilOnTheWall([&] { return pushes.size() >= count; })) << pushes.size();
    }

    void Listen(const std::string& route) {
        socket.RegisterPushListener(route, [this](const JsonValue& body) { pushes.push_back(body.Dump()); });
    }

    TestEngine& engine;
    net::PelornClientWrapper socket;
    std::vector<std::string> pushes;
};

class Pushes : public EngineTest {
protected:
    std::unique_ptr<Client> SignIn(const std::string& userId, int gems = 0) {
        const JsonValue player = JsonValue::Object({{"userId", userId}, {"gems", gems}});
        const auto transfer =
            http::Send({.method = "POST",
                        .url = server.Url() + "player/create",
                        .body = JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump()});
        EXPECT_TRUE(StepUntil([&] { return transfer->IsDone(); }));
        auto client = std::make_unique<Client>(*this, server.SocketAddress());
        EXPECT_EQ(client->Ask("metagame.playerHandler.authenticate", JsonValue::Object({{"userId", userId}}))["code"]
                      .AsString(),
                  "KVX-200");
        client->Listen("test.news");
        return client;
    }

    StandIn server{*this};
};

TEST_F(Pushes, ReachTheAskerOnePlayerOrEveryoneRightAfterTheAnswer) {
    const auto ann = SignIn(Ann);
    const auto ben = SignIn(Ben);
    const auto bensSecondDevice = SignIn(Ben);

    // The push is there when the answer is: it follows it on the same turn of the server.
    ann->Ask("metagame.testPushes.asker");
    ann->AwaitPushes(1);
    EXPECT_THAT(ann->pushes, ElementsAre(R"({"to":"asker"})"));
    EXPECT_THAT(ben->pushes, IsEmpty());

    ann->Ask("metagame.testPushes.player", JsonValue::Object({{"userId", Ben}}));
    ann->Ask("metagame.testPushes.everyone");
    ann->AwaitPushes(2);
    EXPECT_THAT(ann->pushes, ElementsAre(R"({"to":"asker"})", R"({"to":"everyone"})"));
    for (Client* bens : {ben.get(), bensSecondDevice.get()}) {
        bens->AwaitPushes(2);
        EXPECT_THAT(bens->pushes, ElementsAre(R"({"to":"player"})", R"({"to":"everyone"})"));
    }
}

TEST_F(Pushes, ScheduledOnTheStandInsClock) {
    const auto ann = SignIn(Ann);
    const auto ben = SignIn(Ben);
    ann->Ask("metagame.testPushes.later", JsonValue::Object({{"seconds", 5}}));
    server.Run(4.8F);
    EXPECT_THAT(ann->pushes, IsEmpty());
    server.Run(0.4F);
    ann->AwaitPushes(2);
    ben->AwaitPushes(1);
    EXPECT_THAT(ann->pushes,
                ElementsAre(R"({"to":"asker later"})", fmt::format(R"({{"to":"everyone later","from":"{}"}})", Ann)));
    EXPECT_THAT(ben->pushes, ElementsAre(fmt::format(R"({{"to":"everyone later","from":"{}"}})", Ann)));

    // Work left by a connection that has closed still runs; only the pushes to that connection are lost.
    ann->Ask("metagame.testPushes.later", JsonValue::Object({{"seconds", 1}}));
    ann->socket.Dispose();
    server.Run(1.2F);
    ben->AwaitPushes(2);
    EXPECT_EQ(ben->pushes.size(), 2U);
}

/// As the standalone stand-in runs: on the machine's clock, with no host to call `Update`.
TEST_F(Pushes, RunOnTheirOwnOnTheMachinesClock) {
    Backend standalone(Options{});
    const JsonValue player = JsonValue::Object({{"userId", Ann}});
    const auto created =
        http::Send({.method = "POST",
                    .url = standalone.Url() + "player/create",
                    .body = JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump()});
    ASSERT_TRUE(StepUntil([&] { return created->IsDone(); }));
    Client ann(*this, standalone.SocketAddress());
    ann.Ask("metagame.playerHandler.authenticate", JsonValue::Object({{"userId", Ann}}));
    ann.Listen("test.news");
    ann.Ask("metagame.testPushes.later", JsonValue::Object({{"seconds", 0.05}}));
    EXPECT_TRUE(StepUntilOnTheWall([&] { return ann.pushes.size() == 2; }));
}

// A stepped run comes out the same however slow the server is: what a frame sends, even with no answer to wait for, is
// acted on at that frame's time, and what it makes the server push reaches every connection in the next frame.
TEST_F(Pushes, ANotifyIsActedOnAtItsFramesTimeAndItsPushesComeInTheNextFrame) {
    const auto ann = SignIn(Ann);
    const auto ben = SignIn(Ben);
    for (int round = 0; round < 4; ++round) {
        std::int64_t sentAt = 0;
        server.WithWorld([&](World& world) { sentAt = world.Now().ToUnixMilliseconds(); });
        ann->socket.SendNotify("metagame.testPushes.told", JsonValue::Object({{"round", round}}));
        // As a driver steps: only the settling stands between the frame that sent and the clock's moving on.
        network_io::Settle();
        Step(0.1F);
        const std::string heard = fmt::format(R"({{"round":{},"heardAt":{}}})", round, sentAt);
        ASSERT_EQ(ann->pushes.size(), round + 1U);
        ASSERT_EQ(ben->pushes.size(), round + 1U);
        EXPECT_EQ(ann->pushes.back(), heard);
        EXPECT_EQ(ben->pushes.back(), heard);
    }
}

// A stand-in of this process that has yet to act on a request is waited for however long it takes, not given up on as
// a silent peer: the clock does not move on meanwhile, so the answer comes in the next frame and never times out. One
// that has dropped the request owes nothing that it knows of, and costs a second's wait, as a silent peer does.
TEST_F(Pushes, AStandInThatHasYetToActIsWaitedForAndOneThatDroppedTheRequestIsNot) {
    // Declared before the socket: the request that is dropped is still waiting when the socket goes, and is answered
    // then, as it ends.
    std::optional<JsonValue> answer;
    const auto ann = SignIn(Ann);
    const auto ask = [&] {
        answer.reset();
        ann->socket.SendRequest("metagame.testPushes.pondered", JsonValue::Object({{"question", 42}}),
                                [&](const JsonValue& json) { answer = json; });
        const auto start = std::chrono::steady_clock::now();
        network_io::Settle();
        Step(0.1F);
        return std::chrono::steady_clock::now() - start;
    };
    ask();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ((*answer)["code"].AsString(), "KVX-200");
    EXPECT_EQ((*answer)["pondered"].AsInt(), 42);

    server.Script("metagame.testPushes.pondered", Reply::Drop());
    EXPECT_LT(ask(), std::chrono::seconds(10));
    EXPECT_FALSE(answer.has_value());
}

// A connection that the stand-in of this process has yet to take, because its thread is busy, and a web request that it
// has yet to answer are waited for however long that takes, as an answer owed is: the next frame has them. A web
// request that it lets go unanswered owes nothing, and is not waited for.
TEST_F(Pushes, AConnectionAndAWebRequestThatTheStandInHasYetToTakeAreWaitedFor) {
    const auto ann = SignIn(Ann);
    isBusy = false;
    ann->socket.SendRequest("metagame.testPushes.busy", JsonValue::Object(), [](const JsonValue&) {});
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         !isBusy && std::chrono::steady_clock::now() < end;)
        network_io::Pump();
    ASSERT_TRUE(isBusy);
    // Ann's answer is no longer awaited; only Ben's connection, which the busy thread is yet to take, is.
    ann->socket.Dispose();
    net::PelornClientWrapper ben(server.SocketAddress(), std::nullopt);
    ben.Connect({});
    network_io::Settle();
    Step(0.1F);
    EXPECT_TRUE(ben.IsConnected());

    std::shared_ptr<HttpTransfer> transfer = http::Get(server.Url() + "testPushes/slow", {});
    network_io::Settle();
    Step(0.1F);
    ASSERT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->Response().status, 200);
    EXPECT_EQ(JsonValue::Parse(transfer->Response().body)["slow"].AsBool(), true);

    server.Script("GET /testPushes/slow", Reply::Drop());
    transfer = http::Get(server.Url() + "testPushes/slow", {});
    const auto start = std::chrono::steady_clock::now();
    network_io::Settle();
    Step(0.1F);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(transfer->IsDone());
}

// A web answer held back on the stand-in's clock is not waited for while it is held, and is owed once the clock has
// reached it: it comes in the frame after it is due, however long the server's thread then takes to serve it.
TEST_F(Pushes, AHeldWebAnswerComesInTheFrameAfterItIsDueHoweverSlowTheServer) {
    server.Script("GET /testPushes/slow", Reply::Delay(1).Times(1));
    const std::shared_ptr<HttpTransfer> transfer = http::Get(server.Url() + "testPushes/slow", {});
    server.Run(0.9F);
    EXPECT_FALSE(transfer->IsDone());
    server.Run(0.3F);
    ASSERT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->Response().status, 200);
    EXPECT_EQ(JsonValue::Parse(transfer->Response().body)["slow"].AsBool(), true);
}

TEST_F(Pushes, AnAnswerForLaterIsWorkedOutWhenItIsSent) {
    const auto ann = SignIn(Ann, 7);
    std::optional<JsonValue> answer;
    ann->socket.SendRequest("metagame.testPushes.slow", JsonValue::Object({{"seconds", 3}}),
                            [&](const JsonValue& json) { answer = json; });
    server.Run(2.8F);
    EXPECT_FALSE(answer.has_value());
    server.WithWorld([](World& world) { world.FindPlayer(Ann)->info.gems = 9; });
    server.Run(0.4F);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ((*answer)["gems"].AsInt(), 9);

    server.WithWorld([](World& world) { world.FindPlayer(Ann)->info.gems = -1; });
    answer.reset();
    ann->socket.SendRequest("metagame.testPushes.slow", JsonValue::Object({{"seconds", 1}}),
                            [&](const JsonValue& json) { answer = json; });
    server.Run(1.2F);
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ((*answer)["code"].AsString(), "KVX-403");
}

TEST_F(Pushes, AMatchIsPlayedOnTheAddressThatTheGameServerSends) {
    const auto ann = SignIn(Ann);
    ann->Listen("metagame.testMatchmaking.matchFound");
    EXPECT_EQ(ann->Ask("metagame.testMatchmaking.findMatch")["estimatedTimeout"].AsInt(), 2);
    server.Run(2.2F);
    ann->AwaitPushes(1);
    ASSERT_EQ(ann->pushes.size(), 1U);
    const JsonValue found = JsonValue::Parse(ann->pushes[0]);
    EXPECT_EQ(found["host"].AsString(), server.MatchAddress());

    Client match(*this, found["host"].AsString());
    match.Listen("match.testMatch.joined");
    const auto join = [&](const std::string& matchId, const std::string& playerId) {
        return match
            .Ask("match.testMatch.join", JsonValue::Object({{"matchId", matchId}, {"playerId", playerId}}))["code"]
            .AsString();
    };
    EXPECT_EQ(match.Ask("match.testMatch.shoot")["code"].AsString(), "KVX-401");
    EXPECT_EQ(join("match-99", Ann), "KVX-404");
    EXPECT_EQ(join(found["matchId"].AsString(), Ben), "KVX-403");
    EXPECT_EQ(join(found["matchId"].AsString(), Ann), "KVX-200");
    match.AwaitPushes(1);
    EXPECT_THAT(match.pushes, ElementsAre(fmt::format(R"({{"playerId":"{}"}})", Ann)));

    // The match keeps its own state, and the two servers keep their routes apart.
    match.Listen("match.testMatch.shotBack");
    EXPECT_EQ(match.Ask("match.testMatch.shoot")["shots"].AsInt(), 1);
    EXPECT_EQ(match.Ask("match.testMatch.shoot")["shots"].AsInt(), 2);
    server.Run(1.2F);
    match.AwaitPushes(3);
    server.PushToMatch("match-99", "match.testMatch.shotBack", JsonValue::Object());  // no one there
    server.PushToMatch(found["matchId"].AsString(), "match.testMatch.shotBack", JsonValue::Object({{"from", "test"}}));
    match.AwaitPushes(4);
    EXPECT_EQ(match.pushes.back(), R"({"from":"test"})");
    EXPECT_EQ(match.Ask("metagame.testPushes.asker")["code"].AsString(), "KVX-404");
    EXPECT_EQ(ann->Ask("match.testMatch.shoot")["code"].AsString(), "KVX-404");

    // A shot just before the end is not answered after it.
    match.Ask("match.testMatch.shoot");
    EXPECT_EQ(match.Ask("match.testMatch.end")["code"].AsString(), "KVX-200");
    server.Run(1.2F);
    EXPECT_EQ(match.Ask("match.testMatch.shoot")["code"].AsString(), "KVX-401");
    server.WithMatches([](Matches& matches) { EXPECT_EQ(matches.Count(), 0U); });
    EXPECT_EQ(match.pushes.size(), 4U);
}

}  // namespace
}  // namespace karvex::backend
