/*
 * Puts rigid bodies, contacts, a joint, ragdolls and the character controller through short scenes
 * and compares the outcome with mechanics worked out by hand. Scenes are spawned from JSON and
 * then stepped; the expected speeds rest on a step of 0.02 s. ContactLog turns contact messages
 * into a string, so that a test can assert their order and number as well as their presence. Tests
 * that drop a ragdoll seed Random beforehand, because the push draws its direction from there.
 */
#include <fmt/core.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/math/random.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

/// Writes down its contacts: capitals for collisions and small letters for triggers; Enter, Stay, eXit.
class ContactLog : public Component {
public:
    void OnCollisionEnter(const Collision& collision) override {
        text += 'E';
        // Each enter overwrites this, so after several contacts it holds the latest one.
        first = collision;
        // Called once the contact is written down, so the callback finds text and first up to
        // date. It may destroy objects, as one test below does.
        if (onEnter) onEnter();
    }
    void OnCollisionStay(const Collision&) override { text += 'S'; }
    void OnCollisionExit(const Collision&) override { text += 'X'; }
    void OnTriggerEnter(Collider&) override { text += 'e'; }
    void OnTriggerStay(Collider&) override { text += 's'; }
    void OnTriggerExit(Collider&) override { text += 'x'; }

    std::string text;
    Collision first;
    std::function<void()> onEnter;
};

/// Hears only the end of a contact.
class ExitCount : public Component {
public:
    void OnCollisionExit(const Collision&) override { ++exits; }

    int exits = 0;
};

class Bodies : public EngineTest {
protected:
    SceneObject& Ground() {
        return Spawn(R"({"position": [0, -0.5, 0], "scale": [1000, 1, 1000], "BoxCollider": {}})");
    }

    // A box of side 1, so at rest on the ground its centre is at 0.5. The fields are pasted as raw
    // JSON between the Rigidbody's braces; the doubled braces are fmt's escape for single ones.
    Rigidbody& Crate(Vector3 at, std::string_view fields = "") {
        return Spawn<Rigidbody>(fmt::format(R"({{"position": [{}, {}, {}], "BoxCollider": {{}}, "Rigidbody": {{{}}}}})",
                                            at.x, at.y, at.z, fields));
    }

    /// The figure's own rig, let go and pushed over.
    std::vector<Ref<Rigidbody>> FallingRagdoll() {
        const auto bones = Spawn(R"({"base": "HumanFigure"})").GetComponentsInChildren<Rigidbody>();
        for (const Ref<Rigidbody>& bone : bones) {
            bone->GetComponent<Collider>()->SetEnabled(true);
            bone->SetUseGravity(true);
        }
        // The height is dropped before normalizing, so the push is horizontal and has the same
        // strength in whichever direction it goes.
        bones.front()->AddForce(Random::OnUnitSphere().WithY(0).Normalized() * 200, ForceMode::Impulse);
        return bones;
    }
};

TEST_F(Bodies, ApplyEachForceMode) {
    // Speeds for a push of 10 on a mass of 4: a force gives 10 / 4 * 0.02 = 0.05, an acceleration
    // 10 * 0.02 = 0.2, an impulse 10 / 4 = 2.5, and a velocity change the full 10. The force is
    // added once, so it must act for one step and not for the five that follow.
    const std::pair<ForceMode, float> cases[] = {{ForceMode::Force, 0.05F},
                                                 {ForceMode::Acceleration, 0.2F},
                                                 {ForceMode::Impulse, 2.5F},
                                                 {ForceMode::VelocityChange, 10}};
    for (const auto& [mode, speed] : cases) {
        // The crates stay in the scene, so each gets a height of its own (5, 20, 250 and 1000) and
        // cannot touch the others.
        Rigidbody& crate =
            Crate({0, speed * 100, 0}, R"("mass": 4, "useGravity": false, "constraints": "FreezePositionZ")");
        crate.AddForce({10, 0, 10}, mode);
        StepFrames(5);
        EXPECT_NEAR(crate.Velocity().x, speed, 1e-4F);
        EXPECT_NEAR(crate.GetTransform().Position().x, speed * 0.1F, 1e-4F);
        // The push has a z part as well, which the frozen axis must swallow completely, hence no
        // tolerance.
        EXPECT_EQ(crate.GetTransform().Position().z, 0);
    }
}

TEST_F(Bodies, LandRestAndFallAgainWhenTheirSupportGoes) {
    SceneObject& ground = Ground();
    Rigidbody& crate = Crate({0, 2, 0});
    const ContactLog& log = crate.AddComponent<ContactLog>();
    ASSERT_TRUE(StepUntil([&] { return crate.IsSleeping(); }, 6));
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.5F, 0.01F);
    EXPECT_TRUE(log.text.starts_with("ES"));
    // The collision is told from the crate's side: it names the other object, and its normal
    // points from the ground up to the crate.
    EXPECT_EQ(&log.first.GetSceneObject(), &ground);
    EXPECT_NEAR(log.first.normal.y, 1, 0.01F);
    // A fall of 1.5 metres ends at the square root of 2 * 9.81 * 1.5, about 5.4. It is positive
    // because it is the ground's velocity as seen from the falling crate.
    EXPECT_NEAR(log.first.relativeVelocity.y, 5.4F, 0.3F);

    // The crate is asleep by now, so losing its support has to wake it. In one second it then
    // falls about 4.9 metres.
    ground.SetActive(false);
    StepSeconds(1);
    EXPECT_LT(crate.GetTransform().Position().y, -3);
    // One enter, stays while it lay there, and one exit when the ground went.
    EXPECT_EQ(std::ranges::count(log.text, 'E'), 1);
    EXPECT_EQ(std::ranges::count(log.text, 'X'), 1);
    EXPECT_TRUE(log.text.ends_with("SX"));
}

// A collider on the body's own transform is carried by the simulation, and left stale by its steps until a question
// or a new scale comes.
TEST_F(Bodies, AreFoundWhereTheStepsCarriedThemAndTakeANewScaleAtTheNextStep) {
    Ground();
    Rigidbody& crate = Crate({0, 0.5F, 0}, R"("useGravity": false)");
    crate.SetVelocity({2, 0, 0});
    StepSeconds(1);
    const float x = crate.GetTransform().Position().x;
    ASSERT_GT(x, 1.5F);
    const Ray down({x, 5, 0}, Vector3::Down);
    const std::optional<RaycastHit> top = Physics::Raycast(down);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->rigidbody, &crate);
    // From a height of 5 down to the crate's top at 1.
    EXPECT_NEAR(top->distance, 4, 0.01F);
    // The ground's top is 0.4 below the edge of this small sphere, so the crate alone may be
    // found, and nothing may be left at the place where it started.
    const std::vector<Ref<Collider>> found = Physics::OverlapSphere({x, 0.5F, 0}, 0.1F);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found.front(), crate.GetComponent<Collider>());
    EXPECT_TRUE(Physics::OverlapSphere({0, 0.5F, 0}, 0.1F).empty());

    crate.SetVelocity({});
    crate.SetUseGravity(true);
    // At half size the crate hangs 0.25 above the ground, which is why gravity was switched on: it
    // must drop until its centre is at 0.25 and its top at 0.5.
    crate.GetTransform().SetLocalScale(Vector3::One * 0.5F);
    StepSeconds(1);
    EXPECT_NEAR(crate.GetTransform().Position().y, 0.25F, 0.01F);
    const Vector3 now = crate.GetTransform().Position();
    EXPECT_NEAR(Physics::Raycast(Ray({now.x, 5, 0}, Vector3::Down))->distance, 4.5F, 0.01F);

    // Now the crate grows into the ground: with its centre at 0.25 and a half side of 1 it reaches
    // down to -0.75 and has to be pushed out until its centre is at 1.
    crate.GetTransform().SetLocalScale(Vector3::One * 2);
    StepSeconds(1);
    EXPECT_NEAR(crate.GetTransform().Position().y, 1, 0.02F);
}

TEST_F(Bodies, ReportATriggerOnceAStep) {
    const ContactLog& gate = Spawn(R"({"BoxCollider": {"isTrigger": true}})").AddComponent<ContactLog>();
    // This box spans heights 0.4 to 1.4 and so overlaps the gate's top, but stays clear of the
    // ball, which reaches up to 0.05.
    Spawn(R"({"BoxCollider": {}, "position": [0, 0.9, 0]})");
    Rigidbody& ball = Spawn<Rigidbody>(
        R"({"position": [-1.9, -0.2, 0], "SphereCollider": {"radius": 0.25}, "Rigidbody": {"useGravity": false}})");
    const ContactLog& visitor = ball.AddComponent<ContactLog>();
    // 25 metres a second is 0.5 a step. The ball touches the gate while its centre is within 0.5 +
    // 0.25 of it, so the stops at -0.9 and 1.1 lie outside.
    ball.SetVelocity({25, 0, 0});
    StepFrames(10);
    // Half a metre a step: it overlaps at -0.4, 0.1 and 0.6. The static box above is never reported.
    EXPECT_EQ(gate.text, "essx");
    EXPECT_EQ(visitor.text, "essx");
}

// Objects whose components have no use for a message are passed by, each message on its own, until they gain one.
TEST_F(Bodies, TellAnExitToWhatHearsNothingElseAndAStayToAListenerThatCameDuringTheContact) {
    SceneObject& ground = Ground();
    Rigidbody& crate = Crate({0, 0.6F, 0});
    const ExitCount& crateExits = crate.AddComponent<ExitCount>();
    StepSeconds(0.5F);
    ASSERT_NEAR(crate.GetTransform().Position().y, 0.5F, 0.01F);
    // The log added next must hear of a contact that is still being simulated, so the crate may
    // not have gone to sleep yet.
    ASSERT_FALSE(crate.IsSleeping());

    const ContactLog& late = ground.AddComponent<ContactLog>();
    StepFrames(2);
    // A listener that joins a running contact gets the stays but no enter for what began before it
    // came.
    EXPECT_EQ(late.text, "SS");

    ground.SetActive(false);
    StepFrames(2);
    EXPECT_EQ(crateExits.exits, 1);

    // And again on a floor further down, after many more steps that told it nothing.
    SceneObject& below = Spawn(R"({"position": [0, -3.5, 0], "scale": [1000, 1, 1000], "BoxCollider": {}})");
    // The new floor's top is at -3, so the crate falls 3 metres, which takes about 0.8 s, and
    // rests at -2.5.
    StepSeconds(1.5F);
    ASSERT_NEAR(crate.GetTransform().Position().y, -2.5F, 0.01F);
    below.SetActive(false);
    StepFrames(2);
    EXPECT_EQ(crateExits.exits, 2);
}

TEST_F(Bodies, MayBeDestroyedInsideTheirOwnContact) {
    const ContactLog& floor = Ground().AddComponent<ContactLog>();
    // The Ref does not keep the crate alive: it turns false once the object is destroyed, which is
    // how the test sees that the callback ran.
    const Ref<Rigidbody> crate = &Crate({0, 1, 0});
    crate->AddComponent<ContactLog>().onEnter = [crate] { DestroyImmediate(crate->GetSceneObject()); };
    StepSeconds(1);
    EXPECT_FALSE(crate);
    // The floor hears of the contact, but gets no stay or exit for a body that is already gone.
    EXPECT_EQ(floor.text, "E");
}

TEST_F(Bodies, ArePushedByAKinematicOneUnlessThePairIsIgnored) {
    Rigidbody& ram = Crate({0, 0, 0}, R"("isKinematic": true)");
    Rigidbody& ghost = Crate({1.2F, 0, 0}, R"("useGravity": false)");
    Rigidbody& pushed = Crate({3, 0, 0}, R"("useGravity": false)");
    Physics::IgnoreCollision(*ram.GetComponent<Collider>(), *ghost.GetComponent<Collider>());
    for (int step = 0; step < 100; ++step) {
        // The ram is moved through its transform by 4 metres in all, and the contact must still
        // push what it meets.
        ram.GetTransform().Translate({0.04F, 0, 0});
        Step();
    }
    // The ghost's near face starts at 0.7, right in the ram's way, so it can only stay put if the
    // pair is ignored.
    EXPECT_FLOAT_EQ(ghost.Position().x, 1.2F);
    // The ram's front ends at 4.5, which puts a crate of half side 0.5 in front of it at about 5.
    EXPECT_GT(pushed.Position().x, 4.9F);
}

TEST_F(Bodies, GlideBetweenStepsAndStandStillWithoutTime) {
    Rigidbody& crate = Crate({}, R"("useGravity": false, "interpolate": true)");
    crate.SetVelocity({1, 0, 0});
    StepFrames(3);
    for (int frame = 0; frame < 10; ++frame) {
        const float before = crate.GetTransform().Position().x;
        // A frame of 0.005 s is a quarter of a step. Without interpolation the crate would stand
        // still for three frames and then jump by 0.02.
        Step(0.005F);
        EXPECT_NEAR(crate.GetTransform().Position().x - before, 0.005F, 1e-4F);
    }

    Time::SetTimeScale(0);
    // One frame with time stopped comes before the position is noted; from then on it must not
    // change at all.
    Step();
    const Vector3 frozen = crate.GetTransform().Position();
    StepFrames(20);
    EXPECT_EQ(crate.GetTransform().Position(), frozen);
}

