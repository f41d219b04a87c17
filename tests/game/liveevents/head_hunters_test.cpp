/*
 * Checks how a head-hunting event is scored, from single shots up to a whole arena match. Plain
 * tests build an event or a label by hand; the fixture boots the game with a running event, puts
 * points rules into the client's event list, and feeds shots to a calculator directly or through a
 * match's event hub and presenter. Rules and league have to be set before a calculator or
 * presenter is made. A saved match goes into a static cache that the tests read back. The last
 * test plays through the screens and compares the summary with the server's progress.
 */
#include <cmath>
#include <limits>
#include <string>

#include "backend/backend.h"
#include "base/strings.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/numbers.h"
#include "game/app/services/service_provider.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/headhunters/headhunters_hud.h"
#include "game/liveevents/seasonal/headhunters/headhunters_service.h"
#include "game/liveevents/seasonal/headhunters/headhunters_summary.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/profile/profile.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_opponent.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/screens/pvp_match_ui_composer.h"
#include "support/engine/engine_test.h"
#include "support/game/menus_test.h"

namespace karvex::liveevents::headhunters {
namespace {

using menus::MenusScreen;
using pvp::ArenaPlayerShotInfo;

constexpr const char* EventId = "head-hunters";
constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

constexpr ArenaPlayerShotInfo Miss{};
constexpr ArenaPlayerShotInfo Body{.IsHeadShot = false, .IsKillShot = false};
constexpr ArenaPlayerShotInfo BodyKill{.IsHeadShot = false, .IsKillShot = true};
constexpr ArenaPlayerShotInfo Head{.IsHeadShot = true, .IsKillShot = false};
constexpr ArenaPlayerShotInfo HeadKill{.IsHeadShot = true, .IsKillShot = true};

// Each league entry is a pair, the points per headshot and then the bonus for a headshot kill, so
// {{10, 25}} pays 10 and adds 25. The multipliers apply from the second headshot of a streak on,
// because the first one pays at 1.
HeadHuntersPointProcessor Rules(std::vector<LeaguesConfig> leagues, std::vector<float> multipliers) {
    return {std::move(leagues), std::move(multipliers)};
}

// Each threshold becomes a milestone whose gold is ten times its points, so a reward tells which
// milestone it came from: 100 gives 1000 and 300 gives 3000. An empty list yields a track that is
// present but flagged as having no milestones.
LiveEvent EventWithTrack(std::int64_t progress, std::vector<std::int64_t> thresholds) {
    LiveEvent event;
    event.id = EventId;
    event.type = "headhunters";
    event.progress = progress;
    MilestoneInfo track;
    track.hasMilestones = !thresholds.empty();
    for (const std::int64_t points : thresholds) {
        Milestone milestone;
        milestone.pointsToReach = points;
        Reward reward;
        reward.gold = points * 10;
        milestone.reward = reward;
        track.milestones.push_back(milestone);
    }
    event.milestones = track;
    return event;
}

// Progress is the event's progress before the match plus the match total. 60 + 40 = 100 reaches
// the first threshold exactly, so milestone 2 with its 300 is current. At 280 + 20 = 300 no
// further milestone exists and the last stays current with its prize; at 301 the number and the
// maximum stay the same and only the reward goes.
TEST(HeadHuntersSummaryData, TheMatchPlacesTheEventOnItsTrackAndThePrizeIsShownUntilTheLastMilestoneIsPassed) {
    struct Case {
        const char* name;
        std::int64_t progressBefore;
        int total;
        int milestoneNumber;
        std::int64_t maxProgress;
        std::optional<std::int64_t> rewardGold;
    };
    const std::vector<Case> cases = {
        {"before the first", 20, 30, 1, 100, 1000},
        {"on the first: the next one is current", 60, 40, 2, 300, 3000},
        {"exactly on the last still shows its prize", 280, 20, 2, 300, 3000},
        {"one point beyond the last shows none", 280, 21, 2, 300, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const HeadHunterMissionData data(EventWithTrack(test.progressBefore, {100, 300}), 1, 2, 3, 4, 1.5F, test.total);
        EXPECT_TRUE(data.hasMilestones);
        EXPECT_EQ(data.currentMilestoneProgress, test.progressBefore + test.total);
        EXPECT_EQ(data.currentMilestoneNumber, test.milestoneNumber);
        EXPECT_EQ(data.maxMilestoneProgress, test.maxProgress);
        // Stops the test when only one side has a reward, so the expected gold is dereferenced
        // only when both have one.
        ASSERT_EQ(data.reward.has_value(), test.rewardGold.has_value());
        if (data.reward) EXPECT_EQ(data.reward->gold, *test.rewardGold);
    }
    // With an empty track the milestone number and maximum are 0 and there is no reward, yet the
    // progress is still summed: 50 + 10 = 60.
    const HeadHunterMissionData none(EventWithTrack(50, {}), 0, 0, 0, 0, 0, 10);
    EXPECT_FALSE(none.hasMilestones);
    EXPECT_EQ(none.currentMilestoneNumber, 0);
    EXPECT_EQ(none.maxMilestoneProgress, 0);
    EXPECT_EQ(none.currentMilestoneProgress, 60);
    EXPECT_FALSE(none.reward);
}

using HeadHuntersSummaryLines = EngineTest;

// A line is "+" and the number, grouped as the language writes it; only a line of nothing turns red.
TEST_F(HeadHuntersSummaryLines, APointsLineIsItsGroupedNumberAfterAPlusAndRedOnlyForNothing) {
    Label& line = *Spawn(R"({"Label": {}})").GetComponent<Label>();
    // The label starts white so that an untouched colour can be told from a changed one. The line
    // with points is written first, since the line of zero leaves the label red.
    line.SetColor(Color::White);
    HeadHuntersEndMatchSummaryView::SetPointsText(line, 12500);
    EXPECT_EQ(line.Text(), "+12,500");
    EXPECT_EQ(line.GetColor(), Color::White);
    HeadHuntersEndMatchSummaryView::SetPointsText(line, 0);
    EXPECT_EQ(line.Text(), "+0");
    EXPECT_EQ(line.GetColor(), (Color{1, 0, 0, 1}));
}

/// A player in the arena's reach, while the stand-in's head-hunters event runs.
class HeadHunters : public menus::MenusTest {
protected:
    // A fatal assertion returns only from the function it stands in, which has to be void. When
    // the one here fails, the test is marked as failed but its body goes on after this call.
    void BootWithTheEvent() {
        Boot(ArenaOpen);
        menus::SkipMenuTutorials();
        GotoHomeWithLiveEvents();
        // The stand-in's event has been running for half an hour when the player first asks for the events.
        ASSERT_TRUE(Service().IsAnyEventActive());
    }

    static LiveEventsService& Events() { return App::ServicesProvider().GetLiveEventsService(); }
    /// Gives the stand-in's running event these points rules in the game's list.
    static void UseTheRules(HeadHuntersPointProcessor rules) {
        for (LiveEvent& event : Events().LiveEvents()->events) {
            if (event.id == EventId) event.pointProcessors = PointProcessor{std::move(rules)};
        }
        ASSERT_EQ(Service().GetFirstAvailableEventId(), EventId);
    }
    static HeadHuntersLiveEventService& Service() { return App::ServicesProvider().GetHeadHuntersLiveEventService(); }
    // Null until the arena level has its controller, so the match test polls this before it asks
    // for the phase.
    static Ref<pvp::ArenaLevelController> Match() { return pvp::ArenaLevelController::ArenaInstance(); }

    // Reads the progress from the server's own data, under the first player in its world, so the
    // world has to hold a player. The client's copy is not involved, which lets a test compare the
    // two.
    std::int64_t ServerProgress() {
        std::int64_t progress = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            progress = world.players.begin()->second.features["liveEvents"]["events"][EventId]["progress"].AsInt64();
        });
        return progress;
    }

