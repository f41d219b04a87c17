#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "base/json.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/level_data.h"
#include "game/clans/service/clans_interactor.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/legal_popups.h"
#include "game/profile/profile.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// Past the spec-ops missions that open the arena.
constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class PvpHub : public GameTest {
protected:
    static PvpInfoService& Service() { return app::Holdings::Get<PvpInfoService>(); }
    static int Trophies() {
        const auto& progress = Service().GetLeagueProgressDataFetcher().LeagueProgress();
        return progress ? progress->CurrentTrophyCount : -1;
    }
    static int MatchesEnded() {
        const auto& progress = Service().GetLeagueProgressDataFetcher().LeagueProgress();
        return progress ? progress->MatchesEnded : -1;
    }
    /// The text of a visible label; empty while it is not shown.
    std::string Shown(std::string_view name) {
        try {
            return Game().TextOf(name);
        } catch (const std::exception&) {
            return {};
        }
    }
    /// The trophies that the league bar's marker shows.
    std::string MarkerTrophies() { return Shown("TrophyMarker/Background/Count"); }
    /// The division that the league button shows.
    std::string ButtonDivision() { return Shown("PvpArenaStatusView/Status/Buttons/LeagueButton/Division/Label"); }
};

TEST_F(PvpHub, TheHomeCardLeadsToTheHubWhoseBattleComesBackWithTheNewTrophies) {
    Boot(ArenaOpen);
    GotoMenus(menus::MenusScreen::Home);
    Game().Seconds(2);
    // A card just unlocked scrolls the row to itself; the row starts again from its first card, then scrolls to its
    // end, where the PvP card is on the screen with the premium, squad-wars and shooting-range cards.
    Game().Drag("Cards/Scroll", Vector2(3000, 0));
    Game().Seconds(1.5);
    // The row is longer than a screen, and its end holds more cards than this one: bring the PvP card to its middle.
    Game()
        .Find("Cards/Scroll")
        ->GetComponent<ScrollView>()
        ->CenterOn(*Game().Find("PvPSlot")->GetComponent<RectTransform>(), true);
    Game().Seconds(1.5);
    Game().Screenshot("/tmp/pvp_hub_home.png");
    Game().Wait("PvPSlot", 30);
    // The card's picture is the one that its visual data names, from the card's own bundle.
    const SpritePicture picture = Game().Find("PvPSlot/Art/Picture")->GetComponent<Image>()->GetSprite().Resolve();
    ASSERT_TRUE(picture.texture);
    EXPECT_EQ(picture.texture->Name(), "bg-pvp");
    Game().Tap("PvPSlot");
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    ASSERT_TRUE(Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched());
    ASSERT_TRUE(Game().RunUntil([&] { return MarkerTrophies() == "0"; }, 10)) << MarkerTrophies();
    EXPECT_EQ(ButtonDivision(), "V");
    Game().Screenshot("/tmp/pvp_hub_status.png");

    Game().Tap("Battle");
    ASSERT_TRUE(Game().RunUntil([] { return bool(ArenaLevelController::ArenaInstance()); }, 30));
    ASSERT_TRUE(Game().RunUntil(
        [] {
            const Ref<ArenaLevelController> match = ArenaLevelController::ArenaInstance();
            return match && match->MatchPhase() == ArenaLevelController::Phase::Ended;
        },
        120));
    const int delta = ArenaLevelController::ArenaInstance()->matchResult()->trophiesDelta;
    Game().Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 30);
    Game().Tap("ArenaEndMatchHUDPopup/Scoreboard/Next");
    Game().Wait("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit", 30);
    Game().Tap("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit");
    // The stand-in's head-hunters event counts every arena match: its summary comes last.
    Game().Wait("HeadHunters/Exit", 30);
    Game().Tap("HeadHunters/Exit");

    // Back on the hub, whose next batch brings the trophies that the match moved.
    Game().Wait("PvpView/Body/Status/LeagueBar", 60);
    ASSERT_TRUE(Game().RunUntil([&] { return MatchesEnded() == 1; }, 30));
    EXPECT_EQ(Trophies(), std::max(0, delta));
    ASSERT_TRUE(Game().RunUntil([&] { return MarkerTrophies() == std::to_string(std::max(0, delta)); }, 10))
        << MarkerTrophies();
    Game().Screenshot("/tmp/pvp_hub_after.png");
}

