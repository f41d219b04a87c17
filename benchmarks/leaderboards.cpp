/*
 * Times the whole way from a leaderboard answer's JSON text to typed records.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "base/json.h"
#include "framework/net/socket/json_adapter.h"
#include "game/leaderboards/power/power_leaderboards.h"

namespace karvex {
namespace {

/// Reading an answer of a thousand rows into its records.
void ReadALeaderboardOfAThousand(benchmark::State& state) {
    JsonValue players = JsonValue::Array();
    for (int position = 1; position <= 1000; ++position) {
        // Scores fall as positions rise, from 999999 at position 1 to 999000 at position 1000, so
        // the rows arrive already ranked.
        players.Append(JsonValue::Object({{"publicId", "P" + std::to_string(position)},
                                          {"name", "Sniper " + std::to_string(position)},
                                          {"clanId", "c"},
                                          {"clanName", "Owls"},
                                          {"clanEmblem", "Emblem4"},
                                          {"countryCode", "DE"},
                                          {"score", 1000000 - position},
                                          {"currentLeague", 12},
                                          {"position", position}}));
    }
    const JsonValue answer =
        JsonValue::Object({{"code", "KVX-200"}, {"leaderboard", JsonValue::Object({{"players", players}})}});
    // Turned into text before the loop, so writing the JSON is not timed.
    const std::string text = answer.Dump();
    for (auto _ : state) {
        // Parsing the text and converting the parsed value are timed together.
        const auto read = net::JsonObjectInterfaceAdapter::ToClass<
            leaderboards::power::PowerLeaderboardsHandler::GetLeaderboardResponse>(JsonValue::Parse(text));
        // Using the size keeps the compiler from dropping the result as unused. The leaderboard is
        // dereferenced unchecked, so the answer must contain one.
        benchmark::DoNotOptimize(read.leaderboard->players.size());
    }
}
BENCHMARK(ReadALeaderboardOfAThousand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvex
