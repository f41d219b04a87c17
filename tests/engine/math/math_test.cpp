/*
 * Checks the maths types against values worked out by hand: rotations, matrices, smoothing,
 * curves, colours, ray hits and random numbers. Most cases sit where a formula is weakest, such as
 * parallel directions, a zero scale or the ends of a range. Only the shared random source needs an
 * engine.
 */
#include <gtest/gtest.h>

#include <set>

#include "base/fields.h"
#include "engine/math/curve.h"
#include "engine/math/geometry.h"
#include "engine/math/gradient.h"
#include "engine/math/matrix.h"
#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

// Compares by distance, not by component, and prints both vectors when they differ.
testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-3F) {
    if (Vector3::Distance(actual, expected) <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << ToJsonText(actual) << " is not " << ToJsonText(expected);
}

TEST(Rotation, FollowsTheLeftHandedConventions) {
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Forward, Vector3::Down));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward, Vector3::Right));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 90) * Vector3::Right, Vector3::Right));  // Z, X, Y: up, forward, right
    EXPECT_TRUE(Near(Quaternion::LookRotation({1, 0, 1}).EulerAngles(), {0, 45, 0}));
    // Looking straight up runs parallel to the usual up direction, and turning Up to Down has no
    // single axis. Both leave a cross product of zero, and the result must still be a valid
    // rotation.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::Up) * Vector3::Forward, Vector3::Up));
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::Up, Vector3::Down) * Vector3::Up, Vector3::Down));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero), Quaternion::Identity);
}

TEST(Rotation, ReadsEulerAnglesBackInOneTurn) {
    EXPECT_TRUE(Near(Quaternion::Euler(-10, -20, 30).EulerAngles(), {350, 340, 30}));
    // At a pitch of 90 yaw and roll turn about the same axis, so the angles are less exact and the
    // tolerance is wider.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 40, 0).EulerAngles(), {90, 40, 0}, 0.05F));
    // The short way from 350 to 70 is 80 degrees; a quarter of it, 20, leads to 370, read back as
    // 10.
    EXPECT_TRUE(Near(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 70, 0), 0.25F).EulerAngles(),
                     {0, 10, 0}));
}

TEST(Matrix, ComposesInvertsAndDecomposes) {
    const Matrix4 matrix = Matrix4::Compose({1, 2, 3}, Quaternion::Euler(0, 90, 0), {-2, 3, 4});
    // Scale comes first, then rotation, then position: (1, 1, 1) becomes (-2, 3, 4), then (4, 3,
    // 2), then (5, 5, 5).
    EXPECT_TRUE(Near(matrix.TransformPoint({1, 1, 1}), {5, 5, 5}));
    EXPECT_TRUE(Near(matrix.Inverse().TransformPoint({5, 5, 5}), Vector3::One));
    Vector3 position, scale;
    Quaternion rotation;
    matrix.Decompose(position, rotation, scale);
    EXPECT_TRUE(Near(scale, {-2, 3, 4}));
    EXPECT_TRUE(Near(rotation.EulerAngles(), {0, 90, 0}));
    // A zero scale has no inverse; the result must be zero, not infinite or NaN.
    EXPECT_TRUE(Near(Matrix4::Scaling(Vector3::Zero).Inverse().TransformPoint(Vector3::One), Vector3::Zero));
}

TEST(Smoothing, KeepsToItsSpeedCapAndArrivesWithoutOvershoot) {
    float value = 0;
    float velocity = 0;
    // At the cap of 2 the way to 10 takes at least 5 s, or 250 steps of 0.02 s; the other half
    // leaves time to settle. The velocity is carried from call to call.
    for (int step = 0; step < 500; ++step) {
        value = SmoothDamp(value, 10, velocity, 0.1F, 2, 0.02F);
        ASSERT_LE(velocity, 2.01F);
        ASSERT_LE(value, 10);
    }
    EXPECT_NEAR(value, 10, 1e-3);
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
}

