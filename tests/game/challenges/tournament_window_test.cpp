/*
 * Plays through the tournament window as a user would: the tests boot the game, prepare the test
 * server's world and the local profile, tap widgets by their paths, then compare the screen with
 * the managers and the server. Opening the window from its pin is what starts the prize check and
 * the introductory dialogs, so scripted replies and the "already seen" flags have to be set before
 * that tap. Several tests leave the window and open it again, because prizes, dialogs and hints
 * must not repeat. Timed waits stand before checks that something does not appear, which would
 * otherwise pass too early.
 */
#include "game/challenges/tournament/tournament_window.h"
#include "backend/backend.h"
#include "backend/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/loading_popup.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/mod_pack_buyer.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_in_game_controller.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/windows/clan_screen.h"
#include "game/clans/windows/clan_tabs_window.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/legal_popups.h"
#include "game/metagame/profile/player_holder.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/mods/views/mod_hints.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/views/weapon_store.h"
#include "game/weapons/views/weapon_view.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::challenges {
namespace {

using menus::MenusScreen;

/// The tournament's window, reached from its pin on the first city's page.
class TournamentWindow : public menus::MenusTest {
protected:
    static TournamentManager& Manager() { return App::TournamentManager(); }

    // Skips the menus' own tutorials, which could otherwise cover the widgets that the tests tap,
    // and then waits until the tournament's config reads as enabled. The default progress is five
    // primary missions; tests that need gear or the second city pass their own.
    void BootIntoMenus(Progress progress = {.primaryMissions = 5}) {
        Boot(progress);
        menus::SkipMenuTutorials();
        ASSERT_TRUE(Game().RunUntil([] { return TournamentConfig::Get().Enabled; }, 20));
    }

    // Covers the first visit only: it waits for the introductory dialog and closes it. Once
    // HasShowedTutorial is set that dialog stays away and the wait for its Ok button would fail,
    // so later visits, and tests that set the flag, tap the pin directly.
    void OpenFromThePin() {
        Open(MenusScreen::Missions);
        Game().Wait("ZivazAruPin/Pin");
        Game().Screenshot("/tmp/tournament_pin.png");
        Game().Tap("ZivazAruPin/Pin");
        Game().Wait("Tournament/Dialog/Buttons/Ok");
        Settle();
        EXPECT_TRUE(Game().ShowsText("The Zivaz Aru tournament"));
        Game().Tap("Tournament/Dialog/Buttons/Ok");
        Settle();
    }

    /// Gives the world's players some points of the week, so that the ranking has a top and a gap.
    void AddRivals() {
        Game().Server().RunScript(JsonValue::Parse(R"([
            {"addPlayer": {"name": "Alice", "countryCode": "DE", "scores": {"tournament": 9000}}},
            {"addPlayer": {"name": "Bruno", "countryCode": "FR", "scores": {"tournament": 7000}}},
            {"addPlayer": {"name": "Chen", "countryCode": "CN", "scores": {"tournament": 6500}}},
            {"addPlayer": {"name": "Dara", "countryCode": "IE", "scores": {"tournament": 3000}}},
            {"addPlayer": {"name": "Emil", "countryCode": "SE", "scores": {"tournament": 50}}}
        ])"));
    }
};

TEST_F(TournamentWindow, ThePinOpensTheRankingOfTheWorldsPlayersAroundThePlayerAndItsMilestones) {
    BootIntoMenus();
    AddRivals();
    OpenFromThePin();
    // Going through the dialog marks it as shown, which is why the second opening below taps the
    // pin without looking for an Ok button.
    EXPECT_TRUE(Manager().HasShowedTutorial());
    // The rows come from the server after the window is already up, so the first name is waited
    // for; the other two are then expected at once.
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("Alice"); }, 10));
    EXPECT_TRUE(Game().ShowsText("Bruno"));
    EXPECT_TRUE(Game().ShowsText("Chen"));
    EXPECT_TRUE(Game().ShowsText("#4 – 10")) << "the prize band of the fourth to the tenth";
    EXPECT_TRUE(Game().ShowsText("60,000"));
    EXPECT_TRUE(Game().ShowsText("Ends in"));
    Game().Screenshot("/tmp/tournament_window.png");
    // Left and opened again, it still counts the week down.
    Back();
    Game().Tap("ZivazAruPin/Pin");
    Settle();
    EXPECT_TRUE(Game().ShowsText("Ends in"));

    Game().Tap("Tournament/Board/Tabs/Milestones");
    Settle();
    EXPECT_TRUE(Game().ShowsText("25,000"));
    Game().Screenshot("/tmp/tournament_milestones.png");

    // The default is the hardest difficulty whose weapon needs the best owned weapon meets.
    const float damage = App::User().BestWeaponOwned()->UpgradedParams().Damage();
    int expected = 0;
    // Goes through the whole list, so the last difficulty that the damage satisfies wins. With
    // needs of 100, 200 and 300 and a damage of 250 the result is index 1. When no need is met it
    // stays at 0, the easiest.
    for (std::size_t i = 0; i < Manager().Levels().size(); ++i) {
        if (damage >= Manager().Levels()[i]->WeaponRequirements().Damage()) expected = static_cast<int>(i);
    }
    EXPECT_EQ(Manager().DifficultyLevel(), expected);
    // The default depends on the owned weapon, so the test steps to difficulty 1 from whichever
    // side it starts on. The target of 500 points and the requirements read from Levels()[1]
    // further down hold for that difficulty only.
    while (Manager().DifficultyLevel() > 1) {
        Game().Tap("Mission/Difficulty/Easier");
        Settle();
    }
    if (Manager().DifficultyLevel() == 0) {
        Game().Tap("Mission/Difficulty/Harder");
        Settle();
    }
    EXPECT_EQ(TournamentController::SelectedDifficultyLevel(), 1);
    EXPECT_TRUE(Game().ShowsText("Target 500 points"));
    // The card compares the selected weapon with what the chosen difficulty asks of it.
    const Ref<SceneObject> requirements = Game().Find("Mission/Requirements/Plate");
    ASSERT_TRUE(requirements);
    EXPECT_TRUE(requirements->ActiveInHierarchy());
    // The need is a float; the cast drops its fraction before formatting, to match the whole
    // number on the card.
    const auto requiredDamage = static_cast<std::int64_t>(Manager().Levels()[1]->WeaponRequirements().Damage());
    EXPECT_TRUE(Game().ShowsText(core::FormattedString(requiredDamage))) << requiredDamage;
    Game().Tap("Mission/Start");
    // The in-game controller's instance is the sign that the mission has really started. Only then
    // are the target, the play count and the spent energy compared.
    ASSERT_TRUE(Game().RunUntil([] { return bool(TournamentInGameController::Instance()); }, 60));
    EXPECT_EQ(TournamentInGameController::Instance()->TargetPoints(), 500);
    EXPECT_EQ(Manager().PlayCount(), 1);
    // Expects full energy at boot, so that one started mission leaves exactly one less than the
    // maximum.
    EXPECT_EQ(Manager().Energy(), Manager().MaxEnergy() - 1);
}

