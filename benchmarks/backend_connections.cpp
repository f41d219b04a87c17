/*
 * Measures how long a server needs to answer up to 200 simulated devices that connect and ask at
 * the same moment. Each device owns a socket and chains its requests through callbacks, adding
 * every answer to its own succeeded or failed count. The benchmarks prepare the devices off the
 * clock, start them together, then keep settling the network and stepping the engine until the
 * counts add up or the time allowed runs out. Whatever did not succeed ends in the "lost" counter,
 * and one lost answer is enough to mark the run as an error.
 */
#include <benchmark/benchmark.h>

#include <fmt/core.h>
#include <chrono>

#include "backend/world.h"
#include "base/guid.h"
#include "engine/http/http.h"
#include "engine/http/network_io.h"
#include "framework/net/socket/pelorn_client_wrapper.h"
#include "once.h"
#include "support/framework/stand_in.h"

namespace karvex {
namespace {

constexpr int Connections = 200;
/// However slow the machine, a run ends; what has not been answered by then counts as lost.
constexpr auto Patience = std::chrono::seconds(60);

/// One device: it connects, authenticates, then syncs its profile as the game does, with parallel requests.
/// Or, asking for rankings, it asks for the pages of the ranking routes that the game's screens show.
class Device {
public:
    // The callbacks capture this, so a device must stay at one address from Start until its socket
    // is gone; the benchmarks hold devices by unique_ptr so that a growing vector doesn't move
    // them.
    Device(const std::string& address, std::string userId, bool asksForRankings = false)
        : _socket(address, std::nullopt), _userId(std::move(userId)), _asksForRankings(asksForRankings) {}

    void Start() {
        const auto started = std::chrono::steady_clock::now();
        _socket.Connect([this, started](net::ConnectionResult result) {
            handshakeSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            // The handshake time is recorded even for a refused connection. Such a device counts
            // no answers at all, neither succeeded nor failed, so the iteration waits until its
            // deadline.
            if (result != net::ConnectionResult::Success) return;
            // The remaining three requests go out only from the successful answer to this one. If
            // it is refused, the device stops at one failed answer and the other three count as
            // lost.
            Ask("metagame.playerHandler.authenticate", JsonValue::Object({{"userId", _userId}}),
                [this] { _asksForRankings ? AskForRankings() : Sync(); });
        });
    }

    int succeeded = 0;
    int failed = 0;
    /// From the start until the server's handshake; -1 until it comes.
    double handshakeSeconds = -1;

private:
    // Three requests, like Sync, so that with the authentication either kind of device expects
    // four answers. Adding or removing one here means changing AnswersEach too.
    void AskForRankings() {
        const auto ranking = [](const char* kind, const char* scope) {
            return JsonValue::Object({{"kind", kind}, {"scope", scope}});
        };
        Ask("metagame.rankingsHandler.getAround", ranking("arena", "global"));
        Ask("metagame.rankingsHandler.getTop", ranking("arena", "local"));
        Ask("metagame.rankingsHandler.getAround", ranking("tournament", "global"));
    }

    void Sync() {
        const JsonValue weapon = JsonValue::Object({{"weaponId", "rifle"}});
        Ask("metagame.playerHandler.getPlayerProfile", JsonValue::Object({{"userId", _userId}}));
        Ask("metagame.itemHandler.syncItems", JsonValue::Object({{"weapons", JsonValue::Array({weapon})}}));
        Ask("metagame.playerHandler.syncPlayerCampaign", JsonValue::Object({{"topRegion", 2}}));
    }

    void Ask(const std::string& route, const JsonValue& body, std::function<void()> then = {}) {
        _socket.SendRequest(route, body, [this, then = std::move(then)](const JsonValue& answer) {
            // Only this code counts as success, and only a success runs the follow-up. The cast to
            // void lets the lambda count the refusal and leave in one statement.
            if (answer["code"].AsString() != "KVX-200") return void(++failed);
            ++succeeded;
            if (then) then();
        });
    }

