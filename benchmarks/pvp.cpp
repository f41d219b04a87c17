#include <benchmark/benchmark.h>

#include <fmt/core.h>

#include <chrono>
#include <optional>

#include "allocations/allocation_counter.h"
#include "backend/match/arena_match.h"
#include "backend/match/arena_people.h"
#include "backend/world.h"
#include "base/json_text.h"
#include "engine/http/http.h"
#include "engine/http/network_io.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "game/app/app.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/metagame/connection/backoff_delayer.h"
#include "game/pvp/arena/arena_factory.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_opponent.h"
#include "game/pvp/match/arena_match_handler.h"
#include "game/pvp/match/arena_match_socket_handler.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "once.h"
#include "support/framework/stand_in.h"
#include "support/game/game_test.h"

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
    Signal<>& EventDisconnected() override { return _eventDisconnected; }
    Signal<>& EventConnected() override { return _eventConnected; }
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

private:
    Signal<> _eventDisconnected;
    Signal<> _eventConnected;
};

/// The game's side of one game message: a shot written and handed to the socket, and the server's word read and
/// handed to the match.
void TheGameSendsAShotAndReadsTheAnswer(benchmark::State& state) {
    TestEngine engine;
    auto client = std::make_shared<QuietClient>();
    auto socket = std::make_unique<pvp::ArenaMatchSocketHandler>(
        client, std::make_unique<metagame::ExponentialBackoffDelayer>(engine.Add<core::RoutineHelper>(), 2, 1));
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

/// The stand-in's match server with a running match of "shooter" and "target", and the game's socket and handler for
/// it, joined as "shooter".
struct JoinedMatch {
    explicit JoinedMatch(TestEngine& engine) : engine(engine), server(engine) {
        server.WithMatches([&](backend::Matches& matches) {
            backend::Match& match = matches.Create({"shooter", "target"}, DateTime::UnixEpoch());
            backend::ArenaMatch& arena = match.StateAs<backend::ArenaMatch>();
            for (const char* name : {"shooter", "target"}) {
                backend::ArenaFighter fighter;
                fighter.id = fighter.publicId = name;
                fighter.weaponDamage = 200;
                fighter.exposed = fighter.connected = fighter.ready = fighter.loaded = true;
                arena.fighters.push_back(fighter);
            }
            arena.phase = backend::ArenaMatch::Phase::Running;
            arena.endsAt = 1e12;
            matchId = match.id;
        });
        auto socket = std::make_unique<pvp::ArenaMatchSocketHandler>(
            std::make_shared<net::PelornClientWrapper>(server.MatchAddress(), std::nullopt),
            std::make_unique<metagame::ExponentialBackoffDelayer>(engine.Add<core::RoutineHelper>(), 2, 1));
        handler = std::make_unique<pvp::ArenaMatchHandler>(std::move(socket), "shooter", "shooter", matchId);
        handler->JoinMatch();
        while (!handler->IsConnected()) Frame();
    }

    void Frame() {
        network_io::Settle();
        engine.Step();
    }

    TestEngine& engine;
    StandIn server;
    std::string matchId;
    std::unique_ptr<pvp::ArenaMatchHandler> handler;
};

/// What the game does with one game message once the match runs, through the real socket to the loopback match server:
/// a shot written and sent, and the server's word on a hit read from the socket and handed to the match's listener,
/// which reads it as the arena does. Counted on the game's thread only: the stand-in's own threads are its business,
/// and the push of each iteration is made on it, outside the count.
void AGameMessageOnTheMatchSocket(benchmark::State& state) {
    TestEngine engine;
    JoinedMatch joined(engine);
    int heard = 0;
    int health = 0;
    Tracked listener;
    joined.handler->onGameMessage.Subscribe(&listener, [&](std::string_view subtype, const JsonView& msg) {
        if (subtype != pvp::ArenaMatchHandler::SHOT_MSG || msg["shooter"].AsString() != "target") return;
        if (msg["target"].AsString() == "shooter" && msg["hit"].AsBool()) health = msg["health"].AsInt();
        ++heard;
    });
    const JsonValue push = JsonValue::Parse(
        R"({"type":"gameMessage","args":{"msg":{"subtype":"match.shotMsg","shooter":"target","target":"shooter","hit":true,"headshot":false,"damage":50,"health":50,"killed":false}}})");
    std::size_t sendAllocations = 0;
    std::size_t readAllocations = 0;
    double sendSeconds = 0;
    double readSeconds = 0;
    const std::string target = "target";
    const auto warmUp = [&] {
        joined.handler->SendGameMessage(pvp::ArenaMatchHandler::SHOT_MSG, [&](JsonWriter& msg) {
            msg.Key("target").String(target).Key("part").String("body").Key("bulletId").String("");
        });
        const int before = heard;
        joined.server.PushToMatch(joined.matchId, "match.gameMessage", push);
        while (heard == before) joined.Frame();
    };
    // The buffers grow to their size on the first messages.
    for (int message = 0; message < 50; ++message) warmUp();
    for (auto _ : state) {
        const auto sendStart = std::chrono::steady_clock::now();
        std::size_t before = bench::AllocationCount();
        joined.handler->SendGameMessage(pvp::ArenaMatchHandler::SHOT_MSG, [&](JsonWriter& msg) {
            msg.Key("target").String(target).Key("part").String("body").Key("bulletId").String("");
        });
        sendAllocations += bench::AllocationCount() - before;
        sendSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - sendStart).count();

        state.PauseTiming();
        const int heardBefore = heard;
        joined.server.PushToMatch(joined.matchId, "match.gameMessage", push);
        network_io::Settle();
        state.ResumeTiming();
        // The frames until it has been heard: the socket read, the frame cut out, the push queued and delivered.
        const auto readStart = std::chrono::steady_clock::now();
        before = bench::AllocationCount();
        while (heard == heardBefore) joined.Frame();
        readAllocations += bench::AllocationCount() - before;
        readSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - readStart).count();
    }
    if (health != 50) state.SkipWithError("the hit was not read");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["send_allocations"] = static_cast<double>(sendAllocations) / iterations;
    state.counters["read_allocations"] = static_cast<double>(readAllocations) / iterations;
    state.counters["send_us"] = sendSeconds * 1e6 / iterations;
    state.counters["read_frames_us"] = readSeconds * 1e6 / iterations;
}
BENCHMARK(AGameMessageOnTheMatchSocket)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(bench::Times(2000));

