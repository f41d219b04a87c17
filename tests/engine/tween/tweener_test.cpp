/*
 * Runs a TweenPosition from x = 0 to 10 over one second and reads the position after steps of
 * known length. It is spawned disabled, so it stands still until a test calls PlayForward or
 * Replay.
 */
#include "engine/tween/transform_tweeners.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

struct TweenerTest : EngineTest {
    float X() const { return tweener.GetTransform().LocalPosition().x; }

    TweenPosition& tweener = Spawn<TweenPosition>(R"({"TweenPosition": {"enabled": false, "to": [10, 0, 0]}})");
};

TEST_F(TweenerTest, IsAlreadyDisabledWhenItReportsItsEnd) {
    std::vector<bool> enabledAtEnd;
    // Records the enabled state inside the callback. Were the tweener disabled after its report, a
    // listener that played it again would be undone.
    tweener.SetOnFinished(&tweener, [&] { enabledAtEnd.push_back(tweener.Enabled()); });
    tweener.SetDelay(0.2F);
    tweener.PlayForward();
    // The delay of 0.2 and the run of 1 second take 60 frames of 0.02, so the next one is the
    // last.
    StepFrames(59);
    EXPECT_TRUE(tweener.Enabled());
    Step();
    EXPECT_EQ(enabledAtEnd, std::vector{false});
    EXPECT_EQ(X(), 10);
}

TEST_F(TweenerTest, ReversesFromWhereItIsAndResetsToTheStartOfItsDirection) {
    tweener.PlayForward();
    Step(0.3F);
    tweener.PlayReverse();
    Step(0.1F);
    // Forward for 0.3 seconds reaches 3, and 0.1 back gives 2. In reverse the beginning is the far
    // end, hence 10 after the reset.
    EXPECT_NEAR(X(), 2, 1e-3);
    tweener.ResetToBeginning();
    EXPECT_EQ(X(), 10);
}

TEST_F(TweenerTest, LoopsAndPingPongsForEver) {
    // After 1.2 seconds a loop is 0.2 into its second round, at 2, while a ping-pong is 0.2 into
    // its way back, at 8.
    for (const auto& [style, x] : {std::pair(PlayStyle::Loop, 2), std::pair(PlayStyle::PingPong, 8)}) {
        tweener.SetStyle(style);
        tweener.Replay();
        StepFrames(4, 0.3F);
        EXPECT_NEAR(X(), x, 1e-3);
        EXPECT_TRUE(tweener.Enabled());
    }
}

}  // namespace
}  // namespace karvex
