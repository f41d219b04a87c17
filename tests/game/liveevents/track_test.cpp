/*
 * Checks the numbers and texts that the live event screens show: milestone bar positions, reward
 * lists, countdown labels and percentages. The milestone tests need no engine and call the views'
 * functions on tracks made by TrackOf. The other suites are aliases of one engine fixture, so each
 * keeps its own name in the results. The countdown tests spawn a timer, start it against the
 * trusted clock, step time forward, then read back both its state and its label, since either
 * could go stale without the other.
 */
#include <gtest/gtest.h>

#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/text/widget_utils.h"
#include "game/liveevents/hub/event_timer.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/model/rewards.h"
#include "game/liveevents/screens/event_bonus.h"
#include "game/liveevents/screens/event_info.h"
#include "game/liveevents/screens/milestones.h"
#include "support/engine/engine_test.h"

namespace karvex::liveevents {
namespace {

using Track = std::vector<MilestoneNodeView::ViewData>;
using RewardViewData = EngineTest;
using EventRules = EngineTest;
using EventCountdown = EngineTest;

/// A track of milestones at these points, with the player's points in every record.
Track TrackOf(std::vector<std::int64_t> points, std::int64_t current) {
    // The last milestone has no next one, so it names its own points as the next and its segment
    // has no length. IsComplete already holds when the points are equal.
    Track track;
    for (std::size_t i = 0; i < points.size(); ++i) {
        track.push_back({
            .MilestoneIndex = static_cast<int>(i),
            .MilestoneCount = static_cast<int>(points.size()),
            .PointsToAchieve = points[i],
            .PointsToNextMilestone = i + 1 < points.size() ? points[i + 1] : points[i],
            .CurrentPoints = current,
            .IsComplete = current >= points[i],
        });
    }
    return track;
}

// Each of three milestones owns a third of the bar, and progress within a share is points divided
// by that milestone's points, counted from zero. At 101 points the second share is therefore
// 101/200 full, not 1/100, and the bar jumps from 0.333 at 100 points to about 0.502. Beyond the
// last milestone it stays at 1.
TEST(MilestoneTrack, TheBarsShareOfEachMilestoneIsMeasuredFromNoPoints) {
    struct Case {
        std::int64_t points;
        float expected;
    };
    for (const Case& c : {Case{0, 0.0f}, Case{100, 1.0f / 3}, Case{101, 1.0f / 3 + (1.0f / 3) * (101.0f / 200)},
                          Case{150, 1.0f / 3 + (1.0f / 3) * 0.75f}, Case{300, 2.0f / 3 + 1.0f / 3}, Case{900, 1.0f}}) {
        EXPECT_NEAR(MilestonesView::TrackValue(TrackOf({100, 200, 300}, c.points), c.points), c.expected, 1e-4)
            << c.points << " points";
    }
}

TEST(MilestoneTrack, TheBarNeverEndsUnderANodesFrame) {
    // Four milestones: 290 points put the bar at 0.6, inside milestone 2's frame, 0.571875 to 0.678125.
    Track track = TrackOf({100, 200, 300, 400}, 290);
    // TrackOf leaves this milestone incomplete, as 290 is below 300. Only the flag is switched
    // here, so the same points show both ways out of the frame, to its far edge or its near one.
    track[2].IsComplete = true;
    EXPECT_NEAR(MilestonesView::GetSliderValueWithoutOverlayMilestoneFrame(track, 1), 0.678125f, 1e-5)
        << "inside a reached milestone's frame the bar goes past it";
    track[2].IsComplete = false;
    EXPECT_NEAR(MilestonesView::GetSliderValueWithoutOverlayMilestoneFrame(track, 1), 0.571875f, 1e-5)
        << "and stops before an unreached one";
    // This comparison is strict, unlike IsComplete in TrackOf: at exactly 200 points milestone 1
    // is complete, yet the index is still 0.
    EXPECT_EQ(MilestonesView::GetLastCompletedMilestoneIndex(TrackOf({100, 200, 300}, 200)), 0)
        << "points equal to a milestone's are not past it";
    EXPECT_EQ(MilestonesView::GetLastCompletedMilestoneIndex(TrackOf({100, 200, 300}, 201)), 1);
}

TEST(MilestoneTrack, ANodesSegmentFillsFromItsMilestoneToTheNext) {
    // Unlike the whole bar, a segment is measured from its own milestone: (250 - 100) / (300 -
    // 100) = 0.75.
    const Track track = TrackOf({100, 300}, 250);
    EXPECT_FLOAT_EQ(MilestoneNodeView::SegmentFill(track[0]), 0.75f);
    EXPECT_FLOAT_EQ(MilestoneNodeView::SegmentFill(track[1]), 0.0f) << "not reached";
    // Unclamped, this would be 800 / 200 = 4.
    EXPECT_FLOAT_EQ(MilestoneNodeView::SegmentFill(TrackOf({100, 300}, 900)[0]), 1.0f);
    // Equal points leave a length of zero, which must give 0 rather than a division by zero.
    EXPECT_FLOAT_EQ(MilestoneNodeView::SegmentFill(TrackOf({100, 100}, 100)[0]), 0.0f) << "an empty segment";
}

TEST_F(RewardViewData, CurrenciesComeInTheirOrderWithinTheLimitAndEmptyAmountsAreLeftOut) {
    // The JSON order differs from the expected one, so the builder has to sort. Of the six
    // amounts, the zero and the negative one are dropped, leaving four.
    const Reward reward = FromJsonText<Reward>(
        R"({"gold": 1500, "gems": 30, "tokens": 2, "currencies": {"halloween": 5, "christmas": 0, "crow": -3}})");
    const auto all = EventHubRewardsViewDataBuilder::BuildViewInfo(reward, -1);
    // An assertion that stops the test, because the lines below index up to 3.
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[0].RewardType, RewardType::Gem);
    EXPECT_EQ(all[0].RewardTitle, "300") << "diamonds as the player sees them";
    EXPECT_EQ(all[0].Amount, 30) << "the stored amount";
    EXPECT_EQ(all[1].RewardType, RewardType::Token);
    EXPECT_EQ(all[2].RewardType, RewardType::Gold);
    EXPECT_EQ(all[2].RewardTitle, "1,500");
    EXPECT_EQ(all[3].RewardType, RewardType::GenericCurrency);
    EXPECT_EQ(all[3].RewardId, "halloween");
    // A limit of -1 means no limit, while 0 is a real limit that leaves nothing.
    EXPECT_TRUE(EventHubRewardsViewDataBuilder::BuildViewInfo(reward, 0).empty());
    EXPECT_EQ(EventHubRewardsViewDataBuilder::BuildViewInfo(reward, 2).size(), 2U);
    EXPECT_TRUE(EventHubRewardsViewDataBuilder::BuildViewInfo(FromJsonText<Reward>(R"({"temporaryBoosts": ["x"]})"), -1)
                    .empty());
}

/// A countdown label of an event, as the cards and the event screens carry it.
EventTimer& CountdownLabel(TestEngine& engine) {
    // The timer finds its label by the child's name, which CountdownText looks up too, so the
    // names must stay the same.
    return engine.Spawn<EventTimer>(
        R"({"Rect": {}, "children": {"Label": {"Label": {}}}, "EventTimer": {"eventTimerLabel": "Label"}})");
}

std::string CountdownText(const EventTimer& timer) {
    return timer.GetTransform().Find("Label")->GetSceneObject().GetComponent<Label>()->Text();
}

TEST_F(EventCountdown, AnEventAtItsLastTickEndsASecondLaterRatherThanStartingItsCountOverAndOver) {
    EventTimer& timer = CountdownLabel(*this);
    Tracked listener;
    int starts = 0;
    // Subscribed before the timer is set up, or the first change would be missed. The counter goes
    // up on every state change: one for InProgress and one for Ended make 2, and a count that kept
    // restarting would give more.
    timer.OnStateChanged.Subscribe(&listener, [&](LiveEventState) { ++starts; });
    const DateTime now = core::TrustedClock::UtcNow();
    timer.SetupAndStartTimer("", now.AddHours(-1), now, Color::White);
    EXPECT_EQ(timer.EventState(), LiveEventState::InProgress) << "the end itself still counts as running";
    EXPECT_EQ(starts, 1);
    StepSeconds(1.2F);
    EXPECT_EQ(timer.EventState(), LiveEventState::Ended);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(CountdownText(timer), timer.GetTimerEndedText());
}

TEST_F(EventCountdown, AComingEventNeverReadsZeroBeforeItStartsAndTurnsRunningAtItsStart) {
    EventTimer& timer = CountdownLabel(*this);
    const DateTime now = core::TrustedClock::UtcNow();
    // Under five seconds to go, as a new player meets the events that open a minute after the first look.
    const DateTime start = now + TimeSpan::FromMilliseconds(4700);
    timer.SetupAndStartTimer("", start, start.AddDays(7), Color{1, 0, 0, 1});
    EXPECT_NE(CountdownText(timer).find("<color=\"#FF0000\">05S</color>"), std::string::npos)
        << "the time in the event's colour: " << CountdownText(timer);
    // The steps add up: 4.7 seconds become 4.2, 3.9, 0.9 and 0.3 left, shown as 05S, 04S, 01S and
    // 01S. The 0.4 after the loop passes the start by 0.1.
    struct Step {
        float seconds;
        const char* shown;
    };
    // Whole seconds left, rounded up: the last one reads "01S" and the count never rests on zero.
    for (const Step& step : {Step{0, "05S"}, Step{0.5F, "05S"}, Step{0.3F, "04S"}, Step{3, "01S"}, Step{0.6F, "01S"}}) {
        StepSeconds(step.seconds);
        EXPECT_EQ(timer.EventState(), LiveEventState::ComingSoon) << step.shown;
        EXPECT_NE(CountdownText(timer).find(step.shown), std::string::npos)
            << CountdownText(timer) << " where " << step.shown << " was due";
    }
    // Started within a frame of the start, not up to a second after it.
    StepSeconds(0.4F);
    EXPECT_EQ(timer.EventState(), LiveEventState::InProgress);
    EXPECT_NE(CountdownText(timer).find("LEFT"), std::string::npos) << CountdownText(timer);
}

TEST_F(EventCountdown, TheTimeShownFollowsTheClockAfterTheGameWasAwayForAWhile) {
    EventTimer& timer = CountdownLabel(*this);
    const DateTime now = core::TrustedClock::UtcNow();
    timer.SetupAndStartTimer("", now.AddHours(-1), now.AddMinutes(10), Color::White);
    StepSeconds(2);
    // The phone slept for five minutes: the clock moved on, the game's own time did not.
    Clock().SetUtcTicks(Clock().UtcTicks() + TimeSpan(0, 5, 0).Ticks());
    StepSeconds(1.5F);
    // Written at most a second ago: what is left now, or a second more.
    const TimeSpan left = now.AddMinutes(10) - core::TrustedClock::UtcNow();
    // Uses the same formatter as the label's text and upper-cases the result, so the test depends
    // on the time left and not on the wording of the units.
    const auto written = [](TimeSpan span) {
        return ToUpper(ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(span));
    };
    const std::string shown = CountdownText(timer);
    EXPECT_TRUE(shown.find(written(left)) != std::string::npos ||
                shown.find(written(left + TimeSpan(0, 0, 1))) != std::string::npos)
        << shown << " with " << written(left) << " left";
    // Close to the end the count runs out on the clock's time, not on the time it would have had left.
    Clock().SetUtcTicks(Clock().UtcTicks() + TimeSpan(0, 4, 50).Ticks());
    // About 9:55 of the ten minutes are now gone, so five seconds remain and the event still runs.
    // The next eight seconds carry it past its end, though the game itself has stepped only 13
    // seconds in all.
    StepSeconds(1.5F);
    EXPECT_EQ(timer.EventState(), LiveEventState::InProgress);
    StepSeconds(8);
    EXPECT_EQ(timer.EventState(), LiveEventState::Ended);
    EXPECT_EQ(CountdownText(timer), timer.GetTimerEndedText());
}

TEST_F(EventRules, PercentagesAreWrittenWithoutNeedlessDecimalsAndTheRulesEndWithoutBlankLines) {
    // Percent takes a fraction and multiplies it by 100, while PercentText takes a number that is
    // already a percentage.
    EXPECT_EQ(EventRulesTexts::Percent(0.05f), "5");
    EXPECT_EQ(EventRulesTexts::Percent(0.1f), "10");
    EXPECT_EQ(EventRulesTexts::Percent(0.25f), "25");
    EXPECT_EQ(EventBoostPopupView::PercentText(12.5f), "12.5");
    EXPECT_EQ(EventBoostPopupView::PercentText(30), "30");
    // Values a float cannot hold exactly are written as the float's own few digits, not its wider double.
    EXPECT_EQ(EventRulesTexts::Percent(0.07f), "7");
    EXPECT_EQ(EventRulesTexts::Percent(0.035f), "3.5");
    EXPECT_EQ(EventBoostPopupView::PercentText(1.1f), "1.1");
    EXPECT_EQ(EventBoostPopupView::PercentText(33.3f), "33.3");
    PointsBaseConfig config;
    config.weaponUpgradesBaseMultipliers.push_back({.multiplier = 0.05f, .weaponIDs = {"NoSuchWeapon"}});
    const std::string text =
        EventRulesSectionView::BuildContent({.LocalizationKey = "Test", .PointsBaseConfig_ = config});
    // Must stop the test when it fails, since back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.find("5%"), std::string::npos) << "a multiplier whose weapons nobody owns keeps its headline";
}

}  // namespace
}  // namespace karvex::liveevents
