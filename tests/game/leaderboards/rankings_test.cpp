/*
 * Checks how PlayerRankingHandler turns calls into ranking requests and server replies into typed
 * answers. The first group of tests runs against a communication object that holds each request,
 * so a test can inspect the route, payload and queueing and then reply by hand with a chosen code.
 * Small adapters hide the differing response types behind one signature and copy what the callback
 * received into a common record, which lets the same loops drive nine queries. The second group
 * sends the queries over a real connection to a test backend filled with scored players and clans,
 * stepping the engine until each reply arrives.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/leaderboards/rankings/player_ranking_handler.h"
#include "support/engine/engine_test.h"
#include "support/game/connection_fixture.h"
#include "support/game/held_communication.h"

namespace karvex::leaderboards {
namespace {

/// What a caller saw of any of the query answers.
struct Seen {
    // Counted rather than flagged, so a callback that never ran (0) and one that ran twice (2)
    // both differ from the expected 1.
    int calls = 0;
    bool success = false;
    std::vector<std::string> names;
    // Stays empty when the answer's current entry is null, which keeps "no entry" apart from an
    // entry whose name is an empty string.
    std::optional<std::string> current;
};

using Operation = std::function<void(PlayerRankingHandler&, RankingKind, Seen&)>;

// Wraps a handler method that answers with a player list, so that it can sit in the same table as
// queries with other response types. The member pointer is copied into the returned function, but
// the callback refers to the caller's Seen, which therefore has to stay alive until the held
// request is answered or dropped.
Operation Players(void (PlayerRankingHandler::*operation)(RankingKind,
                                                          IPlayerRankingHandler::Callback<IGetPlayersResponse>)) {
    return [operation](PlayerRankingHandler& handler, RankingKind kind, Seen& seen) {
        (handler.*operation)(kind, [&seen](const IGetPlayersResponse& answer) {
            ++seen.calls;
            seen.success = answer.Success();
            // Names are appended in the order received, so a second answer into the same Seen
            // would lengthen the list instead of replacing it.
            for (const RankedPlayer& player : answer.RankedPlayers()) seen.names.push_back(player.name);
            if (answer.CurrentPlayer()) seen.current = answer.CurrentPlayer()->name;
        });
    };
}

// Same adapter for methods that answer with a single entry. Nothing fills names here, so it stays
// empty whatever the server sends.
Operation Member(void (PlayerRankingHandler::*operation)(RankingKind,
                                                         IPlayerRankingHandler::Callback<IGetPlayerMemberResponse>)) {
    return [operation](PlayerRankingHandler& handler, RankingKind kind, Seen& seen) {
        (handler.*operation)(kind, [&seen](const IGetPlayerMemberResponse& answer) {
            ++seen.calls;
            seen.success = answer.Success();
            if (answer.CurrentPlayer()) seen.current = answer.CurrentPlayer()->name;
        });
    };
}

// Reads only the list: current stays empty for this query, unlike the one for squads around the
// player.
Operation SquadsTop() {
    return [](PlayerRankingHandler& handler, RankingKind kind, Seen& seen) {
        handler.GetSquadsTop(kind, [&seen](const IGetSquadsTopResponse& answer) {
            ++seen.calls;
            seen.success = answer.Success();
            for (const RankedSquad& squad : answer.TopSquads()) seen.names.push_back(squad.name);
        });
    };
}

Operation SquadsAround() {
    return [](PlayerRankingHandler& handler, RankingKind kind, Seen& seen) {
        handler.GetSquadsAround(kind, [&seen](const IGetSquadsAroundResponse& answer) {
            ++seen.calls;
            seen.success = answer.Success();
            for (const RankedSquad& squad : answer.RankedSquads()) seen.names.push_back(squad.name);
            if (answer.CurrentSquad()) seen.current = answer.CurrentSquad()->name;
        });
    };
}

Operation SquadMember() {
    return [](PlayerRankingHandler& handler, RankingKind kind, Seen& seen) {
        handler.GetSquadMember(kind, [&seen](const IGetSquadMemberResponse& answer) {
            ++seen.calls;
            seen.success = answer.Success();
            if (answer.CurrentSquad()) seen.current = answer.CurrentSquad()->name;
        });
    };
}

// One row of the table that the looping tests walk: how to call a query, what it must send, and
// which extra codes it tolerates.
struct QueryCase {
    const char* name;
    Operation operation;
    std::string route;
    std::string scope;
    /// Besides the success codes, whether "KVX-404" and "KVX-RNK-005" count as success.
    bool acceptsNotFound;
    bool acceptsNoClan;
};

// Nine queries share three routes, and the scope in the payload tells them apart: getTop serves
// "global", "local" and "clan". Tolerance does not follow the route. "KVX-404" is a success for
// the global top but a failure for the local top, while the three clan queries accept both extra
// codes. A new query added here is picked up by both table-driven tests.
std::vector<QueryCase> Queries() {
    using H = PlayerRankingHandler;
    return {
        {"GetGlobalTop", Players(&H::GetGlobalTop), "metagame.rankingsHandler.getTop", "global", true, false},
        {"GetGlobalAround", Players(&H::GetGlobalAround), "metagame.rankingsHandler.getAround", "global", false, false},
        {"GetGlobalMember", Member(&H::GetGlobalMember), "metagame.rankingsHandler.getMember", "global", false, false},
        {"GetLocalTop", Players(&H::GetLocalTop), "metagame.rankingsHandler.getTop", "local", false, false},
        {"GetLocalAround", Players(&H::GetLocalAround), "metagame.rankingsHandler.getAround", "local", false, false},
        {"GetLocalMember", Member(&H::GetLocalMember), "metagame.rankingsHandler.getMember", "local", false, false},
        {"GetSquadsTop", SquadsTop(), "metagame.rankingsHandler.getTop", "clan", true, true},
        {"GetSquadsAround", SquadsAround(), "metagame.rankingsHandler.getAround", "clan", true, true},
        {"GetSquadMember", SquadMember(), "metagame.rankingsHandler.getMember", "clan", true, true},
    };
}

class RankingsClient : public EngineTest {
protected:
    // Declared before handler because members are initialised in declaration order and handler is
    // constructed from it.
    metagame::HeldCommunication server;
    PlayerRankingHandler handler{server};
};

TEST_F(RankingsClient, EachQueryGoesOutsideTheQueueWithItsKindAndScope) {
    for (const QueryCase& query : Queries()) {
        // The handler's kinds travel as different words: PvP is sent as "arena" and ZivazAru as
        // "tournament".
        for (const auto& [kind, text] : {std::pair{RankingKind::PvP, "arena"}, {RankingKind::ZivazAru, "tournament"}}) {
            SCOPED_TRACE(std::string(query.name) + " " + text);
            // Drops the previous round's request, so index 0 is the one just sent. It also
            // discards a callback that refers to a Seen whose scope has ended.
            server.held.clear();
            Seen seen;
            query.operation(handler, kind, seen);
            // Fatal on purpose, since the lines below index held[0].
            ASSERT_EQ(server.held.size(), 1U);
            EXPECT_EQ(server.held[0].route, query.route);
            EXPECT_TRUE(server.held[0].parallel);
            EXPECT_EQ(server.held[0].payload, JsonValue::Object({{"kind", text}, {"scope", query.scope}}));
            // The request is still unanswered, so a callback at this point would mean the handler
            // had answered by itself.
            EXPECT_EQ(seen.calls, 0);
        }
    }
}

// Runs each query against seven codes. For example, "KVX-404" gives success for GetGlobalTop and
// failure for GetLocalTop, and "KVX-RNK-005" gives success only for the three clan queries.
TEST_F(RankingsClient, CodesThatCountAsSuccessDifferByOperation) {
    for (const QueryCase& query : Queries()) {
        // Each literal becomes a std::string, so the == comparisons below compare text and not
        // pointers.
        for (const std::string code :
             {"KVX-200", "KVX-201", "KVX-304", "KVX-404", "KVX-RNK-005", "KVX-500", "KVX-000"}) {
            SCOPED_TRACE(std::string(query.name) + " " + code);
            server.held.clear();
            Seen seen;
            query.operation(handler, RankingKind::PvP, seen);
            // The reply carries neither a list nor an entry, so the checks below also cover
            // parsing when those keys are absent.
            server.held.at(0).answer(JsonValue::Object({{"code", code}, {"msg", "the answer's message"}}));
            const bool expected = code == "KVX-200" || code == "KVX-201" || code == "KVX-304" ||
                                  (code == "KVX-404" && query.acceptsNotFound) ||
                                  (code == "KVX-RNK-005" && query.acceptsNoClan);
            EXPECT_EQ(seen.calls, 1);
            EXPECT_EQ(seen.success, expected);
            // An absent list is an empty one, and an absent entry none.
            EXPECT_TRUE(seen.names.empty());
            EXPECT_FALSE(seen.current.has_value());
            // The message is logged once on failure and not at all on success. Taking it has to
            // consume it as well: GetLocalTop fails for both "KVX-404" and "KVX-RNK-005" in a row,
            // and each round expects a count of 1.
            EXPECT_EQ(TakeLogged("PlayerRankingHandler Error: the answer's message"), expected ? 0 : 1);
        }
    }
}

// Zed and Abe have equal scores, and sorting by name or public ID would put Abe first, so seeing
// Zed first shows the client leaves the order alone. The second half shows that a failing code
// does not discard the list or the entry.
TEST_F(RankingsClient, ListsAndEntriesArriveInTheServersOrderOnFailureToo) {
    Seen top;
    const Operation globalTop = Players(&PlayerRankingHandler::GetGlobalTop);
    globalTop(handler, RankingKind::PvP, top);
    server.held.at(0).answer(JsonValue::Parse(R"({"code": "KVX-200", "rankedPlayers": [
        {"name": "Zed", "publicID": "P-9", "score": 10, "rank": 1},
        {"name": "Abe", "publicID": "P-1", "score": 10, "rank": 2}],
        "player": {"name": "Me", "publicID": "P-5", "score": 3, "rank": 40}})"));
    EXPECT_TRUE(top.success);
    EXPECT_EQ(top.names, (std::vector<std::string>{"Zed", "Abe"}));
    EXPECT_EQ(top.current, "Me");

    Seen around;
    SquadsAround()(handler, RankingKind::ZivazAru, around);
    // held was not cleared, so the first request still occupies index 0 and this one is at 1.
    // Squad answers are read from "rankedClans" and "clan", where player answers use
    // "rankedPlayers" and "player".
    server.held.at(1).answer(JsonValue::Parse(R"({"code": "KVX-500", "msg": "down",
        "rankedClans": [{"name": "Owls"}], "clan": {"name": "Mine"}})"));
    EXPECT_FALSE(around.success);
    EXPECT_EQ(around.names, (std::vector<std::string>{"Owls"}));
    EXPECT_EQ(around.current, "Mine");
    EXPECT_EQ(TakeLogged("PlayerRankingHandler Error: down"), 1);
}

// Both requests are outstanding at once and use the same route, so only the pairing of request and
// callback can keep them apart.
TEST_F(RankingsClient, ParallelAnswersReachTheirOwnCallbacks) {
    Seen first;
    Seen second;
    const Operation globalTop = Players(&PlayerRankingHandler::GetGlobalTop);
    const Operation localTop = Players(&PlayerRankingHandler::GetLocalTop);
    globalTop(handler, RankingKind::PvP, first);
    localTop(handler, RankingKind::PvP, second);
    // The later request is answered first; matching replies to callbacks by arrival order would
    // swap "Local" and "World".
    server.held.at(1).answer(JsonValue::Parse(R"({"code": "KVX-200", "rankedPlayers": [{"name": "Local"}]})"));
    server.held.at(0).answer(JsonValue::Parse(R"({"code": "KVX-200", "rankedPlayers": [{"name": "World"}]})"));
    EXPECT_EQ(first.names, std::vector<std::string>{"World"});
    EXPECT_EQ(second.names, std::vector<std::string>{"Local"});
}

// Unlike the table's queries, SyncPlayer reports the server's code as an enum along with a plain
// score and rank, falling back to 0 and -1 when there is nothing valid to report.
TEST_F(RankingsClient, SyncPlayerIsQueuedAndGivesScoreAndRankOnlyOnSuccessWithAnEntry) {
    struct Case {
        const char* answer;
        metagame::ServerResponseMsg msg;
        int score;
        int rank;
    };
    // The third row matters most: it carries a complete entry with score 120 and rank 7, yet its
    // "KVX-404" must still yield 0 and -1. The second row is the opposite case, a success without
    // an entry.
    const Case cases[] = {
        {R"({"code": "KVX-200", "player": {"score": 120, "rank": 7}})", metagame::ServerResponseMsg::SUCCESS, 120, 7},
        {R"({"code": "KVX-200"})", metagame::ServerResponseMsg::SUCCESS, 0, -1},
        {R"({"code": "KVX-404", "player": {"score": 120, "rank": 7}})", metagame::ServerResponseMsg::NOT_FOUND, 0, -1},
        {R"({"code": "KVX-500"})", metagame::ServerResponseMsg::INTERNAL_SERVER_ERROR, 0, -1},
        {R"({"code": "KVX-000"})", metagame::ServerResponseMsg::GENERIC_ERROR, 0, -1},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.answer);
        server.held.clear();
        int calls = 0;
        metagame::ServerResponseMsg msg{};
        // Start values that no row expects, so the fallback 0 and -1 can only come from the answer
        // itself.
        int score = -99;
        int rank = -99;
        handler.SyncPlayer(RankingKind::ZivazAru, [&](const ISyncPlayerResponse& answer) {
            ++calls;
            msg = answer.ServerMsg();
            score = answer.Score();
            rank = answer.Rank();
        });
        ASSERT_EQ(server.held.size(), 1U);
        EXPECT_FALSE(server.held[0].parallel);
        EXPECT_EQ(server.held[0].route, "metagame.rankingsHandler.getMember");
        // SyncPlayer has no scope parameter; the request asks for the global one.
        EXPECT_EQ(server.held[0].payload, JsonValue::Object({{"kind", "tournament"}, {"scope", "global"}}));
        server.held[0].answer(JsonValue::Parse(each.answer));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(msg, each.msg);
        EXPECT_EQ(score, each.score);
        EXPECT_EQ(rank, each.rank);
        // Clears error lines logged by the failing rows so they don't carry over into the next
        // round; their number is not checked here.
        TakeLogged("PlayerRankingHandler Error");
    }
}

// One call fans out into a request per player, sent without waiting for earlier replies, in the
// order given and not sorted by ID. The callback runs per successful reply, not once for the whole
// batch.
TEST_F(RankingsClient, PodiumSendsOneArenaRequestAPlayerInOrderAndCallsBackForEachSuccess) {
    int calls = 0;
    handler.AddPlayerToPodium({{"u-3", 30}, {"u-1", 10}, {"u-2", -5}}, [&] { ++calls; });
    ASSERT_EQ(server.held.size(), 3U);
    const char* ids[] = {"u-3", "u-1", "u-2"};
    // The negative delta must go out unchanged, neither clamped nor dropped.
    const int deltas[] = {30, 10, -5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(server.held[i].route, "metagame.rankingsHandler.incrementScores");
        EXPECT_FALSE(server.held[i].parallel);
        EXPECT_EQ(server.held[i].payload,
                  JsonValue::Object({{"kind", "arena"}, {"userID", ids[i]}, {"scoreDelta", deltas[i]}}));
    }
    server.held[0].answer(JsonValue::Object({{"code", "KVX-200"}}));
    server.held[1].answer(JsonValue::Object({{"code", "KVX-403"}, {"msg", "no cheats"}}));
    server.held[2].answer(JsonValue::Object({{"code", "KVX-201"}}));
    // "KVX-200" and "KVX-201" each trigger the callback; the "KVX-403" in between only logs its
    // message and does not stop the third.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(TakeLogged("AddPlayerToPodium Error: no cheats"), 1);
}

/// The client over a real connection to the stand-in, whose world ranks its players.
class RankingsOnTheStandIn : public metagame::ConnectionTest {
protected:
    // Order matters: the connection must exist before the player's ID can be looked up in the
    // world, and the handler is built last from the connected client. With the 600 set here, the
    // arena order is Anna 900, Bruno 700, Me 600, Carla 500.
    RankingsOnTheStandIn() {
        server.RunScript(JsonValue::Parse(R"([
            {"addPlayer": {"name": "Anna", "countryCode": "DE", "scores": {"arena": 900, "tournament": 50}}},
            {"addPlayer": {"name": "Bruno", "countryCode": "FR", "scores": {"arena": 700}}},
            {"addPlayer": {"name": "Carla", "countryCode": "DE", "scores": {"arena": 500}}},
            {"addClan": {"name": "Owls", "owner": "Anna", "members": ["Carla"]}}
        ])"));
        Connect();
        server.WithWorld([&](backend::World& world) {
            const std::string me = player->UserIdWithDashes();
            // at() throws for an unknown ID instead of quietly creating a second player.
            world.players.at(me).info.countryCode = "DE";
            world.players.at(me).info.name = "Me";
            world.rankings.SetScore(me, "arena", 600);
        });
        rankings.emplace(*client);
    }

    // Sends one query and steps the engine until its answer has been read. Response must be named
    // at the call, because it cannot be deduced from lambdas passed as std::function. The answer
    // is examined inside the callback, so nothing has to outlive it.
    template <class Response>
    void Wait(const std::function<void(IPlayerRankingHandler::Callback<Response>)>& ask,
              const std::function<void(const Response&)>& read) {
        bool done = false;
        ask([&](const Response& answer) {
            read(answer);
            done = true;
        });
        // A fatal failure here returns from Wait only; the calling test continues with its next
        // statement.
        ASSERT_TRUE(StepUntil([&] { return done; }));
    }

    // Joins name and rank, as in "Anna:1", so one comparison covers membership, order and rank
    // together.
    static std::vector<std::string> Names(const std::vector<RankedPlayer>& players) {
        std::vector<std::string> names;
        for (const RankedPlayer& player : players) names.push_back(player.name + ":" + std::to_string(player.rank));
        return names;
    }

    // Optional because the handler needs a client, which the constructor body supplies after
    // connecting.
    std::optional<PlayerRankingHandler> rankings;
};

// The steps share one world and build on each other: the squad query without a clan has to run
// before the script that gives Me one.
TEST_F(RankingsOnTheStandIn, RanksWorldwideByCountryAndByClan) {
    Wait<IGetPlayersResponse>([&](auto done) { rankings->GetGlobalTop(RankingKind::PvP, done); },
                              [](const IGetPlayersResponse& answer) {
                                  EXPECT_TRUE(answer.Success());
                                  EXPECT_EQ(Names(answer.RankedPlayers()),
                                            (std::vector<std::string>{"Anna:1", "Bruno:2", "Me:3", "Carla:4"}));
                                  // Fatal, to guard the dereference below; it leaves only this
                                  // lambda, and Wait still marks the answer as received.
                                  ASSERT_NE(answer.CurrentPlayer(), nullptr);
                                  EXPECT_EQ(answer.CurrentPlayer()->rank, 3);
                                  EXPECT_EQ(answer.RankedPlayers()[0].clanName, "Owls");
                                  EXPECT_EQ(answer.RankedPlayers()[0].countryCode, "DE");
                              });
    Wait<IGetPlayersResponse>([&](auto done) { rankings->GetLocalAround(RankingKind::PvP, done); },
                              [](const IGetPlayersResponse& answer) {
                                  EXPECT_TRUE(answer.Success());
                                  // Ranks are recounted within the player's country. Bruno is in
                                  // FR and drops out, so Me moves from 3 worldwide to 2 and Carla
                                  // from 4 to 3.
                                  EXPECT_EQ(Names(answer.RankedPlayers()),
                                            (std::vector<std::string>{"Anna:1", "Me:2", "Carla:3"}));
                              });
    Wait<IGetPlayerMemberResponse>([&](auto done) { rankings->GetGlobalMember(RankingKind::ZivazAru, done); },
                                   [](const IGetPlayerMemberResponse& answer) {
                                       // Only Anna has a tournament score.
                                       EXPECT_FALSE(answer.Success());
                                       EXPECT_EQ(answer.CurrentPlayer(), nullptr);
                                   });
    // The failed member query above logged an error; it is taken here so it does not linger.
    TakeLogged("PlayerRankingHandler Error");
    // Without a clan, the squad rankings succeed with nothing in them.
    Wait<IGetSquadsAroundResponse>([&](auto done) { rankings->GetSquadsAround(RankingKind::PvP, done); },
                                   [](const IGetSquadsAroundResponse& answer) {
                                       EXPECT_TRUE(answer.Success());
                                       EXPECT_TRUE(answer.RankedSquads().empty());
                                       EXPECT_EQ(answer.CurrentSquad(), nullptr);
                                   });
    // Me becomes the sole member of Hawks, bringing 600 arena points against the 1400 of Owls,
    // which puts Hawks second.
    server.RunScript(JsonValue::Parse(R"([{"addClan": {"name": "Hawks", "owner": "Me"}}])"));
    Wait<IGetSquadsTopResponse>([&](auto done) { rankings->GetSquadsTop(RankingKind::PvP, done); },
                                [](const IGetSquadsTopResponse& answer) {
                                    EXPECT_TRUE(answer.Success());
                                    ASSERT_EQ(answer.TopSquads().size(), 2U);
                                    EXPECT_EQ(answer.TopSquads()[0].name, "Owls");
                                    // The sum of the members' arena scores: Anna's 900 plus
                                    // Carla's 500.
                                    EXPECT_EQ(answer.TopSquads()[0].score, 1400);
                                    // The owner counts as a member: Anna and Carla make 2.
                                    EXPECT_EQ(answer.TopSquads()[0].membershipCount, 2);
                                    EXPECT_EQ(answer.TopSquads()[1].name, "Hawks");
                                });
    Wait<IGetSquadMemberResponse>([&](auto done) { rankings->GetSquadMember(RankingKind::PvP, done); },
                                  [](const IGetSquadMemberResponse& answer) {
                                      EXPECT_TRUE(answer.Success());
                                      ASSERT_NE(answer.CurrentSquad(), nullptr);
                                      EXPECT_EQ(answer.CurrentSquad()->rank, 2);
                                  });
}

}  // namespace
}  // namespace karvex::leaderboards
