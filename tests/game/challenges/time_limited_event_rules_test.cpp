/*
 * Checks the rules of the time-limited events directly on the interactor and its data, mostly
 * without opening any screens. A test puts a configuration in place, either as an override
 * followed by the change signal or as a document given to RemoteConfig, and then reads back the
 * current event, its two stages, their prize rifles and the notifications. The event data and the
 * override are reached through app-wide accessors, so the fixture prepares a profile and a
 * validated clock before stage ends are set, and drops the override afterwards. The last part
 * covers a separate question, when the seasonal events' screen must wait for live events.
 */
#include "backend/backend.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/app/region.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/level_kinds.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/challenges/events/time_limited_event_screen.h"
#include "game/level/screens/limited_time_event_end_screen.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/game_test.h"

namespace karvex::challenges {
namespace {

using Config = TimeLimitedEventInteractor::Config;

/// The rules of the time-limited events over the shipped salt-marsh event, with the configuration set by the test.
class TimeLimitedEventRules : public GameTest {
protected:
    void SetUp() override {
        CreateApp();
        SkipTo({.primaryMissions = 5, .specOpsMissions = 1});
        // The server's clock checks the time: until then every stage counts as over.
        Connect();
        // A fatal failure here keeps the test body from running, so no test goes on to compute
        // stage ends from a clock that is not yet validated.
        ASSERT_TRUE(Game().RunUntil([] { return core::TrustedClock::Get().Validated(); }, 10));
    }

    // The override sits in the configuration's default factory, outside the fixture, and wins over
    // any document. Left set, it would reach into the next test.
    void TearDown() override { Config::DefaultFactory().Override.reset(); }

    static TimeLimitedEventInteractor& Events() { return App::TimeLimitedEventInteractor(); }
    // Gives the live event object, not a snapshot: tests compare its address with CurrentEvent()
    // and write wins and targets straight into it.
    static TimeLimitedEventData& SaltMarsh() { return *Events().GetEvent("SaltMarsh"); }
    static DateTime Now() { return core::TrustedClock::UtcNow(); }

    /// Switches the event on with these ends of its two stages.
    static void Configure(const std::string& first, const std::string& second, std::vector<std::string> banned = {}) {
        // The ends travel as text, as they do in a document, so a test can also pass something
        // that is not a date. The order of the two strings is the order of the stages.
        Config config;
        config.Enabled = true;
        config.Events = {{.Type = "SaltMarsh", .SubEvents = {{first}, {second}}, .BannedCountries = std::move(banned)}};
        Config::DefaultFactory().Override = config;
        // The first call fetches the change signal and the second fires it. It comes after the
        // assignment so that listeners read the new configuration.
        remoteconfig::RemoteConfig::Changed()();
    }