/// A frame of the bare test engine with nothing to read: what `read_frames_us` above holds besides the message.
void AnIdleFrame(benchmark::State& state) {
    TestEngine engine;
    JoinedMatch joined(engine);
    for (int frame = 0; frame < 50; ++frame) joined.Frame();
    bench::CountAllocations(state, [&] { joined.Frame(); });
}
BENCHMARK(AnIdleFrame)->Unit(benchmark::kMicrosecond)->Iterations(bench::Times(2000));

/// The real game, booted for a player who is past the tutorial, against its stand-in.
class Session : public GameTest {
public:
    Session() { Boot(Veteran, {.population = 40}); }
    void TestBody() override {}
    using GameTest::Game;
};

constexpr int ArenaPlayers = 8;
constexpr int StatsFrames = 600;

/// A match of eight, the local player and seven bots who play players of the world, under way with the scope up. The
/// stand-in's matchmaker makes matches of two, so the match is made on its match server here, and found as the
/// matchmaker would have it found.
bool StartAMatchOfEight(Session& session) {
    drive::Driver& game = session.Game();
    backend::Backend& server = game.Server();
    server.Script("metagame.matchmakingHandler.findMatch",
                  backend::Reply::Answer(JsonValue::Object({{"estimatedTimeout", 30}})));
    game.Show("pvp/ArenaTestEntry");
    game.Tap("Battle");
    if (!game.RunUntil([&] { return game.ShowsText("Searching for an opponent"); }, 10)) return false;

    const pvp::MultiplayerPlayerData& me = App::PvpManager().Player();
    std::vector<backend::ArenaFighter> fighters;
    server.WithWorld([&](backend::World& world) {
        const JsonValue loadout = JsonValue::Object({{"currentWeapon", "Kestrel"}, {"weaponDamage", 200}});
        fighters.push_back(backend::PersonFighter(*world.FindPlayer(me.userId), loadout, JsonValue()));
        for (std::uint32_t draw = 1; fighters.size() < ArenaPlayers; ++draw) {
            backend::ArenaFighter bot = backend::BotFighter(world, fighters.front().rankPoints, draw * 2654435761U);
            if (std::ranges::none_of(fighters, [&](const auto& other) { return other.publicId == bot.publicId; }))
                fighters.push_back(std::move(bot));
        }
    });
    std::string matchId;
    server.WithMatches([&](backend::Matches& matches) {
        std::vector<std::string> ids;
        for (const backend::ArenaFighter& fighter : fighters) ids.push_back(fighter.id);
        backend::Match& match = matches.Create(ids, DateTime::UnixEpoch());
        backend::ArenaMatch& arena = match.StateAs<backend::ArenaMatch>();
        arena.fighters = fighters;
        arena.Seed(1);
        for (std::size_t index = 0; index < arena.fighters.size(); ++index)
            arena.fighters[index].cover = static_cast<int>(index) % backend::ArenaMatch::CoverCount;
        matchId = match.id;
    });
    server.PushTo(me.userId, "metagame.matchmakingHandler.matchFound",
                  JsonValue::Object({{"host", server.MatchAddress()}, {"matchId", matchId}}));
    const auto arena = [] { return pvp::ArenaLevelController::ArenaInstance(); };
    if (!game.RunUntil([&] { return arena() && arena()->MatchPhase() == pvp::ArenaLevelController::Phase::Running; },
                       60)) {
        return false;
    }
    game.Wait("ArenaHudPanel");
    game.Drag("ZoomArea", {0, 260});
    game.Seconds(2);
    return true;
}

