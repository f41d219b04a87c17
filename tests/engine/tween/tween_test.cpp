/*
 * Steps the engine by known times and compares tweened values with results worked out by hand. A
 * tween belongs to an owner object and reads and writes its value through callbacks or a
 * component, while a Sequence runs tweens and callbacks in order. The tests append to one string
 * of events, so it shows both which callbacks ran and in what order. A frame without a given
 * length lasts 0.02 seconds.
 */
#include "engine/tween/tween.h"

#include "engine/tween/transform_tweens.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/widget_tweens.h"
#include "support/engine/engine_test.h"

namespace karvex {
namespace {

struct TweenTest : EngineTest {
    // Tweens the fixture's own value with linear easing, so the expected value is simply the share
    // of the time gone by.
    Tween ValueTo(float end, float seconds) {
        return tween::To(
                   owner, [this] { return value; }, [this](float next) { value = next; }, end, seconds)
            .SetEase(Ease::Linear);
    }

    Ref<SceneObject> owner = &SceneObject::Create();
    float value = 0;
    std::string events;
};

TEST(Ease, PassesThroughKnownPointsAndEndsExactly) {
    const std::tuple<Ease, float, float> cases[] = {
        {Ease::InQuad, 0.5F, 0.25F},        {Ease::OutQuad, 0.5F, 0.75F}, {Ease::InOutCubic, 0.25F, 0.0625F},
        {Ease::InOutCubic, 0.75F, 0.9375F}, {Ease::OutCirc, 0.4F, 0.8F},  {Ease::OutBounce, 1.5F / 2.75F, 0.75F}};
    for (const auto& [ease, progress, eased] : cases) EXPECT_NEAR(Eased(ease, progress), eased, 1e-5) << EnumName(ease);
    for (const Ease ease : EnumValues<Ease>()) {
        // The tolerance is wide because some curves start steeply: OutCirc has already reached
        // about 0.014 at this point. The end, by contrast, must be exactly 1.
        EXPECT_NEAR(Eased(ease, 0.0001F), 0, 0.02) << EnumName(ease);
        EXPECT_NEAR(Eased(ease, 0.9999F), 1, 0.02) << EnumName(ease);
        EXPECT_EQ(Eased(ease, 1), 1);
    }
}

TEST(Ease, FlashInBlinksBackToTheStartWithGrowingFlashes) {
    // Peaks at odd sevenths, each as high as the progress there; back at the start at even sevenths.
    const std::pair<float, float> cases[] = {{1 / 7.0F, 1 / 7.0F}, {2 / 7.0F, 0},        {3 / 7.0F, 3 / 7.0F},
                                             {4 / 7.0F, 0},        {5 / 7.0F, 5 / 7.0F}, {6 / 7.0F, 0}};
    for (const auto& [progress, eased] : cases) EXPECT_NEAR(Eased(Ease::InFlash, progress), eased, 1e-5) << progress;
    // OutFlash is at full height at 5/7 and falls back to the progress itself at 6/7, not to the
    // start.
    EXPECT_NEAR(Eased(Ease::OutFlash, 6 / 7.0F), 6 / 7.0F, 1e-5);
    EXPECT_NEAR(Eased(Ease::OutFlash, 5 / 7.0F), 1, 1e-5);
}

TEST_F(TweenTest, ReadsItsStartAfterTheDelayAndCompletesOnce) {
    const Tween tween = ValueTo(10, 1).SetDelay(0.5F).OnComplete([&] { events += "done"; });
    StepFrames(10);
    // Changed 0.2 seconds into the delay, so the tween must start from 2. After 50 frames, one
    // second, it is half a second into its run: 2 + 8 * 0.5 = 6.
    value = 2;
    StepFrames(40);
    EXPECT_NEAR(value, 6, 1e-3);
    StepFrames(30);
    EXPECT_EQ(value, 10);
    EXPECT_EQ(events, "done");
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, OnlyARealTimeTweenMovesWhileTheGameIsPaused) {
    Time::SetTimeScale(0);
    tween::After(owner, 0.1F, [&] { events += "scaled"; });
    tween::After(owner, 0.1F, [&] { events += "real"; }).SetRealTime();
    StepFrames(10);
    EXPECT_EQ(events, "real");
}

TEST_F(TweenTest, ASequenceLoopsThroughItsStepsAndCallbacks) {
    Sequence sequence(owner);
    sequence.AppendCallback([&] { events += "a"; })
        .Append(ValueTo(4, 0.4F))
        .Join(tween::After(owner, 0.2F, [&] { events += "b"; }))
        .AppendInterval(0.2F)
        .Append(ValueTo(0, 0.4F))
        .AppendCallback([&] { events += "c"; })
        .SetLoops(2)
        .OnComplete([&] { events += "!"; });
    EXPECT_FLOAT_EQ(sequence.Duration(), 2);

    StepFrames(3, 0.3F);
    // At 0.9 seconds the way back from 4 to 0 is three quarters done.
    EXPECT_NEAR(value, 1, 1e-3);
    // This step crosses the border between the rounds: "c" ends the first, "a" opens the second,
    // and 0.1 of 0.4 seconds towards 4 gives 1 again.
    Step(0.2F);
    EXPECT_NEAR(value, 1, 1e-3);
    EXPECT_EQ(events, "abca");
    StepFrames(4, 0.3F);
    EXPECT_EQ(events, "abcabc!");
}

TEST_F(TweenTest, AYoyoComesBack) {
    ValueTo(10, 0.2F).SetLoops(2, LoopType::Yoyo);
    Step(0.25F);
    // The turn came at 0.2 seconds, so a quarter of the way back is done.
    EXPECT_NEAR(value, 7.5, 1e-3);
    Step(0.25F);
    EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, EndsWithoutCompletingWhenKilledOrOrphaned) {
    ValueTo(10, 1).OnComplete([&] { events += "killed"; }).Kill();
    // The first callback destroys the owner in the middle of a step, and the second, due at the
    // same moment, must not run any more.
    Sequence(owner).AppendCallback([&] { DestroyImmediate(owner); }).AppendCallback([&] { events += "orphaned"; });
    StepSeconds(2);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(events, "");
}

TEST_F(TweenTest, AGroupFadesForItsOwnerAndOneThatIsGoneTakesNothing) {
    const Ref<CanvasGroup> group = &SceneObject::Create().AddComponent<CanvasGroup>();
    tween::FadeTo(owner, group, 0, 1).SetEase(Ease::Linear);
    Step(0.25F);
    EXPECT_NEAR(group->Alpha(), 0.75F, 1e-3);
    DestroyImmediate(group->GetSceneObject());
    StepSeconds(1);
    EXPECT_FALSE(group);

    const Ref<CanvasGroup> orphaned = &SceneObject::Create().AddComponent<CanvasGroup>();
    tween::FadeTo(owner, orphaned, 0, 1);
    // The owner goes before the first step, so the alpha keeps its initial 1.
    DestroyImmediate(owner);
    StepSeconds(1);
    EXPECT_EQ(orphaned->Alpha(), 1);
}

TEST_F(TweenTest, RestartsWhenItsLinkedObjectComesBack) {
    ValueTo(10, 1).RestartWith(*owner);
    Step(0.3F);
    owner->SetActive(false);
    Step(0.3F);
    EXPECT_NEAR(value, 3, 1e-3);
    owner->SetActive(true);
    Step(0.1F);
    // The restart goes back to the original start of 0. Going on from where it stopped would give
    // 4, and starting afresh from 3 would give 3.7.
    EXPECT_NEAR(value, 1, 1e-3);
}

TEST_F(TweenTest, OverlappingPunchesAndShakesLeaveTheObjectWhereItWas) {
    Transform& transform = owner->GetTransform();
    transform.SetLocalPosition({1, 2, 3});
    tween::PunchPosition(transform, {2, 0, 0}, 1);
    Step(0.1F);
    EXPECT_NEAR(transform.LocalPosition().x, 3, 1e-3);
    // The shake begins while the punch holds the object 2 units off. Taking that place for its
    // rest would leave the object displaced at the end.
    tween::ShakePosition(transform, {5, 5, 0}, 0.5F);
    EXPECT_TRUE(tween::IsTweening(&transform));
    StepSeconds(1);
    EXPECT_LT(Vector3::Distance(transform.LocalPosition(), {1, 2, 3}), 1e-4);
    EXPECT_FALSE(tween::IsTweening(&transform));
}

}  // namespace
}  // namespace karvex
