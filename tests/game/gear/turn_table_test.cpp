#include <cmath>

#include "engine/scene/transform.h"
#include "game/gear/geared_character_views.h"
#include "support/engine/engine_test.h"

namespace karvex::gear {
namespace {

struct TurnTable : EngineTest {
    CharacterTurnTable& Table(const char* fields) {
        return Spawn<CharacterTurnTable>(std::string(R"({"gear::CharacterTurnTable": )") + fields + "}");
    }
};

// A free spin slows with its friction until it is slow enough, and then the figure springs back to its resting angle
// within the snap time, where it stays.
TEST_F(TurnTable, AFreeSpinSlowsAndThenSpringsBackToItsRestingAngle) {
    CharacterTurnTable& table = Table(R"({"_startingAngle": 180, "_startRotationSpeed": 30, "_snapSpeedThreshold": 5,
                                          "_friction": 1, "_snapTime": 0.5})");
    Step();
    EXPECT_NEAR(table.CurrentAngle(), 180.588F, 0.001F) << "the starting speed, less a frame's friction";
    // 30 degrees a second losing 2 % a frame falls to 5 after about 90 frames, some 25 degrees on.
    StepFrames(60);
    const float spun = table.CurrentAngle();
    EXPECT_GT(spun, 195);
    StepFrames(40);
    EXPECT_LT(table.CurrentAngle(), spun + 10) << "slowing, not still spinning at the start's speed";
    StepFrames(40);
    EXPECT_NEAR(table.CurrentAngle(), 180, 0.01F) << "back at rest once the half second of the spring back is over";
    StepFrames(20);
    EXPECT_NEAR(table.CurrentAngle(), 180, 0.01F);
}

TEST_F(TurnTable, ASpringBackOfNoLengthIsAtItsRestingAngleAtOnce) {
    CharacterTurnTable& table = Table(R"({"_startingAngle": 180, "_snapTime": 0})");
    Step();
    table.GetTransform().SetLocalEulerAngles({0, 200, 0});
    StepFrames(2);
    EXPECT_NEAR(table.CurrentAngle(), 180, 0.01F);
}

TEST_F(TurnTable, AFigureAtRestStaysAndALockedOneTurnsToMinusNinetyWithoutAFixedAngle) {
    CharacterTurnTable& resting = Table(R"({"_startingAngle": 180})");
    CharacterTurnTable& locked = Table(R"({"_startingAngle": 180, "_lock": true, "_resetTime": 6})");
    StepFrames(100);
    EXPECT_NEAR(resting.CurrentAngle(), 180, 0.01F);
    EXPECT_NEAR(locked.CurrentAngle(), 270, 0.1F) << "-90 degrees, read from 0 to 360";
    locked.OnPress(true);
    StepFrames(10);
    EXPECT_NEAR(locked.CurrentAngle(), 270, 0.1F) << "a press does not move a locked figure";
}

}  // namespace
}  // namespace karvex::gear
