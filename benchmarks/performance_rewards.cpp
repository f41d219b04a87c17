#include <benchmark/benchmark.h>

#include <string>

#include "drive/driver.h"
#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/economy/performancerewards/performance_reward_persistence.h"

namespace karvex {
namespace {

using economy::PerformanceRewardRecord;
using economy::PerformanceRewardRecords;

/// 30 records, as a server's answer to a list sync would bring them.
PerformanceRewardRecords ThirtyRecords(int round) {
    PerformanceRewardRecords records;
    for (int index = 0; index < 30; ++index) {
        records.push_back({.IsOnServer = true,
                           .IsActive = index == 29,
                           .Refused = index != 29,
                           .WeaponId = "Weapon" + std::to_string(index),
                           .RewardHardCurrencyMultiplier = 0.5F + static_cast<float>(round % 7) / 100,
                           .StartTime = DateTime(2026, 1, 1 + index % 28, 10, 0, 0, DateTimeKind::Utc)});
    }
    return records;
}

/// The device's copy of what the server returned: nine values a record, each record saved as it is written.
void SyncThirtyRecordsToTheDevice(benchmark::State& state) {
    drive::Driver game({.offline = true, .scene = ""});
    game.RunUntil([] { return App::IsValid(); });
    economy::PerformanceRewardOfferLocalLogic device;
    int round = 0;
    for (auto _ : state) {
        device.SyncList(ThirtyRecords(++round), {}, {});
    }
}
BENCHMARK(SyncThirtyRecordsToTheDevice)->Unit(benchmark::kMillisecond);

/// The same records saved one at a time, each save writing the preferences.
void SaveThirtyRecordsOneByOne(benchmark::State& state) {
    drive::Driver game({.offline = true, .scene = ""});
    game.RunUntil([] { return App::IsValid(); });
    economy::PerformanceRewardPersistOfferMetagamedataOnPlayerPrefs store;
    int round = 0;
    for (auto _ : state) {
        for (const PerformanceRewardRecord& record : ThirtyRecords(++round)) store.SaveOffer(&record);
    }
}
BENCHMARK(SaveThirtyRecordsOneByOne)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvex
