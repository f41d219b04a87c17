#include <gtest/gtest.h>

#include "framework/core/app/runtime_info.h"
#include "game/menus/onboarding/tutorial_tooltip_view.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "support/engine/engine_test.h"

namespace karvex::pvp {
namespace {

/// A step that counts what it is asked, and completes when told.
class CountingStep final : public OnboardingStep {
public:
    void Execute() override { ++executed; }
    void Complete() override {
        ++completed;
        isCompleted = true;
        RaiseDone();
    }
    bool IsCompleted() const override { return isCompleted; }
    void Dismiss() override { ++dismissed; }
    /// Finishes without counting as completed, as a step does that decides it need not show yet.
    void FinishIncomplete() { RaiseDone(); }

    int executed = 0;
    int completed = 0;
    int dismissed = 0;
    bool isCompleted = false;
};

/// The wrappers log through the engine's edition.
class PvpMenuOnboardingGraph : public ::testing::Test {
protected:
    TestEngine engine;
};

TEST_F(PvpMenuOnboardingGraph, AStepWaitsForItsDependencyAndRunsByItselfOnceItCompletes) {
    PvpMenuOnboarding registry;
    CountingStep reward;
    CountingStep battle;
    IOnboardingStep& rewardStep = registry.SetStep(StepID::FirstReward, reward, std::nullopt);
    IOnboardingStep& battleStep = registry.SetStep(StepID::BattleButton, battle, std::vector{StepID::FirstReward});

    // Not reached yet: neither shown nor completed by a tap.
    battleStep.Execute();
    battleStep.Complete();
    EXPECT_EQ(battle.executed, 0);
    EXPECT_EQ(battle.completed, 0);

    // Finishing without completing releases nothing.
    reward.FinishIncomplete();
    EXPECT_EQ(battle.executed, 0);

    rewardStep.Complete();
    EXPECT_EQ(battle.executed, 1);
    // Released once: the subscription went with it.
    reward.FinishIncomplete();
    EXPECT_EQ(battle.executed, 1);
    battleStep.Complete();
    EXPECT_EQ(battle.completed, 1);
    EXPECT_TRUE(battleStep.IsCompleted());
}

TEST_F(PvpMenuOnboardingGraph, EachWaitingExecuteSubscribesOnceAndADismissalTakesOneBack) {
    PvpMenuOnboarding registry;
    CountingStep reward;
    CountingStep bo3;
    IOnboardingStep& rewardStep = registry.SetStep(StepID::FirstReward, reward, std::nullopt);
    IOnboardingStep& bo3Step = registry.SetStep(StepID::FirstBo3, bo3, std::vector{StepID::FirstReward});
    bo3Step.Execute();
    bo3Step.Execute();
    bo3Step.Execute();
    bo3Step.Dismiss();
    EXPECT_EQ(bo3.dismissed, 1);
    rewardStep.Complete();
    EXPECT_EQ(bo3.executed, 2);
}

TEST_F(PvpMenuOnboardingGraph, AStepWithoutDependenciesRunsAtOnceAndTheOrderOfRegistrationDoesNotMatter) {
    PvpMenuOnboarding registry;
    CountingStep gear;
    CountingStep bo3;
    CountingStep reward;
    // Registered before the steps it waits for.
    IOnboardingStep& gearStep = registry.SetStep(StepID::GearButton, gear, std::vector{StepID::FirstBo3});
    IOnboardingStep& bo3Step = registry.SetStep(StepID::FirstBo3, bo3, std::vector{StepID::FirstReward});
    IOnboardingStep& rewardStep = registry.SetStep(StepID::FirstReward, reward, std::nullopt);
    rewardStep.Execute();
    EXPECT_EQ(reward.executed, 1);
    gearStep.Execute();
    EXPECT_EQ(gear.executed, 0);
    rewardStep.Complete();
    EXPECT_EQ(gear.executed, 0);
    bo3Step.Complete();
    EXPECT_EQ(gear.executed, 1);
}

TEST_F(PvpMenuOnboardingGraph, EachWrapperLogsUnderTheOnboardingsTagsAndItsStepsName) {
    // A development edition, whose loggers keep their tags.
    core::Edition::Current().retail = false;
    PvpMenuOnboarding registry;
    CountingStep gear;
    auto& wrapper = dynamic_cast<StepWithDependencies&>(
        registry.SetStep(StepID::GearTabGear, gear, std::vector{StepID::GearButton}));
    EXPECT_EQ(wrapper.Logger().WrapMessageWithTags("executing"), "[pvp-revamp][onboarding][GearTabGear] executing");
}

TEST_F(PvpMenuOnboardingGraph, AGroupIsCompletedOnlyWhenEveryMemberIsAndPassesEveryCallOn) {
    PvpMenuOnboarding registry;
    CountingStep bo3;
    CountingStep secondBo3;
    CountingStep gear;
    CountingStep pattern;
    registry.SetStep(StepID::FirstBo3, bo3, std::nullopt);
    registry.SetStep(StepID::SecondBo3, secondBo3, std::nullopt);
    StepGroup group({&registry.SetStep(StepID::GearButton, gear, std::vector{StepID::FirstBo3}),
                     &registry.SetStep(StepID::GearButtonForPattern, pattern, std::vector{StepID::SecondBo3})});
    EXPECT_TRUE(StepGroup({}).IsCompleted());

    bo3.Complete();
    group.Execute();
    EXPECT_EQ(gear.executed, 1);
    EXPECT_EQ(pattern.executed, 0);
    // The tap completes the member that was reached; the other still waits, so the group is not completed.
    group.Complete();
    EXPECT_TRUE(gear.isCompleted);
    EXPECT_EQ(pattern.completed, 0);
    EXPECT_FALSE(group.IsCompleted());

    int done = 0;
    struct Listener : Tracked {
        int* count;
        void OnDone() { ++*count; }
    } listener;
    listener.count = &done;
    group.SubscribeDone(&listener, &Listener::OnDone);
    secondBo3.Complete();
    EXPECT_EQ(pattern.executed, 1);
    group.Complete();
    EXPECT_TRUE(group.IsCompleted());
    // Once for each member that raises it.
    EXPECT_EQ(done, 2);
    group.Dismiss();
    EXPECT_EQ(gear.dismissed + pattern.dismissed, 2);
}

TEST_F(PvpMenuOnboardingGraph, ARegistrationUnderAnIdInUseReplacesItForLaterLookUps) {
    PvpMenuOnboarding registry;
    CountingStep first;
    CountingStep second;
    CountingStep battle;
    registry.SetStep(StepID::FirstReward, first, std::nullopt);
    IOnboardingStep& battleStep = registry.SetStep(StepID::BattleButton, battle, std::vector{StepID::FirstReward});
    battleStep.Execute();
    registry.SetStep(StepID::FirstReward, second, std::nullopt);
    EXPECT_FALSE(battleStep.IsCompleted());
    // Looked up anew: the replacement decides.
    first.isCompleted = true;
    battleStep.Execute();
    EXPECT_EQ(battle.executed, 0);
    // That call listens to the replacement, which releases it.
    second.Complete();
    EXPECT_EQ(battle.executed, 1);
    // The first call's subscription still listens to the replaced step.
    first.Complete();
    EXPECT_EQ(battle.executed, 2);
}

TEST_F(PvpMenuOnboardingGraph, WithTheOnboardingOffEveryStepIsNothingAndCountsAsCompleted) {
    NullPvpMenuOnboarding registry;
    CountingStep step;
    IOnboardingStep& one = registry.SetStep(StepID::FirstReward, step, std::nullopt);
    IOnboardingStep& other = registry.SetStep(StepID::FirstReward, step, std::nullopt);
    EXPECT_NE(&one, &other);
    one.Execute();
    one.Complete();
    one.Dismiss();
    EXPECT_TRUE(one.IsCompleted());
    EXPECT_TRUE(one.Done().empty());
    EXPECT_EQ(step.executed + step.completed + step.dismissed, 0);
}

}  // namespace
}  // namespace karvex::pvp

namespace karvex::menus {
namespace {

TEST(TutorialTooltip, TheBoxTurnsAboutWhereTheArrowMeetsIt) {
    const Rect box{100, 200, 400, 100};
    struct Case {
        Vector2 arrow;
        Vector2 pivot;
    };
    const Case cases[] = {
        {{50, 150}, {0, 0}},       // left of and below the box
        {{200, 350}, {0.25F, 1}},  // a quarter along, above it
        {{600, 250}, {1, 0.5F}},   // right of it, half way up
    };
    for (const Case& each : cases) {
        const Vector2 pivot = TutorialTooltipView::PivotFromArrow(box, each.arrow);
        EXPECT_FLOAT_EQ(pivot.x, each.pivot.x);
        EXPECT_FLOAT_EQ(pivot.y, each.pivot.y);
    }
}

}  // namespace
}  // namespace karvex::menus
