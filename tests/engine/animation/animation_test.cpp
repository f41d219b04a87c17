/*
 * Checks clips played directly by a ClipPlayer and clips chosen by an Animator through a
 * controller's states. The fixture registers the clips and the controller as JSON resources, each
 * test spawns an object that uses them, steps the engine a number of frames and compares the
 * resulting pose. A default frame lasts 0.02 seconds, so the expected numbers follow from frames,
 * speed and fade length. Dial stands in for a game component whose field and method a clip can
 * drive.
 */
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/content/content_check.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

class Dial : public Component {
public:
    // The names given here are the ones the Slide clip uses in its "property" and "method"
    // entries, so a change to either side must be made on both.
    void Describe(Fields& fields) override {
        fields("level", level);
        fields.Method("Chime", &Dial::Chime);
    }
    void Chime(int note) { notes.push_back(note); }

    float level = 0;
    std::vector<int> notes;
};

KARVEX_COMPONENT(Dial);

class Animation : public EngineTest {
protected:
    Animation() {
        // Within one second x goes from 0 to 10 and level from 0 to 1, the lamp switches on at
        // 0.5, and Chime is called at the very start and the very end.
        AddResource("Slide", R"({"type": "AnimationClip",
            "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]]]},
                       {"component": "Dial", "property": "level", "keys": [[0, 0], [1, 1]]},
                       {"path": "Lamp", "property": "active", "keys": [[0, false], [0.5, true]]}],
            "events": [{"time": 0, "method": "Chime", "argument": 1}, {"time": 1, "method": "Chime", "argument": 2}]})");
        // One key holds a constant pose, so the length has to be given. Up holds y at 8 and Down
        // at 0, which makes y show the blend weight directly: weight times 8.
        AddResource("Up", R"({"type": "AnimationClip", "wrap": "Loop", "length": 1,
            "tracks": [{"property": "position", "keys": [[0, [0, 8, 0]]]}]})");
        AddResource("Down", R"({"type": "AnimationClip", "wrap": "Loop", "length": 1,
            "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]]]}]})");
        // Rest fades to Ride only when both of its conditions hold, Ride mixes Down and Up by
        // Height, and Kick leads to Slide from any state without a fade.
        AddResource("Lift", R"({"type": "AnimatorController",
            "parameters": {"Height": "Float", "Powered": "Bool", "Kick": "Trigger"},
            "anyState": [{"to": "Slide", "when": ["Kick"], "duration": 0}],
            "states": [
                {"name": "Rest", "clip": "Down", "transitions": [{"to": "Ride", "when": ["Powered", "Height > 0"], "duration": 0.4}]},
                {"name": "Ride", "blendBy": "Height", "blend": [{"at": 0, "clip": "Down"}, {"at": 2, "clip": "Up"}]},
                {"name": "Slide", "clip": "Slide", "transitions": [{"to": "Rest", "duration": 0}]}]})");
    }

    ClipPlayer& Player() {
        return Spawn<ClipPlayer>(
            R"({"ClipPlayer": {"clips": ["Slide", "Up", "Down"]}, "Dial": {}, "children": {"Lamp": {}}})");
    }
    Animator& Lift() { return Spawn<Animator>(R"({"Animator": {"controller": "Lift"}, "Dial": {}})"); }
};

TEST_F(Animation, ClipDrivesTransformsFieldsAndSwitchesToTheirEndValues) {
    ClipPlayer& player = Player();
    const Dial& dial = *player.GetComponent<Dial>();
    const SceneObject& lamp = player.GetTransform().GetChild(0).GetSceneObject();
    EXPECT_FALSE(player.Play("Unknown"));
    player.Play();
    // 20 frames are 0.4 seconds: x is 4, level 0.4, and the lamp's key at 0.5 is not reached yet.
    StepFrames(20);
    EXPECT_NEAR(player.GetTransform().Position().x, 4, 1e-3F);
    EXPECT_NEAR(dial.level, 0.4F, 1e-4F);
    EXPECT_FALSE(lamp.ActiveSelf());

    // Five long frames add 0.85 seconds and overshoot the end at 1. The player must still land on
    // the last keys exactly, hence the comparison without tolerance, and the event at the end must
    // still be called.
    StepFrames(5, 0.17F);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(player.GetTransform().Position().x, 10);
    EXPECT_TRUE(lamp.ActiveSelf());
    EXPECT_EQ(dial.notes, (std::vector{1, 2}));
}

TEST_F(Animation, ClipPlaysBackwardsAndCrossFades) {
    ClipPlayer& player = Player();
    player.State("Slide")->speed = -2;
    // Playing backwards has to begin at the end. At speed -2, 10 frames take 0.4 off the time,
    // from 1 to 0.6, so x is 6.
    player.State("Slide")->SetNormalizedTime(1);
    player.Play("Slide");
    StepFrames(10);
    EXPECT_NEAR(player.GetTransform().Position().x, 6, 1e-3F);

    player.Play("Down");
    player.CrossFade("Up", 0.4F);
    // 0.1 of the 0.4 seconds of fade have passed, so Up weighs a quarter and y is 8 / 4 = 2.
    StepFrames(5);
    EXPECT_NEAR(player.GetTransform().Position().y, 2, 1e-3F);
    StepFrames(20);
    EXPECT_FALSE(player.IsPlaying("Down"));
}

