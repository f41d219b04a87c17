#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "backend/match/arena_match.h"
#include "engine/http/http.h"
#include "engine/http/network_io.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "game/metagame/connection/backoff_delayer.h"
#include "game/pvp/match/arena_match_handler.h"
#include "game/pvp/match/arena_match_socket_handler.h"
#include "support/framework/stand_in.h"

namespace karvex {
namespace {

backend::ArenaMatch RunningMatch() {
    backend::ArenaMatch match;
    for (int index = 0; index < 8; ++index) {
        backend::ArenaFighter fighter;
        fighter.id = fighter.publicId = "p" + std::to_string(index);
        fighter.weaponDamage = 200;
        fighter.exposed = true;
        match.fighters.push_back(fighter);
    }
    match.phase = backend::ArenaMatch::Phase::Running;
    return match;
}

/// What the match server does with one shot: check it, apply it, and write what it says back.
void MatchServerAppliesAShot(benchmark::State& state) {
    backend::ArenaMatch match = RunningMatch();
    const JsonValue shot = JsonValue::Object({{"subtype", "match.shotMsg"}, {"target", "p1"}, {"part", "body"}});
    double now = 1000;
    for (auto _ : state) {
        now += 1;
        match.fighters[1].alive = true;
        match.fighters[1].health = 100;
        match.fighters[1].exposed = true;
        benchmark::DoNotOptimize(match.OnGameMessage("p0", shot, now));
    }
}
BENCHMARK(MatchServerAppliesAShot);

/// A tick of the match server with seven bots.
void MatchServerTicksSevenBots(benchmark::State& state) {
    backend::ArenaMatch match = RunningMatch();
    for (std::size_t index = 1; index < match.fighters.size(); ++index) match.fighters[index].bot = true;
    double now = 1000;
    for (auto _ : state) {
        now += 0.25;
        benchmark::DoNotOptimize(match.Tick(now));
    }
}
BENCHMARK(MatchServerTicksSevenBots);

/// A connection that takes what it is given and answers nothing.
class QuietClient : public net::IManagedSocketHandler {
public:
    bool IsConnected() const override { return connected; }
    void SendNotify(const std::string&, const JsonValue& payload) override { benchmark::DoNotOptimize(payload); }
    /// Lets the player in.
    void SendRequest(const std::string&, const JsonValue&, net::JsonHandler handler) override {
        handler(JsonValue::Object({{"code", "KVX-200"}}));
    }
    void SendRequest(const std::string&, const JsonValue&, net::JsonHandler, net::ErrorHandler) override {}
    Subscription RegisterPushListener(const std::string& route, net::JsonHandler handler) override {
        if (route == "match.gameMessage") gameMessages = std::move(handler);
        return Subscription{1};
    }
    void DeregisterPushListener(const std::string&, Subscription) override {}
    void Connect(std::function<void(net::ConnectionResult)> done) override {
        connected = true;
        done(net::ConnectionResult::Success);
    }
    void Disconnect(net::DisconnectionOrigin) override {}
    void Dispose() override {}

    net::JsonHandler gameMessages;
    bool connected = false;
};

class Host : public Component {};

/// The game's side of one game message: a shot written and handed to the socket, and the server's word read and
/// handed to the match.
void TheGameSendsAShotAndReadsTheAnswer(benchmark::State& state) {
    TestEngine engine;
    auto client = std::make_shared<QuietClient>();
    auto socket = std::make_unique<pvp::ArenaMatchSocketHandler>(
        client, std::make_unique<metagame::ExponentialBackoffDelayer>(engine.Add<Host>(), 2, 1));
    pvp::ArenaMatchHandler handler(std::move(socket), "player", "public", "match-1");
    Tracked listener;
    int heard = 0;
    handler.onMatchMsgReceived.Subscribe(&listener, [&](const std::string&, const JsonValue&) { ++heard; });
    handler.JoinMatch();
    engine.StepFrames(2);
    const JsonValue answer = JsonValue::Parse(
        R"({"type":"gameMessage","args":{"msg":{"subtype":"match.shotMsg","shooter":"public","target":"bot-1","hit":true,"headshot":false,"damage":50,"health":50,"killed":false}}})");
    for (auto _ : state) {
        JsonValue shot = JsonValue::Object({{"target", "bot-1"}, {"part", "body"}, {"bulletId", ""}});
        handler.SendGameMessage("match.shotMsg", shot);
        if (client->gameMessages) client->gameMessages(answer);
    }
    if (heard == 0) state.SkipWithError("the answer never reached the match");
}
BENCHMARK(TheGameSendsAShotAndReadsTheAnswer);

/// A shot from one game to the loopback match server and the server's word on it back, in wall time.
void AShotsRoundTripThroughTheLoopbackMatchServer(benchmark::State& state) {
    TestEngine engine;
    StandIn server(engine);
    const std::string matchId = [&] {
        std::string id;
        server.WithMatches([&](backend::Matches& matches) {
            backend::Match& match = matches.Create({"shooter", "target"}, DateTime::UnixEpoch());
            backend::ArenaMatch& arena = match.StateAs<backend::ArenaMatch>();
            for (const char* name : {"shooter", "target"}) {
                backend::ArenaFighter fighter;
                fighter.id = fighter.publicId = name;
                fighter.weaponDamage = 200;
                fighter.exposed = true;
                arena.fighters.push_back(fighter);
            }
            arena.phase = backend::ArenaMatch::Phase::Running;
            id = match.id;
        });
        return id;
    }();
    net::PelornClientWrapper socket(server.MatchAddress(), std::nullopt);
    socket.Connect({});
    while (!socket.IsConnected()) {
        network_io::Settle();
        engine.Step();
    }
    bool joined = false;
    socket.SendRequest("match.matchHandler.joinMatch",
                       JsonValue::Object({{"playerId", "shooter"}, {"matchId", matchId}}),
                       [&](const JsonValue&) { joined = true; });
    while (!joined) {
        network_io::Settle();
        engine.Step();
    }
    int answers = 0;
    socket.RegisterPushListener("match.gameMessage", [&](const JsonValue&) { ++answers; });
    for (auto _ : state) {
        state.PauseTiming();
        server.WithMatches([&](backend::Matches& matches) {
            backend::ArenaMatch& arena = matches.Find(matchId)->StateAs<backend::ArenaMatch>();
            for (backend::ArenaFighter& fighter : arena.fighters) {
                fighter.lastShotAt = -1e9;
                fighter.alive = fighter.exposed = true;
                fighter.health = 100;
            }
        });
        const int before = answers;
        state.ResumeTiming();
        socket.SendNotify(
            "match.matchHandler.playerGameMessage",
            JsonValue::Object(
                {{"msg", JsonValue::Object({{"subtype", "match.shotMsg"}, {"target", "target"}, {"part", "body"}})}}));
        while (answers == before) {
            network_io::Settle();
            engine.Step();
        }
    }
}
BENCHMARK(AShotsRoundTripThroughTheLoopbackMatchServer)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace karvex
