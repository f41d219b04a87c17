/*
 * Runs an ArenaMatchHandler against a fake connection, so that joining, pushes, loss and
 * reconnection are checked without a network. A test calls JoinMatch on the handler, then the
 * fixture's Join waits for the connection attempt, completes it and answers the join request.
 * After that the test pushes messages or drops the connection on the fake, and the handler's
 * signals land in the fixture's counters and lists. Reconnection waits pass in stepped engine
 * time, so a retry appears only once a test steps far enough.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/metagame/connection/backoff_delayer.h"
#include "game/pvp/match/arena_match_handler.h"
#include "game/pvp/match/arena_match_socket_handler.h"
#include "support/engine/engine_test.h"

namespace karvex::pvp {
namespace {

/// A match server's connection that the test drives: it connects when told, keeps what is sent and the listeners.
class FakeClient : public net::IManagedSocketHandler {
public:
    struct Sent {
        std::string route;
        JsonValue payload;
        // Stays empty for a notification, which has no answer to give.
        net::JsonHandler answer;
    };

    Signal<>& EventDisconnected() override { return _eventDisconnected; }
    Signal<>& EventConnected() override { return _eventConnected; }
    bool IsConnected() const override { return connected; }
    void SendNotify(const std::string& route, const JsonValue& payload) override {
        notified.push_back({route, payload, {}});
    }
    // Nothing is answered by itself: the handler is kept until a test calls it, so a test can look
    // at the state between a connection and its join answer.
    void SendRequest(const std::string& route, const JsonValue& payload, net::JsonHandler handler) override {
        requests.push_back({route, payload, std::move(handler)});
    }
    // Requests sent with an error handler are discarded: neither handler is called, and nothing
    // shows in the list of requests.
    void SendRequest(const std::string&, const JsonValue&, net::JsonHandler, net::ErrorHandler) override {}
    // Holds one listener a route, so registering again on a route replaces the earlier listener.
    // The returned number tells registrations apart but is not needed to deregister.
    Subscription RegisterPushListener(const std::string& route, net::JsonHandler handler) override {
        listeners[route] = std::move(handler);
        return Subscription{++registered};
    }
    void DeregisterPushListener(const std::string& route, Subscription) override { listeners.erase(route); }
    // Only counts the attempt and parks the callback; the connection stays down until
    // FinishConnect. Another call before that replaces the parked callback.
    void Connect(std::function<void(net::ConnectionResult)> onFinished) override {
        ++attempts;
        pendingConnect = std::move(onFinished);
    }
    // Takes the same path as a loss, so the disconnection signal fires inside this call, after the
    // origin is recorded.
    void Disconnect(net::DisconnectionOrigin origin) override {
        origins.push_back(origin);
        Drop();
    }
    void Dispose() override { disposed = true; }

    void FinishConnect() {
        // Set before the callback runs, so that code called from it already sees a live
        // connection.
        connected = true;
        // The field is emptied before the callback runs: a Connect made from within can park a new
        // one, and a second FinishConnect calls nothing.
        if (auto done = std::exchange(pendingConnect, nullptr)) done(net::ConnectionResult::Success);
    }
    void Drop() {
        // Lowered before the signal, so its listeners find the connection already down.
        connected = false;
        _eventDisconnected();
    }
    // A push on a route without a listener vanishes, as it must for a handler that has not joined
    // or has ended.
    void Push(const std::string& route, const JsonValue& body) {
        const auto listener = listeners.find(route);
        if (listener != listeners.end()) listener->second(body);
    }

    bool connected = false;
    bool disposed = false;
    // Counts attempts begun, whether or not they were completed.
    int attempts = 0;
    std::uint64_t registered = 0;
    std::function<void(net::ConnectionResult)> pendingConnect;
    std::vector<Sent> requests;
    std::vector<Sent> notified;
    std::map<std::string, net::JsonHandler> listeners;
    // Filled by Disconnect alone; a loss made with Drop leaves no origin here.
    std::vector<net::DisconnectionOrigin> origins;

private:
    Signal<> _eventDisconnected;
    Signal<> _eventConnected;
};

class MatchSocket : public EngineTest {
protected:
    MatchSocket() {
        auto delayer = std::make_unique<metagame::ExponentialBackoffDelayer>(Add<core::RoutineHelper>(), 2, 1);
        // The client is shared: the handler owns the socket, while the fixture keeps its own
        // pointer to drive the connection from outside.
        auto socket = std::make_unique<ArenaMatchSocketHandler>(client, std::move(delayer));
        handler = std::make_unique<ArenaMatchHandler>(std::move(socket), "player-1", "public-1", "match-1");
        handler->onSocketConnected.Subscribe(&events, [this] { ++connections; });
        handler->onSocketTimeout.Subscribe(&events, [this] { ++losses; });
        handler->onMatchMsgReceived.Subscribe(
            &events, [this](const std::string& subtype, const JsonValue& msg) { messages.emplace_back(subtype, msg); });
        handler->onMatchFluxMsgReceived.Subscribe(
            &events, [this](const std::string& type, const JsonValue& push) { flux.emplace_back(type, push); });
        handler->onMatchEnd.Subscribe(&events, [this](const MatchEndResult& result) { results.push_back(result); });
    }

    /// Connects and answers the join.
    void Join(const JsonValue& answer = JsonValue::Object({{"code", "KVX-200"}, {"msg", ""}})) {
        // A reconnection comes only after its wait, so frames are stepped until an attempt is
        // parked. A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(StepUntil([this] { return bool(client->pendingConnect); }, 40));
        client->FinishConnect();
        ASSERT_FALSE(client->requests.empty());
        // Copied, because the answer may lead to another request, and growing the vector would
        // invalidate a reference into it. The last entry is the newest join, also after a
        // reconnection.
        const FakeClient::Sent join = client->requests.back();
        EXPECT_EQ(join.route, "match.matchHandler.joinMatch");
        EXPECT_EQ(join.payload.Dump(), R"({"playerId":"player-1","matchId":"match-1"})");
        join.answer(answer);
    }

    std::shared_ptr<FakeClient> client = std::make_shared<FakeClient>();
    std::unique_ptr<ArenaMatchHandler> handler;
    Tracked events;
    int connections = 0;
    int losses = 0;
    std::vector<std::pair<std::string, JsonValue>> messages;
    std::vector<std::pair<std::string, JsonValue>> flux;
    std::vector<MatchEndResult> results;
};

// The message matters beside KVX-400: it is found inside a longer text and whatever its case,
// while the same words beside KVX-403 are refused. A text or a null in place of an object is
// refused too, without an exception.
TEST_F(MatchSocket, AJoinAnswerCountsAsAcceptedOnlyForSuccessOrASessionAlreadyAuthenticated) {
    struct Case {
        JsonValue answer;
        bool accepted;
    };
    for (const Case& test : {
             Case{JsonValue::Object({{"code", "KVX-200"}}), true},
             Case{JsonValue::Object({{"code", "KVX-304"}}), true},
             Case{JsonValue::Object({{"code", "KVX-400"}, {"msg", "Error: Session ALREADY Authenticated."}}), true},
             Case{JsonValue::Object({{"code", "KVX-400"}}), false},
             Case{JsonValue::Object({{"code", "KVX-403"}, {"msg", "session already authenticated"}}), false},
             Case{JsonValue("not an answer"), false},
             Case{JsonValue(), false},
         }) {
        EXPECT_EQ(ArenaMatchSocketHandler::IsJoinAccepted(test.answer), test.accepted) << test.answer.Dump();
    }
}

TEST_F(MatchSocket, PushesArriveOnlyWhileJoinedAndAResultOfAnotherMatchIsDropped) {
    handler->JoinMatch();
    Join();
    EXPECT_EQ(connections, 1);
    EXPECT_TRUE(handler->IsConnected());

    client->Push("match.gameMessage",
                 JsonValue::Object(
                     {{"type", "gameMessage"}, {"args", JsonValue::Object({{"msg", JsonValue::Object({{"x", 1}})}})}}));
    client->Push("match.gameMessage", JsonValue::Object({{"args", JsonValue::Object({{"msg", 3}})}}));
    client->Push("match.gameMessage",
                 JsonValue::Object({{"args", JsonValue::Object({{"msg", JsonValue::Object({{"subtype", 5}})}})}}));
    // Only the first push gets through, its missing subtype read as empty text. The one whose msg
    // is the number 3 and the one whose subtype is the number 5 are dropped, each with a log
    // entry.
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0].first, "");
    EXPECT_EQ(TakeLogged("dropped"), 2);

    client->Push("match.roomConnected", JsonValue::Object({{"type", "roomConnected"}, {"args", JsonValue::Object()}}));
    ASSERT_EQ(flux.size(), 1U);
    EXPECT_EQ(flux[0].first, "roomConnected");
    EXPECT_TRUE(flux[0].second.Contains("args"));

    for (const char* matchId : {"match-2", "MATCH-1", "match-1"}) {
        client->Push("match.arenaMatchResult",
                     JsonValue::Object({{"type", "arenaMatchResult"},
                                        {"args", JsonValue::Object({{"matchId", matchId}, {"rank", 1}})}}));
    }
    client->Push("match.arenaMatchResult", JsonValue::Object({{"type", "arenaMatchResult"}}));
    // Of the three ids and the push without args, a single result comes through.
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].rank, 1);
    TakeLogged("dropped");

    handler->EndMatchConnection(net::DisconnectionOrigin::ArenaEndMatch);
    client->Push("match.roomConnected", JsonValue::Object({{"type", "roomConnected"}}));
    EXPECT_EQ(flux.size(), 1U);
    // Longer than the 2 s and 4 s waits of the reconnection loop, so a loop still running would
    // have raised the attempts above 1.
    StepSeconds(20);
    EXPECT_EQ(client->attempts, 1) << "an ended connection is never opened again";
}

TEST_F(MatchSocket, ALostSocketReconnectsWithALongerWaitEachTimeAndJoinsAgain) {
    handler->JoinMatch();
    Join();
    // Not const, because SendGameMessage writes the public id into the caller's own object.
    JsonValue params = JsonValue::Object({{"target", "bot-1"}});
    handler->SendGameMessage("match.shotMsg", params);
    EXPECT_EQ(params["public_id"].AsString(), "public-1");
    ASSERT_EQ(client->notified.size(), 1U);
    EXPECT_EQ(client->notified[0].route, "match.matchHandler.playerGameMessage");
    // The name given to SendGameMessage travels as the subtype inside msg, while the notification
    // itself goes out on the handler's own route.
    EXPECT_EQ(client->notified[0].payload["msg"]["subtype"].AsString(), "match.shotMsg");

    client->Drop();
    // No frame is stepped since the drop: the loss is told and the listeners are removed within
    // the signal.
    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(client->listeners.empty());
    // The first attempt went at once; the second waits 2 s, the third 4 s.
    StepSeconds(1.5F);
    EXPECT_FALSE(client->pendingConnect);
    Join();
    EXPECT_EQ(connections, 2);
    EXPECT_FALSE(client->listeners.empty());
    client->Drop();
    // Past the earlier 2 s wait but short of 4 s, so this shows that the wait has grown although
    // the join in between succeeded.
    StepSeconds(3.5F);
    EXPECT_FALSE(client->pendingConnect);
    Join();
    EXPECT_EQ(connections, 3);
}

TEST_F(MatchSocket, AForcedDisconnectionIsBroughtBackByTheLoopAfterALongerWait) {
    handler->JoinMatch();
    Join();
    handler->Socket()->ForceDisconnect();
    // Unlike EndMatchConnection, a forced disconnection leaves the reconnection loop running; it
    // is told as an ordinary loss.
    EXPECT_EQ(client->origins, std::vector{net::DisconnectionOrigin::ArenaDebugMenu});
    EXPECT_EQ(losses, 1);
    StepSeconds(1.5F);
    EXPECT_FALSE(client->pendingConnect) << "the second attempt waits 2 s";
    Join();
    EXPECT_EQ(connections, 2);
}

TEST_F(MatchSocket, AnAcceptedJoinCountsAgainAsSoonAsTheLostConnectionIsBackBeforeItsNewAnswer) {
    handler->JoinMatch();
    Join();
    client->Drop();
    EXPECT_FALSE(handler->Socket()->IsConnected());
    ASSERT_TRUE(StepUntil([this] { return bool(client->pendingConnect); }, 40));
    // The new join request is left unanswered on purpose. The socket already counts as connected
    // from the earlier acceptance, but onSocketConnected waits for the new answer, so the count
    // stays at 1.
    client->FinishConnect();
    EXPECT_TRUE(handler->Socket()->IsConnected()) << "the last join was accepted";
    EXPECT_EQ(connections, 1) << "but the socket is not connected again until the new join is answered";
}

TEST_F(MatchSocket, ARefusedJoinLeavesTheSocketUnjoinedAndRaisesNothing) {
    handler->JoinMatch();
    Join(JsonValue::Object({{"code", "KVX-403"}, {"msg", "not a player of the match"}}));
    // Looked at right after the refusal, with no further frame stepped: the test does not cover
    // what the loop does next.
    EXPECT_EQ(connections, 0);
    EXPECT_FALSE(handler->IsConnected());
    EXPECT_TRUE(client->listeners.empty());
}

}  // namespace
}  // namespace karvex::pvp