// The fetch keeps the first three of the top, marks the gap before the page around the player under the place that
// follows them, and lets the page's rows take the places of the top's that it repeats, where they stand.
TEST_F(TournamentWindow, TheRankingKeepsThreeOfTheTopAGapBeforeThePlayersPageAndTheTopsPlacesInOrder) {
    BootIntoMenus();
    std::string player;
    // Taken before the rivals join, while the first entry of the map can still be relied on to be
    // the player.
    Game().Server().WithWorld([&](backend::World& world) { player = world.players.begin()->second.info.userId; });
    JsonValue rivals = JsonValue::Array();
    // R1 gets 12000 points and each next rival 1000 fewer, down to 1000 for R12. A score of 500 is
    // therefore thirteenth, and 9500 falls between R3 with 10000 and R4 with 9000, which makes it
    // fourth.
    for (int rank = 1; rank <= 12; ++rank) {
        rivals.Append(JsonValue::Object(
            {{"addPlayer",
              JsonValue::Object({{"name", "R" + std::to_string(rank)},
                                 {"scores", JsonValue::Object({{"tournament", 13000 - 1000 * rank}})}})}}));
    }
    Game().Server().RunScript(rivals);
    // Sets the player's score on the server, runs one fetch to its end and writes the resulting
    // rows as short strings, so that a whole ranking can be compared in one expectation. It needs
    // the window to be open, since it looks for the rank controller in the scene.
    const auto fetch = [&](int score) {
        Game().Server().WithWorld([&](backend::World& world) { world.rankings.SetScore(player, "tournament", score); });
        const Ref<TournamentRankController> ranks = FindObjectOfType<TournamentRankController>();
        EXPECT_TRUE(ranks);
        // A lambda that returns a value cannot use ASSERT_TRUE, which returns nothing, so the
        // missing controller is recorded above and an empty list is handed back here.
        if (!ranks) return std::vector<std::string>();
        const RoutineHandle running = ranks->FetchPlayerRank();
        // Waits for the routine itself rather than for a row, because the rows of the previous
        // fetch may still be there and would satisfy such a wait.
        EXPECT_TRUE(Game().RunUntil([&] { return !running.IsRunning(); }, 10));
        std::vector<std::string> rows;
        // The player's own row reads "me", whatever the server calls the player.
        for (const auto& [key, row] : ranks->RankData()) {
            // A row without data stands for the gap. It still has a key, the place after the last
            // one kept from the top, hence "4 gap" after three rows.
            if (!row)
                rows.push_back(key + " gap");
            else
                rows.push_back(key + "=" + (row->position == Manager().Player().Rank ? "me" : row->name));
        }
        return rows;
    };
    OpenFromThePin();

    // Thirteenth, after the twelve: the page is the five above and the player.
    using Rows = std::vector<std::string>;
    // The top gives places 1 to 3 and the player's page gives 8 to 13. Places 5 to 7 are in
    // neither, so they are simply absent, and the gap under 4 is the only trace of them.
    EXPECT_EQ(fetch(500),
              (Rows{"1=R1", "2=R2", "3=R3", "4 gap", "8=R8", "9=R9", "10=R10", "11=R11", "12=R12", "13=me"}));
    EXPECT_EQ(Manager().Player().Rank, 13);
    // Fourth: the page starts at the first place, so its rows replace the top's where they stand, and the player's
    // own row takes the place of the gap.
    const Rows fourth = fetch(9500);
    // The page repeats the three places of the top. Had they been appended instead of replaced,
    // there would be twelve rows here, with three places listed twice.
    ASSERT_EQ(fourth.size(), 9U);
    EXPECT_EQ(fourth[3], "4=me");
    EXPECT_EQ(fourth[4], "5=R4");
    EXPECT_EQ(Manager().Player().Rank, 4);
    // The manager's cached ranking has to follow the latest fetch: nine rows, not the ten of the
    // fetch before.
    EXPECT_EQ(Manager().CachedRankDatas().size(), 9U);
}

