/*
 * Plays the salt-marsh event the way a player does: from the map's pin through the hub to the
 * event's screen, into a mission, and back to the menus after a win. The fixture's helpers cover
 * those legs and must run in that order, since each starts on the screen where the one before it
 * ended. Tests set a stage's win count beforehand, so one or two real wins are enough to reach the
 * case they check. They then look at the screens, the prize rifle, the logged analytics and the
 * timing of the pin's hint.
 */
#include <cstdlib>

#include <fmt/format.h>

#include "backend/backend.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/app/app_state.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/level_kinds.h"
#include "game/challenges/events/map_time_limited_event_pin.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/challenges/events/time_limited_event_screen.h"
#include "game/level/controller/level_controller.h"
#include "game/level/screens/limited_time_event_end_screen.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/profile/profile.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::challenges {
namespace {

using menus::MenusScreen;

/// Past the first spec op, which opens the events, with a tier-2 rifle for the salt-marsh event.
constexpr Progress Unlocked{.primaryMissions = 5, .specOpsMissions = 1};

class TimeLimitedEvents : public menus::MenusTest {
protected:
    // WinFromTheScreen waits for this button but does not press it, so a test can still read the
    // end screen before tapping it.
    static constexpr const char* Next = "LimitedTimeEventEndScreen/Bar/Content/Buttons/Next";

    static TimeLimitedEventInteractor& Events() { return App::TimeLimitedEventInteractor(); }
    static TimeLimitedEventData& SaltMarsh() { return *Events().GetEvent("SaltMarsh"); }
    static Ref<weapons::WeaponData> Weapon(std::string_view id) { return App::User().GetGearFromId(id); }

    // Leaves the player with a rifle the event accepts, already chosen, so that the start button
    // leads to the briefing and not to the popup asking for a stronger one.
    void BootUnlocked() {
        Boot(Unlocked);
        menus::SkipMenuTutorials();
        ASSERT_TRUE(Game().RunUntil([] { return Events().Enabled(); }, 20));
        const Ref<weapons::WeaponData> osprey = Weapon("Osprey");
        osprey->SetAmount(1);
        App::User().SetSelectedWeapon(osprey);
    }

    void Shot(const std::string& name) {
        // Pictures are taken only when KARVEX_SHOTS names a folder: with "out", the name
        // "events_pin" gives "out/events_pin.png". Otherwise the call does nothing, and no check
        // depends on it.
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }

    // Asks the menus' shell, so code that waits for a mission to end checks for the Menus state
    // first.
    MenusScreen Current() { return Shell().ViewPresenter().GetCurrentScreenViewController()->Type(); }

    /// From the events pin of the city's page, through the hub's card.
    void OpenFromTheMap() {
        Open(MenusScreen::Missions);
        // While the live events are still being fetched the seasonal screen sits in its waiting
        // proxy, so the pin is not pressed until they are in.
        ASSERT_TRUE(Game().RunUntil(
            [] { return App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher().IsDataFetched(); },
            10));
        Game().Wait("EventsPin/Button");
        Shot("events_pin");
        Tap("EventsPin/Button");
        // The hub lists it last, past the edge of the screen.
        Game().Wait("EventsHubView/Cards", 10);
        Settle();
        // Dragging to the left brings the end of the card row into view, which the wait for the
        // card's button relies on.
        Game().Drag("EventsHubView/Cards", {-1400, 0});
        Game().Wait("salt-marsh/Enter", 10);
        Shot("events_hub");
        Tap("salt-marsh/Enter");
        Settle();
        ASSERT_EQ(Current(), MenusScreen::TimeLimitedEvent);
    }

