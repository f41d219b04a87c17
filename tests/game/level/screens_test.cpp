#include <string>

#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/level/screens/limited_time_event_end_screen.h"
#include "game/level/screens/tournament_end_screen.h"
#include "game/level/screens/win_mission.h"
#include "level_fixture.h"

namespace karvex::level {
namespace {

using Screens = LevelTest;

TEST_F(Screens, ARewardItemWritesItsTitleAndItsAmountGrouped) {
    RewardItem& item = Spawn<RewardItem>(R"({"RewardItem": {"_rewardTitle": "Title", "_rewardValue": "Value"},
        "children": {"Title": {"Label": {}}, "Value": {"Label": {}}}})");
    Step();
    item.SetInfo({.title = "Headshots", .value = 1250000});
    const auto text = [&](const char* name) { return item.GetTransform().Find(name)->GetComponent<Label>()->Text(); };
    EXPECT_EQ(text("Title"), "Headshots");
    EXPECT_EQ(text("Value"), "1,250,000");
}

/// The end screen of a time-limited event's level, from its shipped template, its times made exact in binary.
class EventEndScreen : public LevelTest {
protected:
    LimitedTimeEventEndScreen& Show(int past, int current, int end) {
        LimitedTimeEventEndScreen& screen = Spawn<LimitedTimeEventEndScreen>(
            R"({"base": "level/screens/LimitedTimeEventEndScreen",
                "LimitedTimeEventEndScreen": {"_labelAnimationTime": 1, "_waitBetweenAnimations": 0.5}})");
        screen.GetSceneObject().SetActive(false);
        Step();
        screen.Setup(past, current, end);
        screen.Show();
        _screen = &screen;
        return screen;
    }

    std::string Score() const {
        return _screen->GetTransform().Find("Bar/Content/Body/Progress/Score")->GetComponent<Label>()->Text();
    }
    float Fill() const {
        return _screen->GetTransform()
            .Find("Bar/Content/Body/Progress/Track/Fill")
            ->GetComponent<Image>()
            ->FillAmount();
    }

    LimitedTimeEventEndScreen* _screen = nullptr;
};

TEST_F(EventEndScreen, TheBarMovesFromTheWinsBeforeToTheWinsAfter) {
    struct Case {
        int past, current, end;
        std::string before, after;
        float fillBefore, fillAfter;
    };
    for (const Case& test : {
             Case{0, 1, 5, "0 / 5", "1 / 5", 0, 0.2F},      // a stage's first win
             Case{2, 3, 3, "2 / 3", "3 / 3", 2.0F / 3, 1},  // its last
             Case{999, 1000, 2000, "999 / 2,000", "1,000 / 2,000", 999.0F / 2000, 0.5F},
             Case{0, 0, 0, "0 / 0", "0 / 0", 1, 1},  // no stage: a full bar, and no division by nothing
         }) {
        Show(test.past, test.current, test.end);
        EXPECT_EQ(Score(), test.before);
        EXPECT_FLOAT_EQ(Fill(), test.fillBefore) << test.before;
        StepSeconds(5);
        EXPECT_EQ(Score(), test.after);
        EXPECT_FLOAT_EQ(Fill(), test.fillAfter) << test.after;
    }
}

// Each frame of the bar shows its time so far and then adds that frame's time; the count rounds half to even.
TEST_F(EventEndScreen, TheBarsCountRoundsToTheNearestWinAHalfToTheEvenOne) {
    Show(1, 2, 3);
    // A frame is at most a third of a second long.
    StepFrames(2, 0.25F);  // the wait before the headshots
    StepFrames(6, 0.25F);  // their count and the wait after it; the bar starts in the last, a quarter of its time long
    EXPECT_EQ(Score(), "1 / 3");
    EXPECT_FLOAT_EQ(Fill(), 1.0F / 3);
    struct Sample {
        std::string score;
        float fill;
    };
    for (const Sample& expected : {Sample{"1 / 3", 1.25F / 3}, Sample{"1 / 3", 1.375F / 3}, Sample{"2 / 3", 0.5F}}) {
        Step(0.125F);
        EXPECT_EQ(Score(), expected.score);
        EXPECT_FLOAT_EQ(Fill(), expected.fill) << expected.score;
    }
    StepFrames(3, 0.25F);
    EXPECT_EQ(Score(), "2 / 3");
    EXPECT_FLOAT_EQ(Fill(), 2.0F / 3);
}

