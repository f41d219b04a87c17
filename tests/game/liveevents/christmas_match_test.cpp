/*
 * Plays the Christmas event's match in the running game against a test server, from the event's
 * screen through the briefing and the match to the report and the end screen. The usual path is
 * OpenEvent, a tap on Go, a wait for the briefing's Start button and a tap on it. Changes to the
 * server's rules and scripted answers are made before Go, because the answer to the start request
 * brings the match its configuration. Client and server each keep their own energy and progress,
 * so tests read the side they mean, or both. The last tests boot the game themselves and check the
 * score's text and the way the menu loads the event.
 */
#include "backend/backend.h"
#include "base/format.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/ui/popups/ui_bg_fade_window_view.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/services/service_provider.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/graphics/tools/splines.h"
#include "game/level/screens/briefing.h"
#include "game/liveevents/model/points_config.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/christmas/christmas_service.h"
#include "game/liveevents/seasonal/christmas/match/hub.h"
#include "game/liveevents/seasonal/christmas/match/level_controller.h"
#include "game/liveevents/seasonal/christmas/ui/hud.h"
#include "game/liveevents/seasonal/christmas/ui/widgets.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/liveevents/seasonal/mode_screens.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"
#include "support/game/seasonal_match_test.h"

namespace karvex::liveevents::christmas {
namespace {

using menus::MenusScreen;

constexpr const char* EventId = "christmas-eve";
// The tests use these two routes both to count the requests that a match sends and to script the
// server's answers to them.
constexpr const char* StartRoute = "metagame.xmasEventHandler.startGameplay";
constexpr const char* ReportRoute = "metagame.xmasEventHandler.reportGameplayResult";

/// A veteran on the Christmas event's screen once the event has begun.
class ChristmasMatch : public seasonal::SeasonalMatchTest {
protected:
    ChristmasMatch() : SeasonalMatchTest("christmas", EventId) {}

    /// The stand-in's matches last that many seconds rather than its rules' 75, for a test that plays on to a match's
    /// end only to see what the end shows.
    void ShortenTheMatches(int seconds) {
        // Has to run before Go, as it changes the rules from which the server answers the start.
        // The changed gameplay is set back into the rules and the rules into the world, so the
        // edit does not hang on whether reading a member gives a copy. matchTimeConfig is replaced
        // whole and holds nothing but the seconds afterwards.
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue rules = world.Content("backend/christmas.json");
            JsonValue gameplay = rules["gameplay"];
            gameplay.Set("matchTimeConfig", JsonValue::Object({{"matchTimeSeconds", seconds}}));
            rules.Set("gameplay", gameplay);
            world.SetContent("backend/christmas.json", rules);
        });
    }

    /// The match's document with enemies that hurt for nothing, so that the player lives to the end.
    JsonValue HarmlessDocument() {
        // The server's own rules are not written here; a test hands the result to the client in a
        // scripted start answer. The document is read when this is called, so it carries a
        // shortened match time only if ShortenTheMatches ran first.
        JsonValue document;
        Game().Server().WithWorld(
            [&](backend::World& world) { document = world.Content("backend/christmas.json")["gameplay"]; });
        JsonValue enemies = document["enemiesConfig"];
        for (const JsonMember& enemy : enemies.Members()) {
            JsonValue harmless = enemy.value;
            harmless.Set("damage", 0);
            // Each key set here is one the object already has, so enemies are replaced while they
            // are walked through and none is added.
            enemies.Set(enemy.key, harmless);
        }
        document.Set("enemiesConfig", enemies);
        return document;
    }
};

