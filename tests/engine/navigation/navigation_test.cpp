/*
 * Checks path finding on a flat floor 60 metres square with its top at height 0, which the fixture
 * lays for each test. The tests add boxes, have CalculatePath fill the fixture's path, and read
 * its status and corners; one of them walks a physics body along those corners. No step is run
 * between changing a collider and asking again, so a query has to see the scene as it stands at
 * that moment.
 */
#include "engine/navigation/navigation.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

class Paths : public EngineTest {
protected:
    Paths() { Spawn(R"({"position": [0, -0.5, 0], "scale": [60, 1, 60], "BoxCollider": {}})"); }

    SceneObject& Wall() { return Spawn(R"({"position": [0, 1.5, 0], "scale": [12, 3, 1], "BoxCollider": {}})"); }

    NavPath path;
};

TEST_F(Paths, LeadAFigureRoundAWall) {
    Wall();
    auto& walker = Spawn<Rigidbody>(R"({"position": [1, 0, -5], "layer": "People",
        "Rigidbody": {"mass": 70, "constraints": "FreezeRotation"},
        "CapsuleCollider": {"center": [0, 0.9, 0], "radius": 0.3, "height": 1.8, "material": "Footing"},
        "children": {"Figure": {"base": "HumanFigure"}}})");
    ASSERT_TRUE(Navigation::CalculatePath(walker.Position(), {1, 0, 5}, path));
    EXPECT_EQ(path.status, NavPath::Status::Complete);
    EXPECT_LT(Vector3::Distance(path.corners.front(), {1, 0, -5}), 0.25F);

    float widest = 0;
    for (const Vector3 corner : path.corners) {
        // The stop condition also does the steering: it aims the walker at the corner whenever it
        // is asked. Keeping the y speed leaves falling to gravity.
        const auto steer = [&] {
            const Vector3 offset = (corner - walker.Position()).WithY(0);
            walker.SetVelocity((offset.Normalized() * 3).WithY(walker.Velocity().y));
            widest = std::max(widest, walker.Position().x);
            return offset.Length() < 0.2F;
        };
        ASSERT_TRUE(StepUntil(steer, 4));
    }
    // The wall ends at x = 6 and the walker's radius is 0.3, so its centre must pass beyond 6.3.
    // Starting at x = 1 makes this end the shorter way round.
    EXPECT_NEAR(widest, 6.5F, 0.4F);
    EXPECT_LT(Vector3::Distance(walker.Position(), {1, 0, 5}), 0.25F);
}

TEST_F(Paths, FollowStaticCollidersThatComeAndGo) {
    const auto corners = [&] {
        // 0 stands for no path, so the 2 expected below, a straight line from start to goal, also
        // shows that a path was found.
        return Navigation::CalculatePath({3, 0, -5}, {3, 0, 5}, path) ? path.corners.size() : 0;
    };
    EXPECT_EQ(corners(), 2U);
    SceneObject& wall = Wall();
    EXPECT_GT(corners(), 2U);
    wall.SetActive(false);
    EXPECT_EQ(corners(), 2U);
}

TEST_F(Paths, EndAsNearAsTheyCanToAGoalThatIsCutOff) {
    Spawn(R"({"position": [10, 3, 10], "scale": [10, 6, 10], "BoxCollider": {}})");
    // The goal lies on top of the block, 6 above the floor. A partial path still counts as
    // success, and its last corner must stay on the ground.
    ASSERT_TRUE(Navigation::CalculatePath({-5, 0, 10}, {7, 6, 10}, path));
    EXPECT_EQ(path.status, NavPath::Status::Partial);
    EXPECT_LT(path.corners.back().y, 0.3F);
}

TEST_F(Paths, AreRefusedOffTheWalkableGround) {
    Spawn(R"({"position": [10, 3, 10], "scale": [10, 6, 10], "BoxCollider": {}})");
    // In turn: beyond the floor's edge at 30, far above it, inside the block, and not a number.
    for (const Vector3 goal : {Vector3{50, 0, 0}, Vector3{0, 20, 0}, Vector3{10, 0, 10}, Vector3{NAN, 0, 0}}) {
        EXPECT_FALSE(Navigation::CalculatePath({}, goal, path));
        EXPECT_TRUE(path.corners.empty());
    }
    EXPECT_EQ(TakeLogged("outside the world"), 1);

    // The floor's edge at x = 30 is 5 away from the point: too far for a reach of 4, but within 7.
    EXPECT_FALSE(Navigation::NearestPoint({35, 0, -9}, 4));
    EXPECT_NEAR(Navigation::NearestPoint({35, 0, -9}, 7).value().x, 29.4F, 0.4F);
}

}  // namespace
}  // namespace karvex