TEST_F(TournamentWindow, APrizeRifleOpensTheArsenalAmongThePrizeRiflesAndThePlayersRowStaysPinnedInView) {
    BootIntoMenus();
    AddRivals();
    // Forty more players make the list much longer than the screen, which is what pushes the
    // player's own row out of view and brings up the pinned copy.
    Game().Server().RunScript(JsonValue::Parse(R"([{"addPopulation": 40}])"));
    Manager().SetHasShowedTutorial(true);
    Open(MenusScreen::Missions);
    Game().Wait("ZivazAruPin/Pin");
    Game().Tap("ZivazAruPin/Pin");
    // The stand-in's population outscores the rivals, so the rivals' rows lie below the first prize bands.
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("Tournament/Board/Ranking/Pinned")); }, 10));
    Settle();

    // Unranked, the player's row comes last, below the visible part of the list, and is pinned under it.
    ASSERT_TRUE(Game().Find("Tournament/Board/Ranking/Pinned"));
    EXPECT_TRUE(Game().ShowsText(App::User().PlayerName()));
    Game().Screenshot("/tmp/tournament_pinned.png");
    // Drags towards the end of the list until the pinned copy disappears, at most six times. The
    // limit keeps a pinned row that never goes away from hanging the test; the expectation after
    // the loop then reports it.
    for (int drag = 0; drag < 6 && Game().Find("Tournament/Board/Ranking/Pinned"); ++drag) {
        Game().Drag("Tournament/Board/Ranking/List", Vector2(0, 900));
        // Gives the list time to come to rest, so that the next look at the pinned row is not
        // taken in the middle of a scroll.
        Game().Seconds(1.5);
    }
    EXPECT_FALSE(Game().Find("Tournament/Board/Ranking/Pinned")) << "the row itself is in view";

    // The buy-skulls button opens the refill popup, titled by the skulls left.
    Game().Tap("Mission/Cost/BuyEnergy");
    Settle();
    EXPECT_TRUE(Game().ShowsText("Get skulls"));
    Game().Screenshot("/tmp/tournament_buy_skulls.png");
    // The popup has to be closed before the list beneath it can be dragged again.
    Game().PressKey(Key::Escape);
    Settle();

    // The first band's rifle, in the arsenal among the prize rifles only.
    Game().Drag("Tournament/Board/Ranking/List", Vector2(0, -6000));
    Game().Seconds(1.5);
    Game().Tap("TournamentRewardRow(Clone)/Weapon");
    ASSERT_TRUE(Game().RunUntil([] { return App::CurrentScreenName() == "Arsenal"; }, 10));
    Settle();
    const Ref<weapons::Arsenal> arsenal = FindObjectOfType<weapons::Arsenal>();
    ASSERT_TRUE(arsenal);
    const std::vector<Ref<weapons::WeaponData>> prizes = Manager().RewardRepository().AllWeapons();
    ASSERT_FALSE(prizes.empty());
    // The arsenal must start on the weapon of the tapped row. The first row's weapon is the first
    // of the repository's list, so the two are compared directly and no weapon name is written
    // here.
    EXPECT_EQ(arsenal->SelectedWeapon(), prizes.front());
    Game().Screenshot("/tmp/tournament_prize_arsenal.png");
}

// Follows one squad through a week: no squad, then a new one with a score, then the end of the
// week with two prizes in turn. The steps build on each other, since the squad made in the middle
// is the one whose prize is collected at the end.
TEST_F(TournamentWindow, TheSquadsTabRanksTheSquadsAndTheSquadsPrizeOfAnEndedWeekFollowsThePlayersOnce) {
    BootIntoMenus({.region = 1, .primaryMissions = 5});
    Manager().SetHasShowedTutorial(true);
    clans::ClansInteractor& clans = App::ClansInteractor();
    ASSERT_TRUE(clans.ClansEnabled());

    // Without a squad the tab says so and leads to the search of squads. The pin is on the first city's page; the
    // second city greets a player who reached it with the silencer's reminder.
    App::User().Regions().SetSelected(&App::User().Regions()[0]);
    Open(MenusScreen::Missions);
    Game().Seconds(1);
    // How many greeting dialogs come up is not fixed, so they are closed one by one while either
    // kind is found. Four attempts bound the loop, and the wait for the pin after it fails if a
    // dialog is still in the way.
    for (int dialog = 0; dialog < 4 && (Game().Find("Popups/DialogPopup(Clone)/Dim") ||
                                        Game().Find("Popups/ButtonDialogPopup(Clone)/Dim"));
         ++dialog) {
        Game().PressKey(Key::Escape);
        Settle();
    }
    Game().Wait("ZivazAruPin/Pin");
    Game().Tap("ZivazAruPin/Pin");
    Settle();
    Game().Tap("Tournament/Board/Tabs/Squads");
    Game().Wait("Tournament/Board/JoinSquad/Find");
    EXPECT_TRUE(Game().ShowsText("Find a squad"));
    Game().Screenshot("/tmp/tournament_squads_join.png");
    // Another tab takes the overlay away with the list.
    Game().Tap("Tournament/Board/Tabs/Milestones");
    Game().ExpectGone("Tournament/Board/JoinSquad");
    EXPECT_TRUE(Game().ShowsText("25,000"));
    Game().Tap("Tournament/Board/Tabs/Squads");
    Game().Wait("Tournament/Board/JoinSquad/Find");
    Game().Tap("Tournament/Board/JoinSquad/Find");
    ASSERT_TRUE(Game().RunUntil([] { return App::CurrentScreenName() == "ClanScreen"; }, 10));
    // The window must not just reach the clan screen but land on its search tab. The cast gives
    // null if the presenter's current controller is of another type, which the assertion catches
    // before the tab is read.
    const auto* screen = dynamic_cast<clans::ClanScreenViewController*>(
        FindObjectOfType<ui::ScreenViewPresenter>()->GetCurrentScreenViewController().get());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->TabsWindow()->ActiveTabInfo()->tabType, clans::ClanTabs::FindSquad);

    // The player's squad scores 800 this week, a rival's 9000.
    auto created = std::make_shared<bool>(false);
    clans.CreateClan("Night Owls", "FR", clans::ClanEmblem::Emblem5, clans::ClanColor::Blue, "Owls", true, true,
                     [created](clans::ClanActionMessages message, std::shared_ptr<clans::ClanInfoFull>) {
                         *created = message == clans::ClanActionMessages::Success;
                     });
    ASSERT_TRUE(Game().RunUntil([&] { return *created; }, 10));
    // Rex has to be added first, as the squad's script step names its owner by the player's name.
    Game().Server().RunScript(JsonValue::Parse(R"([
        {"addPlayer": {"name": "Rex", "countryCode": "DE", "scores": {"tournament": 9000}}},
        {"addClan": {"name": "Red Foxes", "owner": "Rex"}}
    ])"));
    // The level result is sent to the server in the player's name, which gives the squad its 800
    // points without a mission being played.
    const std::string userId = App::MetagamePlayerHolder().Player().userId;
    const JsonValue result = JsonValue::Object({{"scoreDelta", 800}, {"won", true}});
    Game().Server().ActAs(userId, "metagame.zivazAruHandler.reportLevelResult",
                          JsonValue::Object({{"result", result}}));
    Back();
    Back();
    Open(MenusScreen::Missions);
    Game().Tap("ZivazAruPin/Pin");
    Settle();
    Game().Tap("Tournament/Board/Tabs/Squads");
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("Red Foxes"); }, 10));
    // The prize bands show once every entry is in place, as the list slides in.
    Settle();
    EXPECT_TRUE(Game().ShowsText("Night Owls"));
    EXPECT_TRUE(Game().ShowsText("#2 – 10")) << "the squads' second prize band";
    EXPECT_FALSE(Game().Find("Tournament/Board/JoinSquad"));
    Game().Screenshot("/tmp/tournament_squads.png");
    // Pulled down on the squads' tab, the list asks for the squads again, not for the players.
    Game().Server().RunScript(JsonValue::Parse(R"([
        {"addPlayer": {"name": "Ivy", "countryCode": "IT", "scores": {"tournament": 100}}},
        {"addClan": {"name": "Blue Jays", "owner": "Ivy"}}
    ])"));
    Game().Drag("Tournament/Board/Ranking/List", Vector2(0, -400));
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("Blue Jays"); }, 10));
    EXPECT_TRUE(Game().ShowsText("Night Owls"));

    // The week ends: the player's prize first, then the squad's, second among the squads.
    Back();
    // Moves the clock a minute past the end of the week, so that the week is surely over even
    // though some time passes between reading the time left and opening the window.
    Game().Clock().Advance(Manager().TournamentTimeLeft().TotalSeconds() + 60);
    Game().Tap("ZivazAruPin/Pin");
    Game().Wait("Tournament/TournamentRewardView/Buttons/Collect");
    Settle();
    Game().Tap("Tournament/TournamentRewardView/Buttons/Collect");
    // The squad's prize comes up in the same view and under the same path once the player's prize
    // has been collected, so the same wait is made a second time.
    Game().Wait("Tournament/TournamentRewardView/Buttons/Collect");
    Settle();
    // The three squads scored 9000, 800 and 100, which puts the player's squad second.
    EXPECT_TRUE(Game().ShowsText("Position 2"));
    Game().Screenshot("/tmp/tournament_squad_prize.png");
    // Read between the two prizes. The player's own prize is already in this amount, so the 15000
    // checked after the next tap come from the squad's prize alone.
    const std::int64_t coins = App::User().SoftCurrency();
    Game().Tap("Tournament/TournamentRewardView/Buttons/Collect");
    Settle();
    EXPECT_EQ(App::User().SoftCurrency(), coins + 15000);
    EXPECT_FALSE(clans.CurrentRewardTournament());

    // Opening the window again repeats the prize check. Neither the view nor the coins may come a
    // second time.
    Back();
    Game().Tap("ZivazAruPin/Pin");
    Settle();
    EXPECT_FALSE(Game().Find("Tournament/TournamentRewardView/Buttons/Collect")) << "each collected once";
    EXPECT_EQ(App::User().SoftCurrency(), coins + 15000);
}

TEST_F(TournamentWindow, AnEndedWeeksPrizeIsCollectedOnOpeningTheWindowOnce) {
    BootIntoMenus();
    // The player scored last week and finished fourth.
    Game().Server().WithWorld([](backend::World& world) {
        backend::Player& player = world.players.begin()->second;
        // Puts a finished prize straight into the player's record, so no week has to be played or
        // ended. The index counts from zero and the rank from one: rank 4 goes with index 3 here,
        // and rank 1 with index 0 in the test for a first place.
        JsonValue prize = JsonValue::Object({{"id", "tournament-1"},
                                             {"tournament", "1"},
                                             {"index", 3},
                                             {"rank", 4},
                                             {"weapon", ""},
                                             {"gems", 100},
                                             {"tokens", 0},
                                             {"gold", 20000}});
        player.features["tournament"] =
            JsonValue::Object({{"period", -1}, {"lastRewardIndex", -1}, {"prizes", JsonValue::Array({prize})}});
    });
    Manager().SetHasShowedTutorial(true);
    // Read before the window opens, since the prize is credited only when it is collected.
    const std::int64_t coins = App::User().SoftCurrency();
    Open(MenusScreen::Missions);
    Game().Tap("ZivazAruPin/Pin");
    Game().Wait("Tournament/TournamentRewardView/Buttons/Collect");
    Settle();
    EXPECT_TRUE(Game().ShowsText("Position 4"));
    // In the culture's groups of thousands, and the diamonds as the player reads them.
    EXPECT_EQ(Game().Find("TournamentRewardView/Rewards/Coins/Label")->GetComponent<Label>()->Text(),
              "[icon=gold] 20,000");
    // The prize holds 100 gems and the label reads 1,000, ten times as many. The gold above is
    // shown unscaled, 20000 as 20,000.
    EXPECT_EQ(Game().Find("TournamentRewardView/Rewards/Diamonds/Label")->GetComponent<Label>()->Text(),
              "[icon=diamond] 1,000");
    Game().Screenshot("/tmp/tournament_prize.png");
    Game().Tap("Tournament/TournamentRewardView/Buttons/Collect");
    Settle();
    EXPECT_EQ(App::User().SoftCurrency(), coins + 20000);
    // Collecting has to clear the manager's pending prize as well as add the coins; otherwise the
    // next opening would offer it again.
    EXPECT_FALSE(Manager().PendingReward());

    Back();
    Game().Tap("ZivazAruPin/Pin");
    Settle();
    EXPECT_FALSE(Game().Find("Tournament/TournamentRewardView/Buttons/Collect")) << "collected once";
    EXPECT_EQ(App::User().SoftCurrency(), coins + 20000);
}