TEST_F(ChristmasMatch, TheNightsTownIsColdItsLightStringRunsItsColoursAndTheSledgeShudders) {
    OpenEvent();
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    Game().Tap("Briefing/Start");
    // The string is a strip that its curve built before it went.
    const Ref<SceneObject> garland = Game().Find("Decorations/LightString");
    EXPECT_FALSE(garland->GetComponent<graphics::Spline>());
    EXPECT_GT(garland->GetComponent<MeshRenderer>()->GetMesh()->vertices.size(), 100U);
    const Ref<Material> string = garland->GetComponent<Renderer>()->SharedMaterial();
    // The string may have moved before this point, so the test compares with this reading and not
    // with 0.
    const float before = string->MainTextureOffset().y;
    Game().Seconds(2.5);
    // Two steps of a quarter: each shows the next band of the picture, whose colours are turned by one bulb.
    EXPECT_NEAR(string->MainTextureOffset().y - before, 0.5F, 1e-4);
    Game().Aim("Decorations/Lamp6");
    Shot("christmas-light-string");

    // The town's shared paint is turned cold for the night.
    const Ref<Material> paint = Game().Find("Block 0 0")->GetComponent<Renderer>()->SharedMaterial();
    // Both colours are turned into whole bytes for each channel, so tiny differences between
    // floats do not matter.
    EXPECT_EQ(Color32::From(paint->GetColor("_Color")), Color32::From(Color::Rgb(0xdae3f0)));

    // The sledge's hull shudders about its place from frame to frame, within a couple of centimetres.
    const Ref<Transform> hull = &Game().Find("Sleigh/Hull")->GetTransform();
    const Vector3 shaken = hull->LocalPosition();
    Game().Frames(1);
    EXPECT_NE(hull->LocalPosition(), shaken);
    EXPECT_LE(hull->LocalPosition().Length(), 0.03F);
}

