/*
 * Checks the daily prize streak from its plain rules up to the hub screen. Static helpers are
 * tried first, for the state of each day and for turning a server answer into setup data. The
 * popup tests then write a streak into the test server, call Fetch on the hub controller, let a
 * second of game time pass for the answer, and compare the popup and the player's soft currency.
 * The streak has to be written before Fetch, because the popup is set up from the answer. The last
 * test lets the menus open the popup by themselves.
 */
#include "economy_fixture.h"
#include "engine/input/input.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "game/economy/dailyprize/progressive_daily_prize.h"
#include "game/economy/dailyprize/progressive_daily_prize_views.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/profile/profile.h"
#include "shots.h"
#include "support/game/menus_test.h"

namespace karvex::economy {
namespace {

using DailyPrize = EconomyTest;
using Check = ProgressiveDailyPrizeCheckProgress;
using Response = metagame::ProgressiveDailyPrizeHandler::GetConfigResponse;

TEST(DailyPrizeDays, TakeTheirStateFromTodaysPrizeAndTheFurthestDayReached) {
    using enum DayStatus;
    // Days count from 1 here, while the server's prize indexes count from 0, so day 3 goes with
    // index 2.
    const auto statuses = [](int prizeDay, int furthestDay) {
        std::vector<DayStatus> days;
        for (int day = 1; day <= 7; ++day) days.push_back(Check::BuildDayInfo(day, prizeDay, furthestDay).Status);
        return days;
    };
    // With today's prize on day 3, the days before it are collected, day 4 is the next prize and
    // the later ones merely remain.
    EXPECT_EQ(statuses(3, 3), (std::vector{Collected, Collected, Today, NextPrize, Remaining, Remaining, Remaining}));
    // A streak that once reached day 5 and began again: days 2 to 5 keep their earlier mark, which
    // on day 2 wins over NextPrize.
    EXPECT_EQ(statuses(1, 5), (std::vector{Today, CollectedPreviously, CollectedPreviously, CollectedPreviously,
                                           CollectedPreviously, Remaining, Remaining}));
    // Day 6 seen from day 3 is 6 - 3 = 3 days away.
    EXPECT_EQ(Check::BuildDayInfo(6, 3, 3).DaysUntilThisDay, 3);
}

TEST(DailyPrizeAnswers, ShowNothingWhenOffEmptyOrOutOfRange) {
    // The next index points into the multipliers from 0, so with two of them both -1 and 2 fall
    // outside and give no setup data.
    const auto answer = [](bool enabled, std::vector<float> multipliers, int next) {
        Response response;
        response.progressiveDailyPrize = {enabled, std::move(multipliers)};
        response.nextPrizeIndex = next;
        return ProgressiveDailyPrizeViewController::ToSetupInfo(response);
    };
    EXPECT_FALSE(answer(false, {1, 2}, 0));
    EXPECT_FALSE(answer(true, {}, 0));
    EXPECT_FALSE(answer(true, {1, 2}, -1));
    EXPECT_FALSE(answer(true, {1, 2}, 2));
    // Index 1 picks 1.5 out of {1, 1.5, 6}; the last prize is the list's last entry, 6, and the
    // number of days is its length, 3.
    const auto info = answer(true, {1, 1.5F, 6}, 1);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->PrizeMultiplier, 1.5F);
    EXPECT_EQ(info->LastPrizeMultiplier, 6);
    EXPECT_EQ(info->DaysOfControlGroup, 3);
}

class DailyPrizeVisit : public DailyPrize {
protected:
    // Open builds the app and connects the player; the config follows it but is in place before a
    // test calls Fetch. Seven multipliers make a streak of seven days.
    void SetUp() override {
        DailyPrize::SetUp();
        Open();
        Game().Server().WithWorld([](backend::World& world) {
            world.backendConfig.Set(
                "progressiveDailyPrize",
                JsonValue::Parse(R"({"enabled": true, "prizeProgressionMultiplier": [1, 1.5, 2, 2.5, 3, 4, 6]})"));
        });
    }

    /// The server's streak as it would be after a grant the day before, on that prize.
    void Yesterday(int prizeIndex) {
        // Today then continues the streak one prize further: Yesterday(1) leads to index 2, the
        // third day, with multiplier 2.
        Game().Server().WithWorld([&](backend::World& world) {
            // Whole days since the Unix epoch, so the division drops the time of day.
            const std::int64_t today = world.UnixNow() / 86400;
            world.players.begin()->second.features["progressiveDailyPrize"] = JsonValue::Object(
                {{"day", today - 1}, {"nextPrizeIndex", prizeIndex}, {"mostAdvancedPrizeIndex", prizeIndex}});
        });
    }