TEST_F(Bodies, KeepAJointWithinItsLimits) {
    Spawn(R"({"children": {
        "Thigh": {"Rigidbody": {"isKinematic": true}, "SphereCollider": {"radius": 0.05}},
        "Shin": {"Rigidbody": {"useGravity": false}, "CapsuleCollider": {"center": [0, -0.5, 0], "radius": 0.1, "height": 0.8},
                 "CharacterJoint": {"connectedBody": "Thigh", "minAngles": [0, 0, 0], "maxAngles": [60, 0, 0]}}}})");
    Rigidbody& shin = *SceneObject::Find("Shin")->GetComponent<Rigidbody>();
    // The torque keeps pressing the shin against one limit and then the other, so a soft joint
    // would give way beyond 60 or below 0.
    for (const auto& [torque, angle] : {std::pair(3.0F, 60.0F), std::pair(-3.0F, 0.0F)}) {
        for (int step = 0; step < 100; ++step) {
            shin.AddTorque({torque, 0, 0});
            Step();
        }
        // DeltaAngle takes care of the wrap at 0: a shin at 359 degrees counts as -1 and not as
        // far off.
        EXPECT_NEAR(DeltaAngle(0, shin.GetTransform().EulerAngles().x), angle, 2);
    }
}

TEST_F(Bodies, RagdollFallsInOnePieceAndComesToRest) {
    Ground();
    for (int seed = 1; seed <= 4; ++seed) {
        Random::Seed(seed);
        const std::vector<Ref<Rigidbody>> bones = FallingRagdoll();
        const Transform& knee = *bones.front()->GetTransform().Parent()->Find("LeftLowerLeg");
        const Transform& hip = *knee.Parent()->Find("LeftUpperLeg");
        for (int step = 0; step < 150; ++step) {
            Step();
            // The knee and hip pivots are a thigh's length apart. It is checked at each step,
            // since a joint may tear in the fall and close again by the end.
            ASSERT_NEAR(Vector3::Distance(knee.Position(), hip.Position()), 0.42F, 0.06F);
        }
        for (const Ref<Rigidbody>& bone : bones) {
            // Lying flat means that each bone is between 0 and 0.54 above the ground; one that
            // sank in or still stands up fails.
            EXPECT_NEAR(bone->Position().y, 0.27F, 0.27F) << bone->Name() << seed;
            EXPECT_LT(Vector3::Distance(bone->Position(), bones.front()->Position()), 0.8F);
            EXPECT_LT(bone->Velocity().Length(), 0.15F) << bone->Name() << seed;
        }
        EXPECT_TRUE(StepUntil([&] { return bones.front()->IsSleeping(); }, 5));
    }
}

TEST_F(Bodies, GiveTheSameRunForTheSameSeed) {
    const auto run = [&] {
        // Relaunch comes first and the seed next, so that both runs start from the same state and
        // draw the same push.
        Relaunch();
        Random::Seed(7);
        Ground();
        Crate({0.4F, 3, 0});
        const std::vector<Ref<Rigidbody>> bones = FallingRagdoll();
        StepSeconds(2);
        std::vector<Vector3> places;
        // Positions are copied out as plain values, so the comparison does not need the bones of a
        // run that has been replaced.
        for (const Ref<Rigidbody>& bone : bones) places.push_back(bone->Position());
        return places;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(Bodies, CharacterControllerLandsAndSlidesAlongAWall) {
    Ground();
    Spawn(R"({"position": [2.5, 1, 0], "scale": [1, 2, 40], "BoxCollider": {}})");
    auto& walker = Spawn<CharacterController>(R"({"position": [0, 1.5, 0], "CharacterController": {}})");
    // Move acts at once, with no step in between. In total it asks for 4 metres along x and z and
    // 4 down.
    for (int move = 0; move < 40; ++move) walker.Move({0.1F, -0.1F, 0.1F});
    EXPECT_TRUE(walker.IsGrounded());
    // The wall's face is at x = 2, so the capsule stops at 1.5 while z still gets its full 4:
    // blocked along one axis, it slides along the other.
    EXPECT_LT(Vector3::Distance(walker.GetTransform().Position(), {1.5F, 1, 4}), 0.15F);
}

}  // namespace
}  // namespace karvex