/// The end screen of a tournament mission, from its shipped template, in a level without the game around it.
class TournamentEnd : public LevelTest {
protected:
    void SetUp() override {
        _screen = &Spawn<TournamentEndScreen>(R"({"base": "level/screens/TournamentEndScreen"})");
        _screen->GetSceneObject().SetActive(false);
        Step();
    }

    /// The text of a descendant of a descendant, which names it in the layout.
    std::string Text(const char* parent, const char* name) const {
        return _screen->GetTransform().FindDescendant(parent)->FindDescendant(name)->GetComponent<Label>()->Text();
    }
    int Counted() const {
        const std::string score = Text("Progress", "Score");
        return std::stoi(score.substr(0, score.find(" / ")));
    }
    bool Shows(const char* name) const {
        return _screen->GetTransform().FindDescendant(name)->GetSceneObject().ActiveSelf();
    }
    /// The bar toward the next reward.
    float ProgressFill() const {
        return _screen->GetTransform()
            .FindDescendant("Progress")
            ->FindDescendant("Fill")
            ->GetComponent<Image>()
            ->FillAmount();
    }

    TournamentEndScreen* _screen = nullptr;
};

// The count and the bar start where the score stood before the level, wait half a second, and reach its new score at
// two seconds, the count from a fifth of the points to four fifths and then the whole, while coins fly to the bar.
TEST_F(TournamentEnd, CountsThePointsIntoTheScoreAndFillsTheBarOverTwoSeconds) {
    _screen->Show();
    _screen->Setup(3, 1500, 20, 100, 400, 600, 200, false);
    EXPECT_EQ(Counted(), 200);
    EXPECT_FLOAT_EQ(ProgressFill(), 0.2F);
    EXPECT_EQ(Text("Bar", "Title"), "Time's up") << "no tournament timer left running";
    EXPECT_EQ(Text("Earned", "Name"), "SKULL COINS EARNED");
    EXPECT_TRUE(Shows("Blood")) << "a loss, where blood may be shown";

    int last = 200;
    bool coins = false;
    for (int frame = 0; ProgressFill() < 0.6F - 1e-4F; ++frame) {
        ASSERT_LT(frame, 100) << "the bar never filled";
        Step(0.1F);
        coins = coins || !FindObjectsOfType<challenges::SkullCoin>().empty();
        const int counted = Counted();
        EXPECT_GE(counted, last);
        if (counted < 400) EXPECT_LE(counted, 200 + 200 * 4 / 5) << "at most four fifths before the end";
        last = counted;
    }
    StepFrames(2, 0.1F);
    EXPECT_EQ(Counted(), 400);
    EXPECT_EQ(Text("Progress", "Score"), "400 / 600");
    EXPECT_FLOAT_EQ(ProgressFill(), 0.6F);
    EXPECT_TRUE(coins);

    // A win with no points: no blood, and no coin.
    StepSeconds(3);
    ASSERT_TRUE(FindObjectsOfType<challenges::SkullCoin>().empty());
    _screen->Setup(3, 1500, 20, 100, 400, 600, 0, true);
    EXPECT_FALSE(Shows("Blood"));
    for (int frame = 0; frame < 30; ++frame) {
        Step(0.1F);
        EXPECT_TRUE(FindObjectsOfType<challenges::SkullCoin>().empty());
    }
}

}  // namespace
}  // namespace karvex::level