TEST_F(Animation, AnimatorFadesAndBlendsByItsParameters) {
    Animator& lift = Lift();
    lift.SetFloat("Height", 1);
    // Setting a parameter that the controller does not have must change nothing.
    lift.SetTrigger("Unknown");
    StepFrames(3);
    EXPECT_TRUE(lift.CurrentState().IsName("Rest"));

    lift.SetBool("Powered", true);
    // Height 1 lies midway between the blend points 0 and 2, so Ride alone gives y = 4. After 0.2
    // of the 0.4 seconds the fade is half done, which gives 2; once it is over, the full 4.
    StepFrames(10);
    EXPECT_NEAR(lift.GetTransform().Position().y, 2, 1e-3F);
    StepFrames(15);
    EXPECT_NEAR(lift.GetTransform().Position().y, 4, 1e-3F);
}

TEST_F(Animation, AnimatorUsesUpATriggerAndReturnsWhenTheClipEnds) {
    Animator& lift = Lift();
    lift.SetSpeed(2);
    lift.SetTrigger("Kick");
    StepFrames(10);
    // The transition used the trigger up, so it cannot start Slide a second time. At speed 2 the
    // 0.2 seconds count as 0.4 of the clip.
    EXPECT_FALSE(lift.GetBool("Kick"));
    EXPECT_NEAR(lift.CurrentState().normalizedTime, 0.4F, 1e-4F);
    // Slide's transition to Rest has no condition and is taken when the clip ends. Each event must
    // have been called once on the way.
    StepSeconds(1);
    EXPECT_TRUE(lift.CurrentState().IsName("Rest"));
    EXPECT_EQ(lift.GetComponent<Dial>()->notes, (std::vector{1, 2}));
}

TEST_F(Animation, OnlyUnscaledPlayersGoOnThroughAPause) {
    Animator& paused = Lift();
    Animator& unscaled = Lift();
    unscaled.SetUnscaledTime(true);
    paused.Play("Slide");
    unscaled.Play("Slide");
    // At scale 0 scaled time stands still, but the unscaled animator moves on by 0.2 seconds, to x
    // = 2.
    Time::SetTimeScale(0);
    StepFrames(10);
    EXPECT_EQ(paused.GetTransform().Position().x, 0);
    EXPECT_NEAR(unscaled.GetTransform().Position().x, 2, 1e-3F);
}

TEST_F(Animation, ControllerReportsWhatItCannotFind) {
    AddResource("Broken", R"({"type": "AnimatorController", "parameters": {"A": "Float"},
        "states": [{"name": "Only", "transitions": [{"to": "Nowhere"}, {"to": "Only", "when": ["B", "A ~ 1"]}]}]})");
    ContentReport report;
    Resources::Load<AnimatorController>("Broken")->CheckContent(report);
    // The three are the unknown state Nowhere, the undeclared parameter B, and "A ~ 1", which is
    // no valid comparison.
    EXPECT_EQ(report.Problems().size(), 3U);
    // The same controller must also run without failing, though its transitions cannot work as
    // written.
    Spawn(R"({"Animator": {"controller": "Broken"}})");
    StepSeconds(2);
}

TEST_F(Animation, PosingGoesOnWhenAnAnimatedObjectIsDestroyedOrAnotherTakesItsName) {
    AddResource("Swing", R"({"type": "AnimationClip", "wrap": "Loop", "length": 1,
        "tracks": [{"path": "Arm", "property": "position", "keys": [[0, [0, 0, 0]], [1, [4, 0, 0]]]},
                   {"path": "Leg", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]})");
    ClipPlayer& player =
        Spawn<ClipPlayer>(R"({"ClipPlayer": {"clips": ["Swing"]}, "children": {"Arm": {}, "Leg": {}}})");
    Transform& leg = *player.GetTransform().Find("Leg");
    player.Play();
    StepFrames(10);
    DestroyImmediate(&player.GetTransform().Find("Arm")->GetSceneObject());
    // Has the name and parent of the destroyed arm, so a player that looked its targets up by name
    // again would move it. Its position must stay exactly zero, while the leg turns another 18
    // degrees in these 10 frames.
    SceneObject& stranger = SceneObject::Create("Arm");
    stranger.GetTransform().SetParent(player.GetTransform(), false);
    const float before = leg.LocalEulerAngles().y;
    StepFrames(10);
    EXPECT_GT(leg.LocalEulerAngles().y, before + 10);
    EXPECT_EQ(stranger.GetTransform().LocalPosition(), Vector3::Zero);
}

TEST_F(Animation, FigureNamesItsBonesAndDiesLyingDown) {
    Animator& figure = Spawn<Animator>(R"({"base": "HumanFigure"})");
    EXPECT_GT(figure.GetBoneTransform(HumanBone::RightHand)->Position().x, 0.2F);
    for (const char* death : {"KillHead", "KillBody"}) {
        // Stands the figure up again within one step, so the second death starts from the same
        // pose as the first. The head is at about 1.58 when standing and 0.12 when lying.
        figure.SetTrigger("ResetTrigger");
        Step();
        EXPECT_NEAR(figure.GetBoneTransform(HumanBone::Head)->Position().y, 1.58F, 0.03F);
        figure.SetTrigger(death);
        StepSeconds(2);
        EXPECT_NEAR(figure.GetBoneTransform(HumanBone::Head)->Position().y, 0.12F, 0.05F);
    }
}

}  // namespace
}  // namespace karvex
