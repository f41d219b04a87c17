/*
 * Checks that metric requests can be answered from a player's own statistics, without a server. A
 * response built over the statistics is handed a request, computes the sum and passes it to the
 * request's callback before Respond returns. The tests collect what the callbacks receive, so both
 * values and call order are compared. Other cases cover mismatched pairs, reading of JSON answers
 * and requests without an argument.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/analytics/local_metric_answers.h"
#include "game/profilehub/statistics/metric_requests.h"
#include "game/profilehub/statistics/player_statistics.h"

namespace karvex::analytics {
namespace {

using profilehub::MissionWeaponId;

// The first number of each kill entry is the one summed: 3 + 2 + 4 + 1 = 10 kills, 9 of them with
// the rifle. Changing an entry changes the totals the tests expect.
void FillThreeMissions(profilehub::PlayerStatistics& statistics) {
    auto& kills = statistics.KillStats().Data;
    kills.insert_or_assign(MissionWeaponId{"m1", "rifle"}, profilehub::KillData{3, 3});
    kills.insert_or_assign(MissionWeaponId{"m2", "rifle"}, profilehub::KillData{2, 2});
    // The two numbers differ only here, so summing the second one instead would give 7 kills, not
    // 10.
    kills.insert_or_assign(MissionWeaponId{"m3", "rifle"}, profilehub::KillData{4, 1});
    kills.insert_or_assign(MissionWeaponId{"m1", "pistol"}, profilehub::KillData{1, 1});
    auto& headshots = statistics.HeadshotStats().Data;
    headshots.insert_or_assign(MissionWeaponId{"m1", "rifle"}, profilehub::HeadshotData{1, 1});
    // No pistol kill is recorded for m2, so headshots have to be summed from their own entries.
    headshots.insert_or_assign(MissionWeaponId{"m2", "pistol"}, profilehub::HeadshotData{2, 2});
}

/// Each answer, given to the request it answers, calls the requester back with the sum at once.
TEST(LocalMetrics, AnswerKillsAndHeadshotsInAllAndByWeapon) {
    profilehub::PlayerStatistics filled;
    FillThreeMissions(filled);
    // The const reference gives both pointers in the loop's braced list one type, which its
    // deduction needs.
    const profilehub::PlayerStatistics& statistics = filled;
    const profilehub::PlayerStatistics empty;
    std::vector<int> seen;
    const auto keep = [&](const int& value) { seen.push_back(value); };

    // Each pass appends ten values: two totals, then kills and headshots for each of four weapons.
    // The empty statistics must still answer, with ten zeros.
    for (const profilehub::PlayerStatistics* stats : {&statistics, &empty}) {
        profilehub::TotalKillsRequest totalKills(keep);
        TotalKillsResponse(*stats).Respond(totalKills);
        profilehub::TotalHeadShotsRequest totalHeadshots(keep);
        TotalHeadShotsResponse(*stats).Respond(totalHeadshots);
        for (const char* weapon : {"rifle", "pistol", "Rifle", "unknown"}) {
            profilehub::KillsByWeaponRequest kills(weapon, keep);
            KillsByWeaponResponse(*stats).Respond(kills);
            profilehub::HeadShotsByWeaponRequest headshots(weapon, keep);
            HeadShotsByWeaponResponse(*stats).Respond(headshots);
        }
    }
    // Kills of one weapon over three missions add up; a weapon id that differs in case counts nothing.
    EXPECT_EQ(seen, (std::vector<int>{10, 3, 9, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(LocalMetrics, AnAnswerGivenAnotherRequestCallsNobody) {
    profilehub::PlayerStatistics statistics;
    FillThreeMissions(statistics);
    int calls = 0;
    // Both callbacks take an int, so only the request's own type can reveal the mismatch.
    profilehub::TotalHeadShotsRequest other([&](const int&) { ++calls; });
    EXPECT_THROW(TotalKillsResponse(statistics).Respond(other), InvalidCastError);
    profilehub::KillsByWeaponRequest byWeapon("rifle", [&](const int&) { ++calls; });
    EXPECT_THROW(HeadShotsByWeaponResponse(statistics).Respond(byWeapon), InvalidCastError);
    EXPECT_EQ(calls, 0);
}

TEST(MetricRequests, ReadTheAnswersTextBackAsTheResultType) {
    std::vector<int> seen;
    profilehub::TotalKillsRequest request([&](const int& value) { seen.push_back(value); });
    EXPECT_EQ(request.Identifier(), level::Metric::TotalKills);
    EXPECT_TRUE(request.ArgObject().IsNull());
    request.ResponseReceived(JsonValue(12));
    // The server may send a number as a text that holds one.
    request.ResponseReceived(JsonValue("7"));
    // A failed read throws before the callback runs, so seen keeps just 12 and 7.
    EXPECT_THROW(request.ResponseReceived(JsonValue("seven")), FormatError);
    EXPECT_THROW(request.ResponseReceived(JsonValue::Object()), FormatError);
    EXPECT_EQ(seen, (std::vector<int>{12, 7}));

    profilehub::KillsByWeaponRequest byWeapon("rifle", {});
    EXPECT_EQ(byWeapon.Arg(), std::optional<std::string>("rifle"));
    // A request for no weapon carries no argument, and its local answer is a total of 0 that still arrives.
    int noWeapon = -1;
    // Starting from -1 distinguishes an answer of 0 from no call.
    profilehub::KillsByWeaponRequest none(std::nullopt, [&](const int& value) { noWeapon = value; });
    EXPECT_TRUE(none.ArgObject().IsNull());
    EXPECT_EQ(none.Arg(), std::nullopt);
    profilehub::PlayerStatistics statistics;
    FillThreeMissions(statistics);
    KillsByWeaponResponse(statistics).Respond(none);
    EXPECT_EQ(noWeapon, 0);
    EXPECT_EQ(EnumName(level::Metric::pvp_fatal_headshots), "pvp_fatal_headshots");
    EXPECT_EQ(static_cast<int>(level::Metric::pvp_fatal_headshots), 18);
}

}  // namespace
}  // namespace karvex::analytics
