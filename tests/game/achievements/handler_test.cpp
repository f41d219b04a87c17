/*
 * Checks what AchievementsHandler puts on the wire and what it makes of the answers.
 * HeldCommunication keeps each request until the test answers it, so a test can look at the route
 * and payload first and then choose the code and body of the reply. The last test puts the
 * synchronizer on top of the same handler and follows one answer into the progress and badge
 * caches.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "game/achievements/core/achievement_types.h"
#include "game/achievements/dataaccess/achievement_progress_cache.h"
#include "game/achievements/dataaccess/achievements_handler.h"
#include "game/achievements/dataaccess/achievements_synchronizer.h"
#include "game/achievements/dataaccess/badges_cache.h"
#include "support/game/held_communication.h"

namespace karvex::achievements {
namespace {

using enum AchievementType;

// Success is this one code. The other constant stands for any code that differs from it, with or
// without a body.
constexpr const char* ok = "KVX-200";
constexpr const char* refused = "KVX-500";

// Each action goes through the queue on its own route, with its payload as the server reads it.
TEST(AchievementsWire, EachActionSendsItsPayloadOnItsQueuedRoute) {
    metagame::HeldCommunication server;
    AchievementsHandler handler(server);
    handler.GetAchievements({Rookie, HeadShooter}, {}, {});
    handler.CollectStepRewards(WorldSaver, 2, {}, {});
    handler.CollectBadge(Killer, {});
    handler.EquipBadge(Duelist, {});
    handler.UnequipBadge(Conqueror, {});
    handler.GetAchievementsTiersAndRewards({}, {});
    handler.CheckFeatureFlag({});

    // Listed in the order of the calls above, since each request is matched by its position. The
    // achievement types travel as their enum numbers, such as 0 for Rookie and 5 for HeadShooter,
    // and payloads are compared as parsed JSON, so spacing does not matter.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"updateAchievements", R"({"achievementTypes":[0,5]})"},
        {"collectStepRewards", R"({"achievement":1,"step":2})"},
        {"collectBadge", R"({"achievementType":15})"},
        {"equipBadge", R"({"achievementType":10})"},
        {"unequipBadge", R"({"achievementType":11})"},
        {"getAchievementsTiersAndRewards", "{}"},
        {"getFeatureFlag", "{}"},
    };
    ASSERT_EQ(server.held.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(server.held[i].route, "metagame.achievementsHandler." + expected[i].first);
        EXPECT_EQ(server.held[i].payload, JsonValue::Parse(expected[i].second)) << expected[i].first;
        EXPECT_FALSE(server.held[i].parallel) << expected[i].first;
    }
    EXPECT_EQ(server.pushListeners, 0);
}

// What each operation hands its caller for a success and for any other code.
TEST(AchievementsWire, EachAnswerIsJudgedByItsCode) {
    metagame::HeldCommunication server;
    AchievementsHandler handler(server);

    std::vector<std::string> heard;
    handler.GetAchievements(
        {Rookie},
        [&](const IAchievementsHandler::GetAchievementsResponse& answer) {
            heard.push_back("update keys " + std::to_string(answer.Keys().size()));
        },
        [&] { heard.push_back("update failed"); });
    // An answer without any achievement is still a success, with no keys to go through; failure
    // depends on the code and not on an empty body.
    server.AnswerLast(ok, JsonValue::Parse(R"({"achievements": {}})"));
    handler.GetAchievements({Rookie}, {}, [&] { heard.push_back("update failed"); });
    server.AnswerLast(refused);
    EXPECT_EQ(heard, (std::vector<std::string>{"update keys 0", "update failed"}));

    std::optional<metagame::CurrencyReward> prize;
    bool collectFailed = false;
    handler.CollectStepRewards(
        WorldSaver, 2, [&](const IAchievementsHandler::CollectAchievementResponse& answer) { prize = answer.prize; },
        [&] { collectFailed = true; });
    server.AnswerLast(refused);
    EXPECT_FALSE(prize);
    EXPECT_FALSE(collectFailed) << "a refused collect calls nothing";
    handler.CollectStepRewards(
        WorldSaver, 2, [&](const IAchievementsHandler::CollectAchievementResponse& answer) { prize = answer.prize; },
        {});
    server.AnswerLast(ok, JsonValue::Parse(R"({"prize": {"gold": 7, "gems": 2, "tokens": 1}})"));
    ASSERT_TRUE(prize);
    EXPECT_EQ(prize->gold, 7);
    EXPECT_EQ(prize->gems, 2);
    EXPECT_EQ(prize->tokens, 1);

    std::vector<AchievementType> previous;
    // Three requests leave two entries. A success that names no badge reports None, a success with
    // 15 reports Killer, and the refused one reports nothing although its body names a badge. None
    // has to be -1 because 0 is already Rookie.
    handler.EquipBadge(Duelist, [&](AchievementType type) { previous.push_back(type); });
    server.AnswerLast(ok);
    handler.EquipBadge(Duelist, [&](AchievementType type) { previous.push_back(type); });
    server.AnswerLast(ok, JsonValue::Parse(R"({"previouslyEquippedBadge": 15})"));
    handler.EquipBadge(Duelist, [&](AchievementType type) { previous.push_back(type); });
    server.AnswerLast(refused, JsonValue::Parse(R"({"previouslyEquippedBadge": 15})"));
    EXPECT_EQ(previous, (std::vector<AchievementType>{None, Killer})) << "a missing previous badge is -1";
    EXPECT_EQ(static_cast<int>(None), -1);

    std::vector<bool> results;
    const auto record = [&](bool result) { results.push_back(result); };
    // These operations have one callback for both outcomes, so each answer adds one entry to
    // results. For the flag the code comes first: a refusal gives false even with "enabled": true
    // in its body, and a success without the field gives false too.
    handler.CollectBadge(Killer, record);
    server.AnswerLast(ok);
    handler.CollectBadge(Killer, record);
    server.AnswerLast(refused);
    handler.UnequipBadge(Killer, record);
    server.AnswerLast(ok);
    handler.UnequipBadge(Killer, record);
    server.AnswerLast(refused);
    handler.CheckFeatureFlag(record);
    server.AnswerLast(ok);
    handler.CheckFeatureFlag(record);
    server.AnswerLast(ok, JsonValue::Parse(R"({"enabled": true})"));
    handler.CheckFeatureFlag(record);
    server.AnswerLast(refused, JsonValue::Parse(R"({"enabled": true})"));
    EXPECT_EQ(results, (std::vector<bool>{true, false, true, false, false, true, false}))
        << "badge claim and unequip, then the flag: missing, on, and refused";
}

TEST(AchievementsWire, TiersAndRewardsReadOnlyTheTiersTheServerNames) {
    metagame::HeldCommunication server;
    AchievementsHandler handler(server);
    std::optional<IAchievementsHandler::AchievementsTiersAndRewardsResponse> answer;
    bool failed = false;
    handler.GetAchievementsTiersAndRewards(
        [&](const IAchievementsHandler::AchievementsTiersAndRewardsResponse& response) { answer = response; },
        [&] { failed = true; });
    // The numbers in the tier lists are achievement types: 5 is HeadShooter and 10 is Duelist. The
    // lower-case "gold" key holds another amount than "Gold", so matching it loosely would show
    // either in the count of tiers or in the 300 expected below.
    server.AnswerLast(ok, JsonValue::Parse(R"({
        "achievementTiers": {"copperAchievements": [0, 5], "goldAchievements": [10]},
        "achievementsRewards": {"rewardsByTier": {"Gold": [{"gold": 300}], "Copper": [{"gold": 10}, {"gems": 1}],
                                                  "gold": [{"gold": 1}]}}})"));
    ASSERT_TRUE(answer);
    EXPECT_FALSE(failed);
    const auto rewards = answer->GetRewardsByTier();
    ASSERT_EQ(rewards.size(), 2u) << "the key must name a tier exactly";
    EXPECT_EQ(rewards.at(AchievementRarity::Gold).at(0).gold, 300);
    EXPECT_EQ(rewards.at(AchievementRarity::Copper).size(), 2u);
    EXPECT_FALSE(rewards.contains(AchievementRarity::Silver));

    const AchievementTiers tiers = answer->achievementTiers.ToAchievementTiers();
    // The result is a pointer to the shared rarity constant, compared by address, with null for an
    // achievement that no list names.
    EXPECT_EQ(tiers.GetTierForAchievement(HeadShooter), &AchievementRarity::Copper);
    EXPECT_EQ(tiers.GetTierForAchievement(Duelist), &AchievementRarity::Gold);
    EXPECT_EQ(tiers.GetTierForAchievement(Killer), nullptr) << "in no list";

    // Unlike a refused step collection, which calls nothing, a refusal here reaches the failure
    // callback.
    handler.GetAchievementsTiersAndRewards({}, [&] { failed = true; });
    server.AnswerLast(refused);
    EXPECT_TRUE(failed);
}

// The keys of an answer are type numbers in decimal; each one the client can find again is merged, in the answer's
// order, and one written another way (a leading zero) is left out rather than looked up under a key it is not.
TEST(AchievementsWire, AnUpdateMergesTheKeysItCanReadInTheAnswersOrder) {
    metagame::HeldCommunication server;
    AchievementsHandler handler(server);
    AchievementProgressCache cache;
    BadgesCache badges;
    AchievementsSynchronizer synchronizer(cache, badges, handler);
    bool done = false;
    synchronizer.Update({HeadShooter, Rookie}, [&] { done = true; });
    server.AnswerLast(ok, JsonValue::Parse(R"({"achievements": {
        "5": {"steps": [{"stepNumber": 0, "progress": 0.25, "stepStatus": 1}]},
        "07": {"steps": [{"stepNumber": 1, "progress": 1, "stepStatus": 2}]},
        "0": {"steps": [{"stepNumber": 0, "progress": 1, "stepStatus": 3}], "badgeClaimAvailable": true}}})"));
    EXPECT_TRUE(done);
    // HeadShooter stays ahead of Rookie although its number is higher, so the steps are not
    // sorted. "07" would be looked up again as "7", which the answer does not have, and its step
    // is missing here.
    EXPECT_EQ(cache.CachedSteps(), (std::vector<StepIdentifier>{{HeadShooter, 0}, {Rookie, 0}}));
    // The second argument is what a step without an entry would give. -1 and AwaitingStart both
    // differ from the answer's values, so a step that was not merged could not pass unnoticed.
    EXPECT_FLOAT_EQ(cache.GetProgress({HeadShooter, 0}, -1), 0.25f);
    EXPECT_EQ(cache.GetStatus({Rookie, 0}, StepStatus::AwaitingStart), StepStatus::Collected);
    EXPECT_TRUE(badges.IsClaimAvailable(Rookie));
}

}  // namespace
}  // namespace karvex::achievements