// Looks at the view that shows the prize weapon: which weapon it holds, when its model arrives,
// how it is framed, and what happens to the model when the weapon is set again or taken away.
TEST_F(TournamentWindow, AFirstPlacesPrizeShowsItsRifleTurnedAndFramedInItsOwnView) {
    BootIntoMenus();
    Game().Server().WithWorld([](backend::World& world) {
        backend::Player& player = world.players.begin()->second;
        JsonValue prize = JsonValue::Object({{"id", "tournament-1"},
                                             {"tournament", "1"},
                                             {"index", 0},
                                             {"rank", 1},
                                             {"weapon", "Condor"},
                                             {"gems", 300},
                                             {"tokens", 0},
                                             {"gold", 60000}});
        player.features["tournament"] =
            JsonValue::Object({{"period", -1}, {"lastRewardIndex", -1}, {"prizes", JsonValue::Array({prize})}});
    });
    Manager().SetHasShowedTutorial(true);
    Open(MenusScreen::Missions);
    Game().Tap("ZivazAruPin/Pin");
    Game().Wait("Tournament/TournamentRewardView/Buttons/Collect");
    const Ref<weapons::WeaponView> view = FindObjectOfType<weapons::WeaponView>();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->Weapon());
    // The first band's rifle, which the running time-limited event's rifle takes the place of.
    const Ref<weapons::WeaponData> firstPrize = Manager().RewardRepository().Rewards().front()->Weapon();
    ASSERT_TRUE(firstPrize);
    EXPECT_EQ(view->Weapon()->UniqueId(), firstPrize->UniqueId());
    // Its content may come later: the model is shown once it has, without being asked again.
    ASSERT_TRUE(Game().RunUntil([&] { return static_cast<bool>(view->Model()); }, 20));
    // Once the model is there the view must no longer be waiting for a weapon.
    EXPECT_FALSE(view->PendingWeapon());
    Game().Seconds(1);
    Game().Screenshot("/tmp/tournament_prize_rifle.png");
    // The extra copy of the screenshot is made only when the variable names a folder; getenv
    // returns null when it is unset.
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/tournament_prize_rifle.png");
    // Framed by the length and height of the model that it shows.
    EXPECT_GT(view->ModelBounds().Size().x, 0.1F);
    EXPECT_GT(view->ViewCamera().fieldOfView, 1.0F);
    // Shown again, it is built again; with no weapon the model goes.
    const Ref<weapons::WeaponStore> first = view->Model();
    // Setting the same weapon is not treated as nothing to do. The old model is kept in "first" to
    // compare the two by identity.
    view->SetWeapon(view->Weapon());
    EXPECT_TRUE(view->Model());
    EXPECT_NE(view->Model().Get(), first.Get());
    view->SetWeapon({});
    EXPECT_FALSE(view->Model());
}

// The window's checks with the game server wait behind the menus' loading popup, or behind the newer one once the
// server's popup revamp is on; the wait ends with the answer.
TEST_F(TournamentWindow, ItsChecksWaitBehindTheLoadingPopupThatTheServerChose) {
    BootIntoMenus();
    Manager().SetHasShowedTutorial(true);
    // The order matters: the second pass switches the newer popup on in the server's world and
    // nothing switches it off again, so the menus' popup has to be tested first.
    for (const bool revamped : {false, true}) {
        SCOPED_TRACE(revamped ? "newer popup" : "menus' popup");
        if (revamped) {
            Game().Server().WithWorld([](backend::World& world) {
                world.backendConfig.Set("popupRevampConfig", JsonValue::Object({{"enableRevampedLoadingPopup", true}}));
            });
            // The flag is changed on the server only. The game is started again so that it reads
            // the changed config at boot.
            Relaunch();
            menus::SkipMenuTutorials();
        }
        // Holds back the next prize answer so that the loading popup stays up while it is
        // inspected. Times(1) limits the delay to one request, and each pass scripts its own.
        Game().Server().Script("metagame.prizeHandler.retrieve", backend::Reply::Delay(5).Times(1));
        Open(MenusScreen::Missions);
        Game().Tap("ZivazAruPin/Pin");
        const char* shown = revamped ? "LoadingPopupRevamped" : "LoadingPopup";
        Game().Wait(shown, 10);
        EXPECT_FALSE(Game().Find(revamped ? "LoadingPopup" : "LoadingPopupRevamped"));
        const Ref<TournamentController> controller = FindObjectOfType<TournamentController>();
        ASSERT_TRUE(controller);
        const Ref<ui::PopupView> popup = controller->LoadingPopup();
        ASSERT_TRUE(popup) << "the presenter names its loading popup of the moment";
        // The cast gives an empty reference for the menus' popup, so whether it holds anything
        // tells which kind the presenter named.
        EXPECT_EQ(bool(popup.As<ui::LoadingPopupRevamped>()), revamped);
        EXPECT_EQ(&popup->GetSceneObject(), Game().Find(shown).Get()) << "the one on the screen";
        EXPECT_TRUE(Game().ShowsText("Contacting headquarters..."));
        Game().Seconds(0.5);
        Game().Screenshot(revamped ? "/tmp/tournament_loading_revamped.png" : "/tmp/tournament_loading_menus.png");
        // The limit of 20 leaves ample room for the scripted delay of 5. The popup must be gone by
        // the time the start button can be found.
        Game().Wait("Tournament/Start", 20);
        EXPECT_FALSE(Game().Find(shown)) << "gone with the answer";
        Back();
        Settle();
    }
}

// The mods' introduction waits behind the window's own wait for the server, the newer loading popup included: the
// copy of it up then is the window's, and a second one that the factory would hand out meanwhile is no sign.
TEST_F(TournamentWindow, TheModsIntroductionWaitsBehindTheWindowsOwnLoadingPopup) {
    BootIntoMenus();
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("popupRevampConfig", JsonValue::Object({{"enableRevampedLoadingPopup", true}}));
    });
    Relaunch();
    menus::SkipMenuTutorials();
    Manager().SetHasShowedTutorial(true);
    App::User().SetHasSeenModsTutorial(false);
    // Four plays are what brings the introduction up, as the test after this one shows with three
    // and then four. Here the only thing holding it back should be the loading popup.
    for (int i = 0; i < 4; ++i) Manager().IncrementPlayCount();
    Game().Server().Script("metagame.prizeHandler.retrieve", backend::Reply::Delay(4).Times(1));
    Open(MenusScreen::Missions);
    Game().Tap("ZivazAruPin/Pin");
    Game().Wait("LoadingPopupRevamped", 10);
    const Ref<ui::PopupView> waiting = FindObjectOfType<TournamentController>()->LoadingPopup();
    ASSERT_TRUE(waiting);
    // Asks the factory for a popup while the window's own is showing. The copy received is a
    // different object that is not on the screen, so code that asked the factory whether loading
    // is over would look at the wrong one.
    const Ref<ui::LoadingPopupRevamped> free =
        FindObjectOfType<ui::PopupFactory>()->Get<ui::LoadingPopupRevamped>("LoadingPopupRevamped");
    ASSERT_TRUE(free);
    EXPECT_NE(free.Get(), waiting.Get()) << "the factory hands out a free copy while the window's is up";
    // Two seconds are long enough for the introduction to have appeared and still within the
    // server's delay of four, so the window's popup has to be showing.
    Game().Seconds(2);
    EXPECT_TRUE(waiting->IsShowing());
    EXPECT_FALSE(Game().ShowsText("Tournament missions are tougher")) << "not over the window's wait";

    // Waits on the window's own popup, not on the free copy, and only then gives the introduction
    // its time to come up.
    ASSERT_TRUE(Game().RunUntil([&] { return !waiting->IsShowing(); }, 20));
    Game().Seconds(1.5);
    EXPECT_TRUE(Game().ShowsText("Tournament missions are tougher"));
}

