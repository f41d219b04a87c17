/*
 * Plays shipped missions through the game's own aiming and fire key and checks how the people near
 * a shot respond. Each test begins a mission, zooms in, fires one or more shots, lets game time
 * run, and then reads a person's awareness state or the level's result. The shots depend on order:
 * a round must be spent by each deliberate miss, so the tests leave time for the bolt before
 * firing again.
 */
#include <algorithm>

#include "engine/physics/collider.h"
#include "game/shooting/killcam/kill_cam.h"
#include "game/world/movement/runaway_point.h"
#include "game/world/people/person_target.h"
#include "shooting_fixture.h"

namespace karvex::shooting {
namespace {

using State = world::PersonTarget::AwarenessState;

/// How people in a shipped mission answer the player's own shots.
class Reactions : public ShootingTest {
protected:
    /// A shot that lands on the ground this far beside somebody's feet.
    void MissBeside(const world::Person& person, float metres) {
        const int rounds = Shooter().CurrentAmmo();
        PointAt(person.GetTransform().Position() + Vector3{metres, 0, 0});
        Game().PressKey(Key::Space);
        // A spent round proves that the hits read next belong to this shot and not an earlier one.
        // A failed ASSERT leaves only this helper, so the calling test still runs on.
        ASSERT_EQ(Shooter().CurrentAmmo(), rounds - 1);
        ASSERT_TRUE(Shooter().LastHits().at(0).IsMiss());
    }

    static State StateOf(const world::Person& person) { return person.GetComponent<world::PersonTarget>()->State(); }

    /// The rifle's bolt.
    void WaitForTheBolt() { Game().Seconds(1.3); }

    void ShootHead(const world::Person& person) {
        // The head's bounds are read at the moment of the shot, so a person who has moved is still
        // aimed at. Whether the shot killed is left to the caller to check.
        PointAt(person.HeadHitCollider()->WorldBounds().center);
        Game().PressKey(Key::Space);
    }
};

TEST_F(Reactions, NearMissMakesTheTargetCautiousThenItFleesRoundAWallAndTheMissionFails) {
    Begin("TheCourier");
    ZoomIn();
    const world::Person& courier = PersonNamed("Courier");
    const Vector3 start = courier.GetTransform().Position();
    const Vector3 exit = world::RunawayPoint::ClosestTo(start)->GetTransform().Position();
    const Vector3 way = (exit - start).WithY(0).Normalized();

    // A wall across the way out, four metres ahead of the target.
    SceneObject& wall = SceneObject::Create("Wall");
    // Half the wall's height of 3 lifts its base to the level of the start. Turning it along the
    // way puts its 0.5 thickness on the path and 4 metres of width to either side.
    wall.GetTransform().SetPositionAndRotation(start + way * 4 + Vector3::Up * 1.5F, Quaternion::LookRotation(way));
    wall.AddComponent<BoxCollider>().SetSize({8, 3, 0.5F});

    MissBeside(courier, 8);
    EXPECT_EQ(StateOf(courier), State::None) << "too far away to be heard as a near miss";
    WaitForTheBolt();
    MissBeside(courier, 2.5F);
    Game().Frames(2);
    EXPECT_EQ(StateOf(courier), State::Caution);
    Game().Seconds(4.2);
    EXPECT_EQ(StateOf(courier), State::Spotted);

    float widest = 0;
    const bool escaped = Game().RunUntil(
        [&] {
            if (courier.GetSceneObject().ActiveInHierarchy()) {
                const Vector3 offset = courier.GetTransform().Position() - start;
                // Taking away the part along the way leaves the sideways drift: for an offset of
                // (3, 0, 4) and a way of (0, 0, 1), the dot is 4 and (3, 0, 0) remains, a width of
                // 3.
                const Vector3 across = offset - way * Vector3::Dot(offset, way);
                widest = std::max(widest, across.WithY(0).Length());
            }
            return Level().ResultParameter() == "TargetEscaped";
        },
        60);
    ASSERT_TRUE(escaped);
    EXPECT_GT(widest, 4) << "it went round the wall, not through it";
    Game().Seconds(4);
    Game().ExpectText("The target escaped");
}

TEST_F(Reactions, GuardThatHasSpottedThePlayerShootsWithinSeconds) {
    Begin("TheFerryman");
    ZoomIn();
    const world::Person& guard = PersonNamed("Guard");
    MissBeside(guard, 2.5F);
    WaitForTheBolt();
    MissBeside(guard, 2.5F);
    Game().Frames(2);
    EXPECT_EQ(StateOf(guard), State::Spotted);

    // Stops at any result, so a wrong ending shows by its name in the next check.
    ASSERT_TRUE(Game().RunUntil([] { return !Level().ResultParameter().empty(); }, 5));
    EXPECT_EQ(Level().ResultParameter(), "Killed");
    Game().Seconds(4);
    Game().ExpectText("You were shot");
}

TEST_F(Reactions, GuardKilledFirstShootsNobody) {
    Begin("TheFerryman");
    ZoomIn();
    const world::Person& guard = PersonNamed("Guard");
    MissBeside(guard, 2.5F);
    WaitForTheBolt();
    MissBeside(guard, 2.5F);
    WaitForTheBolt();
    ShootHead(guard);
    Game().Frames(2);
    EXPECT_FALSE(guard.IsAlive());

    // With the 1.3 seconds for the bolt, this outlasts the 5 in which a spotted guard has to shoot
    // in the test before.
    Game().Seconds(4);
    EXPECT_TRUE(Level().ResultParameter().empty());
    EXPECT_TRUE(level::LevelController::IsInState(level::LevelController::LevelState::Sniping));
}

TEST_F(Reactions, WitnessOfAKillGrowsCautiousAndOneLookingAwayDoesNot) {
    Begin("TheCourier");
    ZoomIn();
    const world::Person& courier = PersonNamed("Courier");
    const Vector3 victim = courier.GetTransform().Position();
    // The position is an offset from the victim. The spelled-out return type keeps the reference,
    // where a deduced one would copy the person.
    const auto placeTarget = [&](Vector3 at, Vector3 facing) -> const world::Person& {
        const Ref<SceneObject> person =
            Instantiate(Resources::Load<SceneObject>("people/Target"), victim + at, Quaternion::LookRotation(facing));
        return *person->GetComponent<world::Person>();
    };
    // Both stand 6 metres from the victim, this one facing it and the next facing away, so
    // distance cannot explain a difference between them.
    const world::Person& witness = placeTarget({0, 0, 6}, Vector3::Back);
    const world::Person& turnedAway = placeTarget({-6, 0, 0}, Vector3::Left);
    Game().Frames(2);

    ShootHead(courier);
    Game().Frames(2);
    ASSERT_FALSE(courier.IsAlive());
    EXPECT_EQ(StateOf(witness), State::Caution);
    EXPECT_EQ(StateOf(turnedAway), State::None);
    EXPECT_FALSE(Level().KillCam()->Running()) << "targets are left";
}

TEST_F(Reactions, KillingABystanderFailsTheMission) {
    Begin("TheCourier");
    ZoomIn();
    ShootHead(PersonNamed("Customer"));
    Game().Frames(2);
    EXPECT_EQ(Level().ResultParameter(), "InnocentKilled");
    Game().Seconds(4);
    Game().ExpectText("An innocent was killed");
}

}  // namespace
}  // namespace karvex::shooting