TEST(Curve, ReachesItsEndsExactlyAndWraps) {
    Curve curve = FromJsonText<Curve>("[[0, 0.1], [2, 0.7]]");
    EXPECT_EQ(curve.Evaluate(2), 0.7F);
    EXPECT_EQ(curve.Evaluate(-1), 0.1F);
    // A quarter of the way from 0.1 to 0.7 is 0.25. Time 2.5 becomes 0.5 when looping, and 1.5
    // when it runs back, which gives 0.55.
    EXPECT_NEAR(curve.Evaluate(0.5F), 0.25, 1e-6);
    curve.postWrap = WrapMode::Loop;
    EXPECT_NEAR(curve.Evaluate(2.5F), 0.25, 1e-6);
    curve.postWrap = WrapMode::PingPong;
    EXPECT_NEAR(curve.Evaluate(2.5F), 0.55, 1e-6);
    EXPECT_NEAR(Curve::EaseInOut(0, 0, 1, 1).Evaluate(0.25F), 0.15625, 1e-6);
}

TEST(Colour, ReadsItsSpellings) {
    EXPECT_EQ(Color::Parse("#f80")->ToHex(true), "FF8800FF");
    EXPECT_EQ(Color::Parse("10203040")->ToHex(true), "10203040");
    // "-1-1-1" has six characters, and a number parser that takes signs would accept each pair.
    for (const char* wrong : {"", "#12345", "#gg0000", "-1-1-1"}) EXPECT_FALSE(Color::Parse(wrong)) << wrong;
    // The three colours lie at 0, 0.5 and 1, so 0.75 is halfway between red and white.
    EXPECT_EQ(FromJsonText<Gradient>(R"(["#000", "#f00", "#fff"])").Evaluate(0.75F).ToHex(), "FF8080");
    EXPECT_EQ(Color::FromHsv(1.0F / 3, 1, 1).ToHex(), "00FF00");
}

TEST(Geometry, RaysMeetBoxesAndPlanes) {
    const Bounds box{{0, 0, 5}, Vector3::One};
    // The box reaches 1 to each side of its centre, so its near face is at 5 - 1 = 4, and a ray at
    // x = 2 passes beside it.
    EXPECT_EQ(box.Raycast({Vector3::Zero, Vector3::Forward}), 4);
    EXPECT_FALSE(box.Raycast({Vector3::Zero, Vector3::Back}));
    EXPECT_FALSE(box.Raycast({{2, 0, 0}, Vector3::Forward}));
    EXPECT_EQ(Plane::FromPoint(Vector3::Up, {0, -3, 0}).Raycast({Vector3::Zero, Vector3::Down}), 3);
}

TEST(RandomSource, RepeatsBySeedAndExcludesTheUpperInteger) {
    RandomSource first(7);
    RandomSource second(7);
    std::set<int> seen;
    for (int draw = 0; draw < 200; ++draw) {
        const int value = first.Range(-1, 3);
        ASSERT_EQ(value, second.Range(-1, 3));
        seen.insert(value);
    }
    // 200 draws are ample to meet all four values; 3 must never appear. An empty range, as in
    // Range(4, 4), gives its lower bound.
    EXPECT_EQ(seen, (std::set{-1, 0, 1, 2}));
    EXPECT_EQ(first.Range(4, 4), 4);
}

using SharedRandom = EngineTest;

TEST_F(SharedRandom, StartsFromTheSameSeedInEachEngineWhateverAnEarlierOneDrew) {
    const float first = Random::Value();
    EXPECT_EQ(first, RandomSource().Value());
    // These draws move the shared source on, so the equal value after the relaunch proves that it
    // was seeded anew.
    for (int draw = 0; draw < 10; ++draw) Random::Value();
    Relaunch();
    EXPECT_EQ(Random::Value(), first);
}

}  // namespace
}  // namespace karvex