TEST_F(TournamentWindow, AfterItsFourthMissionTheTournamentPointsToTheModStoreUntilTheModsTourIsDone) {
    BootIntoMenus();
    Manager().SetHasShowedTutorial(true);
    App::User().SetHasSeenModsTutorial(false);
    // One play short of the number that brings the introduction up, to check the limit from below.
    for (int i = 0; i < 3; ++i) Manager().IncrementPlayCount();
    Open(MenusScreen::Missions);
    Game().Tap("ZivazAruPin/Pin");
    Game().Wait("Tournament/Mission/ModStore");
    // Without this pause the check that follows would pass merely because the introduction had no
    // time to appear.
    Game().Seconds(1.5);
    EXPECT_FALSE(Game().ShowsText("Tournament missions are tougher")) << "three missions are not enough";

    Back();
    Manager().IncrementPlayCount();
    Game().Tap("ZivazAruPin/Pin");
    Game().Wait("Tournament/Mission/ModStore");
    // The introduction waits while the newer loading popup covers the screen.
    const Ref<ui::LoadingPopupRevamped> loading =
        FindObjectOfType<ui::PopupFactory>()->Get<ui::LoadingPopupRevamped>("LoadingPopupRevamped");
    ASSERT_TRUE(loading);
    loading->ShowLoading(false);
    Game().Seconds(1.5);
    EXPECT_FALSE(Game().ShowsText("Tournament missions are tougher"));
    loading->Dismiss(true);
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().ShowsText("Tournament missions are tougher"));
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/tournament_mods_intro.png");
    const Ref<menus::DialogPopup> dialog = FindObjectOfType<menus::DialogPopup>();
    ASSERT_TRUE(dialog);
    // The path is built from the dialog's own object name, so the tap goes to the dialog that was
    // found.
    Game().Tap(dialog->GetSceneObject().Name() + "/Buttons/Ok");
    Settle();
    const Ref<mods::HintModStoreButton> hint = FindObjectOfType<mods::HintModStoreButton>(true);
    ASSERT_TRUE(hint);
    EXPECT_TRUE(hint->GetSceneObject().ActiveInHierarchy());
    Game().ExpectText("GET YOUR FIRST MOD HERE");
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/tournament_mods_hint.png");
    // Left by back, the hint's label runs back and still leads to the mod store, whose tour the next back skips.
    Back();
    Settle();
    EXPECT_FALSE(hint->GetSceneObject().ActiveSelf());
    // Leaving by way of the hint takes the tournament off the stack, so the mod store sits
    // directly on the missions screen. The button's own press, checked at the end, leaves the
    // tournament beneath the store.
    EXPECT_EQ(Stack(), "Home Missions ModStore");
    Back();
    Settle();
    ASSERT_TRUE(App::User().HasSeenModsTutorial());

    // The button's own press opens the mod store once; the hint goes with the screen change.
    App::User().SetHasSeenModsTutorial(false);
    Open(MenusScreen::Missions);
    Game().Tap("ZivazAruPin/Pin");
    Game().Wait("Tournament/Mission/ModStore");
    Game().Seconds(1.5);
    Game().Tap(FindObjectOfType<menus::DialogPopup>()->GetSceneObject().Name() + "/Buttons/Ok");
    Settle();
    ASSERT_TRUE(hint->GetSceneObject().ActiveInHierarchy());
    Game().Tap("Tournament/Mission/ModStore");
    Settle();
    EXPECT_FALSE(hint->GetSceneObject().ActiveSelf());
    const std::string stack = Stack();
    EXPECT_TRUE(stack.ends_with("Tournament ModStore")) << stack;
    // The first and the last occurrence are at the same position, so the name is there once. That
    // it is there at all was established by the check before.
    EXPECT_EQ(stack.find("ModStore"), stack.rfind("ModStore")) << "opened once: " << stack;
}