TEST_F(ChristmasMatch, TheSledgeCarriesThePlayerWhileGangsAndAJeepComeAndTheServersPointsAreShown) {
    OpenEvent();
    // Long enough for the first gang, the jeeps and the shot below.
    ShortenTheMatches(25);
    const int energy = Energy();
    // The match costs one energy, so without any the rest of the test could not run.
    ASSERT_GT(energy, 0);
    Shot("christmas-event");
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    EXPECT_TRUE(Game().ShowsText("Silent night"));
    EXPECT_TRUE(Game().ShowsText("CHRISTMAS EVE")) << "the briefing is headed by the running event's name";
    EXPECT_FALSE(Game().ShowsText("WINTER RUSH")) << "not by the ended event's";
    {
        // The briefing window comes first, then the in-game top bar, then the fade.
        const std::vector<Ref<ui::WindowView>>& windows =
            FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController()->Windows();
        // An assertion, because the lines below reach for the windows by their index.
        ASSERT_EQ(windows.size(), 3U);
        EXPECT_TRUE(dynamic_cast<level::Briefing*>(windows[0].Get()));
        EXPECT_TRUE(dynamic_cast<ui::UiBgFadeWindowView*>(windows[2].Get()));
    }
    Shot("christmas-briefing");
    EXPECT_EQ(Energy(), energy - 1);
    EXPECT_EQ(ServerEnergy(), energy - 1) << "the server spends its own copy, so that a relaunch keeps it spent";
    ASSERT_EQ(Game().Server().Requests(StartRoute).size(), 1U);
    // The start request tells the server which weapon is taken into the match.
    EXPECT_FALSE(Game().Server().Requests(StartRoute).front().body["weaponId"].AsString().empty());

    // The level exists while the briefing is still up, so the player's starting place can be read
    // right after the tap.
    const Ref<ChristmasLiveEventLevelController> level = ChristmasLiveEventLevelController::ChristmasInstance();
    ASSERT_TRUE(level);
    Game().Tap("Briefing/Start");
    const Vector3 start = level->GetPlayerStatus().GetTransform().Position();
    // The veteran's gear gives him 5 health, which the gunmen take within seconds; with more he lives to the end.
    ASSERT_TRUE(Game().RunUntil([&] { return level->GetPlayerStatus().MaxHealth() > 0; }, 5));
    // This follows the wait for a maximum above 0, the sign that the player's health has been set
    // up; a figure written earlier could be overwritten by that.
    level->GetPlayerStatus().SetCurrentHealth(1000);
    // 16 of the match's 25 seconds: time for a gang and the jeeps to come, with enough left for
    // the shot and for the changes to the event below.
    Game().Seconds(16);
    EXPECT_GT(Vector3::Distance(level->GetPlayerStatus().GetTransform().Position(), start), 3.0F)
        << "the sledge moves the player along its route";
    EXPECT_FALSE(level->Jeeps().empty()) << "each of the route's roads has its jeep";
    // A pooled object is either ready or in use, so the sum counts what the pool holds however
    // many gunmen are out at the moment.
    const auto& firstKind = *level->ObjectPool().PoolInfos().front().Pool;
    EXPECT_GT(firstKind.ReadyObjects().size() + firstKind.UsedObjects().size(), 0U) << "the gangs' pools are filled";
    // The three kinds' pools are this mode's, in the order of their kinds, and none is drawn by weight.
    std::vector<std::string> codes;
    for (const auto& info : level->ObjectPool().PoolInfos()) {
        EXPECT_TRUE(dynamic_cast<const ChristmasLiveEventObjectPool*>(info.Pool.get())) << info.Code;
        EXPECT_EQ(info.Weight, 0) << info.Code;
        codes.push_back(info.Code);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"pistolEnemiesPool", "rifleEnemiesPool", "rocketEnemiesPool"}));
    EXPECT_TRUE(Game().ShowsText("Headshot streak"));
    Shot("christmas-hud");
    // A gunman of the first gang, in the scope, and shot.
    Game().Aim("PistolGunman(Clone)/Head");
    Game().PressKey(Key::Space);
    Game().Seconds(1);
    Shot("christmas-shot");

    // The match's end tells analytics the event's tier and its own data, and the weapon's bonus multiplier.
    LiveEvent& event = *ChristmasLiveEventGameplayStaticData::Event();
    // The running match's own event is changed here, before the end, because the mission's
    // analytics are put together from it then.
    event.tier = 3;
    event.analyticsData.insert_or_assign("cohort", JsonValue("b"));
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    ASSERT_TRUE(weapon);
    // One entry: a multiplier of 0.5 for the weapons listed, here just the selected rifle. The
    // bonus is that multiplier times the rifle's upgrades, so two upgrades in all would give 0.5 *
    // 2 = 1.
    event.pointsBaseConfig = PointsBaseConfig{.weaponUpgradesBaseMultipliers = {{0.5F, {weapon->UniqueId()}}}};
    // Two upgrades of the rifle's first part, so that the event's bonus for it is not nothing.
    const auto part = weapon->Upgrades().begin();
    ASSERT_NE(part, weapon->Upgrades().end());
    // A part may have fewer than two levels, so the level asked for is held to the part's maximum.
    weapon->Upgrades().SetLevel(part->first, std::min(2, weapon->Upgrades().GetMaxLevel(part->first)));
    ASSERT_GT(weapon->TotalUpgrades(), 0);
    EXPECT_FLOAT_EQ(event.pointsBaseConfig->GetPlayerEventWeaponUpgradeBonus(),
                    0.5F * static_cast<float>(weapon->TotalUpgrades()))
        << "the selected rifle's multiplier for each of its upgrades";

    Game().Wait("Continue", 120);
    // Exactly one report is expected; the short wait allows for the time between the end screen's
    // coming up and the request reaching the server.
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Server().Requests(ReportRoute).size() == 1; }, 10));
    const JsonValue report = Game().Server().Requests(ReportRoute).front().body["gameplayResult"];
    EXPECT_TRUE(report["kills"].IsArray());
    EXPECT_TRUE(report["equippedGearIDs"].IsArray());
    EXPECT_EQ(ServerState()["matchCount"].AsInt(), 1);
    // The analytics event gets a wait of its own, since it need not be logged by the time the
    // server has the report.
    ASSERT_TRUE(Game().RunUntil([] { return !analytics::LoggedEvents("LiveEventsEndMission").empty(); }, 5));
    const JsonValue mission = analytics::LoggedEvents("LiveEventsEndMission").back()["parameters"];
    EXPECT_EQ(mission["leaderboardTier"].AsString(), "3");
    EXPECT_EQ(mission["cohort"].AsString(), "b");
    const JsonValue points = analytics::LoggedEvents("catalog.games.karvex.LiveEventPointsScored").back()["parameters"];
    // A bonus missing from the event is read as 0. As the rifle has at least one upgrade, the
    // expected figure is above 0, so a missing parameter fails the comparison instead of upsetting
    // the conversion.
    EXPECT_FLOAT_EQ(
        points.Contains("bonus_weapon_multiplier") ? std::stof(points["bonus_weapon_multiplier"].AsString()) : 0.0F,
        0.5F * static_cast<float>(weapon->TotalUpgrades()));
    EXPECT_TRUE(Game().ShowsText("Total"));
    Shot("christmas-end");
    Game().Tap("Continue");
    // Go belongs to the event's screen, so its return shows that Continue leads back there.
    Game().Wait("Go", 60);
}

