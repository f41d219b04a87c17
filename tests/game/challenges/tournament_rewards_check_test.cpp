/*
 * Checks how TournamentRewardRepository validates its table of score milestones and how it answers
 * questions from that table. The first test feeds small JSON tables through Problems and compares
 * the reported messages; the second spawns the repository as a component and asks it for tiers,
 * neighbouring rewards and untaken milestones at chosen scores.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/fields.h"
#include "engine/content/content_check.h"
#include "engine/scene/scene_object.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "support/engine/engine_test.h"

namespace karvex::challenges {
namespace {

using TournamentRewardsCheck = EngineTest;

// Energy is fixed at 1, so rows differ only in score and the two currencies.
std::string Milestone(int score, int soft, int hard) {
    return "{\"_score\": " + std::to_string(score) + ", \"_currency\": {\"_softCurrency\": " + std::to_string(soft) +
           ", \"_hardCurrency\": " + std::to_string(hard) + ", \"_energy\": 1}}";
}

// Reads the milestones into a bare repository and returns what its content check reports. An empty
// list becomes an empty JSON array and still has to parse. A failed parse is recorded by
// EXPECT_TRUE, but the check runs all the same.
std::vector<std::string> Problems(const std::vector<std::string>& milestones) {
    std::string list;
    for (const std::string& milestone : milestones) list += (list.empty() ? "" : ", ") + milestone;
    TournamentRewardRepository repository;
    EXPECT_TRUE(ReadJsonText("{\"_scoreRewards\": [" + list + "]}", repository));
    ContentReport report;
    repository.CheckContent(report);
    return report.Problems();
}

TEST_F(TournamentRewardsCheck, MilestonesMustRiseInScoreAndInBothCurrencies) {
    const std::vector<std::string> rising = {Milestone(300, 500, 0), Milestone(1000, 1200, 2), Milestone(2500, 2500, 5),
                                             Milestone(5000, 4000, 10), Milestone(9000, 6000, 15)};
    EXPECT_EQ(Problems(rising), std::vector<std::string>());
    EXPECT_EQ(Problems({}), std::vector<std::string>());

    // Whole lists are compared, so an extra message fails a case just as a missing one does. In
    // the last case a player with score 5000 who holds index 1 would take indexes 2 to 5, four
    // prizes instead of three, because three milestones share that score.
    const struct {
        std::vector<std::string> milestones;
        std::vector<std::string> problems;
    } cases[] = {
        {{Milestone(300, 500, 0), Milestone(200, 600, 1)},
         {"Score rewards should be ordered by score",
          "User with score 300 and largest reward earned index -1 should take 1 prize"}},
        {{Milestone(300, 500, 0), Milestone(1000, 400, 1)}, {"Score rewards should have crescent soft currency"}},
        {{Milestone(300, 500, 3), Milestone(1000, 600, 1)}, {"Score rewards should have crescent hard currency"}},
        // Two milestones at one score: the first of them is no longer taken alone.
        {{Milestone(300, 500, 0), Milestone(300, 600, 1)},
         {"User with score 300 and largest reward earned index -1 should take 1 prize"}},
        {{Milestone(300, 500, 0), Milestone(1000, 600, 1), Milestone(2500, 700, 2), Milestone(5000, 800, 3),
          Milestone(5000, 900, 4), Milestone(5000, 1000, 5)},
         {"User with score 5000 and largest reward earned index 1 should take 3 prizes"}},
    };
    for (const auto& [milestones, problems] : cases) EXPECT_EQ(Problems(milestones), problems);
}

TEST_F(TournamentRewardsCheck, AScoresTierAndMilestonesAreCountedFromTheTablesAscendingScores) {
    const std::string milestones = Milestone(100, 200, 0) + ", " + Milestone(300, 500, 1) + ", " +
                                   Milestone(600, 900, 2) + ", " + Milestone(1000, 1500, 3);
    SceneObject& object = Spawn("{\"TournamentRewardRepository\": {\"_scoreRewards\": [" + milestones + "]}}");
    const TournamentRewardRepository& repository = *object.GetComponent<TournamentRewardRepository>();
    const auto scores = [](const std::vector<TournamentScoreReward>& rewards) {
        std::vector<int> taken;
        for (const TournamentScoreReward& reward : rewards) taken.push_back(reward.Score());
        return taken;
    };
    // Tiers count down towards the highest milestone: 1 from score 1000, 4 below 300, even under
    // the first milestone. There the previous reward scores 0. The next reward lies strictly above
    // the score, so 100 gives 300.
    const struct {
        int score, tier, previous;
        std::optional<int> next;
    } cases[] = {{50, 4, 0, 100},
                 {100, 4, 100, 300},
                 {299, 4, 100, 300},
                 {300, 3, 300, 600},
                 {999, 2, 600, 1000},
                 {1000, 1, 1000, std::nullopt},
                 {5000, 1, 1000, std::nullopt}};
    for (const auto& [score, tier, previous, next] : cases) {
        EXPECT_EQ(repository.GetTierForScore(score), tier) << score;
        EXPECT_EQ(repository.GetPreviousReward(score).Score(), previous) << score;
        const std::optional<TournamentScoreReward> following = repository.GetNextReward(score);
        EXPECT_EQ(following ? std::optional(following->Score()) : std::nullopt, next) << score;
    }
    // The second argument is the index of the last milestone already taken. Index 0 leaves out
    // 100, index 2 already covers 600, and -1 means that none was taken.
    EXPECT_EQ(scores(repository.GetScoreRewards(600, 0)), (std::vector<int>{300, 600}));
    EXPECT_EQ(scores(repository.GetScoreRewards(600, 2)), std::vector<int>());
    EXPECT_EQ(scores(repository.GetScoreRewards(1000, -1)), (std::vector<int>{100, 300, 600, 1000}));
}

}  // namespace
}  // namespace karvex::challenges