TEST_F(TournamentWindow, TheModStoresBoxIsOpenedOnTheServerPaidOnceAndItsModStaysOwnedOnceAfterARelaunch) {
    // Gear, and with it the mod boxes, comes with PvP.
    BootIntoMenus({.primaryMissions = 5, .specOpsMissions = 3});
    Manager().SetHasShowedTutorial(true);
    App::User().SetHasSeenModsTutorial(true);
    App::User().SetHardCurrency(200);
    // Reads the balance that the server holds, so that it can be compared with the device's.
    // Charging only one side, or one side twice, would then show.
    auto serverGems = [this] {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    };
    // Both balances start at 200. The next test shows why they have to agree: with fewer gems on
    // the server the box is refused.
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 200; });
    Open(MenusScreen::Missions);
    Game().Tap("ZivazAruPin/Pin");
    Game().Wait("Tournament/Mission/ModStore");
    Settle();
    Game().Tap("Tournament/Mission/ModStore");
    Game().Wait("ModStore/Banner/Prices/BuyHard");
    Settle();
    EXPECT_EQ(Stack(), "Home Missions Tournament ModStore");

    Game().Tap("ModStore/Banner/Prices/BuyHard");
    Game().Wait("ConfirmHard");
    Game().Tap("ConfirmHard");
    Game().Wait("ModStoreBuyThanks");
    ASSERT_EQ(App::ModManager().OwnedMods().size(), 1U);
    const std::string modId = App::ModManager().OwnedMods().front()->ModInfo()->UniqueId();
    // The box costs 40, so 200 becomes 160 on the device and on the server alike.
    EXPECT_EQ(App::User().HardCurrency(), 160);
    EXPECT_EQ(serverGems(), 160);
    // The click is logged once per attempt and is there before the purchase's outcome is. Its
    // values are compared as text, the form in which they are logged.
    const auto attempts = analytics::LoggedEvents("NewPackStorePurchaseClick");
    ASSERT_EQ(attempts.size(), 1U);
    EXPECT_EQ(attempts.front()["parameters"]["diamondCost"].AsString(), "40");
    EXPECT_EQ(attempts.front()["parameters"]["offeredItem"].AsString(), "mods_unit_box");
    // The outcome is told once the thanks are over.
    Game().Wait("Reveal/Content/Buttons/Confirm", 10);
    Game().Tap("Reveal/Content/Buttons/Confirm");
    ASSERT_TRUE(Game().RunUntil([] { return !analytics::LoggedEvents("NewPackStorePurchaseSuccess").empty(); }, 10));
    EXPECT_EQ(analytics::LoggedEvents("NewPackStorePurchaseSuccess").front()["parameters"]["Price"].AsString(), "40");

    Relaunch();
    menus::SkipMenuTutorials();
    // First waits until the owned mod is back after the relaunch, then looks again a second later.
    // A duplicate that arrives late would be missed by the first look alone.
    ASSERT_TRUE(Game().RunUntil([] { return App::ModManager().OwnedMods().size() == 1; }, 20));
    Game().Seconds(1);
    ASSERT_EQ(App::ModManager().OwnedMods().size(), 1U);
    // One owned mod is not enough, it has to be the one that the box gave. Both balances must
    // still read 160, so the relaunch has not charged for the box again.
    EXPECT_EQ(App::ModManager().OwnedMods().front()->ModInfo()->UniqueId(), modId);
    EXPECT_EQ(App::User().HardCurrency(), 160);
    EXPECT_EQ(serverGems(), 160);
}

TEST_F(TournamentWindow, ABoxThatTheServerCannotOpenIsNotPaidForAndTheIntroductionsBoxIsFree) {
    BootIntoMenus({.primaryMissions = 5, .specOpsMissions = 3});
    App::User().SetHasSeenModsTutorial(true);
    App::User().SetHardCurrency(200);
    Open(MenusScreen::ModStore);
    Settle();
    const Ref<challenges::ModPackBuyer> buyer = FindObjectOfType<challenges::ModPackBuyer>();
    ASSERT_TRUE(buyer);
    // The pack's data is needed before a purchase, and its list of mods gives the expected count
    // at the end.
    ASSERT_TRUE(buyer->PackData());
    // The game server knows of fewer gems than the device, and refuses to open the box.
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 10; });
    buyer->BuyPack();
    Game().Wait("ConfirmHard");
    Game().Tap("ConfirmHard");
    ASSERT_TRUE(Game().RunUntil(
        [] {
            // A dialog object may exist without being shown, so the wait asks for an active one.
            const Ref<menus::DialogPopup> dialog = FindObjectOfType<menus::DialogPopup>();
            return dialog && dialog->GetSceneObject().ActiveInHierarchy();
        },
        10));
    EXPECT_TRUE(Game().ShowsText(localization::Localization::Get("ErrorConnectionTitle")));
    EXPECT_FALSE(Game().ShowsText("ModStoreBuyThanks"));
    // The device must keep its 200 gems and gain no mod, and no success may be logged. A charge
    // made before the server's answer and not returned would show here.
    EXPECT_EQ(App::User().HardCurrency(), 200);
    EXPECT_TRUE(App::ModManager().OwnedMods().empty());
    EXPECT_EQ(analytics::LoggedEvents("NewPackStorePurchaseSuccess").size(), 0U);

    // The introduction's pack gives its whole list of mods, each at level 1, and takes no gems.
    // The count can be compared directly because the refused purchase left no mods behind.
    buyer->GetTutorialPack();
    EXPECT_EQ(App::ModManager().OwnedMods().size(), buyer->PackData()->ModList().size());
    for (const auto& mod : App::ModManager().OwnedMods()) EXPECT_EQ(mod->CurrentLevel(), 1);
    EXPECT_EQ(App::User().HardCurrency(), 200);
}

TEST_F(TournamentWindow, TheMissionCardAddsTheSkullCoinModsBonusRoundedToEvenInTwoDigits) {
    BootIntoMenus();
    Manager().SetHasShowedTutorial(true);
    Open(MenusScreen::Missions);
    Game().Tap("ZivazAruPin/Pin");
    Settle();
    const Ref<Tournament> window = FindObjectOfType<Tournament>();
    ASSERT_TRUE(window);
    const Ref<Transform> found = window->GetTransform().Find("Mission/Target/Bonus");
    ASSERT_TRUE(found);
    const Ref<SceneObject> bonus = &found->GetSceneObject();
    EXPECT_FALSE(bonus->ActiveSelf()) << "no skull-coin mod equipped";

    App::User().SetHasSeenModsTutorial(true);
    mods::ModManager& mods = App::ModManager();
    mods.AddOwnedMod(*mods.GetModFromId("mod_moreskullcoins"), 1, 0);
    // EquipMod takes the owned item rather than the mod's definition, so the owned copy is looked
    // up by its id after it has been added.
    for (const mods::ModItemPtr& mod : mods.OwnedMods()) {
        if (mod->ModInfo()->UniqueId() == "mod_moreskullcoins") mods.EquipMod(mod, true, true);
    }
    // A tenth of the target at the mod's first level: halves go to the even neighbour, one digit gets a 0, and four
    // are grouped.
    const struct {
        int target;
        const char* text;
    } cases[] = {{300, "+ 30"}, {25, "+ 02"}, {35, "+ 04"}, {40, "+ 04"}, {9990, "+ 999"}, {12500, "+ 1,250"}};
    // With a bonus of a tenth, 25 gives 2.5 and reads 02, where ordinary rounding would give 03;
    // 35 gives 3.5 and reads 04. A target of 9990 gives 999, the largest bonus without a
    // separator, and 12500 gives 1,250.
    for (const auto& test : cases) {
        // Sets the score on the card directly, so the targets can be picked for their rounding and
        // need not belong to a real difficulty.
        window->MissionView()->SetMissionScoreValue("Target", test.target);
        EXPECT_TRUE(bonus->ActiveSelf()) << test.target;
        EXPECT_EQ(bonus->GetComponent<Label>()->Text(), test.text) << test.target;
    }
    Settle();
    Game().Screenshot(testing::TempDir() + "tournament_cap_bonus.png");
}