TEST_F(ChristmasMatch, TheGangsLeavePrintsInTheSnowLeftAndRightInTurnWhichMeltAway) {
    OpenEvent();
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    Game().Tap("Briefing/Start");
    const Ref<ChristmasLiveEventLevelController> level = ChristmasLiveEventLevelController::ChristmasInstance();
    ASSERT_TRUE(Game().RunUntil([&] { return level->GetPlayerStatus().MaxHealth() > 0; }, 5));
    level->GetPlayerStatus().SetCurrentHealth(1000);
    // Looks the prints up afresh at each call, because new ones are made and old ones melt while
    // the match runs.
    const auto prints = [] {
        std::vector<Ref<Transform>> found;
        for (const Ref<Transform>& print : FindObjectsOfType<Transform>()) {
            if (print->Name() == "Footprint(Clone)") found.push_back(print);
        }
        return found;
    };
    // Several are awaited, so that both feet have had their turn before left and right are
    // compared.
    ASSERT_TRUE(Game().RunUntil([&] { return prints().size() >= 6; }, 30));
    int left = 0;
    for (const Ref<Transform>& print : prints()) {
        // A left print is the same picture mirrored, told by a negative scale along x; the
        // comparison adds 1 for each.
        left += print->LocalScale().x < 0;
        EXPECT_NEAR(print->Position().y, 0, 0.1F) << "on the ground";
    }
    EXPECT_GT(left, 0);
    // With the line before, this puts the left prints strictly between none and all of them, so
    // there are right ones too.
    EXPECT_LT(left, static_cast<int>(prints().size()));
    Game().Drag("ZoomArea", {0, 200});
    Game().Aim("Footprint(Clone)");
    Shot("christmas-footprints");
    // Each melts 12 s after it is made.
    const Ref<Transform> first = prints().front();
    // The Ref turns false when the print is destroyed. However fresh the print is at this point,
    // 13 s cover its 12.
    EXPECT_TRUE(Game().RunUntil([&] { return !first; }, 13));
}

TEST_F(ChristmasMatch, TheGangAlertIsTitledAtTheStartAndShownAtEachAnnouncementUntilItsPresenterGoes) {
    OpenEvent();
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    Game().Tap("Briefing/Start");
    Game().Wait("ChristmasHUDView(Clone)", 30);
    const Ref<halloween::HordeAlertView> alert =
        Game().Find("ChristmasHUDView(Clone)")->GetComponentInChildren<halloween::HordeAlertView>(true);
    ASSERT_TRUE(alert);
    const Ref<CanvasGroup> fade = alert->GetSceneObject().GetComponent<CanvasGroup>();
    const Ref<Label> title = alert->GetTransform().Find("Title")->GetSceneObject().GetComponent<Label>();
    ASSERT_TRUE(fade && title);

    // A hub of the test's own, which the match's gangs do not announce on.
    ChristmasLiveEventHub hub;
    // The presenter drives the view that the match's HUD already shows, but listens to the test's
    // hub, so an announcement below comes from the test alone.
    GangAlertPresenter presenter(alert, hub);
    // The title is emptied first, so the text read after Start must have been set by this
    // presenter.
    title->SetText("");
    presenter.Start();
    EXPECT_EQ(title->Text(), "A gang is coming!");
    // Hidden by hand before each announcement. The alpha is read straight after it, with no frame
    // in between, so showing the alert has to happen within the announcement itself.
    fade->SetAlpha(0);
    hub.GangWillSpawn(EnemySpawnConfig{});
    EXPECT_FLOAT_EQ(fade->Alpha(), 1) << "an announced gang shows the alert";
    fade->SetAlpha(0);
    // The view is still there after this, so an alpha that stays at 0 means that the presenter has
    // left the hub.
    presenter.Dispose();
    hub.GangWillSpawn(EnemySpawnConfig{});
    EXPECT_FLOAT_EQ(fade->Alpha(), 0) << "a presenter gone hears no more gangs";
}

