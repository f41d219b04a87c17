/*
 * Plays matchmaking searches against a fake game server and checks the requests, states and
 * signals that follow. A search goes from ArenaMatchmaker through MatchmakingHandler into the
 * fake's list of requests; the test then answers by index or pushes by action name, and the
 * matchmaker's signals fill the fixture's lists. A JoinQueue is applied by the next DoUpdate or
 * Reset, which the tests call by hand. Time-outs run in stepped engine time, so they need both
 * steps and an update to show.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/metagame/core/metagame_interfaces.h"
#include "game/pvp/matchmaking/arena_matchmaker.h"
#include "game/pvp/matchmaking/matchmaking_handler.h"
#include "support/engine/engine_test.h"

namespace karvex::pvp {
namespace {

/// The game server as the matchmaking handler sees it: it keeps what is asked, and the test answers and pushes.
class FakeServer : public Tracked, public metagame::IMetagameCommunication {
public:
    struct Asked {
        std::string route;
        JsonValue payload;
        metagame::ResponseHandler answer;
    };

    // Notifications leave no trace, so a test cannot see one here.
    void SendNotify(const std::string&, const JsonValue&) override {}
    void SendRequest(const std::string& route, const JsonValue& payload, metagame::ResponseHandler handler) override {
        asked.push_back({route, payload, std::move(handler)});
    }
    // Kept in the same list as the other requests, so Routes gives both kinds in the order of
    // sending.
    void SendRequestParallel(const std::string& route, const JsonValue& payload,
                             metagame::ResponseHandler handler) override {
        SendRequest(route, payload, std::move(handler));
    }
    Subscription RegisterPushListener(const std::string& route, metagame::ResponseHandler handler) override {
        listeners[route] = std::move(handler);
        // The same number serves for every registration, because deregistering goes by the route
        // alone.
        return Subscription{1};
    }
    void DeregisterPushListener(const std::string& route, Subscription) override { listeners.erase(route); }

    // Takes the bare action and adds the handler's prefix: "timeout" reaches the listener of
    // "metagame.matchmakingHandler.timeout". Without such a listener the push is lost.
    void Push(const std::string& action, const JsonValue& body) {
        const auto listener = listeners.find("metagame.matchmakingHandler." + action);
        if (listener != listeners.end()) listener->second(body);
    }
    // An index that was not asked throws from at(), so a missing request fails the test instead of
    // reading past the list.
    void Answer(std::size_t index, const JsonValue& body) { asked.at(index).answer(body); }
    std::vector<std::string> Routes() const {
        std::vector<std::string> routes;
        for (const Asked& request : asked) routes.push_back(request.route);
        return routes;
    }

    std::vector<Asked> asked;
    std::map<std::string, metagame::ResponseHandler> listeners;
};

class Matchmaking : public EngineTest {
protected:
    Matchmaking() {
        matchmaker.onMatchFound().Subscribe(&events, [this](const MatchFoundPush& push) { found.push_back(push); });
        matchmaker.onWaitingForMatch().Subscribe(&events, [this](float wait) { waits.push_back(wait); });
        matchmaker.onMatchmakingTimeout().Subscribe(&events, [this] { ++timeouts; });
        matchmaker.onRemovedFromQueue().Subscribe(&events, [this] { ++removed; });
    }

    JsonValue Args() const { return JsonValue::Object({{"currentWeapon", "Kestrel"}}); }
    MatchmakingState State() { return matchmaker.StateMachine().CurrentState(); }

    // The order of these three matters: the handler refers to the server and the matchmaker to the
    // handler, so each is built after what it uses and destroyed before it.
    FakeServer server;
    MatchmakingHandler handler{server};
    ArenaMatchmaker matchmaker{handler};
    Tracked events;
    std::vector<MatchFoundPush> found;
    std::vector<float> waits;
    int timeouts = 0;
    int removed = 0;
};

TEST_F(Matchmaking, ASearchSendsItsBodyNextFrameWaitsAndEndsWithTheMatchFound) {
    matchmaker.JoinQueue(Args());
    // Joining only notes the search; the request leaves with the update.
    EXPECT_TRUE(server.asked.empty());
    matchmaker.DoUpdate();
    ASSERT_EQ(server.Routes(), std::vector<std::string>{"metagame.matchmakingHandler.findMatch"});
    EXPECT_EQ(server.asked[0].payload["currentWeapon"].AsString(), "Kestrel");
    EXPECT_EQ(State(), MatchmakingState::Running);

    server.Answer(0,
                  JsonValue::Object(
                      {{"code", "KVX-200"}, {"estimatedTimeout", 8}, {"respawnCost", 5}, {"currencyMultiplier", 1.5}}));
    matchmaker.DoUpdate();
    EXPECT_EQ(State(), MatchmakingState::WaitingForMatch);
    EXPECT_EQ(waits, std::vector<float>{8});
    // Both values come from the answer and are read without an instance, so they are not tied to
    // this matchmaker.
    EXPECT_EQ(ArenaMatchmaker::RespawnCost(), 5);
    EXPECT_FLOAT_EQ(ArenaMatchmaker::CurrencyMultiplier(), 1.5F);

    server.Push("matchFound", JsonValue::Object({{"host", "127.0.0.1:4000"}, {"matchId", "match-7"}, {"elo", 1200.4}}));
    // Arrives before the update that handles the first push, yet must not replace it or be
    // reported as a second match.
    server.Push("matchFound", JsonValue::Object({{"host", "elsewhere"}, {"matchId", "match-8"}}));
    matchmaker.DoUpdate();
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].GameServerUrl, "127.0.0.1:4000");
    EXPECT_EQ(found[0].MatchId(), "match-7");
    EXPECT_EQ(found[0].RoundedNumber("elo"), 1200);
    EXPECT_EQ(State(), MatchmakingState::Done);
}

TEST_F(Matchmaking, TheTimeOutFollowsTheEstimateAndAnUnreachableOneFiresAtTheNextUpdate) {
    struct Case {
        // NaN is not sent to the matchmaker: it marks the case that gets an error answer with a
        // text for its estimate.
        double estimate;
        double secondsToTimeout;  // 0: at the next update
    };
    // An estimate of 8 s times out after 10 s, 2 s later than estimated. Zero, negative and
    // infinite estimates get no such margin and time out at once.
    for (const Case& test : {Case{8, 10}, Case{-3, 0}, Case{std::nan(""), 0},
                             Case{std::numeric_limits<double>::infinity(), 0}, Case{0, 0}}) {
        SCOPED_TRACE(test.estimate);
        timeouts = 0;
        // All cases share one matchmaker: the reset brings it back to NotRunning, without which
        // JoinQueue would throw, and clearing the requests makes index 0 this case's search.
        matchmaker.Reset();
        server.asked.clear();
        matchmaker.JoinQueue(Args());
        matchmaker.DoUpdate();
        // An error answer reads as a zero estimate.
        server.Answer(0, std::isnan(test.estimate)
                             ? JsonValue::Object({{"code", "KVX-500"}, {"estimatedTimeout", "soon"}})
                             : JsonValue::Object({{"code", "KVX-200"}, {"estimatedTimeout", test.estimate}}));
        if (test.secondsToTimeout > 0) {
            // For the estimate of 8 this stops at 9.5 s, before the time-out; the 0.6 s that
            // follow bring it to 10.1 s, just past it.
            StepSeconds(static_cast<float>(test.secondsToTimeout) - 0.5F);
            matchmaker.DoUpdate();
            EXPECT_EQ(timeouts, 0);
            StepSeconds(0.6F);
        } else {
            Step();
        }
        matchmaker.DoUpdate();
        EXPECT_EQ(timeouts, 1);
        EXPECT_EQ(State(), MatchmakingState::NotRunning);
    }
}

TEST_F(Matchmaking, ACancelInTheJoiningFrameIsDroppedButALaterOneLeavesTheQueue) {
    matchmaker.JoinQueue(Args());
    // No update lies between the join and this cancel, so it is discarded and the search goes out
    // as if it had not been called.
    matchmaker.Cancel();
    matchmaker.DoUpdate();
    EXPECT_EQ(server.Routes(), std::vector<std::string>{"metagame.matchmakingHandler.findMatch"});

    matchmaker.Cancel();
    matchmaker.DoUpdate();
    ASSERT_EQ(server.asked.size(), 2U);
    EXPECT_EQ(server.asked[1].route, "metagame.matchmakingHandler.cancel");
    // The cancel carries the same arguments as the search that it ends.
    EXPECT_EQ(server.asked[1].payload["currentWeapon"].AsString(), "Kestrel");
    // Even an error answer to the cancel takes the player out of the queue, and onRemovedFromQueue
    // fires.
    server.Answer(1, JsonValue::Object({{"code", "KVX-500"}}));
    matchmaker.DoUpdate();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(State(), MatchmakingState::NotRunning);
    matchmaker.JoinQueue(Args());
    matchmaker.DoUpdate();
    // Caught by hand because the message is checked too: it names the state that forbade the join.
    // FAIL is reached only when nothing is thrown.
    try {
        matchmaker.JoinQueue(Args());
        FAIL() << "joined twice";
    } catch (const InvalidStateToJoinException& error) {
        EXPECT_STREQ(error.what(), "Can only join matchmaking queue when in NotRunning state (Running).");
    }
}

TEST_F(Matchmaking, AResetAppliesTheJoinFirstAndASearchWithoutAnAnswerIsGivenUpAfterTenSeconds) {
    matchmaker.JoinQueue(Args());
    // The pending join is applied before the reset, so its request still reaches the server
    // although the state ends as NotRunning.
    matchmaker.Reset();
    EXPECT_EQ(server.Routes(), std::vector<std::string>{"metagame.matchmakingHandler.findMatch"});
    EXPECT_EQ(State(), MatchmakingState::NotRunning);
    EXPECT_EQ(timeouts, 0) << "the reset disarmed the search's time-out";

    server.asked.clear();
    matchmaker.JoinQueue(Args());
    matchmaker.DoUpdate();
    // The search is left unanswered: nothing happens at 9.5 s, and at 10.1 s it is given up.
    StepSeconds(9.5F);
    matchmaker.DoUpdate();
    EXPECT_EQ(timeouts, 0);
    StepSeconds(0.6F);
    matchmaker.DoUpdate();
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(State(), MatchmakingState::NotRunning);
}

TEST_F(Matchmaking, AMatchFoundPushReadsItsHostOnlyWhenItIsAText) {
    struct Case {
        JsonValue host;
        // Empty text for a push without a host, no value for a host of another type; the two must
        // stay distinct.
        std::optional<std::string> url;
    };
    for (const Case& test : {Case{"127.0.0.1:9", "127.0.0.1:9"}, Case{JsonValue(), ""}, Case{12, std::nullopt},
                             Case{JsonValue::Object(), std::nullopt}}) {
        JsonValue push = JsonValue::Object({{"matchId", "m"}});
        // A null case leaves the key out altogether, so it tests an absent host, not one set to
        // null.
        if (!test.host.IsNull()) push.Set("host", test.host);
        EXPECT_EQ(MatchFoundPush(push).GameServerUrl, test.url) << push.Dump();
    }
}

TEST_F(Matchmaking, TheServersTimeOutAndWaitingPushesReachTheSearch) {
    std::vector<int> hints;
    matchmaker.onMatchWaiting().Subscribe(&events, [&](int seconds) { hints.push_back(seconds); });
    matchmaker.JoinQueue(Args());
    matchmaker.DoUpdate();
    server.Push("waiting", JsonValue::Object({{"expectedTimeout", 0}}));
    server.Push("waiting", JsonValue::Object({{"expectedTimeout", 6}}));
    // The hint of 0 s is not passed on. No update was needed for the other: waiting pushes are
    // told as they arrive.
    EXPECT_EQ(hints, std::vector<int>{6});
    server.Push("timeout", JsonValue::Object());
    // The first time-out has already ended the search, so this repeat must not count again.
    server.Push("timeout", JsonValue::Object());
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(State(), MatchmakingState::NotRunning);
}

TEST_F(Matchmaking, AGoneHandlerTakesItsThreePushListenersWithItAndOutlivesItsClient) {
    const std::vector<std::string> routes{"metagame.matchmakingHandler.matchFound",
                                          "metagame.matchmakingHandler.timeout", "metagame.matchmakingHandler.waiting"};
    // A server of its own, because the fixture's already holds the listeners of the fixture's
    // handler.
    FakeServer other;
    {
        MatchmakingHandler second(other);
        for (const std::string& route : routes) EXPECT_TRUE(other.listeners.contains(route)) << route;
    }
    EXPECT_TRUE(other.listeners.empty());

    // A client gone first leaves the handler nothing to deregister from.
    auto client = std::make_unique<FakeServer>();
    auto orphan = std::make_unique<MatchmakingHandler>(*client);
    client.reset();
    // Nothing is compared here: the test passes when this destructor ends normally with its client
    // already destroyed.
    orphan.reset();
}

}  // namespace
}  // namespace karvex::pvp