    /// Wins the mission that the event screen starts, on its mark.
    void WinFromTheScreen() {
        // Needs the event's screen to be open, as OpenFromTheMap or a return from an earlier win
        // leaves it.
        Game().Wait("TimeLimitedEventScreen/Mission/Start", 60);
        Tap("TimeLimitedEventScreen/Mission/Start");
        Game().Wait("Briefing/Start", 60);
        Game().Seconds(1);
        Game().Tap("Briefing/Start");
        Game().Seconds(1);
        Game().Drag("ZoomArea", {0, 260});
        Game().Seconds(1);
        // The condition itself does the shooting. Each round aims anew, fires, and lets some
        // frames pass before looking at the result, so a miss is simply followed by another shot
        // until the win or the time limit.
        ASSERT_TRUE(Game().RunUntil(
            [&] {
                Game().Aim("Mark/Head");
                Game().Hold("Fire");
                // The trigger is held across two frames before its release, so that the press is
                // seen as held input.
                Game().Frames(2);
                Game().Release();
                Game().Frames(20);
                return level::LevelController::Instance()->MissionResult() ==
                       level::LevelController::MissionResultState::Win;
            },
            60));
        Game().Wait(Next, 30);
        // The end screen counts for a few seconds; a win may level the player up meanwhile, whose popup comes over it.
        Game().Seconds(5);
        // The popup is optional, so it is looked up without waiting. When present it must be
        // closed, because it covers the button that the tests tap next.
        if (Game().Find("LevelUp/CollectLevelUp")) {
            Shot("level_up");
            Game().Wait("LevelUp/CollectLevelUp");
            Game().Tap("LevelUp/CollectLevelUp");
            Game().Seconds(1);
        }
    }
};

TEST_F(TimeLimitedEvents, TheEventsPinLeadsThroughTheHubToTheEventsScreenWithItsStages) {
    BootUnlocked();
    OpenFromTheMap();
    Settle();
    Shot("time_limited_event");
    Game().ExpectText("Salt Marsh");
    // With no wins yet the screen reads 1, so it counts the mission about to be played. The end
    // screen, by contrast, shows the wins reached.
    Game().ExpectText("1/30");
    Game().ExpectText("Saker");
    Game().ExpectText("Lanner");
    Game().ExpectText("Requires a tier 2 weapon");
    // Coming in through the screen is what marks the event as entered; the test sets nothing
    // itself.
    EXPECT_TRUE(SaltMarsh().HasEverEntered);
    // Opening the screen also selects the current stage's level for the whole app.
    EXPECT_EQ(App::SelectedLevel().Get(), SaltMarsh().CurrentSubEvent()->LevelData().Get());
    // The picture may arrive after the screen does, so it is polled for.
    EXPECT_TRUE(Game().RunUntil([] { return bool(SaltMarsh().LevelTexture()); }, 5)) << "the mission's picture";
    EXPECT_TRUE(Weapon("Saker")->Available() && Weapon("Lanner")->Available())
        << "the running event's prizes show in the arsenal";

    // The current stage counts down after its caption and a colon, in French as in English.
    Ref<Transform> left;
    // The test does not assume which row is the current stage. It takes the row whose time label
    // is really visible, and skips rows that lack the label or hide it.
    for (const char* row : {"First", "Second", "Third"}) {
        const Ref<Transform> label = FindObjectOfType<TimeLimitedEventScreen>()->GetTransform().Find(
            std::string("Stages/List/") + row + "/Texts/TimeLeft");
        if (label && label->GetSceneObject().ActiveInHierarchy()) left = label;
    }
    ASSERT_TRUE(left) << "the current stage's time left shows";
    EXPECT_TRUE(left->GetComponent<Label>()->Text().starts_with("Time left: ")) << left->GetComponent<Label>()->Text();
    // The language changes while the screen is open, so the label has to rewrite itself within the
    // two frames. Only the caption is compared, since the time after it keeps running.
    localization::Localization::SetLanguage(localization::Localization::French);
    Game().Frames(2);
    EXPECT_TRUE(left->GetComponent<Label>()->Text().starts_with("Temps restant: "))
        << left->GetComponent<Label>()->Text();
    Shot("time_limited_event_fr");
    // The language is shared by the whole app, so it is put back for whatever runs next.
    localization::Localization::SetLanguage(localization::Localization::English);
}

TEST_F(TimeLimitedEvents, AnEventThatAsksForAStrongerRifleLeadsToTheWeakestRifleOfItsTier) {
    // BootUnlocked is not used here because it would hand the player a rifle good enough for the
    // event.
    Boot(Unlocked);
    menus::SkipMenuTutorials();
    ASSERT_TRUE(Game().RunUntil([] { return Events().Enabled(); }, 20));
    const int tier = SaltMarsh().TierRequirement();
    // The case depends on this: if the best rifle owned reached the tier, the start button would
    // open the briefing and no popup would come.
    ASSERT_LT(App::User().BestWeaponOwned()->MaxTier(), tier);
    OpenFromTheMap();
    Game().Wait("TimeLimitedEventScreen/Mission/Start", 60);
    Tap("TimeLimitedEventScreen/Mission/Start");
    Game().Wait("WeaponInfoEventRequiredPopup", 10);
    Settle();
    Shot("event_required_weapon");
    Game().ExpectText(fmt::format("Tier {}", tier));
    Tap("WeaponInfoEventRequiredPopup/Frame/Buttons/Arsenal");
    Settle();
    ASSERT_EQ(Current(), MenusScreen::Arsenal);
    Shot("event_required_arsenal");

    // The rifle of that tier whose best damage is the lowest, the first of equals in the player's order.
    Ref<weapons::WeaponData> weakest;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        // Both tier bounds are inclusive. For tier 2, a rifle spanning tiers 1 to 3 qualifies and
        // one spanning 3 to 5 does not.
        if (weapon->WeaponCategory() != weapons::Category::DeziveRifle || tier < weapon->MinTier() ||
            tier > weapon->MaxTier())
            continue;
        // The strict comparison keeps the first of equals: with damages of 40, 35 and 35 the
        // second rifle is chosen.
        if (!weakest || weapon->MaxedParams().Damage() < weakest->MaxedParams().Damage()) weakest = weapon;
    }
    ASSERT_TRUE(weakest);
    // Shown in its own list: a special rifle among the special ones, where it stays chosen.
    const weapons::Arsenal& arsenal = *Shell().ViewPresenter().WindowFactory().Get<weapons::Arsenal>();
    // The choice worked out above from the whole weapon list must be the very rifle the arsenal
    // opened on.
    EXPECT_EQ(arsenal.SelectedWeapon(), weakest);
    EXPECT_EQ(arsenal.ShowSpecial(), weakest->IsSpecial());
    EXPECT_EQ(analytics::LoggedEvents("PressedArsenalFromRecommended").size(), 1U);
}