TEST_F(ChristmasMatch, AStartAnswerWithoutItsConfigurationIsRefusedBeforeAnyEnergyIsSpent) {
    OpenEvent();
    const int energy = Energy();
    // The answer is a success in form but an empty object, without the gameplayData that would
    // hold the configuration.
    Game().Server().Script(StartRoute, backend::Reply::Answer(JsonValue::Object()));
    Game().Tap("Go");
    // Time for the answer to arrive and for the client to refuse it. Energy is compared
    // afterwards, so a spending that came late would be noticed too.
    Game().Seconds(3);
    EXPECT_EQ(Energy(), energy);
    EXPECT_TRUE(Game().ShowsText("KVXC-LVEVT-005"));
    // The refusal comes before the match's scene: no level controller has been made.
    EXPECT_FALSE(ChristmasLiveEventLevelController::ChristmasInstance());
}

TEST_F(ChristmasMatch, AFailedReportShowsTheClientsFiguresWithItsError) {
    OpenEvent();
    // Must come before the start answer is scripted: HarmlessDocument reads the server's rules as
    // they are then, and so takes over the 5 s.
    ShortenTheMatches(5);
    Game().Server().Script(StartRoute, backend::Reply::Answer(JsonValue::Object(
                                           {{"gameplayData", JsonValue::Object({{"config", HarmlessDocument()}})}})));
    // The start is answered as usual and the report alone is refused, so the match is played to
    // its end before the error appears.
    Game().Server().Script(ReportRoute, backend::Reply::Refuse("KVX-500"));
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    Game().Tap("Briefing/Start");
    Game().Wait("Continue", 120);
    ASSERT_TRUE(Game().RunUntil([&] { return Game().ShowsText("KVX-500"); }, 10));
    EXPECT_TRUE(Game().ShowsText("Total")) << "the rows waiting for the server's points are shown";
    EXPECT_TRUE(Game().ShowsText("Merry Christmas"));
    // The server has not counted the match, so the figures on the screen are the client's own.
    EXPECT_EQ(ServerState()["matchCount"].AsInt(), 0);
}

// The milestone block of this mode shows its points as whole numbers, not in the big-number form, grouped by the
// language as every amount on screen; the third button leads to the upgrades.
TEST_F(ChristmasMatch, TheEndScreensMilestonePointsAreGroupedWholeNumbersAndItsThirdButtonOpensTheUpgrades) {
    OpenEvent();
    // Taken before the match, so that the difference afterwards is what this match earned.
    const std::int64_t before = ServerProgress();
    ShortenTheMatches(5);
    Game().Server().Script(StartRoute, backend::Reply::Answer(JsonValue::Object(
                                           {{"gameplayData", JsonValue::Object({{"config", HarmlessDocument()}})}})));
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    // Far enough along the track for its last milestone, of 1800 points, to be the one worked towards.
    ChristmasLiveEventGameplayStaticData::Event()->progress = 1500;
    Game().Tap("Briefing/Start");
    Game().Wait("Continue", 120);
    ASSERT_TRUE(Game().RunUntil([&] { return Game().ShowsText("Total"); }, 10));
    const std::vector<Ref<ChristmasLiveEventMatchFinishPopup>> popups =
        FindObjectsOfType<ChristmasLiveEventMatchFinishPopup>();
    // One popup is expected; the assertion also protects the access to the first.
    ASSERT_EQ(popups.size(), 1U);
    const Ref<halloween::MilestoneView>& milestone = popups.front()->MilestoneView();
    ASSERT_TRUE(milestone);
    // Reads a label by its path below the milestone block, so the same words elsewhere on the
    // screen can't satisfy the checks.
    const auto text = [&](std::string_view path) {
        return milestone->GetTransform().Find(path)->GetSceneObject().GetComponent<Label>()->Text();
    };
    // The 1500 was set on the client's event alone, so the match's points come from the server's
    // own progress before and after. With 40 points earned, the bar would read "1,540/1,800" and
    // the subtitle "+40".
    const std::int64_t total = ServerProgress() - before;
    EXPECT_EQ(text("Bar/Text"), Format("{0:N0}/1,800", 1500 + total));
    EXPECT_EQ(text("Subtitle"), Format("+{0}", total));
    Game().Tap("Upgrades");
    // The menus must be up and the scene change over before the stack of screens can be asked for
    // its top.
    ASSERT_TRUE(Game().RunUntil([] { return App::State() == app::AppState::Menus && !App::IsChangingScene(); }, 60));
    ASSERT_TRUE(Game().RunUntil([] { return Stack().ends_with(" Upgrades"); }, 30)) << Stack();
}