TEST_F(TournamentWindow, AnUpdateThatTheTournamentNeedsShowsTheUpdatePopupAndStartsNothing) {
    BootIntoMenus();
    Manager().SetHasShowedTutorial(true);
    Open(MenusScreen::Missions);
    Game().Tap("ZivazAruPin/Pin");
    Settle();
    // The flag arrives when the window is already open, so it is the tap on the start button that
    // has to notice it.
    ASSERT_TRUE(remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ForceUpdate": {"ForceZivazAruUpdate": true}})"));
    // Clears the requests made while opening the window, so that the list read at the end holds
    // only what followed the tap.
    Game().Server().ForgetRequests();
    const int plays = Manager().PlayCount();
    const int energy = Manager().Energy();
    Game().Tap("Mission/Start");
    Settle();
    const Ref<menus::ForceUpdatePopup> popup = FindObjectOfType<menus::ForceUpdatePopup>();
    EXPECT_TRUE(popup && popup->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(Game().ShowsText("You need the latest version of the game to compete with other players."));
    Game().Screenshot(testing::TempDir() + "tournament_force_update.png");
    // A mission that started in spite of the popup would need a moment to show up, so the four
    // checks that nothing happened come after a pause.
    Game().Seconds(2);
    EXPECT_TRUE(Game().Server().Requests("zivazAruHandler.startLevel").empty());
    EXPECT_FALSE(TournamentInGameController::Instance());
    EXPECT_EQ(Manager().PlayCount(), plays);
    EXPECT_EQ(Manager().Energy(), energy);
}

TEST_F(TournamentWindow, DuringTheCooldownThePinIsClosedAndCountsDownToTheNextPeriodsOpening) {
    BootIntoMenus();
    // A cooldown that ends fifty minutes from now, whenever the period began.
    Manager().CheckTournamentStatus();
    TournamentConfig cooldown = TournamentConfig::Get();
    // The cooldown is counted from the start of the period, so the time already passed is added to
    // the fifty minutes wanted. For a period that began two hours ago that is 7200 + 3000 = 10200
    // seconds, of which 3000 are left.
    const TimeSpan elapsed = core::TrustedClock::UtcNow() - Manager().TournamentStartDate();
    cooldown.TournamentCooldownTime = static_cast<int>(elapsed.TotalSeconds()) + 3000;
    TournamentConfig::DefaultFactory().Override = cooldown;
    Open(MenusScreen::Missions);
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            const Ref<SceneObject> shown = Game().Find("ZivazAruPin/Pin");
            return shown && shown->ActiveInHierarchy();
        },
        20));
    Game().Seconds(0.5);
    const Ref<TournamentMapPin> pin = FindObjectOfType<TournamentMapPin>();
    ASSERT_TRUE(pin);
    // A period counts as started during its cooldown; only the button is closed. The two states
    // are therefore checked separately.
    EXPECT_TRUE(pin->HasTournamentStarted());
    const Ref<SceneObject> button = Game().Find("ZivazAruPin/Pin");
    EXPECT_FALSE(button->GetComponent<Button>()->Interactable()) << "closed during the cooldown";
    const std::string shown = Game().Find("ZivazAruPin/Pin/Time/Label")->GetComponent<Label>()->Text();
    // Computed again from the current time, since the wait and the pause have used up part of the
    // 3000 seconds.
    const TimeSpan left = TimeSpan::FromSeconds(cooldown.TournamentCooldownTime) -
                          (core::TrustedClock::UtcNow() - Manager().TournamentStartDate());
    const auto expected = [](TimeSpan span) { return "Starts in " + ui::WidgetUtils::FormatTimeSpanShorter(span); };
    // The label may have been written just before the clock moved on to the next second, so one
    // second more is accepted as well.
    EXPECT_TRUE(shown == expected(left) || shown == expected(left + TimeSpan::FromSeconds(1))) << shown;
    // The time left begins at exactly fifty minutes and falls below it almost at once, so the text
    // may start with either number. This also guards against the label and the expectation being
    // wrong in the same way.
    EXPECT_TRUE(shown.starts_with("Starts in 49m") || shown.starts_with("Starts in 50m")) << shown;
    Game().Screenshot(testing::TempDir() + "tournament_pin_cooldown.png");

    // The override is removed while the missions screen stays open. The same button has to open,
    // and its label has to change, without the screen being built again.
    TournamentConfig::DefaultFactory().Override.reset();
    Game().Seconds(0.5);
    EXPECT_TRUE(button->GetComponent<Button>()->Interactable());
    EXPECT_FALSE(Game().Find("ZivazAruPin/Pin/Time/Label")->GetComponent<Label>()->Text().starts_with("Starts in"))
        << "the time left in the period";
}

TEST_F(TournamentWindow, APrizeCheckTheServerRefusesShowsTheTournamentsOwnMaintenanceTextAndClosesTheWindow) {
    BootIntoMenus();
    Manager().SetHasShowedTutorial(true);
    // The server answers here, but with a refusal, and only once. This is the path of an error
    // reply, unlike the delayed answers of the loading popup tests.
    Game().Server().Script("metagame.prizeHandler.retrieve", backend::Reply::Refuse("KVX-500").Times(1));
    Open(MenusScreen::Missions);
    Game().Wait("ZivazAruPin/Pin");
    Game().Tap("ZivazAruPin/Pin");
    Game().Wait("DialogPopup/Buttons/Ok");
    Settle();
    // The tournament's wording, not the shared one of the other server-down dialogs.
    EXPECT_TRUE(Game().ShowsText("The tournament is not available right now. Please try again later."));
    EXPECT_FALSE(Game().ShowsText("We could not reach the server"));
    Game().Screenshot(testing::TempDir() + "tournament_maintenance.png");
    // A window left open would offer a tournament whose prize check had failed, so its controller
    // must be gone while the dialog is still on the screen.
    EXPECT_FALSE(FindObjectOfType<TournamentController>()) << "the window closes behind the dialog";
}

}  // namespace
}  // namespace karvex::challenges