    void NextDay() {
        // The day is added to the skew already there, so repeated calls add up.
        Game().Server().WithWorld(
            [](backend::World& world) { world.clockSkew = world.clockSkew + TimeSpan::FromDays(1); });
    }
};

TEST_F(DailyPrizeVisit, OnTheThirdDayShowsTheStreakAndCollectsOnceADay) {
    Yesterday(1);
    ProgressiveDailyPrizeHubViewController controller(Popups());
    const std::int64_t before = App::User().SoftCurrency();
    const float base = ProgressiveDailyPrizePopup::BaseAmount();
    // With a base of zero the checks below would hold even if nothing were given.
    ASSERT_GT(base, 0);
    controller.Fetch(true);
    Game().Seconds(1);
    ASSERT_TRUE(controller.IsShowing());
    // This reference is used again after the second Fetch, so the test relies on the controller
    // keeping one popup object.
    const ProgressiveDailyPrizePopup& popup = *controller.ProgressiveDailyPrizePopup();
    // Rounded to the nearest whole amount; a plain cast would cut the fraction off.
    EXPECT_EQ(popup.PrizeToCollect(), static_cast<std::int64_t>(std::nearbyint(2 * base)));
    EXPECT_EQ(popup.CheckProgress().DailyPrizeCards().at(2)->Info().Status, DayStatus::Today);
    // Seven days less the three reached leave four.
    Game().ExpectText("4 days left");
    Game().ExpectText("Tomorrow");
    Shot(Game(), "daily_prize_day3.png");
    Press("Progress/Tomorrow");
    const std::int64_t prize = App::User().SoftCurrency() - before;
    EXPECT_EQ(prize, static_cast<std::int64_t>(std::nearbyint(2 * base)));
    EXPECT_TRUE(CollectRewardsPopupPlayer::Of(Popups()).IsShowingPopup());
    Shot(Game(), "daily_prize_collected.png");
    // The reward popup has to be collected before the streak can be opened and pressed again.
    Press("GetIt");

    // The same day again: the streak shows, and nothing more is given.
    controller.Fetch(true);
    Game().Seconds(1);
    ASSERT_TRUE(controller.IsShowing());
    // The server has already granted today's prize, so the second answer leaves nothing due and
    // the button merely closes the streak.
    EXPECT_EQ(popup.PrizeToCollect(), 0);
    Press("Progress/Tomorrow");
    EXPECT_EQ(App::User().SoftCurrency() - before, prize);
}

TEST_F(DailyPrizeVisit, GrantsADuePrizeWhenClosedByTheBackKeyToo) {
    Yesterday(0);
    ProgressiveDailyPrizeHubViewController controller(Popups());
    const std::int64_t before = App::User().SoftCurrency();
    controller.Fetch(true);
    Game().Seconds(1);
    ASSERT_TRUE(controller.IsShowing());
    // Read before the popup closes, so that the grant can be compared with what was promised.
    const std::int64_t due = controller.ProgressiveDailyPrizePopup()->PrizeToCollect();
    ASSERT_GT(due, 0);
    Game().PressKey(Key::Escape);
    Game().Seconds(1);
    EXPECT_FALSE(controller.IsShowing());
    EXPECT_EQ(App::User().SoftCurrency() - before, due);

    // Today's grant moved the streak to index 1, so a day later the third card, at position 2, is
    // today's.
    NextDay();
    controller.Fetch(true);
    Game().Seconds(1);
    EXPECT_EQ(controller.ProgressiveDailyPrizePopup()->CheckProgress().DailyPrizeCards().at(2)->Info().Status,
              DayStatus::Today);
    // Yesterday's card, today's no more, keeps none of the lines that it had then.
    const Ref<ProgressiveDailyPrizeDayCard>& yesterday =
        controller.ProgressiveDailyPrizePopup()->CheckProgress().DailyPrizeCards().at(1);
    EXPECT_EQ(yesterday->Info().Status, DayStatus::Collected);
    // The cards are reused between answers. A line switched on for Today must be switched off
    // again when the card turns to Collected, or both would show.
    EXPECT_TRUE(yesterday->GetTransform().Find("Lines/OrangeAfter")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(yesterday->GetTransform().Find("Lines/GoldenAfter")->GetSceneObject().ActiveSelf());
}

TEST_F(DailyPrizeVisit, ClosesInTheFrameAfterItOpensWhileTheClockIsNotTrusted) {
    Yesterday(0);
    ProgressiveDailyPrizeHubViewController controller(Popups());
    controller.Fetch(true);
    Game().Seconds(1);
    ASSERT_TRUE(controller.IsShowing());
    // The fetched answer stays with the controller, so the later Show can open the popup without
    // another Fetch.
    controller.ProgressiveDailyPrizePopup()->Dismiss(true);
    // Only the verdict on the clock changes; the time still comes from the base class.
    struct UntrustedClock : core::NaiveAppDateTime {
        bool Validated() const override { return false; }
    } untrusted;
    // The replacement is a local object registered by address, so the old clock must be back
    // before the test ends. The checks in between are EXPECTs, which do not return early and so
    // cannot skip that.
    const Ref<core::IAppDateTimeKarvex> trusted = &core::TrustedClock::Get();
    core::TrustedClock::Set(&untrusted);
    controller.Show();
    // Show itself opens the popup; the clock closes it in a later frame, hence the two frames
    // before the second check.
    EXPECT_TRUE(controller.IsShowing());
    Game().Frames(2);
    EXPECT_FALSE(controller.IsShowing());
    core::TrustedClock::Set(trusted);
}

TEST_F(DailyPrizeVisit, ShowsNothingBeforeTheServerHasAnswered) {
    Yesterday(1);
    ProgressiveDailyPrizeHubViewController controller(Popups());
    controller.Show();
    Game().Frames(2);
    EXPECT_FALSE(controller.IsShowing());
    EXPECT_FALSE(controller.ProgressiveDailyPrizePopup()) << "the popup is made for an answer, not before";
    // Asking for the popup creates it, but leaves it hidden.
    EXPECT_FALSE(controller.CreatePopup()->IsShowing());
}

TEST_F(DailyPrizeVisit, OnTheFirstDayShowsTheStreaksGoal) {
    // No streak was written for this player, so the answer starts at day one.
    ProgressiveDailyPrizeHubViewController controller(Popups());
    controller.Fetch(true);
    Game().Seconds(1);
    ASSERT_TRUE(controller.IsShowing());
    Game().ExpectText("Come back 7 days in a row");
    Game().ExpectText(core::FormattedString(
        static_cast<std::int64_t>(controller.ProgressiveDailyPrizePopup()->LastPrizeToCollect())));
    Shot(Game(), "daily_prize_day1.png");
    Press("Check");
    EXPECT_EQ(controller.ProgressiveDailyPrizePopup()->CheckProgress().DailyPrizeCards().at(0)->Info().Status,
              DayStatus::Today);

    // The same popup set up again for a streak of one day: its first-day panel keeps no part of the longer one.
    controller.ProgressiveDailyPrizePopup()->Setup(
        {.ShouldRedeem = true, .DaysOfControlGroup = 1, .PrizeMultiplier = 1, .LastPrizeMultiplier = 1});
    const Transform& dayOne = controller.ProgressiveDailyPrizePopup()->GetTransform();
    // A streak of one day has no progress to look at, so the panel offers to collect at once and
    // hides the button that leads to the cards.
    EXPECT_FALSE(dayOne.Find("Frame/Body/Progress")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(dayOne.Find("Frame/Body/DayOne/CollectPrize")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(dayOne.Find("Frame/Body/DayOne/CheckProgress")->GetSceneObject().ActiveSelf());
}

using HubVisit = menus::MenusTest;

// No controller is made here: opening the hub has to fetch and show the streak. The world is
// therefore prepared before the hub opens.
TEST_F(HubVisit, OpensTheDailyPrizeOnceItsDayHasCome) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set(
            "progressiveDailyPrize",
            JsonValue::Parse(R"({"enabled": true, "prizeProgressionMultiplier": [1, 1.5, 2, 2.5, 3, 4, 6]})"));
        const std::int64_t today = world.UnixNow() / 86400;
        world.players.begin()->second.features["progressiveDailyPrize"] =
            JsonValue::Object({{"day", today - 1}, {"nextPrizeIndex", 1}, {"mostAdvancedPrizeIndex", 1}});
    });
    const std::int64_t before = App::User().SoftCurrency();
    Open(menus::MenusScreen::Hub);
    Game().Seconds(1);
    Game().ExpectText("4 days left");
    Shot(Game(), "daily_prize_hub.png");
    Game().Tap("Progress/Tomorrow");
    Game().Seconds(1);
    // A rise is enough here; the exact amount is checked with the controller above.
    EXPECT_GT(App::User().SoftCurrency(), before);
}

}  // namespace
}  // namespace karvex::economy