// After a lost match whose streak is bought back, the result is made again with the kept streak and told to the
// screens, without a second report.
TEST_F(ChristmasMatch, AKeptStreakRemakesTheResultWithTheStreakAndSendsNothing) {
    // The player comes in with a streak of 2, the figure the remade result has to bring back.
    OpenEvent(2);
    // With harmless enemies the player can't die early; the loss comes at the moment the test sets
    // his health to 0.
    Game().Server().Script(StartRoute, backend::Reply::Answer(JsonValue::Object(
                                           {{"gameplayData", JsonValue::Object({{"config", HarmlessDocument()}})}})));
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    Game().Tap("Briefing/Start");
    const Ref<ChristmasLiveEventLevelController> level = ChristmasLiveEventLevelController::ChristmasInstance();
    ASSERT_TRUE(level);
    ASSERT_TRUE(Game().RunUntil([&] { return level->GetPlayerStatus().MaxHealth() > 0; }, 5));
    Tracked listener;
    std::vector<MatchResultData> reported;
    level->MatchFinish().MatchResultReported.Subscribe(
        &listener, [&](const MatchResultData& result) { reported.push_back(result); });
    // Ends the match as a lost one. The wait for a maximum above 0 comes first, so the player's
    // set-up can't undo it.
    level->GetPlayerStatus().SetCurrentHealth(0);
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Server().Requests(ReportRoute).size() == 1; }, 20));
    // The result is told to listeners once for the report sent; the second entry must come from
    // the bought-back streak alone.
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported[0].WinStreakConfig.CurrentStreak, 0) << "a lost match loses the streak";

    level->MatchFinish().ReportMatchFinishFromKeepWinStreak();
    ASSERT_EQ(reported.size(), 2U);
    EXPECT_EQ(reported[1].WinStreakConfig.CurrentStreak, 2) << "the bought-back streak stands";
    // The remade result is still that of a lost match: the streak changes, the death does not.
    EXPECT_TRUE(reported[1].HasDied);
    // Leaves time for a second report to go out, if there were one, before the requests are
    // counted again.
    Game().Seconds(2);
    EXPECT_EQ(Game().Server().Requests(ReportRoute).size(), 1U);
    // The handler writes to this test's vector, so it is taken off before the vector goes.
    level->MatchFinish().MatchResultReported.UnsubscribeAll(&listener);
}