TEST_F(PvpHub, AMatchThatTheServerEndsAfterThePlayerLeftItBringsItsTrophiesToTheHub) {
    Boot(ArenaOpen);
    const auto onServer = [this](int trophies, int matches, std::int64_t endsIn) {
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue& pvp = world.players.begin()->second.features["pvp"];
            pvp.Set("trophies", trophies);
            pvp.Set("allTimeHigh", trophies);
            pvp.Set("matchesEnded", matches);
            pvp.Set("endOfMatchUnixTime", world.UnixNow() + endsIn);
        });
    };
    // The player left a match, a relaunch between, that the server plays on without him for 20 s more: the hub
    // learns of it as it opens.
    onServer(0, 0, 20);
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    EXPECT_EQ(MatchesEnded(), 0);
    // It ends there and counts; the hub shows what it counted.
    Game().Seconds(15);
    onServer(25, 1, -5);
    Game().Seconds(10);
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    EXPECT_TRUE(Game().RunUntil([&] { return MarkerTrophies() == "25"; }, 10)) << MarkerTrophies();
    EXPECT_EQ(MatchesEnded(), 1);

    // Another that ended while the player was elsewhere in the menus counts as he comes back to the hub.
    const Ref<ui::ScreenViewPresenter> presenter = FindObjectOfType<ui::ScreenViewPresenter>();
    ASSERT_TRUE(presenter);
    presenter->PresentScreenViewController(menus::MenusScreen::Home);
    Game().Seconds(2);
    onServer(40, 2, -1);
    Game().Seconds(2);
    presenter->PresentScreenViewController(menus::MenusScreen::PvpArena);
    Game().Seconds(3);
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    EXPECT_TRUE(Game().RunUntil([&] { return MarkerTrophies() == "40"; }, 10)) << MarkerTrophies();
    EXPECT_EQ(MatchesEnded(), 2);
    Game().Screenshot("/tmp/pvp_hub_after_left_match.png");

    // The server tells of that same past end at every visit; the hub's data, asked for after it, already holds it, so
    // a later visit is built once on one batch, not fetched and built a second time.
    presenter->PresentScreenViewController(menus::MenusScreen::Home);
    Game().Seconds(2);
    Game().Server().ForgetRequests();
    presenter->PresentScreenViewController(menus::MenusScreen::PvpArena);
    Game().Seconds(30);
    EXPECT_EQ(Game().Server().Requests("startInteraction").size(), 1U);
    EXPECT_LE(Game().Server().Requests("getMetadata").size(), 2U);
}

TEST_F(PvpHub, ABattleSearchedWhileTheGameServerIsGoneSaysThatItCannotBeReached) {
    Boot(ArenaOpen);
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    Game().Server().SetReachable(false);
    ASSERT_TRUE(Game().RunUntil([] { return !App::MetagameStatus().IsConnected(); }, 30));
    Game().Tap("Battle");
    const std::string unreachable = "Headquarters could not be reached";
    EXPECT_TRUE(Game().RunUntil([&] { return Game().ShowsText(unreachable); }, 40));
    EXPECT_FALSE(Game().ShowsText("No opponent was found")) << "no search reached the server to find no one";
    // It is told in the connection-error dialog, over the hub.
    Game().Wait("DialogPopup/Frame/Buttons/Ok", 10);
    EXPECT_TRUE(Game().ShowsText("Connection error"));
    // The failed search is reported with the player and its reason, by the starter and by the loading popup as it
    // closes on the error.
    const std::vector<JsonValue> errors = analytics::LoggedEvents("PvpMatchMakingError");
    ASSERT_FALSE(errors.empty());
    for (const JsonValue& error : errors) {
        EXPECT_EQ(error["parameters"]["PlayerId"].AsString(), App::PvpManager().Player().id);
        EXPECT_EQ(error["parameters"]["Reason"].AsString(), "TournamentConnectionError");
    }
    Game().Screenshot("/tmp/pvp_hub_unreachable.png");
    Game().Tap("DialogPopup/Frame/Buttons/Ok");
    EXPECT_TRUE(Game().RunUntil([&] { return !Game().ShowsText(unreachable); }, 5)) << "the dialog closes";
}