    net::PelornClientWrapper _socket;
    std::string _userId;
    bool _asksForRankings;
};

/// Each of the connections authenticates and syncs its profile at once; the time is until the last answer.
void TwoHundredConnectionsSyncTheirProfiles(benchmark::State& state) {
    TestEngine engine;
    StandIn server(engine);
    std::vector<std::string> userIds;
    for (int player = 0; player < Connections; ++player) {
        userIds.push_back(Guid::New().ToString());
        const JsonValue info = JsonValue::Object({{"userId", userIds.back()}, {"name", fmt::format("P{}", player)}});
        const auto created =
            http::Send({.method = "POST",
                        .url = server.Url() + "player/create",
                        .body = JsonValue::Object({{"profile", JsonValue::Object({{"player", info}})}}).Dump()});
        // Each creation is driven to its end before the next is sent, so the players are in place
        // before the first timed iteration.
        while (!created->IsDone()) {
            network_io::Settle();
            engine.Step();
        }
    }

    // The authentication and the three requests of Sync. Set higher, every iteration would last
    // until the deadline and report losses; set lower, the clock would stop before the last
    // answers.
    constexpr int AnswersEach = 4;
    int lost = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Device>> devices;
        for (const std::string& userId : userIds)
            devices.push_back(std::make_unique<Device>(server.SocketAddress(), userId));
        // Refusals count as answers here, so a refused request doesn't hold up the loop; it is
        // told apart from a success only when the losses are added up.
        const auto answered = [&] {
            int count = 0;
            for (const auto& device : devices) count += device->succeeded + device->failed;
            return count;
        };
        state.ResumeTiming();

        for (const auto& device : devices) device->Start();
        // Each iteration gets a fresh deadline, so a slow one takes nothing from the next.
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (answered() < Connections * AnswersEach && std::chrono::steady_clock::now() < deadline) {
            network_io::Settle();
            engine.Step();
        }

        state.PauseTiming();
        int succeeded = 0;
        for (const auto& device : devices) succeeded += device->succeeded;
        // Covers both refused and unanswered requests: of 200 * 4 = 800 expected, 790 successes
        // add 10. The sum runs over all iterations.
        lost += Connections * AnswersEach - succeeded;
        // The teardown and the frames after it run while the timing is paused, so closing 200
        // sockets is charged neither to this iteration nor to the next.
        devices.clear();
        server.DropConnections();
        engine.StepFrames(3);
        state.ResumeTiming();
    }
    state.counters["connections"] = Connections;
    state.counters["answers_each"] = AnswersEach;
    state.counters["lost"] = lost;
    if (lost > 0) state.SkipWithError(fmt::format("{} answers lost or refused", lost).c_str());
}
// Wall time is what matters here: much of an iteration may be spent waiting for answers, which
// processor time would leave out.
BENCHMARK(TwoHundredConnectionsSyncTheirProfiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(bench::Times(5));

/// Among 100,000 players, half the connections ask for rankings while the other half sync their profiles; the time is
/// until the last answer, and the slowest handshake is counted, including that of connections opened meanwhile. A run
/// that only shows that the benchmark runs seeds a thousand players, which take a moment rather than seconds.
void RankingsWhileOthersSync(benchmark::State& state) {
    TestEngine engine;
    backend::Backend server(backend::Options{.population = bench::Once() ? 1'000 : 100'000, .seed = 11});
    std::vector<std::string> userIds;
    server.WithWorld([&](backend::World& world) {
        // Takes members clan by clan until 200 are collected. There may be fewer, so the code
        // below goes by the size of the list and not by Connections.
        for (const backend::Clan& clan : world.clans.Search("", "", std::nullopt, 0, 64)) {
            for (const backend::Membership& member : world.clans.Members(clan.clanId))
                if (std::ssize(userIds) < Connections) userIds.push_back(member.userId);
        }
    });
    constexpr int AnswersEach = 4;
    int lost = 0;
    double slowestHandshake = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Device>> devices;
        // Even indices ask for rankings and odd ones sync: 200 players make 100 of each,
        // interleaved in the order they start.
        for (std::size_t index = 0; index < userIds.size(); ++index)
            devices.push_back(std::make_unique<Device>(server.SocketAddress(), userIds[index], index % 2 == 0));
        const auto answered = [&] {
            int count = 0;
            for (const auto& device : devices) count += device->succeeded + device->failed;
            return count;
        };
        state.ResumeTiming();

        for (const auto& device : devices) device->Start();
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (answered() < std::ssize(devices) * AnswersEach && std::chrono::steady_clock::now() < deadline) {
            network_io::Settle();
            engine.Step();
        }

        state.PauseTiming();
        for (const auto& device : devices) {
            lost += AnswersEach - device->succeeded;
            // A device without a handshake still holds -1, which a maximum would hide. It is
            // entered as 60 seconds, the same length as Patience, and the two must be changed
            // together.
            slowestHandshake =
                std::max(slowestHandshake, device->handshakeSeconds < 0 ? 60.0 : device->handshakeSeconds);
        }
        devices.clear();
        engine.StepFrames(3);
        state.ResumeTiming();
    }
    state.counters["connections"] = static_cast<double>(userIds.size());
    state.counters["slowestHandshakeMs"] = slowestHandshake * 1000;
    state.counters["lost"] = lost;
    if (lost > 0) state.SkipWithError(fmt::format("{} answers lost or refused", lost).c_str());
}
BENCHMARK(RankingsWhileOthersSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Times(5));

}  // namespace
}  // namespace karvex