TEST_F(ChristmasMatch, WhileTheServersPointsAreAwaitedTheButtonsAndTheirTextsAreOffAndTheBackKeyStillLeaves) {
    OpenEvent();
    ShortenTheMatches(5);
    Game().Server().Script(StartRoute, backend::Reply::Answer(JsonValue::Object(
                                           {{"gameplayData", JsonValue::Object({{"config", HarmlessDocument()}})}})));
    // The report gets no answer at all, neither success nor error, which keeps the end screen in
    // its waiting state.
    Game().Server().Script(ReportRoute, backend::Reply::Drop());
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    Game().Tap("Briefing/Start");
    // It is enough here that Continue is shown, for the checks below expect it to be switched off.
    Game().ExpectShown("Continue", 120);
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Server().Requests(ReportRoute).size() == 1; }, 10));
    for (const char* name : {"Gear", "Upgrades", "Continue"}) {
        const Ref<SceneObject> button = Game().Find(name);
        ASSERT_TRUE(button) << name;
        EXPECT_FALSE(button->GetComponent<Button>()->Enabled()) << name;
        // The text is a label of its own below the button, so switching the button off does not
        // show that the text is off; both are checked.
        const Ref<Label> text = button->GetTransform().Find("Label")->GetSceneObject().GetComponent<Label>();
        ASSERT_TRUE(text) << name;
        EXPECT_FALSE(text->Enabled()) << name << "'s text is off while the points are awaited";
    }
    EXPECT_TRUE(Game().ShowsText("Merry Christmas")) << "the title shows at once";
    EXPECT_FALSE(Game().ShowsText("Total")) << "the rows wait for the server's points";
    // Continue can't be tapped in this state, so the key is the way out that the test takes; Go
    // shows that the event's screen is back.
    Game().PressKey(Key::Escape);
    Game().Wait("Go", 60);
}

TEST_F(ChristmasMatch, TheScoreLineShowsTheScoreTruncatedTowardZeroWithGroupSeparators) {
    Boot(Veteran);
    const struct {
        float score;
        const char* shown;
    } cases[] = {{0, "SCORE: 0"}, {99.9F, "SCORE: 99"}, {12345.6F, "SCORE: 12,345"}, {-22.5F, "SCORE: -22"}};
    // 99.9 gives 99, where rounding would give 100, and -22.5 gives -22, where rounding down would
    // give -23.
    for (const auto& c : cases) EXPECT_EQ(PlayerScorePresenter::ScoreText(c.score), c.shown) << c.score;
}

TEST_F(ChristmasMatch, TheModesMenuLoadsTheEventAndItsInterfaceThenOpensTheEventsScreen) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    GotoMenus(MenusScreen::Home);
    // The events' list must have arrived before their start is moved, as the shift is meant for
    // the events in it.
    ASSERT_TRUE(Game().RunUntil(
        [] { return App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher().IsDataFetched(); }, 10));
    StartEventsSooner(61);
    // Tells the event's screen which event it is for, and so comes before the menu is opened.
    ChristmasLiveEventScreenViewController::Setup(EventId);
    Open(MenusScreen::ChristmasLiveEventMenu);
    Game().Wait("Go", 30);
    // The menu that was opened is not the screen that stays: it loads the event and then gives way
    // to the live event's screen.
    EXPECT_EQ(Shell().ViewPresenter().GetCurrentScreenViewController()->Type(), MenusScreen::LiveEvent);
    EXPECT_TRUE(Game().ShowsText("Christmas eve"));
    // The event's data was asked of the server along the way.
    EXPECT_FALSE(Game().Server().Requests("xmasEventHandler.fetchEventData").empty());
}

TEST_F(ChristmasMatch, TheModesMenuLeavesTheModesFetcherListeningToTheLiveEventsList) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    GotoMenus(MenusScreen::Home);
    auto& liveEvents = App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher();
    ASSERT_TRUE(Game().RunUntil([&] { return liveEvents.IsDataFetched(); }, 10));
    StartEventsSooner(61);
    ChristmasLiveEventScreenViewController::Setup(EventId);
    Open(MenusScreen::ChristmasLiveEventMenu);
    Game().Wait("Go", 30);
    // The menu's loader is done with the fetchers, which belong to their services: a later failure of the live
    // events' list still reaches whoever waits for the mode's play data.
    auto& modeFetcher = App::ServicesProvider().GetChristmasLiveEventService().GetDataFetcher(EventId);
    int failures = 0;
    Tracked listener;
    modeFetcher.FetchFailed.Subscribe(&listener, [&] { ++failures; });
    // Raises the failure event of the list directly, with no request involved. A count of 1 says
    // that the mode's fetcher still listens to the list and passes the failure on once.
    liveEvents.FetchFailed();
    EXPECT_EQ(failures, 1);
    // The counter is a local of this test while the fetcher belongs to its service and lives on,
    // so the handler is taken off here.
    modeFetcher.FetchFailed.UnsubscribeAll(&listener);
}

}  // namespace
}  // namespace karvex::liveevents::christmas