/// The logic of a frame of a match of eight: the bots go in and out of cover, shoot whoever is out of it, the local
/// player with his scope up among them, die and come back, and the HUD follows. Drawn at Low, as the whole game's
/// measure has it (`draw_ms`, the drawing beside the logic, and its calls).
void ArenaFrameWithEightPlayers(benchmark::State& state) {
    Session session;
    App::Quality().SetQuality(graphics::KarvexBaseQuality::Low, true);
    drive::Driver& game = session.Game();
    if (!StartAMatchOfEight(session)) return state.SkipWithError("the match did not start");
    const auto arena = [] { return pvp::ArenaLevelController::ArenaInstance(); };

    drive::FrameStats stats;
    int deathsBefore = 0;
    for (const auto& player : arena()->Players()) deathsBefore += player->deaths;
    for (auto _ : state) stats = game.Stats(bench::Times(StatsFrames));
    int deaths = -deathsBefore;
    int figures = 0;
    for (const auto& player : arena()->Players()) {
        deaths += player->deaths;
        if (player->figure && player->figure->GetSceneObject().ActiveInHierarchy()) ++figures;
    }
    state.counters["logic_ms"] = stats.logicMilliseconds;
    state.counters["draw_ms"] = stats.drawMilliseconds;
    state.counters["draw_cpu_ms"] = stats.drawProcessorMilliseconds;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["players"] = static_cast<double>(arena()->Players().size());
    state.counters["figures"] = figures;
    state.counters["deaths"] = deaths;
    state.counters["objects"] = stats.objects;
}
BENCHMARK(ArenaFrameWithEightPlayers)->Unit(benchmark::kMillisecond)->Iterations(1);

/// What the arena does with a game message from the match server, in a match of eight: a bot stepping out of cover
/// and back, and a hit on another that leaves him standing. The message is handed over as the match's socket hands
/// it; the HUD shows the change at its next update, which is the frame's work.
void TheArenaAppliesAGameMessage(benchmark::State& state) {
    Session session;
    if (!StartAMatchOfEight(session)) return state.SkipWithError("the match did not start");
    const Ref<pvp::ArenaLevelController> arena = pvp::ArenaLevelController::ArenaInstance();
    pvp::ArenaMatchHandler& handler = *App::ArenaFactory().CurrentMatchHandler();
    const pvp::ArenaPlayer& shooter = *arena->Players()[1];
    const pvp::ArenaPlayer& target = *arena->Players()[2];
    const std::string step = fmt::format(
        R"({{"subtype":"match.characterUpdate","player":"{}","exposed":true,"cover":3}})", shooter.publicId);
    const std::string back = fmt::format(
        R"({{"subtype":"match.characterUpdate","player":"{}","exposed":false,"cover":3}})", shooter.publicId);
    const std::string hit = fmt::format(
        R"({{"subtype":"match.shotMsg","shooter":"{}","target":"{}","hit":true,"headshot":false,"damage":10,"health":90,"killed":false}})",
        shooter.publicId, target.publicId);
    const JsonView messages[] = {JsonView::Of(step), JsonView::Of(hit), JsonView::Of(back)};
    const std::string_view subtypes[] = {"match.characterUpdate", "match.shotMsg", "match.characterUpdate"};
    std::size_t next = 0;
    for (int warmUp = 0; warmUp < 30; ++warmUp, next = (next + 1) % 3)
        handler.onGameMessage(subtypes[next], messages[next]);
    bench::CountAllocations(state, [&] {
        handler.onGameMessage(subtypes[next], messages[next]);
        next = (next + 1) % 3;
    });
    if (target.health != 90) state.SkipWithError("the hit was not applied");
}
BENCHMARK(TheArenaAppliesAGameMessage)->Unit(benchmark::kMicrosecond)->Iterations(bench::Times(3000));

}  // namespace
}  // namespace karvex
