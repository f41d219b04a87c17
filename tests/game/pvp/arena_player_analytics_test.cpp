#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/pvp/analytics/arena_player_analytics.h"

namespace karvex::pvp {
namespace {

TEST(ArenaPlayerAnalytics, AMatchWithoutKillsOrDeathsReportsItsMarksAndTheWholeMatchAsTheFirstLife) {
    ArenaPlayerAnalytics player(100, 3);
    player.OnShot(101, "", false, false);
    player.OnMatchEnded(160);
    EXPECT_EQ(player.MaxStreak(), 0);
    EXPECT_EQ(player.MaxTimeAlive(), -1);
    EXPECT_EQ(player.TimeToFirstKill(), -1);
    EXPECT_EQ(player.MaxTimeBetweenKills(), -1);
    EXPECT_EQ(player.MinTimeBetweenKills(), -1);
    EXPECT_EQ(player.NemesisKillCount(), 0);
    EXPECT_EQ(player.FirstSpawnIndex(), 3);
    EXPECT_FLOAT_EQ(player.FirstSpawnAliveTime(), 60);
    EXPECT_EQ(player.ShotsFired(), 1);
    EXPECT_EQ(player.MissedShots(), 1);
    EXPECT_EQ(player.AverageTimeToSeek(), 0);
}

TEST(ArenaPlayerAnalytics, LivesStreaksKillTimesAndRevengeFollowTheMatch) {
    // Two kills, a death at the hands of b, then a kill of b (revenge), another death and two kills of c.
    ArenaPlayerAnalytics player(0, 1);
    player.OnShot(4, "", true, true);
    player.OnKill(4, "b", "", true);
    player.OnShot(10, "", true, false);
    player.OnKill(10, "c", "", false);
    const ArenaPlayerAnalytics::Life first = player.OnDeath(12, "b");
    player.OnRespawn(15, false, 3);
    player.OnShot(25, "", true, false);
    player.OnKill(25, "b", "", false);
    const ArenaPlayerAnalytics::Life second = player.OnDeath(26, "c");
    player.OnRespawn(29, true, 1);
    const ArenaPlayerAnalytics::Life third = player.OnDeath(30, "c");
    player.OnRespawn(33, false, 3);
    player.OnKill(35, "c", "", false);
    player.OnKill(38, "c", "", true);
    player.OnMatchEnded(60);

    EXPECT_EQ(first.kills, 2);
    EXPECT_EQ(first.headshots, 1);
    EXPECT_FLOAT_EQ(first.timeAlive, 12);
    EXPECT_FLOAT_EQ(first.timeToFirstKill, 4);
    EXPECT_EQ(second.kills, 1);
    EXPECT_EQ(second.headshots, 0);
    EXPECT_FLOAT_EQ(second.timeAlive, 11);
    EXPECT_FLOAT_EQ(second.timeToFirstKill, 10);
    EXPECT_EQ(third.kills, 0);
    EXPECT_FLOAT_EQ(third.timeToFirstKill, -1);

    EXPECT_EQ(player.KillCount(), 5);
    // The streak of the last life did not end in a death.
    EXPECT_EQ(player.MaxStreak(), 2);
    EXPECT_FLOAT_EQ(player.MaxTimeAlive(), 12);
    EXPECT_FLOAT_EQ(player.FirstSpawnAliveTime(), 12);
    EXPECT_FLOAT_EQ(player.TimeToFirstKill(), 4);
    // Between kills: 4 (from the start), 6, 15, 10, 3.
    EXPECT_FLOAT_EQ(player.MaxTimeBetweenKills(), 15);
    EXPECT_FLOAT_EQ(player.MinTimeBetweenKills(), 3);
    // b killed him and was killed by him next; c killed him twice and died twice after, but the revenge of one death
    // counts once.
    EXPECT_EQ(player.RevengeKillCount(), 2);
    EXPECT_EQ(player.NemesisKillCount(), 3);
    EXPECT_EQ(player.HeadShotCount(), 1);
    EXPECT_EQ(player.HeadShotKillCount(), 2);
    EXPECT_EQ(player.BoughtRespawns(), 1);
    EXPECT_EQ(player.Spawns(), (ArenaPlayerAnalytics::SpawnCounts{{"1", 2}, {"3", 2}}));
}

TEST(ArenaPlayerAnalytics, TheSeekIsTheTimeFromALookThroughTheScopeToItsFirstHit) {
    ArenaPlayerAnalytics player(0, 0);
    player.OnAimChanged(1, true);
    player.OnShot(1.2, "", false, false);
    player.OnShot(1.5, "", true, false);  // 500 ms
    player.OnShot(1.9, "", true, true);   // not a new look
    player.OnAimChanged(2, false);
    player.OnAimChanged(3, true);
    player.OnAimChanged(3, true);         // still the same look
    player.OnShot(4.5, "", true, false);  // 1500 ms
    player.OnDeath(5, "x");
    // A look that the death ended has nothing more to find.
    player.OnShot(6, "", true, false);
    EXPECT_DOUBLE_EQ(player.AverageTimeToSeek(), 1000);
    EXPECT_EQ(player.ShotsFired(), 5);
    EXPECT_EQ(player.MissedShots(), 1);
}

TEST(ArenaPlayerAnalytics, SpecialBulletsAreCountedByTheirIdAndPlainOnesNot) {
    ArenaPlayerAnalytics player(0, 0);
    player.OnShot(1, "fire", true, true);
    player.OnKill(1, "a", "fire", true);
    player.OnShot(2, "ice", false, false);
    player.OnShot(3, "", true, false);
    player.OnKill(3, "a", "", false);
    player.OnShot(4, "fire", true, false);
    using Counts = std::vector<std::pair<std::string, int>>;
    const auto counts = [](const ArenaPlayerAnalytics::BulletCounts& map) {
        Counts list;
        for (const auto& [id, count] : map) list.emplace_back(id, count);
        return list;
    };
    EXPECT_EQ(counts(player.SpecialBulletsShots()), (Counts{{"fire", 2}, {"ice", 1}}));
    EXPECT_EQ(counts(player.SpecialBulletsKills()), (Counts{{"fire", 1}}));
    EXPECT_EQ(counts(player.SpecialBulletsHeadshots()), (Counts{{"fire", 1}}));
}

}  // namespace
}  // namespace karvex::pvp