    std::string Text(std::string_view path) {
        const Ref<SceneObject> found = Game().Find(path);
        const Ref<Label> label = found ? found->GetComponent<Label>() : nullptr;
        return label ? label->Text() : std::string("<none>");
    }

    // Falls back on /tmp when KARVEX_SHOTS is not set, so a picture is asked for on each call.
    void Shot(const std::string& name) {
        const char* folder = std::getenv("KARVEX_SHOTS");
        Game().Screenshot(std::string(folder ? folder : "/tmp") + "/head_hunters_" + name + ".png");
    }
};

// One match's shots and the figures expected after them. Points and kill bonus are held apart
// because the cache stores them apart, while the calculator's total is their sum.
struct ShotsCase {
    const char* name;
    HeadHuntersPointProcessor rules;
    /// The player's step of the ladder, whose league's name picks the rules' entry.
    pvp::PvpLeague league;
    std::vector<ArenaPlayerShotInfo> shots;
    int headshotPoints;
    int killBonus;
    // The highest multiplier the streak reached, counting one that only waits for the next
    // headshot: a single headshot under {2} already gives 2, though it was itself paid at 1. It
    // stays 0 until a headshot lands.
    float maxMultiplier;
    // What the next headshot would be paid at, so it is 1 at the start and after a shot that ends
    // the streak.
    float currentMultiplier;
};

// In the first case 10 × 1, 10 × 1.5, 10 × 2 and, after the miss, 10 × 1 make 55. The kill bonus
// is multiplied too: 25 × 1.5 = 37.5, rounded up to 38. In the second case 5 × 1.5 = 7.5 becomes 8
// for each of two shots, so 5 + 8 + 8 = 21, where rounding only the sum would give 20.
TEST_F(HeadHunters, EachHeadshotPaysItsLeaguesPointsTimesTheStreakAndAnythingElseEndsTheStreak) {
    BootWithTheEvent();
    // The cases write to one static cache, so their order matters: the case of the league beyond
    // the table leaves 7 and 9 behind, and the match without a headshot after it has to overwrite
    // them with zeros. With no rules at all a headshot pays nothing but still raises the highest
    // multiplier from 0 to 1.
    const std::vector<ShotsCase> cases = {
        {"the streak pays 1, then each multiplier, the last repeating; a miss starts again at 1",
         Rules({{10, 25}}, {1.5F, 2}),
         pvp::PvpLeague::Steel_III,
         {Head, HeadKill, Head, Miss, Head},
         55,
         38,
         2,
         1.5F},
        {"each shot is rounded up on its own",
         Rules({{5, 0}}, {1.5F}),
         pvp::PvpLeague::Steel_III,
         {Head, Head, Head},
         21,
         0,
         1.5F,
         1.5F},
        {"a body-shot kill ends the streak and pays nothing",
         Rules({{10, 25}}, {2}),
         pvp::PvpLeague::Steel_III,
         {Head, BodyKill, HeadKill, Body},
         20,
         25,
         2,
         1},
        {"a headshot kill with no bonus adds no bonus",
         Rules({{10, 0}}, {2}),
         pvp::PvpLeague::Steel_III,
         {HeadKill, HeadKill},
         30,
         0,
         2,
         2},
        {"without multipliers every headshot pays once",
         Rules({{10, 25}}, {}),
         pvp::PvpLeague::Steel_III,
         {Head, HeadKill, Head},
         30,
         25,
         1,
         1},
        {"a league beyond the table takes its last entry",
         Rules({{1, 1}, {7, 9}}, {}),
         pvp::PvpLeague::GrandMaster,
         {HeadKill},
         7,
         9,
         1,
         1},
        {"a match without a headshot scores nothing and no multiplier",
         Rules({{10, 25}}, {2}),
         pvp::PvpLeague::Gold_I,
         {Miss, Body},
         0,
         0,
         0,
         1},
        {"no rules at all score nothing", Rules({}, {}), pvp::PvpLeague::Steel_III, {HeadKill}, 0, 0, 1, 1},
    };
    for (const ShotsCase& test : cases) {
        SCOPED_TRACE(test.name);
        // A match's calculator takes the running event's rules and the player's league as it is made.
        UseTheRules(test.rules);
        App::User().CurrentLeague = static_cast<int>(test.league);
        HeadHuntersPointsCalculator calculator;
        for (const ArenaPlayerShotInfo& shot : test.shots) calculator.AddShot(shot);
        EXPECT_EQ(calculator.GetTotalPoints(), test.headshotPoints + test.killBonus);
        EXPECT_FLOAT_EQ(calculator.GetCurrentMultiplier(), test.currentMultiplier);
        calculator.SaveLastMatchOnCache();
        EXPECT_EQ(*HeadHunterLastMatchCache::headshotPoints, test.headshotPoints);
        EXPECT_EQ(*HeadHunterLastMatchCache::headshotKillBonus, test.killBonus);
        EXPECT_FLOAT_EQ(*HeadHunterLastMatchCache::maxMultiplier, test.maxMultiplier);
    }
}

// Copper_II takes the second entry. The headshot kill pays 12 × 1 and the bonus of 30, the next
// headshot 12 × 2 = 24, so the total is 36 + 30 = 66. Two headshots bring the streak to 3. The
// league multiplier is this league's bonus over the first league's: 30 / 20 = 1.5.
TEST_F(HeadHunters, TheLastMatchIsKeptWithTheLeaguesKillBonusOverTheFirstLeagues) {
    BootWithTheEvent();
    // Sets the rules and the league first and constructs the calculator last, because it reads
    // both as it is made.
    const auto calculatorFor = [](HeadHuntersPointProcessor rules, pvp::PvpLeague league) {
        UseTheRules(std::move(rules));
        App::User().CurrentLeague = static_cast<int>(league);
        return HeadHuntersPointsCalculator();
    };
    HeadHuntersPointsCalculator calculator =
        calculatorFor(Rules({{10, 20}, {12, 30}}, {2, 3}), pvp::PvpLeague::Copper_II);
    // Before any match ends the record holds zeros, as a new engine makes it.
    EXPECT_EQ(*HeadHunterLastMatchCache::total, 0);
    EXPECT_FLOAT_EQ(*HeadHunterLastMatchCache::maxMultiplier, 0);
    EXPECT_FLOAT_EQ(calculator.GetLastAvailableMultiplier(), 3);
    calculator.AddShot(HeadKill);
    calculator.AddShot(Head);
    calculator.SaveLastMatchOnCache();
    EXPECT_EQ(*HeadHunterLastMatchCache::headshotPoints, 12 + 24);
    EXPECT_EQ(*HeadHunterLastMatchCache::headshotKillBonus, 30);
    EXPECT_EQ(*HeadHunterLastMatchCache::total, 66);
    EXPECT_FLOAT_EQ(*HeadHunterLastMatchCache::maxMultiplier, 3);
    EXPECT_FLOAT_EQ(*HeadHunterLastMatchCache::leagueMultiplier, 1.5F);

    // A first league without a bonus only reaches analytics, as the division gives it.
    calculatorFor(Rules({{10, 0}, {12, 30}}, {}), pvp::PvpLeague::Copper_V).SaveLastMatchOnCache();
    EXPECT_TRUE(std::isinf(*HeadHunterLastMatchCache::leagueMultiplier));
    calculatorFor(Rules({{10, 0}}, {}), pvp::PvpLeague::Steel_V).SaveLastMatchOnCache();
    // 0 / 0 in floating point is not a number, which compares unequal even to itself, so an
    // equality check could not be used here.
    EXPECT_TRUE(std::isnan(*HeadHunterLastMatchCache::leagueMultiplier));
    // With no multipliers in the rules the last available one is 0, unlike the current multiplier,
    // which starts at 1.
    EXPECT_FLOAT_EQ(calculatorFor(Rules({}, {}), pvp::PvpLeague::Steel_V).GetLastAvailableMultiplier(), 0);
}

TEST_F(HeadHunters, TheFirstRunningEventOfTheKindInListOrderGivesTheIdAndTheRules) {
    BootWithTheEvent();
    EXPECT_EQ(Service().GetFirstAvailableEventId(), EventId);
    ASSERT_TRUE(Service().GetFirstAvailableEventConfig());
    EXPECT_EQ(Service().GetFirstAvailableEventConfig()->leaguesConfig.size(), 7U);

    // A reference to the client's own list, so the service sees the edits below on its next call,
    // without a fetch.
    std::vector<LiveEvent>& events = Events().LiveEvents()->events;
    // Copies the front event and changes its identity, dates and rules. Start 0 and the largest
    // 32-bit end keep it running now, and the points mark whose rules the service returned.
    const auto running = [&](std::string id, std::string type, int points) {
        LiveEvent event = events.front();
        event.id = std::move(id);
        event.type = std::move(type);
        event.startDate = 0;
        event.endDate = std::numeric_limits<std::int32_t>::max();
        event.pointProcessors = PointProcessor{Rules({{points, 0}}, {})};
        return event;
    };
    // The word in any case with text around it counts; spelled with a hyphen it does not.
    events.insert(events.begin(), running("spelled-apart", "Head-Hunters", 1));
    events.insert(events.begin() + 1, running("shouting", "HEADHUNTERS_summer", 2));
    events.insert(events.begin() + 2, running("second", "headhunters", 3));
    EXPECT_EQ(Service().GetFirstAvailableEventId(), "shouting");
    EXPECT_EQ(Service().GetFirstAvailableEventConfig()->leaguesConfig[0].pointsPerHeadshot, 2);
    // Without points rules the event still runs, with none.
    events[1].pointProcessors.reset();
    EXPECT_TRUE(Service().IsAnyEventActive());
    // Rules are not borrowed from further down the list: "second" is running and has rules, yet
    // the first event's lack of them gives an empty result.
    EXPECT_FALSE(Service().GetFirstAvailableEventConfig());
    // An ended event does not count.
    events[1].endDate = 1;
    EXPECT_EQ(Service().GetFirstAvailableEventId(), "second");
    // The word "hunters" also matches the hyphenated type, so this removes the added events
    // together with the one that was there before.
    std::erase_if(events, [](const LiveEvent& event) { return ContainsIgnoreCase(event.type, "hunters"); });
    EXPECT_FALSE(Service().IsAnyEventActive());
    EXPECT_FALSE(Service().GetFirstAvailableEventConfig());
}

// As the arena unloads, the match and its event hub go before the HUD that shows the points.
TEST_F(HeadHunters, APresenterOutlivingTheMatchsEventHubLetsGoOfItSafely) {
    BootWithTheEvent();
    auto hub = std::make_unique<pvp::PvpMatchEventHub>();
    const Ref<SceneObject> element = Instantiate(LiveEventsHUDProvider::GetArenaLiveEventHUD("headhunters"));
    ASSERT_TRUE(element);
    const Ref<Image> glow = element->GetTransform().Find("Gauge/Glow")->GetSceneObject().GetComponent<Image>();
    ASSERT_TRUE(glow);
    EXPECT_FLOAT_EQ(glow->Alpha(), 0) << "the glow is unlit until the gauge rises";
    UseTheRules(Rules({{1000, 200}}, {2, 3}));
    // The presenter gets the hub as a plain pointer and does not own it. The test holds the hub in
    // a unique_ptr so that it can be destroyed first.
    HeadHuntersPointsPresenter presenter(hub.get(), element->GetComponent<HeadHuntersPointsView>());
    // A headshot that kills: 1000 × 1 + 200 = 1200, large enough to need a separator.
    hub->LocalPlayerShot({true, true});
    EXPECT_EQ(element->GetTransform().Find("Points")->GetSceneObject().GetComponent<Label>()->Text(), "1,200")
        << "the points grouped, as the game writes every number";
    hub.reset();
    presenter.Dispose();
}

TEST_F(HeadHunters, ABoughtRespawnKeepsTheStreakTheNextRespawnEndsItAndTheMatchsEndKeepsItsFigures) {
    BootWithTheEvent();
    pvp::PvpMatchEventHub hub;
    const Ref<SceneObject> element = Instantiate(LiveEventsHUDProvider::GetArenaLiveEventHUD("headhunters"));
    ASSERT_TRUE(element);
    const Ref<HeadHuntersPointsView> view = element->GetComponent<HeadHuntersPointsView>();
    // The element's points, multiplier and gauge, as its template places them.
    const auto text = [&](const char* path) {
        return element->GetTransform().Find(path)->GetSceneObject().GetComponent<Label>()->Text();
    };
    const Ref<Image> gauge = element->GetTransform().Find("Gauge/Fill")->GetSceneObject().GetComponent<Image>();
    ASSERT_TRUE(gauge);
    // Rules of its own for the running event, which the presenter's calculator takes as it is made.
    UseTheRules(Rules({{10, 20}}, {2, 3}));
    HeadHuntersPointsPresenter presenter(&hub, view);
    EXPECT_EQ(text("Points"), "0");
    // The headshot kill gives 10 × 1 + 20 = 30 and the next headshot 10 × 2 = 20, so 50 in all.
    // The label then shows 3, which is what the following headshot will pay.
    hub.LocalPlayerShot({true, true});
    hub.LocalPlayerShot({true, false});
    EXPECT_EQ(text("Points"), "50");
    EXPECT_EQ(text("Multiplier"), "+3");
    // The gauge moves to its value over time, so game time has to pass before it is read. Its fill
    // is the current multiplier over the highest: 3 / 3 here, and 1 / 3 once the streak has ended.
    Game().Seconds(1.5);
    EXPECT_NEAR(gauge->FillAmount(), 1, 0.01) << "the highest multiplier fills the gauge";

    // One purchase covers one respawn. The first respawn uses it up and the streak goes on at 3,
    // giving 50 + 30 = 80. The second finds none left, so the multiplier falls to 1 while the
    // points stay.
    App::User().ArenaRespawnBought(0, 1);
    hub.LocalPlayerRespawn({});
    hub.LocalPlayerShot({true, false});
    EXPECT_EQ(text("Points"), "80") << "a bought respawn keeps the streak: 3 times 10";
    hub.LocalPlayerRespawn({});
    EXPECT_EQ(text("Multiplier"), "+1") << "the next respawn ends it";
    Game().Seconds(1.5);
    EXPECT_NEAR(gauge->FillAmount(), 1.0F / 3, 0.01);

    hub.MatchEnded();
    EXPECT_EQ(*HeadHunterLastMatchCache::total, 80);
    EXPECT_FLOAT_EQ(*HeadHunterLastMatchCache::maxMultiplier, 3);
    Game().Seconds(1);
    // Holds both when the element is destroyed and when it is only switched off.
    EXPECT_FALSE(element && element->ActiveSelf());
    // Disposed, it hears nothing more.
    presenter.Dispose();
    // If the presenter still listened, this headshot would add 10 × 1 and the second match end
    // would save 90.
    hub.LocalPlayerShot({true, false});
    hub.MatchEnded();
    EXPECT_EQ(*HeadHunterLastMatchCache::total, 80);
}

TEST_F(HeadHunters, FromTheEventsHubAnArenaMatchScoresHeadshotsAndTheSummaryShowsWhatTheServerCounted) {
    BootWithTheEvent();
    // Taken before the match, so the difference at the end is what this match added.
    const std::int64_t before = ServerProgress();
    Open(MenusScreen::EventsHub);
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("head-hunters/Enter")); }, 10));
    // Its card lies beyond the first ones: the row is scrolled to it.
    const Ref<ScrollView> row = Game().Find("EventsHubView(Clone)/Cards")->GetComponentInChildren<ScrollView>(true);
    ASSERT_TRUE(row);
    // The fourth of eight cards, three to a screen.
    row->SetNormalizedPosition({0.5F, row->NormalizedPosition().y});
    // With three of eight cards in view the row travels about five card widths. Half of that shows
    // widths 2.5 to 5.5, and the fourth card, from 3 to 4, is wholly visible for the tap.
    Game().Seconds(1);
    Shot("hub");
    Tap("head-hunters/Enter");
    Game().Wait("Go", 30);
    Settle();
    Shot("event");
    Tap("Go");
    Game().ExpectShown("PvpArenaStatusView/Status/LeagueBar", 30);
    Game().Seconds(1);
    Tap("Battle");
    ASSERT_TRUE(Game().RunUntil([] { return bool(Match()); }, 30));
    ASSERT_TRUE(Game().RunUntil([] { return Match()->MatchPhase() == pvp::ArenaLevelController::Phase::Running; }, 30));
    Game().Wait("HeadHuntersPointsView", 10);
    EXPECT_EQ(Text("HeadHuntersPointsView/Points"), "0");

    pvp::ArenaPlayer* bot = nullptr;
    for (const auto& player : Match()->Players()) {
        if (!player->isLocal) bot = player.get();
    }
    ASSERT_TRUE(bot && bot->figure);
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    int shots = 0;
    // Each try waits until the opponent is exposed, aims at the head and releases the trigger
    // after two frames. The limit of twelve ends the loop when the shots keep missing, and the
    // assertion after it then fails.
    while (bot->alive && shots < 12) {
        ASSERT_TRUE(Game().RunUntil([bot] { return bot->exposed; }, 20));
        Game().Seconds(0.6);
        Game().Aim(bot->figure->GetSceneObject().Name() + "/Head");
        Game().Hold("Fire");
        Game().Frames(2);
        Game().Release();
        ++shots;
        Game().Seconds(1);
    }
    ASSERT_FALSE(bot->alive) << "a headshot kills";
    // Grouped as the game writes every number: the separators go before it is read back.
    std::string points = Text("HeadHuntersPointsView/Points");
    std::erase(points, ',');
    // std::stoi stops at the first character that does not belong to the number, so "1,200" with
    // its comma would read as 1.
    const int shown = std::stoi(points);
    EXPECT_GE(shown, 10 + 25) << "at least one headshot kill of a Steel player";
    Shot("hud");

    ASSERT_TRUE(Game().RunUntil([] { return Match()->MatchPhase() == pvp::ArenaLevelController::Phase::Ended; }, 90));
    EXPECT_FALSE(Game().Find("HeadHuntersPointsView") && Game().Find("HeadHuntersPointsView")->ActiveInHierarchy());
    // The scoreboard, the rewards, whose exit now leads on to the event's summary.
    Game().Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 30);
    Tap("ArenaEndMatchHUDPopup/Scoreboard/Next");
    Game().Wait("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit", 30);
    EXPECT_EQ(Text("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit/Label"), "NEXT");
    Game().Seconds(4);
    Tap("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit");
    Game().Wait("HeadHunters/Panel/Exit", 10);
    Game().Seconds(3);
    Shot("summary");
    // The game's count and the server's agree: the summary's progress is the event's progress now.
    const std::int64_t after = ServerProgress();
    // The HUD was read before the match had ended, so its number is only a lower bound. The
    // summary's total, in contrast, has to equal the server's difference exactly.
    EXPECT_GE(after - before, shown);
    EXPECT_EQ(Text("ArenaEndMatchHUDPopup/HeadHunters/Panel/Cards/Total/Value"), localization::Number(after - before));
    EXPECT_EQ(Text("ArenaEndMatchHUDPopup/HeadHunters/Panel/Cards/Milestone/Block/Progress/Now"),
              localization::Number(after));
    EXPECT_EQ(Text("ArenaEndMatchHUDPopup/HeadHunters/Panel/Header"), "Head hunters progress");
    EXPECT_EQ(Text("ArenaEndMatchHUDPopup/HeadHunters/Panel/Exit/Label"), "EXIT");

    Tap("ArenaEndMatchHUDPopup/HeadHunters/Panel/Exit");
    ASSERT_TRUE(Game().RunUntil([] { return App::State() == app::AppState::Menus && !App::IsChangingScene(); }, 60));
    // The next fetch of the events shows the server's progress.
    ASSERT_TRUE(Game().RunUntil(
        [after] {
            // The list may be absent and the id may not be in it, so both pointers are checked on
            // each poll.
            const LiveEvents* events = Events().LiveEvents();
            const LiveEvent* event = events ? events->GetEvent(EventId) : nullptr;
            return event && event->progress == after;
        },
        30));
}

}  // namespace
}  // namespace karvex::liveevents::headhunters