// The start's report carries the reason of the popup that holds this start back, and none once a search begins.
TEST_F(PvpHub, ABattleStartIsReportedWithTheReasonThatThisStartMet) {
    Boot(ArenaOpen);
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    const auto lastReason = [] {
        const std::vector<JsonValue> starts = analytics::LoggedEvents("PvpStartClicked");
        return starts.empty() ? std::string("none") : starts.back()["parameters"]["Reason"].AsString();
    };
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ForceUpdate": {"ForceArenaUpdate": true}})");
    Game().Tap("Battle");
    Game().Wait("ForceUpdatePopup/Frame/Buttons/Update", 10);
    EXPECT_EQ(lastReason(), "ForceUpdate");
    // The player cannot close it; only an update would take it away.
    FindObjectOfType<menus::ForceUpdatePopup>()->ForceDismiss(true);
    Game().Seconds(1);
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ForceUpdate": {"ForceArenaUpdate": false}})");
    Game().Server().ForgetRequests();
    Game().Tap("Battle");
    ASSERT_TRUE(Game().RunUntil([this] { return !Game().Server().Requests("findMatch").empty(); }, 10));
    EXPECT_EQ(lastReason(), "") << "nothing held this start back";
}

// While the server still plays the player's last match, a battle press starts nothing and reports no start: the
// loading popup counts down to that match's end.
TEST_F(PvpHub, ABattleWhileTheLastMatchRunsOnlyCountsDownToItsEnd) {
    Boot(ArenaOpen);
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.features["pvp"].Set("endOfMatchUnixTime", world.UnixNow() + 40);
    });
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    App::PvpManager().SetEnergy(0);
    const std::size_t starts = analytics::LoggedEvents("PvpStartClicked").size();
    Game().Server().ForgetRequests();
    Game().Tap("Battle");
    EXPECT_TRUE(Game().RunUntil([&] { return Game().ShowsText("You are still in a match"); }, 10));
    Game().Seconds(2);
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty());
    EXPECT_EQ(analytics::LoggedEvents("PvpStartClicked").size(), starts) << "no start is reported";
    EXPECT_FALSE(Game().Find("MultiplayerBuyEnergy")) << "the energy is not asked about";
    // Once that match has ended the hub builds itself again, and the press that waited is tried once more: this
    // time it gets as far as the energy, of which the player has none.
    EXPECT_TRUE(Game().RunUntil([&] { return static_cast<bool>(Game().Find("MultiplayerBuyEnergy")); }, 60));
    EXPECT_EQ(analytics::LoggedEvents("PvpStartClicked").size(), starts + 1) << "the start is tried once";
}

// One energy short of the arena's cost, a press offers energy and reports "OutOfEnergy"; with the cost exactly, the
// search starts.
TEST_F(PvpHub, ABattleNeedsTheArenasEnergyCostAndOffersEnergyWithoutIt) {
    Boot(ArenaOpen);
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    const int cost = App::PvpManager().MultiplayerLevelData()->EnergyCost();
    ASSERT_GT(cost, 0);
    const auto lastReason = [] {
        const std::vector<JsonValue> starts = analytics::LoggedEvents("PvpStartClicked");
        return starts.empty() ? std::string("none") : starts.back()["parameters"]["Reason"].AsString();
    };
    App::PvpManager().SetEnergy(cost - 1);
    Game().Server().ForgetRequests();
    Game().Tap("Battle");
    Game().Wait("MultiplayerBuyEnergy", 10);
    EXPECT_EQ(lastReason(), "OutOfEnergy");
    Game().Seconds(1);
    EXPECT_TRUE(Game().Server().Requests("findMatch").empty());
    Game().Tap("MultiplayerBuyEnergy/Close");
    Game().ExpectGone("MultiplayerBuyEnergy", 5);

    App::PvpManager().SetEnergy(cost);
    Game().Tap("Battle");
    EXPECT_TRUE(Game().RunUntil([this] { return !Game().Server().Requests("findMatch").empty(); }, 10));
}