TEST_F(TimeLimitedEvents, AStageCompletesAfterItsWinsAndGivesItsRifleOnce) {
    BootUnlocked();
    TimeLimitedSubEventData& stage = *SaltMarsh().CurrentSubEvent();
    const std::string prize = stage.PrizeWeapon()->UniqueId();
    // Two short of the target of 30, so the first win gives 29 and must not complete the stage,
    // while the second gives 30 and must.
    stage.LevelData()->SaveInfo().NumberOfWins = 28;
    OpenFromTheMap();
    WinFromTheScreen();
    Game().ExpectText("29 / 30");
    Shot("time_limited_event_end");
    EXPECT_FALSE(Game().Find("Right/More")) << "no store over the level";
    EXPECT_FALSE(Game().Find("UiBgFadeWindowView/ScreenFade")) << "the level beside it is not dimmed";
    EXPECT_EQ(Weapon(prize)->Amount(), 0);
    Tap(Next);
    // The state is tested first, so the current screen is asked for only once the menus are back.
    Game().RunUntil([&] { return App::State() == app::AppState::Menus && Current() == MenusScreen::TimeLimitedEvent; },
                    60);
    // Checked again after the return, since that is when a finished stage hands over its prize.
    EXPECT_EQ(Weapon(prize)->Amount(), 0);

    WinFromTheScreen();
    Game().ExpectText("30 / 30");
    Tap(Next);
    ASSERT_TRUE(Game().RunUntil(
        [&] { return App::State() == app::AppState::Menus && Current() == MenusScreen::TimeLimitedEvent; }, 60));
    EXPECT_TRUE(stage.IsComplete());
    EXPECT_EQ(Weapon(prize)->Amount(), 1);
    // The new rifle is also selected, in place of the Osprey that BootUnlocked had chosen.
    EXPECT_EQ(App::User().SelectedWeapon(), Weapon(prize));
    Game().Wait("WeaponThanks", 10);
    Shot("time_limited_event_prize");
    // Asking again once the prize has been given must answer no, although the stage is still
    // complete, and the amount must stay at 1.
    EXPECT_FALSE(Events().HasFirstTimeFinished()) << "the prize is given once";
    EXPECT_EQ(Weapon(prize)->Amount(), 1);
}

