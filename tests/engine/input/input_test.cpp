/*
 * Feeds touches and keys in between frames and checks what the game sees in each one. The feed
 * only queues events; a Step makes them visible, and one frame shows at most one beginning or end
 * of a touch.
 */
#include "engine/input/input.h"

#include "support/engine/engine_test.h"

namespace karvex {
namespace {

using InputTest = EngineTest;

TEST_F(InputTest, ATouchQuickerThanAFrameIsSeenBeginningThenEnding) {
    InputFeed::TouchDown(0, {10, 10});
    InputFeed::TouchMove(0, {12, 10});
    InputFeed::TouchUp(0, {15, 10});
    InputFeed::TouchDown(0, {50, 50});

    Step();
    ASSERT_EQ(Input::Touches().size(), 1U);
    // The four events spread over three frames: the first touch begins at 10, ends with a delta of
    // 15 - 10 = 5, and only then does the second begin under the same id.
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Began);
    EXPECT_EQ(Input::FindTouch(0)->position.x, 10);
    Step();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Ended);
    EXPECT_EQ(Input::FindTouch(0)->delta.x, 5);
    Step();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Began);
    Step();
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::FindTouch(0)->position.x, 50);
}

TEST_F(InputTest, AKeyIsDownForOneFrameAndHeldUntilReleased) {
    InputFeed::KeyPress(*KeyNamed("back"));
    Step();
    EXPECT_TRUE(Input::KeyDown(Key::Escape));
    Step();
    EXPECT_FALSE(Input::KeyDown(Key::Escape));
    EXPECT_TRUE(Input::KeyHeld(Key::Escape));
}

TEST_F(InputTest, LosingTheFocusLetsGoOfEverything) {
    // Finger 1 moves without having gone down.
    InputFeed::TouchMove(1, {1, 1});
    InputFeed::TouchDown(0, {10, 10});
    InputFeed::KeyPress(Key::Space);
    Step();
    InputFeed::CancelAll();
    Step();
    // The cancelled touch stays for one frame, so the game can react to it.
    EXPECT_EQ(Input::FindTouch(0)->phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::KeyUp(Key::Space));
    Step();
    EXPECT_TRUE(Input::Touches().empty());
}

}  // namespace
}  // namespace karvex