    // Whole seconds are all this format keeps, so an end read back may lie up to a second before
    // the date passed in.
    static std::string Text(DateTime date) { return date.ToString("yyyy-MM-dd HH:mm:ss"); }
};

TEST_F(TimeLimitedEventRules, TheConfigurationsEndsStartTheEventNowAndItsPrizesShowWhileItRuns) {
    Configure(Text(Now().AddDays(1)), Text(Now().AddDays(8)));
    ASSERT_EQ(Events().CurrentEvent().Get(), &SaltMarsh());
    EXPECT_TRUE(Events().Enabled());
    EXPECT_EQ(SaltMarsh().CurrentSubEvent(), &SaltMarsh().Subevents()[0]);
    // The configuration names no start, only ends, so the start has to come from the moment it was
    // applied.
    EXPECT_LE((Now() - SaltMarsh().StartDate()).TotalSeconds(), 1) << "the configured ends start it at once";
    EXPECT_EQ(Events().MissionsCount(), 30);
    EXPECT_EQ(SaltMarsh().Subevents()[1].WinsToComplete, 30);
    // Both stages' prizes are marked from the beginning, including that of the second stage, which
    // is not current yet.
    EXPECT_TRUE(SaltMarsh().Subevents()[0].PrizeWeapon()->ForceAvailable());
    EXPECT_TRUE(SaltMarsh().Subevents()[1].PrizeWeapon()->IsCurrentLimitedTimeEventWeapon());
    // The whole event runs to the last stage's end: 8 * 24 = 192 hours. The tolerance of 0.01 hour
    // is 36 seconds, enough for the dropped fraction and the time the test has taken.
    EXPECT_NEAR(Events().TimeLeftForWholeEvent().TotalHours(), 8 * 24, 0.01);

    const auto notifications = Events().Notifications();
    ASSERT_EQ(notifications.size(), 1u);
    // The notice is counted back from the last stage's end, not the current one's. With that end
    // 192 hours away it fires in 165 hours.
    EXPECT_EQ(notifications[0].FireTime, SaltMarsh().LastExpiresAt() - TimeSpan::FromHours(27));
    EXPECT_EQ(notifications[0].AnalyticsId, "TimeLimitedEventOneDayLeftNotification");
    EXPECT_NE(notifications[0].Message.find("Salt Marsh"), std::string::npos) << notifications[0].Message;

    // The first stage over, the second is current; the first counts as ended with its wins short.
    Configure(Text(Now().AddHours(-1)), Text(Now().AddDays(8)));
    EXPECT_EQ(SaltMarsh().CurrentSubEvent(), &SaltMarsh().Subevents()[1]);
    EXPECT_LT(Events().TimeLeftForCurrentSubEvent().Ticks(), TimeSpan::FromDays(8).Ticks());
    EXPECT_TRUE(SaltMarsh().Subevents()[0].IsExpired());
    // Expiry depends on time and completion on wins, so a stage can be over without being
    // complete.
    EXPECT_FALSE(SaltMarsh().Subevents()[0].IsComplete());

    // Emptying the list keeps the event that was current.
    Config empty;
    // Enabled stays true here, so this is an empty list and not a switch-off.
    empty.Enabled = true;
    Config::DefaultFactory().Override = empty;
    remoteconfig::RemoteConfig::Changed()();
    EXPECT_EQ(Events().CurrentEvent().Get(), &SaltMarsh());
    EXPECT_TRUE(Events().Enabled());
}

TEST_F(TimeLimitedEventRules, AGameBroughtBackAfterTheEventsEndNoLongerOffersItsPrizes) {
    // Both ends must lie inside the three hours spent away below, yet still be ahead now so that
    // the event starts out enabled.
    Configure(Text(Now().AddHours(1)), Text(Now().AddHours(2)));
    ASSERT_TRUE(Events().Enabled());
    const Ref<weapons::WeaponData> prize = SaltMarsh().Subevents()[1].PrizeWeapon();
    // The prize has to be on offer first, or finding it withdrawn later would prove nothing.
    ASSERT_TRUE(prize->ForceAvailable());
    int changes = 0;
    const Tracked listener;
    Events().OnEventChanged.Subscribe(&listener, [&changes] { ++changes; });

    // Sent to the background for three hours, past both stages' ends, then brought back. The clock stays validated
    // throughout, so only the return can tell that the event is over.
    Game().Pause();
    const TimeSpan away = TimeSpan::FromHours(3);
    // The time away is added to whatever skew the server already has. Both this and the game's
    // clock are moved between Pause and Resume, so the jump falls wholly within the absence.
    Game().Server().WithWorld([&](backend::World& world) { world.clockSkew = world.clockSkew + away; });
    Game().Clock().Advance(away.TotalSeconds());
    Game().Resume();
    Game().Frames(2);
    EXPECT_TRUE(core::TrustedClock::Get().Validated());
    EXPECT_FALSE(Events().Enabled());
    EXPECT_FALSE(prize->ForceAvailable()) << "the ended event's rifle is no longer offered";
    EXPECT_FALSE(SaltMarsh().Subevents()[0].PrizeWeapon()->ForceAvailable());
    EXPECT_GE(changes, 1) << "the screens and pins hear of it";
}

TEST_F(TimeLimitedEventRules, AnUnreadableEndABannedCountryOrASwitchOffKeepTheEventAway) {
    struct Case {
        const char* what;
        std::string first;
        std::string second;
        std::vector<std::string> banned;
    };
    // The second case has good ends, so the ban alone can keep the event away. The region is read
    // from the device at run time, which makes the case hold wherever the test runs.
    const std::vector<Case> cases = {
        {"ends that do not read", "next tuesday", "soon", {}},
        {"the device's country banned", Text(Now().AddDays(1)), Text(Now().AddDays(8)), {core::Region::Id()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Configure(c.first, c.second, c.banned);
        EXPECT_FALSE(Events().Enabled());
        EXPECT_FALSE(SaltMarsh().Subevents()[0].PrizeWeapon()->ForceAvailable());
        EXPECT_TRUE(Events().Notifications().empty());
        // An end that cannot be read becomes a date in the year 274, so the stage counts as
        // expired instead of endless. The banned case has real ends and is left out of this check.
        if (c.banned.empty()) EXPECT_EQ(SaltMarsh().Subevents()[0].ExpiresAt().Year(), 274) << "long past";
    }
}

TEST_F(TimeLimitedEventRules, ADocumentThatDropsTheKeyTurnsTheFeatureOffWithTheBuiltInValues) {
    // In these raw strings the quote just before the closing parenthesis belongs to the JSON, so
    // each date ends up between quotes.
    const std::string stages =
        R"([{"ExpiresAt": ")" + Text(Now().AddDays(1)) + R"("}, {"ExpiresAt": ")" + Text(Now().AddDays(8)) + R"("}])";
    // The plain string at the end closes, in order, the event, the list, the section and the
    // document.
    const std::string document = R"({"TimeLimitedEvent": {"Enabled": true, "LevelToShow": 3,
        "Events": [{"Type": "SaltMarsh", "SubEvents": )" +
                                 stages + "}]}}";
    // No override is set at this point, so the values read below come from the document. The test
    // fires no signal itself: the update alone must reach the interactor.
    remoteconfig::RemoteConfig::UpdateLocalConfig(document);
    ASSERT_TRUE(TimeLimitedEventInteractor::GetConfig().Enabled);
    // The document's 3 differs from the built-in 10 checked below, which tells the two sources
    // apart.
    EXPECT_EQ(TimeLimitedEventInteractor::GetConfig().LevelToShow, 3);
    ASSERT_EQ(Events().CurrentEvent().Get(), &SaltMarsh());
    EXPECT_TRUE(Events().Enabled());

    // Neither a document without the key nor an empty one keeps what the earlier one said.
    for (const std::string later : {"{}", ""}) {
        SCOPED_TRACE(later);
        // Loading the full document again gives each pass an enabled event to lose; otherwise the
        // second would start from what the first left.
        remoteconfig::RemoteConfig::UpdateLocalConfig(document);
        ASSERT_TRUE(Events().Enabled());
        remoteconfig::RemoteConfig::UpdateLocalConfig(later);
        EXPECT_FALSE(TimeLimitedEventInteractor::GetConfig().Enabled);
        EXPECT_EQ(TimeLimitedEventInteractor::GetConfig().LevelToShow, 10);
        EXPECT_TRUE(TimeLimitedEventInteractor::GetConfig().Events.empty());
        EXPECT_FALSE(Events().Enabled());
        // Asking for an event that is not listed yields an entry without stages.
        EXPECT_TRUE(TimeLimitedEventInteractor::GetEventConfig("SaltMarsh").SubEvents.empty());
    }

    // A set override still wins while the key is missing.
    Configure(Text(Now().AddDays(1)), Text(Now().AddDays(8)));
    EXPECT_TRUE(Events().Enabled());
}

TEST_F(TimeLimitedEventRules, SectionFifteenKeepsTheEntryAndTheWinsOfEachStage) {
    Configure(Text(Now().AddDays(1)), Text(Now().AddDays(8)));
    Events().OnUIEntered();
    // The two stages get different counts so that a mix-up of their order on loading would show.
    SaltMarsh().Subevents()[0].LevelData()->SaveInfo().NumberOfWins = 12;
    SaltMarsh().Subevents()[1].LevelData()->SaveInfo().NumberOfWins = 3;
    const core::SaveValue saved = Events().Save(core::SaveDocument());
    // The section is keyed by the event's id, with the stages' saves under LevelList, in Levels.
    const core::SaveObject& section = saved.AsObject()["SaltMarsh"].AsObject();
    EXPECT_TRUE(section["HasEverEntered"].AsBool());
    EXPECT_EQ(section["LevelList"].AsObject()["Levels"].AsArray().Count(), 2);

    // The live state is cleared first, so the values found after Load can only have come from the
    // saved section.
    SaltMarsh().HasEverEntered = false;
    SaltMarsh().Subevents()[0].LevelData()->SaveInfo().NumberOfWins = 0;
    SaltMarsh().Subevents()[1].LevelData()->SaveInfo().NumberOfWins = 0;
    Events().Load(saved, core::SaveDocument());
    EXPECT_TRUE(SaltMarsh().HasEverEntered);
    EXPECT_EQ(SaltMarsh().Subevents()[0].LevelData()->NumberOfWins(), 12);
    EXPECT_EQ(SaltMarsh().Subevents()[1].LevelData()->NumberOfWins(), 3);

    // A shorter list fills what it has; a section of the wrong kind changes nothing.
    core::SaveArray one;
    // Starts from the stage's own saved form and changes the wins alone. With one entry in the
    // list, the first stage becomes 5 and the second keeps its 3.
    one.Add(SaltMarsh().Subevents()[0].LevelData()->SaveInfo().Save().Set("NumberOfWins", 5));
    core::SaveObject list;
    list.Set("Levels", one);
    Events().Load(core::SaveObject().Set("SaltMarsh", core::SaveObject().Set("LevelList", list)), core::SaveDocument());
    // Checked together with the load before it: had the string been taken for a section, the 5 and
    // the 3 would not both survive.
    Events().Load(core::SaveValue("garbage"), core::SaveDocument());
    EXPECT_EQ(SaltMarsh().Subevents()[0].LevelData()->NumberOfWins(), 5);
    EXPECT_EQ(SaltMarsh().Subevents()[1].LevelData()->NumberOfWins(), 3);
}

TEST_F(TimeLimitedEventRules, AStageWithoutWinsToReachIsNeverCompleteAndGivesNoRifle) {
    Configure(Text(Now().AddDays(1)), Text(Now().AddDays(8)));
    TimeLimitedSubEventData& stage = *SaltMarsh().CurrentSubEvent();
    const Ref<weapons::WeaponData> prize = stage.PrizeWeapon();
    ASSERT_EQ(prize->Amount(), 0);
    // No wins against a target of zero would pass a plain "wins reached the target" comparison, so
    // a zero target must be ruled out separately.
    stage.WinsToComplete = 0;
    EXPECT_FALSE(stage.IsComplete());
    EXPECT_FALSE(Events().HasFirstTimeFinished());
    EXPECT_EQ(prize->Amount(), 0);

    stage.WinsToComplete = 30;
    stage.LevelData()->SaveInfo().NumberOfWins = 30;
    EXPECT_TRUE(stage.IsComplete());
    // This call is more than a question: when the current stage is newly complete it also hands
    // over the prize, which is why the amount goes from 0 to 1.
    EXPECT_TRUE(Events().HasFirstTimeFinished());
    EXPECT_EQ(prize->Amount(), 1);
}

TEST_F(TimeLimitedEventRules, TheEndScreensBarOfAStageWithoutWinsToReachIsFull) {
    const Ref<SceneObject> view = Game().Show("level/screens/LimitedTimeEventEndScreen");
    const Ref<level::LimitedTimeEventEndScreen> screen = view->GetComponent<level::LimitedTimeEventEndScreen>();
    // Each row holds the earlier count, the new count, the target and the expected fill. A target
    // of 0 cannot be divided by and must give a full bar, 3 of 3 gives 1, and 1 of 30 gives about
    // 0.033.
    for (const auto& [past, current, end, fill] :
         std::vector<std::tuple<int, int, int, float>>{{0, 1, 0, 1.0F}, {2, 3, 3, 1.0F}, {0, 1, 30, 1.0F / 30}}) {
        screen->Setup(past, current, end);
        // Hiding the screen before Show makes each row start from a closed screen, although one
        // instance serves them all.
        screen->GetSceneObject().SetActive(false);
        screen->Show();
        // The bar is compared with its final value, so its counting must have finished.
        Game().Seconds(4);
        const Ref<Transform> progress = view->GetTransform().Find("Bar/Content/Body/Progress");
        EXPECT_FLOAT_EQ(progress->Find("Track/Fill")->GetComponent<Image>()->FillAmount(), fill)
            << current << " of " << end;
        // The text shows the raw numbers even without a target, so the first row reads "1 / 0".
        EXPECT_EQ(progress->Find("Score")->GetComponent<Label>()->Text(),
                  std::to_string(current) + " / " + std::to_string(end));
    }
}

// The seasonal events' screen waits in its proxy only while the live events are on their way: once their
// configuration has come and keeps them locked there is no list to wait for, and a refetch waits again.
class TimeLimitedEventScreenFactory : public GameTest {
protected:
    static bool Fetched() {
        return App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher().IsDataFetched();
    }
};

TEST_F(TimeLimitedEventScreenFactory, TheSeasonalProxyWaitsOnlyForLiveEventsStillToCome) {
    const auto ShouldEnterLiveEventProxy = &TimeLimitedEventScreenViewControllerFactory::ShouldEnterLiveEventProxy;
    // Both passes expect the same answers: waiting depends on whether the data has come, not on
    // whether the feature is unlocked.
    for (const bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked ? "unlocked" : "locked");
        CreateApp();
        // The server's content is changed before Connect, so the first fetch already carries the
        // flag. Each level is written back in turn: the flag into config, config into rules, rules
        // into the world.
        Game().Server().WithWorld([unlocked](backend::World& world) {
            JsonValue rules = world.Content("backend/live_events.json");
            JsonValue config = rules["config"];
            config.Set("isUnlocked", unlocked);
            rules.Set("config", config);
            world.SetContent("backend/live_events.json", rules);
        });
        EXPECT_TRUE(ShouldEnterLiveEventProxy()) << "nothing has come yet";
        Connect();
        ASSERT_TRUE(Game().RunUntil([] { return Fetched(); }, 10));
        // Shows that the flag really reached the game; without this the two passes might be
        // testing the same state.
        EXPECT_EQ(liveevents::LiveEventsConfig::Get().IsFeatureUnlocked(), unlocked);
        EXPECT_FALSE(ShouldEnterLiveEventProxy());
        App::ServicesProvider().GetLiveEventsService().Refetch();
        EXPECT_TRUE(ShouldEnterLiveEventProxy()) << "fetching again";
        ASSERT_TRUE(Game().RunUntil([] { return Fetched(); }, 10));
        EXPECT_FALSE(ShouldEnterLiveEventProxy());
    }
}

}  // namespace
}  // namespace karvex::challenges