TEST_F(TimeLimitedEvents, AnEventsMissionIsLoggedWithTheEventsCodeStageWinsAndPlayCount) {
    BootUnlocked();
    TimeLimitedSubEventData& stage = *SaltMarsh().CurrentSubEvent();
    // Four earlier wins let the log's number be told apart from both the default of zero and the
    // count after this win.
    stage.LevelData()->SaveInfo().NumberOfWins = 4;
    OpenFromTheMap();
    WinFromTheScreen();
    // Gives the parameters of the latest event with this id, or a null value when none was logged,
    // so a missing event fails the comparisons below instead of reading past the list.
    const auto last = [](std::string_view id) {
        const std::vector<JsonValue> events = analytics::LoggedEvents(id);
        return events.empty() ? JsonValue() : events.back()["parameters"];
    };
    const JsonValue start = last("StartLevelEvent");
    EXPECT_EQ(start["EventName"].AsString(), "salt_marsh");
    // Stages are logged from one while the level's number starts at zero, so number 0 is logged as
    // step 1.
    EXPECT_EQ(start["Step"].ToText(), std::to_string(stage.LevelData()->Number() + 1));
    EXPECT_EQ(start["LevelNumber"].AsString(), "004") << "the wins before this one";
    const JsonValue won = last("WonLevelEvent");
    EXPECT_EQ(won["EventName"].AsString(), "salt_marsh");
    EXPECT_EQ(won["LevelNumber"].AsString(), "004") << "the win is logged before it counts";
    EXPECT_EQ(analytics::LoggedEvents("OneTime_PlayedEvent").size(), 1u);
    // Joins the event's code, the stage counted from one and the total play count: number 0 with 5
    // plays gives "salt_marsh_1_5".
    EXPECT_EQ(analytics::Analytics::GetLevelDesc(stage.LevelData().Get()),
              "salt_marsh_" + std::to_string(stage.LevelData()->Number() + 1) + "_" +
                  std::to_string(Events().TotalPlayCount()));
    EXPECT_EQ(analytics::Analytics::GetModeDesc(stage.LevelData().Get()), "E");
    const std::string top = analytics::Analytics::TopLevelsDesc();
    // Only the tail is fixed here. The play count is padded to three digits, so 5 plays end in
    // "-005-000-000".
    EXPECT_TRUE(top.ends_with(fmt::format("-{:03}-000-000", Events().TotalPlayCount()))) << top;
}

TEST_F(TimeLimitedEvents, ThePinsHintComesOnceADayAndAnUnreadableTimeMakesItDue) {
    BootUnlocked();
    OpenFromTheMap();
    using Pin = MapTimeLimitedEventPin;
    // Taken once, so both stored times below are measured from the same moment.
    const DateTime now = core::TrustedClock::UtcNow();
    EXPECT_EQ(Pin::GetHoursToShowNextPinHint(), 24);
    EXPECT_FALSE(Pin::ShouldShowPinHint()) << "the pin has just shown its hint";
    const struct {
        const char* stored;
        bool due;
    } cases[] = {
        {"", true},
        {"not a time", true},
    };
    for (const auto& c : cases) {
        // Overwrites the time the pin stored when it was shown, so from here on the answer depends
        // on the preference alone.
        Preferences::SetString(Pin::playerPrefsKeyLastTimePinHintShowed, c.stored);
        EXPECT_EQ(Pin::ShouldShowPinHint(), c.due) << c.stored;
    }
    // 23 and 25 hours lie an hour on either side of the limit of 24, which leaves room for the
    // time the test itself takes.
    Preferences::SetString(Pin::playerPrefsKeyLastTimePinHintShowed,
                           core::KarvexUtils::Serialize(now - TimeSpan::FromHours(23)));
    EXPECT_FALSE(Pin::ShouldShowPinHint()) << "shown 23 hours ago";
    Preferences::SetString(Pin::playerPrefsKeyLastTimePinHintShowed,
                           core::KarvexUtils::Serialize(now - TimeSpan::FromHours(25)));
    EXPECT_TRUE(Pin::ShouldShowPinHint()) << "shown 25 hours ago";
    // Run while the hint is due, so the change to not due shows that saving stores the present
    // time.
    Pin::SaveLastTimeThePinHintWasShowed();
    EXPECT_FALSE(Pin::ShouldShowPinHint());
    ASSERT_TRUE(Pin::GetActiveEventOrClosestEvent());
    // The answer is another event even though the salt-marsh event is enabled, so the pin's choice
    // does not follow the interactor's current event.
    EXPECT_EQ(Pin::GetActiveEventOrClosestEvent()->id, "marksman-week") << "only the first event counts";
}

}  // namespace
}  // namespace karvex::challenges
