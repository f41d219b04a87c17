/*
 * Plays the arena from end to end over real sockets, then checks the rules of a match directly on
 * an ArenaMatch built by hand. In the socket tests a player is created over HTTP, authenticates
 * and searches on a game socket, is pushed the host and id of a match, and opens a second socket
 * to that host. A Socket gathers the pushes of the routes it listens to, and the tests step the
 * engine and then read them. The match goes forward in order: join, ready, level loaded,
 * countdown, shots, result. The rule tests need no server and no waiting, because each message is
 * handed over with its own time.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/http/http.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "support/framework/stand_in.h"

#include "backend/backend.h"
#include "backend/match/arena_match.h"
#include "backend/match/arena_people.h"
#include "backend/world/population.h"

namespace karvex::backend {
namespace {

// These are user ids, by which the tests authenticate and look a player up in the world. Shots,
// results and reports name a player by the publicId that the server gave him when he was created.
constexpr const char* Ann = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* Ben = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

/// A socket of the game, to the game server or to the match server, with what it was pushed by route.
struct Socket {
    // Connecting takes some frames, so the constructor steps the engine until the socket is up,
    // and a request may follow at once. The engine is kept by reference and has to outlive the
    // socket.
    Socket(TestEngine& engine, const std::string& address) : engine(engine), socket(address, std::nullopt) {
        socket.Connect({});
        EXPECT_TRUE(engine.StepUntil([&] { return socket.IsConnected(); }));
    }

    // Turns a request with a callback into a plain call by stepping the engine until the callback
    // has stored the answer. If none comes, the expectation fails and a default JsonValue is
    // returned, so that the test reports more than the first failure.
    JsonValue Ask(const std::string& route, const JsonValue& body = JsonValue::Object()) {
        std::optional<JsonValue> answer;
        socket.SendRequest(route, body, [&](const JsonValue& json) { answer = json; });
        EXPECT_TRUE(engine.StepUntil([&] { return answer.has_value(); }));
        return answer.value_or(JsonValue());
    }
    // A notification has no answer to wait for, so this only steps two frames to let it go out. A
    // test that needs its effect has to wait for the push that follows, with On.
    void Tell(const std::string& action, const JsonValue& body = JsonValue::Object()) {
        socket.SendNotify("match.matchHandler." + action, body);
        engine.StepFrames(2);
    }
    // The listener keeps a pointer to this Socket, so a Socket must not move once it listens.
    // Pushes on a route that nobody listened to are not recorded.
    void Listen(const std::string& route) {
        socket.RegisterPushListener(route, [this, route](const JsonValue& body) { pushes.push_back({route, body}); });
    }
    /// The pushes on that route, waiting a little for the first. A push that follows a notification comes when the
    /// server's thread gets to it, which no answer waits for: so the wait is on the wall's clock.
    std::vector<JsonValue> On(const std::string& route, std::size_t atLeast = 1) {
        // Running out of time is no failure here: the list is then just shorter, and the caller's
        // own check of its size tells. The list holds all pushes of the route so far, not only
        // those that came during the wait.
        engine.StepUntilOnTheWall([&] { return Count(route) >= atLeast; }, std::chrono::seconds(10));
        std::vector<JsonValue> found;
        for (const auto& [pushed, body] : pushes) {
            if (pushed == route) found.push_back(body);
        }
        return found;
    }
    // Counts what has arrived and does not wait, which is what a test needs to state that nothing
    // has come yet.
    std::size_t Count(const std::string& route) const {
        return static_cast<std::size_t>(std::ranges::count(pushes, route, &std::pair<std::string, JsonValue>::first));
    }
    /// The game messages of that subtype.
    std::vector<JsonValue> Messages(const std::string& subtype) {
        // Does not wait either, so a test first calls On with the number of game messages it
        // expects. The result holds the inner msg objects without their envelope.
        std::vector<JsonValue> found;
        for (const auto& [route, body] : pushes) {
            if (route == "match.gameMessage" && body["args"]["msg"]["subtype"].AsString() == subtype) {
                found.push_back(body["args"]["msg"]);
            }
        }
        return found;
    }

    TestEngine& engine;
    net::PelornClientWrapper socket;
    // Kept in order of arrival over all routes and never emptied, so a count is the total since
    // the route was first listened to.
    std::vector<std::pair<std::string, JsonValue>> pushes;
};

class ArenaServer : public EngineTest {
protected:
    // With room for two, the second search fills a match, so no bot is needed when two players
    // search.
    explicit ArenaServer(int arenaPlayers = 2) : server(*this, {}, arenaPlayers) {}

    // The sockets are held by pointer because their listeners point back at them while the Player
    // itself is moved about. The match socket stays null until Join. Inside the fixture this name
    // hides the world's own Player, which the tests therefore write as backend::Player.
    struct Player {
        std::unique_ptr<Socket> game;
        std::unique_ptr<Socket> match;
        std::string id;
        std::string publicId;
    };

    // Creates the player with the given rank, then authenticates a fresh game socket with the same
    // userId. The listener for a found match is set before any search is made, so that push cannot
    // slip by.
    Player SignIn(const std::string& userId, int rank) {
        const JsonValue player = JsonValue::Object({{"userId", userId}, {"rank", rank}});
        const auto transfer =
            http::Send({.method = "POST",
                        .url = server.Url() + "player/create",
                        .body = JsonValue::Object({{"profile", JsonValue::Object({{"player", player}})}}).Dump()});
        EXPECT_TRUE(StepUntil([&] { return transfer->IsDone(); }));
        const JsonValue created = JsonValue::Parse(transfer->Response().body);
        Player signedIn{std::make_unique<Socket>(*this, server.SocketAddress()), nullptr, created["id"].AsString(),
                        created["publicId"].AsString()};
        signedIn.game->Ask("metagame.playerHandler.authenticate", JsonValue::Object({{"userId", userId}}));
        signedIn.game->Listen("metagame.matchmakingHandler.matchFound");
        return signedIn;
    }

    // The loadout is taken by value, so adding the weapon and its damage of 200 leaves the
    // caller's object as it was. What the caller passes is how the player is dressed in the match.
    JsonValue Search(Player& player, JsonValue loadout = JsonValue::Object()) {
        loadout.Merge(JsonValue::Object({{"currentWeapon", "Kestrel"}, {"weaponDamage", 200}}));
        return player.game->Ask("metagame.matchmakingHandler.findMatch", loadout);
    }

    /// Joins the match that was found, and listens to its pushes.
    void Join(Player& player) {
        const std::vector<JsonValue> found = player.game->On("metagame.matchmakingHandler.matchFound");
        // On returns all pushes since the player signed in, so this holds only for a player who
        // has been matched once. A second search by the same player would need another way to pick
        // the push.
        ASSERT_EQ(found.size(), 1U);
        player.match = std::make_unique<Socket>(*this, found[0]["host"].AsString());
        // The routes are listened to before the request to join, since the match server may push
        // as soon as the player is in.
        for (const char* route : {"match.roomConnected", "match.levelLoaded", "match.gameMessage",
                                  "match.arenaMatchResult", "match.readyTimeout"}) {
            player.match->Listen(route);
        }
        // The match server knows a player by the id from his creation, not by his userId or
        // publicId, and wants the match's id along with it.
        const JsonValue answer = player.match->Ask(
            "match.matchHandler.joinMatch",
            JsonValue::Object({{"playerId", player.id}, {"matchId", found[0]["matchId"].AsString()}}));
        EXPECT_EQ(answer["code"].AsString(), "KVX-200");
    }

    // Builds the whole body of a playerGameMessage, with the message wrapped in msg. The target is
    // a publicId.
    JsonValue Shot(const std::string& target, const std::string& part) {
        return JsonValue::Object(
            {{"msg", JsonValue::Object({{"subtype", "match.shotMsg"}, {"target", target}, {"part", part}})}});
    }

    StandIn server;
};

/// The matchmaker of an arena with room for eight.
class ArenaOfEight : public ArenaServer {
protected:
    ArenaOfEight() : ArenaServer(8) {}
};

TEST_F(ArenaServer, TwoSearchesMeetAndBothSeeTheShotsAndTheSameResult) {
    // Ann is first in everything that follows, so she stands at index 0 of the match's players and
    // Ben at index 1.
    Player ann = SignIn(Ann, 900);
    Player ben = SignIn(Ben, 1000);
    EXPECT_EQ(Search(ann)["estimatedTimeout"].AsInt(), 8);
    // Both boosts carry a dmgMult of 1, which adds nothing to the damage, so what Ben's shot does
    // below owes nothing to them.
    Search(ben, JsonValue::Object({{"gear", JsonValue::Object({{"07", "6ea20031"}})},
                                   {"characterType", 1},
                                   {"pattern", JsonValue::Object({{"id", "pattern-1"}, {"dmgMult", 1}})},
                                   {"decal", JsonValue::Object({{"id", "decal-2"}, {"dmgMult", 1}})}}));
    Join(ann);
    Join(ben);
    EXPECT_EQ(ann.game->On("metagame.matchmakingHandler.matchFound")[0]["matchId"],
              ben.game->On("metagame.matchmakingHandler.matchFound")[0]["matchId"]);

    ann.match->Tell("playerReady");
    EXPECT_EQ(ann.match->Count("match.roomConnected"), 0U) << "the room waits for both";
    ben.match->Tell("playerReady");
    ASSERT_EQ(ann.match->On("match.roomConnected").size(), 1U);
    ASSERT_EQ(ben.match->On("match.roomConnected").size(), 1U);
    // The level needs both players too. The size checked below shows that the two notifications
    // lead to one push and not to one for each.
    ann.match->Tell("playerLevelLoaded");
    ben.match->Tell("playerLevelLoaded");
    const std::vector<JsonValue> loaded = ben.match->On("match.levelLoaded");
    ASSERT_EQ(loaded.size(), 1U);
    EXPECT_EQ(loaded[0]["args"]["players"].Size(), 2U);
    // Each sees the other as he is dressed.
    const JsonValue bensFigure = loaded[0]["args"]["players"].At(1);
    EXPECT_EQ(bensFigure["publicId"].AsString(), ben.publicId);
    EXPECT_EQ(bensFigure["gear"], JsonValue::Object({{"07", "6ea20031"}}));
    EXPECT_EQ(bensFigure["characterType"].AsInt(), 1);
    EXPECT_EQ(bensFigure["pattern"].AsString(), "pattern-1");
    EXPECT_EQ(bensFigure["decal"].AsString(), "decal-2");
    EXPECT_EQ(loaded[0]["args"]["players"].At(0)["pattern"].AsString(), "");
    // Shots are dropped while the countdown runs, so the time is moved half a second past its end
    // before anyone shoots.
    server.Run(ArenaMatch::CountdownSeconds + 0.5F);

    // Ann steps out; Ben's head shot kills her, and both see it. Shots she cannot take are dropped.
    ann.match->Tell(
        "playerGameMessage",
        JsonValue::Object({{"msg", JsonValue::Object({{"subtype", "match.characterUpdate"}, {"aiming", true}})}}));
    ben.match->Tell("playerGameMessage", Shot(ann.publicId, "head"));
    for (Player* player : {&ann, &ben}) {
        // Ann's character update travels on the same route as the shot, so a wait for a single
        // game message could end before the shot has arrived.
        player->match->On("match.gameMessage", 2);
        const std::vector<JsonValue> shots = player->match->Messages("match.shotMsg");
        ASSERT_EQ(shots.size(), 1U);
        EXPECT_EQ(shots[0]["shooter"].AsString(), ben.publicId);
        EXPECT_TRUE(shots[0]["killed"].AsBool());
    }
    ann.match->Tell("playerGameMessage", Shot(ben.publicId, "head"));  // dead
    ben.match->Tell("playerGameMessage", Shot(ann.publicId, "head"));  // too soon after the last
    // A part of the body that the match does not know is dropped rather than counted as some
    // default part.
    ben.match->Tell("playerGameMessage", Shot(ann.publicId, "knee"));
    // Here msg is a string where an object belongs. The server has to drop it and go on, as the
    // result and the metrics below still depend on this match.
    ben.match->Tell("playerGameMessage", JsonValue::Object({{"msg", "boom"}}));
    EXPECT_EQ(ann.match->Messages("match.shotMsg").size(), 1U);

    // The countdown is already over by half a second, so a further full match length carries the
    // clock past the end, when the results are pushed.
    server.Run(ArenaMatch::MatchSeconds);
    // The at call throws if no result came, which fails the test here instead of reading beyond an
    // empty list.
    const JsonValue annsResult = ann.match->On("match.arenaMatchResult").at(0)["args"];
    const JsonValue bensResult = ben.match->On("match.arenaMatchResult").at(0)["args"];
    EXPECT_EQ(bensResult["rank"].AsInt(), 1);
    EXPECT_EQ(annsResult["rank"].AsInt(), 2);
    EXPECT_EQ(annsResult["finalPlayerScores"], bensResult["finalPlayerScores"]);
    // Listed by place, though Ann joined first: the game ranks its scoreboard by the list's order.
    ASSERT_EQ(annsResult["finalPlayerScores"].Size(), 2U);
    EXPECT_EQ(annsResult["finalPlayerScores"].At(0)["publicId"].AsString(), ben.publicId);
    EXPECT_EQ(annsResult["finalPlayerScores"].At(1)["publicId"].AsString(), ann.publicId);
    EXPECT_EQ(annsResult["matchId"], bensResult["matchId"]);
    // The result that was pushed and the world that was saved have to agree. If Ben's scoreDelta
    // were 20, his rank would have to be 1020. He starts without tokens, so his whole balance is
    // the reward.
    server.WithWorld([&](World& world) {
        EXPECT_EQ(world.FindPlayer(Ben)->info.rank, 1000 + bensResult["scoreDelta"].AsInt());
        EXPECT_EQ(world.FindPlayer(Ann)->info.rank, 900 + annsResult["scoreDelta"].AsInt());
        EXPECT_EQ(world.FindPlayer(Ben)->info.tokens, bensResult["tokenRewards"]["totalReward"].AsInt());
    });
    EXPECT_GT(bensResult["scoreDelta"].AsInt(), 0);
    EXPECT_LT(annsResult["scoreDelta"].AsInt(), 0);
    // The trophies are told as they moved: Ben's rose by his gain, and Ann, who had none, lost none.
    EXPECT_EQ(bensResult["trophiesDelta"].AsInt(), bensResult["scoreDelta"].AsInt());
    EXPECT_EQ(annsResult["trophiesDelta"].AsInt(), 0);
    server.WithWorld([&](World& world) {
        EXPECT_EQ(world.FindPlayer(Ann)->features["pvp"]["trophies"].AsInt(), 0);
        EXPECT_EQ(world.FindPlayer(Ben)->features["pvp"]["trophies"].AsInt(), bensResult["trophiesDelta"].AsInt());
    });

    // The career metrics count the match: of Ben's shots only the first was taken (the others came too soon), a head
    // shot that killed; Ann, dead, took none.
    const auto metricsOf = [](Player& player) {
        return player.game->Ask(
            "metagame.metricsHandler.getMetrics",
            JsonValue::Object({{"metrics", JsonValue::Object({{"pvp_rounds", JsonValue::Array()},
                                                              {"pvp_wins", JsonValue::Array()},
                                                              {"pvp_shots", JsonValue::Array()},
                                                              {"pvp_headshots", JsonValue::Array()},
                                                              {"pvp_fatal_headshots", JsonValue::Array()},
                                                              {"pvp_kills", JsonValue::Array()},
                                                              {"pvp_max_kill_streak", JsonValue::Array()},
                                                              {"pvp_max_league", JsonValue::Array()}})}}))["metrics"];
    };
    const JsonValue bens = metricsOf(ben);
    EXPECT_EQ(bens["pvp_rounds"].AsInt(), 1);
    EXPECT_EQ(bens["pvp_wins"].AsInt(), 1);
    EXPECT_EQ(bens["pvp_shots"].AsInt(), 1);
    EXPECT_EQ(bens["pvp_headshots"].AsInt(), 1);
    EXPECT_EQ(bens["pvp_fatal_headshots"].AsInt(), 1);
    EXPECT_EQ(bens["pvp_kills"].AsInt(), 1);
    EXPECT_EQ(bens["pvp_max_kill_streak"].AsInt(), 1);
    // The highest league is the step that the hub tells as the highest reached.
    EXPECT_EQ(bens["pvp_max_league"].AsInt(), ben.game
                                                  ->Ask("metagame.arenaProgressRewardsHandler.getMetadata",
                                                        JsonValue::Object())["metrics"]["highestLeague"]
                                                  .AsInt());
    // Ann's one shot was dropped because she was dead, so it must not show in her metrics although
    // the message reached the server.
    const JsonValue anns = metricsOf(ann);
    EXPECT_EQ(anns["pvp_wins"].AsInt(), 0);
    EXPECT_EQ(anns["pvp_shots"].AsInt(), 0);
    EXPECT_EQ(anns["pvp_kills"].AsInt(), 0);
    EXPECT_EQ(anns["pvp_max_league"].AsInt(), 0);

    // The match counts towards "Play N arena matches" for each of them, won or lost: the first of ten.
    for (Player* player : {&ann, &ben}) {
        const JsonValue status = player->game->Ask("metagame.achievementsHandler.updateAchievements",
                                                   JsonValue::Object({{"achievementTypes", JsonValue::Array({17})}}));
        // One match of ten gives a progress of 1 / 10 = 0.1. The type is asked for as a number but
        // comes back as a string key.
        EXPECT_DOUBLE_EQ(status["achievements"]["17"]["steps"].At(0)["progress"].AsDouble(), 0.1);
    }

    // Each may report the other of the match he played, once; nobody else, and not himself.
    const std::string matchId = annsResult["matchId"].AsString();
    // Sends a report as the given player and returns only the answer's code, so that the accepted
    // and the refused cases below read as one table.
    const auto report = [&](Player& by, const std::string& match, const std::string& reported) {
        return by.game
            ->Ask("metagame.pvpRevampHandler.reportPlayer",
                  JsonValue::Object(
                      {{"matchId", match}, {"reportedPlayerPublicID", reported}, {"reason", "Cheating"}}))["code"]
            .AsString();
    };
    EXPECT_EQ(report(ann, matchId, ben.publicId), "KVX-200");
    // Reporting the same player again for the same match is answered as a success, so the client
    // sees no error, yet it adds no record.
    EXPECT_EQ(report(ann, matchId, ben.publicId), "KVX-200");
    EXPECT_EQ(report(ben, matchId, ann.publicId), "KVX-200");
    EXPECT_EQ(report(ann, matchId, ann.publicId), "KVX-400");
    EXPECT_EQ(report(ann, matchId, "someone-else"), "KVX-400");
    EXPECT_EQ(report(ann, "another-match", ben.publicId), "KVX-400");
    server.WithWorld([&](World& world) {
        const auto& reports = world.records["arenaReports"];
        // Three calls were accepted but two records remain, because the key is made of reporter,
        // match and reported player, and Ann's second report falls on the key of her first. The
        // refused ones left nothing.
        ASSERT_EQ(reports.size(), 2U);
        const JsonValue& anns = reports.at(ann.publicId + "/" + matchId + "/" + ben.publicId);
        EXPECT_EQ(anns["reporter"].AsString(), ann.publicId);
        EXPECT_EQ(anns["reason"].AsString(), "Cheating");
    });
}

TEST_F(ArenaServer, ALoneSearchMeetsABotAfterAShortWaitAndACancelledOneNobody) {
    Player ann = SignIn(Ann, 900);
    Search(ann);
    // The two runs close in on the wait from both sides: after 2 seconds there is no match, after
    // 3.5 there is one. A change of the matchmaker's wait has to stay between them or change this
    // test.
    server.Run(2);
    EXPECT_EQ(ann.game->Count("metagame.matchmakingHandler.matchFound"), 0U);
    server.Run(1.5F);
    Join(ann);
    ann.match->Tell("playerReady");
    ann.match->Tell("playerLevelLoaded");
    const std::vector<JsonValue> loaded = ann.match->On("match.levelLoaded");
    ASSERT_EQ(loaded.size(), 1U);
    // No population was added to this world, so there is nobody to play as and the bot goes by a
    // made-up id. The next test shows the other case.
    EXPECT_THAT(loaded[0]["args"]["players"].At(1)["publicId"].AsString(), testing::StartsWith("bot-"));

    Player ben = SignIn(Ben, 100);
    Search(ben);
    ben.game->Ask("metagame.matchmakingHandler.cancel");
    // Five seconds is more than the 3.5 that brought Ann a bot, so the silence comes from the
    // cancelling and not from too short a wait.
    server.Run(5);
    EXPECT_EQ(ben.game->Count("metagame.matchmakingHandler.matchFound"), 0U);
}

TEST_F(ArenaServer, TheBotPlaysAPlayerOfTheWorldWithARankNearThePlayers) {
    // Forty players are added before the search, so that the matchmaker has someone for the bot to
    // play.
    server.WithWorld([](World& world) { Populate(world, 40); });
    Player ann = SignIn(Ann, 900);
    Search(ann);
    server.Run(3.5F);
    Join(ann);
    ann.match->Tell("playerReady");
    ann.match->Tell("playerLevelLoaded");
    const std::vector<JsonValue> loaded = ann.match->On("match.levelLoaded");
    ASSERT_EQ(loaded.size(), 1U);
    const JsonValue bot = loaded[0]["args"]["players"].At(1);
    server.WithWorld([&](World& world) {
        const backend::Player* other = world.players.FindByPublicId(bot["publicId"].AsString());
        ASSERT_TRUE(other);
        EXPECT_EQ(bot["name"].AsString(), other->info.name);
        EXPECT_EQ(bot["rankPoints"].AsInt(), other->info.rank);
        // His gear goes as the game sends its own: the slot's number in hex, and the item.
        JsonValue worn = JsonValue::Object();
        // The object serves as a set of the ids that are worn: only the keys matter, and an id
        // that appeared twice would count once.
        for (const Gear& gear : other->gears) {
            if (gear.isEquipped) worn.Set(gear.gearId, true);
        }
        // Without this check a figure that wears nothing would pass, since the loop over its gear
        // would have nothing to test.
        ASSERT_GT(worn.Size(), 0U);
        EXPECT_EQ(bot["gear"].Size(), worn.Size());
        // The position in this list is the slot's number, so the order must not change. Read as
        // hex, 07 is index 7, Torso, and 0a is index 10, Legs.
        const std::vector<std::string> slots{"HeadTop", "Eyes", "Jaw",      "Face", "BodyArmor", "Elbowpads", "Hands",
                                             "Torso",   "Belt", "Kneepads", "Legs", "Shoes",     "HairStyle"};
        // Each piece is checked twice: the item must be one that the player of the world wears,
        // and the slot it was sent under must be the one that the world gives that item.
        for (const auto& [slot, id] : bot["gear"].Members()) {
            EXPECT_TRUE(worn.Contains(id.AsString())) << id.Dump();
            const std::size_t number = std::stoul(slot, nullptr, 16);
            ASSERT_LT(number, slots.size()) << slot;
            EXPECT_EQ(slots[number], GearSlotOf(world, id.AsString())) << slot;
        }
    });
}

TEST_F(ArenaOfEight, ThoseWhoSearchTogetherShareAMatchWhichPlayersOfTheWorldFillToEight) {
    server.WithWorld([](World& world) { Populate(world, 40); });
    Player ann = SignIn(Ann, 900);
    Player ben = SignIn(Ben, 700);
    Search(ann);
    // The two searches are a second apart, so that the check below falls when Ann has waited 2
    // seconds and Ben only 1.
    server.Run(1);
    Search(ben);
    server.Run(1);
    // Room is left, so neither is matched before the first has waited long enough.
    EXPECT_EQ(ann.game->Count("metagame.matchmakingHandler.matchFound"), 0U);
    // Ann has now waited 3.5 seconds, which was enough for a lone search above. Ben has waited 2.5
    // and goes into the match with her.
    server.Run(1.5F);
    const std::vector<JsonValue> annFound = ann.game->On("metagame.matchmakingHandler.matchFound");
    const std::vector<JsonValue> benFound = ben.game->On("metagame.matchmakingHandler.matchFound");
    ASSERT_EQ(annFound.size(), 1U);
    ASSERT_EQ(benFound.size(), 1U);
    EXPECT_EQ(annFound[0]["matchId"].AsString(), benFound[0]["matchId"].AsString());
    // Each step is done for both players before the next begins, because the match waits for all
    // its people before it goes on.
    for (Player* player : {&ann, &ben}) Join(*player);
    for (Player* player : {&ann, &ben}) player->match->Tell("playerReady");
    for (Player* player : {&ann, &ben}) player->match->Tell("playerLevelLoaded");
    const std::vector<JsonValue> loaded = ann.match->On("match.levelLoaded");
    ASSERT_EQ(loaded.size(), 1U);
    const std::vector<JsonValue> players = loaded[0]["args"]["players"].Items();
    // Two people and six bots make eight. The people come first in the order they searched and
    // joined, so the bots start at index 2.
    ASSERT_EQ(players.size(), 8U);
    EXPECT_EQ(players[0]["publicId"].AsString(), ann.publicId);
    EXPECT_EQ(players[1]["publicId"].AsString(), ben.publicId);
    // Sets drop duplicates, so a size below eight means that two figures share an id or a cover.
    std::set<std::string> seen;
    std::set<int> covers;
    for (const JsonValue& player : players) {
        seen.insert(player["publicId"].AsString());
        covers.insert(player["cover"].AsInt());
    }
    EXPECT_EQ(seen.size(), 8U) << "a player of the world plays twice";
    EXPECT_EQ(covers.size(), 8U) << "two stand behind one cover";
    // Each bot plays a player of the world, as he is there.
    server.WithWorld([&](World& world) {
        for (std::size_t index = 2; index < players.size(); ++index) {
            const backend::Player* other = world.players.FindByPublicId(players[index]["publicId"].AsString());
            ASSERT_TRUE(other) << players[index].Dump();
            EXPECT_EQ(players[index]["name"].AsString(), other->info.name);
        }
    });
}

TEST_F(ArenaServer, AStrangerCannotJoinAMatch) {
    Player ann = SignIn(Ann, 900);
    Search(ann);
    server.Run(3.5F);
    const std::vector<JsonValue> found = ann.game->On("metagame.matchmakingHandler.matchFound");
    ASSERT_EQ(found.size(), 1U);
    // The stranger has the right host and the right match id, and only his player id is not one of
    // the match's. So the refusal is about who he is, not about a match that could not be found.
    Socket stranger(*this, found[0]["host"].AsString());
    EXPECT_EQ(stranger
                  .Ask("match.matchHandler.joinMatch",
                       JsonValue::Object({{"playerId", "someone"}, {"matchId", found[0]["matchId"]}}))["code"]
                  .AsString(),
              "KVX-403");
}

// The applied pattern and decal come in their PvP form, bonuses and all, and the match applies their damage bonus to
// the weapon's own damage; the form of an older client, a bare id, counts as no boost.
TEST(ArenaMatchRules, ABoostsDamageBonusAddsToTheWeaponsOwnDamageInTheMatch) {
    Player player;
    player.info.id = "a";
    player.info.publicId = "pa";
    // PersonFighter turns a player of the world and the loadout of his search into a fighter. It
    // takes the ids out of the boost objects and folds their bonuses into one multiplier, leaving
    // weaponDamage alone.
    const ArenaFighter boosted = PersonFighter(
        player,
        JsonValue::Object({{"weaponDamage", 200},
                           {"pattern", JsonValue::Object({{"id", "pat01"}, {"dmgMult", 1.2}, {"expire_date", 1.9e12}})},
                           {"decal", JsonValue::Object({{"id", "dec01"}, {"dmgMult", 1.5}, {"gearRatingMult", 2}})}}),
        JsonValue::Object());
    EXPECT_EQ(boosted.weaponDamage, 200) << "the weapon's own damage is what the others are shown";
    EXPECT_EQ(boosted.pattern, "pat01");
    EXPECT_EQ(boosted.decal, "dec01");
    // The bonuses are added, not multiplied: 1 + 0.2 + 0.5 = 1.7, whereas 1.2 times 1.5 would give
    // 1.8.
    EXPECT_DOUBLE_EQ(boosted.damageMultiplier, 1.7);
    // The two ways of having no boost are tried together: the decal as a bare id and the pattern
    // as an object with nothing in it. Neither may change the multiplier from 1.
    const ArenaFighter bare = PersonFighter(
        player, JsonValue::Object({{"weaponDamage", 200}, {"decal", "dec01"}, {"pattern", JsonValue::Object()}}),
        JsonValue::Object());
    EXPECT_EQ(bare.decal, "");
    EXPECT_EQ(bare.pattern, "");
    EXPECT_DOUBLE_EQ(bare.damageMultiplier, 1);

    ArenaMatch match;
    match.fighters.push_back(boosted);
    match.fighters.push_back({.id = "b", .userId = "ub", .publicId = "pb"});
    match.phase = ArenaMatch::Phase::Running;
    match.startsAt = 0;
    match.endsAt = 1000;
    // The reference is taken after both fighters are in the list, since adding to it may move
    // those already there.
    ArenaFighter& target = *match.Find("b");
    // A target has to be alive and out of cover to be hit, and a health of 1000 lets him outlive
    // the shot.
    target.alive = target.exposed = true;
    target.health = 1000;
    std::string dropped;
    // The arguments are the shooter's id, the message, the time in seconds and a place for the
    // reason if the message is dropped. The shooter is named by his id but the target by his
    // publicId. The reason is printed if nothing was said.
    const auto said = match.OnGameMessage(
        "a", JsonValue::Object({{"subtype", "match.shotMsg"}, {"target", "pb"}, {"part", "body"}}), 1, &dropped);
    ASSERT_EQ(said.size(), 1U) << dropped;
    // 200 made 340 by the two bonuses, a quarter of which a body shot takes.
    EXPECT_EQ(said.front().body["args"]["msg"]["damage"].AsInt(), 85);
}

// A special bullet's effect is the server's: its extra damage on every hit, or for a bullet with a critical hit only
// when the roll gives one, and each hit of a special bullet says whether its effect took hold.
TEST(ArenaMatchRules, AHitOfASpecialBulletSaysWhetherItsEffectTookHold) {
    // One row for each kind of bullet. The multiplier is the extra damage of every hit, and the
    // critical pair is the chance of a critical hit and what it adds. A negative number of procs
    // means that they are not counted.
    struct Case {
        const char* name;
        double multiplier;
        double criticalChance;
        double criticalExtra;
        const char* bullet;
        int procs;  // of 40 body shots
    };
    // The chances are only 0 and 1, so the roll is certain either way and the counts are exact
    // without a fixed seed.
    const Case cases[] = {
        {"plain bullet", 0.25, 0, 0, "", -1},
        {"extra damage", 0.25, 0, 0, "sb_x", 40},
        {"never critical", 0, 0, 0.5, "sb_x", 0},
        {"always critical", 0, 1, 0.5, "sb_x", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaMatch match;
        match.fighters.push_back({.id = "a", .userId = "ua", .publicId = "pa", .weaponDamage = 200});
        match.fighters.push_back({.id = "b", .userId = "ub", .publicId = "pb"});
        ArenaFighter& shooter = *match.Find("a");
        // The stock of 100 is more than the 40 shots of a case, so no shot fails for want of
        // bullets.
        shooter.bullets["sb_x"] = 100;
        shooter.bulletDamage["sb_x"] = c.multiplier;
        // A bullet that only has extra damage gets no critical entry at all. The row that is never
        // critical does get one, because its extra is 0.5, so that row tests a chance of 0 and not
        // a missing entry.
        if (c.criticalChance > 0 || c.criticalExtra > 0)
            shooter.bulletCritical["sb_x"] = {c.criticalChance, c.criticalExtra};
        match.phase = ArenaMatch::Phase::Running;
        match.startsAt = 0;
        match.endsAt = 1000;
        const JsonValue shot = JsonValue::Object(
            {{"subtype", "match.shotMsg"}, {"target", "pb"}, {"part", "body"}, {"bulletId", c.bullet}});
        int procs = 0;
        for (int i = 0; i < 40; ++i) {
            // The target is restored before each shot. At 50 a hit, a health of 1000 would be gone
            // after 20 of the 40 shots, and the rest would meet a dead man.
            ArenaFighter& target = *match.Find("b");
            target.alive = target.exposed = true;
            target.health = 1000;
            std::string dropped;
            // The shots are a second apart, because a shot too soon after the last is dropped. The
            // last one comes at 40, well before the match ends at 1000.
            const auto said = match.OnGameMessage("a", shot, 1 + i, &dropped);
            ASSERT_EQ(said.size(), 1U) << dropped;
            const JsonValue msg = said.front().body["args"]["msg"];
            ASSERT_TRUE(msg["hit"].AsBool());
            // A hit without a special bullet must leave bulletProc out altogether, not send it as
            // false. Its damage is 200 / 4 = 50 although the shooter owns a bullet with a bonus,
            // since the bonus belongs to that bullet alone.
            if (*c.bullet == 0) {
                EXPECT_FALSE(msg["bulletProc"].IsBool());
                EXPECT_EQ(msg["damage"].AsInt(), 50);
                continue;
            }
            const bool proc = msg["bulletProc"].AsBool();
            procs += proc ? 1 : 0;
            // 50 for the weapon, a quarter more for the extra damage, half more for a critical hit.
            const double extra = c.multiplier + (proc && c.criticalChance > 0 ? c.criticalExtra : 0);
            // The cast cuts off the fraction, as the match has to: extra damage gives 50 * 1.25 =
            // 62.5, told as 62, while a critical hit gives 50 * 1.5 = 75 and a bullet without
            // effect 50.
            EXPECT_EQ(msg["damage"].AsInt(), static_cast<int>(50 * (1 + extra)));
        }
        if (c.procs >= 0) EXPECT_EQ(procs, c.procs);
    }
}

}  // namespace
}  // namespace karvex::backend

namespace karvex::backend {
namespace {

// A game's clock may pass the countdown's end a little before the server's: where the player stands is heard then, and
// what he does is heard once the countdown has ended, though no tick has run yet.
TEST(ArenaMatchRules, TheCountdownHearsWhereAPlayerStandsAndItsEndHearsShotsBeforeTheTick) {
    ArenaMatch match;
    match.fighters.push_back({.id = "a", .userId = "ua", .publicId = "pa"});
    match.fighters.push_back({.id = "b", .userId = "ub", .publicId = "pb"});
    // The match starts at 10 and still stands in its countdown. No tick is run in this test, so a
    // change of phase can only come from a message.
    match.phase = ArenaMatch::Phase::Countdown;
    match.startsAt = 10;
    match.endsAt = 70;
    const JsonValue aiming = JsonValue::Object({{"subtype", "match.characterUpdate"}, {"aiming", true}});
    const JsonValue shot =
        JsonValue::Object({{"subtype", "match.shotMsg"}, {"target", "pb"}, {"part", "head"}, {"bulletId", ""}});

    std::string dropped;
    // At 9.8 the countdown still runs. The update is taken and passed on all the same, so that the
    // player is already out of cover when the match starts, but it does not start the match early.
    EXPECT_EQ(match.OnGameMessage("b", aiming, 9.8, &dropped).size(), 1U);
    EXPECT_EQ(dropped, "");
    EXPECT_TRUE(match.Find("b")->exposed);
    EXPECT_EQ(match.phase, ArenaMatch::Phase::Countdown);

    // The same moment refuses a shot, and the reason is handed back instead of an answer. The
    // target keeps the full 100 that a fighter starts with.
    EXPECT_TRUE(match.OnGameMessage("a", shot, 9.9, &dropped).empty());
    EXPECT_EQ(dropped, "the match is not running");
    EXPECT_EQ(match.Find("b")->health, 100);

    // Emptied by hand, so that the check after the next shot speaks of that shot and not of the
    // one before.
    dropped.clear();
    // At 10.01 the message itself finds the countdown over and sets the match running before the
    // shot is judged. Without that, shots sent between the end and the next tick would be lost.
    EXPECT_EQ(match.OnGameMessage("a", shot, 10.01, &dropped).size(), 1U);
    EXPECT_EQ(dropped, "");
    EXPECT_EQ(match.phase, ArenaMatch::Phase::Running);
    EXPECT_LT(match.Find("b")->health, 100);
}

}  // namespace
}  // namespace karvex::backend

namespace karvex::backend {
namespace {

// A dead player comes back early only when he has bought it and the match has been paid; a free one waits its time.
TEST(ArenaMatchRules, ABoughtRespawnComesAtOnceOnlyWhenPaidAndAFreeOneWaitsItsTime) {
    // Each row sends one respawn message before the free respawn is due. It names the payer's
    // answer, the reason expected for a drop and how often the payer may be asked.
    struct Case {
        const char* name;
        JsonValue msg;
        bool paid;         // what the payer answers
        const char* drop;  // empty when the player comes back
        int payerCalls;
    };
    const JsonValue free = JsonValue::Object({{"subtype", "match.respawnMsg"}});
    const JsonValue bought =
        JsonValue::Object({{"subtype", "match.respawnMsg"}, {"bought", true}, {"chargeId", "c-1"}});
    const JsonValue noCharge = JsonValue::Object({{"subtype", "match.respawnMsg"}, {"bought", true}});
    // In the rows where the payer would say yes but is never called, the refusal can only come
    // from the match. So a respawn that is refused for another reason is never charged.
    const Case cases[] = {
        {"free, too early", free, true, "too early to respawn", 0},
        {"bought and paid", bought, true, "", 1},
        {"bought, not paid", bought, false, "a respawn that was not paid for", 1},
        {"bought without a charge", noCharge, true, "a bought respawn without its charge", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaMatch match;
        match.fighters.push_back({.id = "a", .userId = "ua", .publicId = "pa"});
        match.fighters.push_back({.id = "b", .userId = "ub", .publicId = "pb"});
        match.phase = ArenaMatch::Phase::Running;
        match.endsAt = 1000;
        ArenaFighter& dead = *match.Find("a");
        dead.alive = false;
        dead.health = 0;
        // The free respawn is due at 13 and the messages come at 10.5, so each is 2.5 seconds
        // early and only a paid one can succeed.
        dead.respawnAt = 13;
        int calls = 0;
        std::string charged;
        // Stands in for the payment. It counts its calls and keeps the charge it was given, so the
        // test can tell that the player's own charge was passed on, and passed once.
        const auto pay = [&](const ArenaFighter& fighter, const std::string& chargeId) {
            ++calls;
            EXPECT_EQ(fighter.publicId, "pa");
            charged = chargeId;
            return c.paid;
        };
        std::string dropped;
        const auto said = match.OnGameMessage("a", c.msg, 10.5, &dropped, pay);
        EXPECT_EQ(dropped, c.drop);
        EXPECT_EQ(calls, c.payerCalls);
        // A refusal must leave no trace: nothing is sent, the fighter stays dead and the bought
        // respawn is not counted.
        if (*c.drop != 0) {
            EXPECT_TRUE(said.empty());
            EXPECT_FALSE(dead.alive);
            EXPECT_EQ(dead.boughtRespawns, 0);
            continue;
        }
        ASSERT_EQ(said.size(), 1U);
        const JsonValue msg = said.front().body["args"]["msg"];
        EXPECT_EQ(msg["player"].AsString(), "pa");
        EXPECT_TRUE(msg["bought"].AsBool());
        EXPECT_EQ(msg["health"].AsInt(), 100);
        EXPECT_TRUE(dead.alive);
        // The match counts the respawns that were bought, and does so only after the payment went
        // through.
        EXPECT_EQ(dead.boughtRespawns, 1);
        EXPECT_EQ(charged, "c-1");
    }

    // Without a payer no respawn is sold; at its time the free one comes, and says that it was not bought.
    ArenaMatch match;
    match.fighters.push_back({.id = "a", .userId = "ua", .publicId = "pa"});
    match.phase = ArenaMatch::Phase::Running;
    match.endsAt = 1000;
    match.Find("a")->alive = false;
    match.Find("a")->respawnAt = 13;
    std::string dropped;
    // No payer is passed here, which is treated like a payer that refuses, down to the same
    // reason.
    EXPECT_TRUE(match.OnGameMessage("a", bought, 10.5, &dropped).empty());
    EXPECT_EQ(dropped, "a respawn that was not paid for");
    // The time is exactly the one at which the respawn falls due, so the limit itself already
    // counts as late enough.
    const auto said = match.OnGameMessage("a", free, 13, &dropped);
    ASSERT_EQ(said.size(), 1U);
    EXPECT_FALSE(said.front().body["args"]["msg"]["bought"].AsBool());
    // The check of the type makes sure that the field is really sent as false and not simply left
    // out.
    EXPECT_TRUE(said.front().body["args"]["msg"]["bought"].IsBool());
}

}  // namespace
}  // namespace karvex::backend
