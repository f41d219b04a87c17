#include <string>

#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/level/screens/limited_time_event_end_screen.h"
#include "game/level/screens/win_mission.h"
#include "level_fixture.h"

namespace karvex::level {
namespace {

using Screens = LevelTest;

TEST_F(Screens, ARewardItemWritesItsTitleAndItsAmountInPlainDigits) {
    RewardItem& item = Spawn<RewardItem>(R"({"RewardItem": {"_rewardTitle": "Title", "_rewardValue": "Value"},
        "children": {"Title": {"Label": {}}, "Value": {"Label": {}}}})");
    Step();
    item.SetInfo({.title = "Headshots", .value = 1250000});
    const auto text = [&](const char* name) { return item.GetTransform().Find(name)->GetComponent<Label>()->Text(); };
    EXPECT_EQ(text("Title"), "Headshots");
    EXPECT_EQ(text("Value"), "1250000");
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

}  // namespace
}  // namespace karvex::level