// A ready match is started by the mission panel: its listeners hear the start, and a level withdrawn by the remote
// configuration is refused with the disabled-level toast instead of loading.
TEST_F(PvpHub, AReadyMatchIsStartedByTheMissionPanelWhichRefusesAWithdrawnLevel) {
    Boot(ArenaOpen);
    const std::string pvpLevel = App::PvpManager().MultiplayerLevelData()->UniqueId();
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"App": {"BannedLevels": [{"Id": ")" + pvpLevel + R"("}]}})");
    GotoMenusOnTheHub();
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    Game().Seconds(1);
    const Ref<campaign::Missions> missions =
        FindObjectOfType<ui::ScreenViewPresenter>()->WindowFactory().Get<campaign::Missions>();
    ASSERT_TRUE(missions);
    int willStart = 0;
    const auto heard = missions->WillStartMission.Subscribe([&] { ++willStart; });
    Game().Server().ForgetRequests();
    Game().Tap("Battle");
    ASSERT_TRUE(Game().RunUntil([this] { return !Game().Server().Requests("findMatch").empty(); }, 30));
    EXPECT_TRUE(Game().RunUntil([&] { return Game().ShowsText("This mission is not available right now."); }, 60));
    Game().Seconds(3);
    EXPECT_EQ(willStart, 0);
    EXPECT_FALSE(ArenaLevelController::ArenaInstance());
    missions->WillStartMission.Unsubscribe(heard);
}

TEST_F(PvpHub, ABatchWaitsForEveryFetcherAndAFailedOneIsRetried) {
    Boot(ArenaOpen);
    ASSERT_TRUE(
        Game().RunUntil([] { return Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched(); }, 30));
    // The league information fails twice: those batches fail, and the routine tries again until it answers.
    Game().Server().Script("metagame.leagueHandler.fetchPlayerLeagueInfo", backend::Reply::Refuse("KVX-500").Times(2));
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    ASSERT_TRUE(Game().RunUntil([] { return Service().IsFetchRoutineRunning(); }, 5));
    EXPECT_FALSE(Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched());
    ASSERT_TRUE(
        Game().RunUntil([] { return Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched(); }, 30));
    EXPECT_FALSE(Service().IsFetchRoutineRunning());
}

TEST_F(PvpHub, ANewSquadRoleOrRifleFetchesTheSquadWarAndTheHubsBatchAgain) {
    Boot(ArenaOpen);
    ASSERT_TRUE(
        Game().RunUntil([] { return Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched(); }, 30));
    ASSERT_TRUE(Game().RunUntil([] { return !Service().IsFetchRoutineRunning(); }, 30));
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"squad role",
         [] {
             App::ClansInteractor().OnPlayerRoleChanged("Squad", clans::ClanRoles::Official,
                                                        clans::PlayerRoleChangeStatus::Promoted);
         }},
        // As the profile tells it when the player picks another rifle.
        {"rifle", [] { App::User().SelectedWeaponChanged(App::User().SelectedWeapon(), nullptr); }},
    };
    Tracked listener;
    int squadWars = 0;
    Service().GetSquadWarsDataFetcher().FetchSucceeded.Subscribe(&listener, [&squadWars] { ++squadWars; });
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Game().Server().ForgetRequests();
        squadWars = 0;
        change();
        EXPECT_TRUE(Service().IsFetchRoutineRunning());
        ASSERT_TRUE(Game().RunUntil([] { return !Service().IsFetchRoutineRunning(); }, 30));
        EXPECT_TRUE(Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched());
        EXPECT_EQ(Game().Server().Requests("arenaProgressRewardsHandler.getMetadata").size(), 1U);
        EXPECT_EQ(Game().Server().Requests("prizeHandler.retrieve").size(), 2U) << "both weekly prizes";
        EXPECT_EQ(squadWars, 1) << "the squad war is asked again too";
    }
    // With both in, the hub's opening asks for neither again.
    squadWars = 0;
    Service().FetchIfNeeded();
    Game().Frames(5);
    EXPECT_FALSE(Service().IsFetchRoutineRunning());
    EXPECT_EQ(squadWars, 0);
}

}  // namespace
}  // namespace karvex::pvp
