#include <gtest/gtest.h>

#include <thread>

#include "backend/backend.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/map/map.h"
#include "game/menus/menus_screen.h"
#include "game/menus/onboarding/map_pin_onboarding.h"
#include "game/menus/onboarding/tutorial_tooltip_view.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/hub/onboarding/arena_banner_popups.h"
#include "game/pvp/hub/onboarding/map_onboarding.h"
#include "game/pvp/hub/onboarding/pvp_menu_onboarding.h"
#include "game/pvp/hub/onboarding/pvp_onboarding_steps.h"
#include "game/pvp/hub/screens/battle_area.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"
#include "game/pvp/hub/screens/pvp_view_factory.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/leagues/league_utils.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "support/game/pvp_hub_test.h"

namespace karvex::pvp {
namespace {

/// Past the spec-ops missions that open the arena.
constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class PvpOnboarding : public PvpHubTest {
protected:
    static IPvpConfigService& Config() { return Service().GetPvpConfigService(); }

    /// The server switches the onboarding of the map's pin and of the hub on, and the game hears it.
    void SwitchTheOnboardingOn(bool pin = true, bool menu = true) {
        Game().Server().WithWorld([pin, menu](backend::World& world) {
            JsonValue config = world.Content("backend/pvp_config.json");
            JsonValue revamp = config["pvpRevamp"];
            revamp.Set("isPinOnboardingEnabled", pin);
            revamp.Set("isMenuOnboardingEnabled", menu);
            config.Set("pvpRevamp", revamp);
            world.backendConfig.Set("PvpConfig", config);
        });
        dynamic_cast<PvpConfigService&>(Config()).Fetch();
        ASSERT_TRUE(
            Game().RunUntil([pin] { return Config().IsFetched() && Config().IsPinOnboardingEnabled() == pin; }, 10));
        ASSERT_TRUE(Game().RunUntil([] { return Service().GetLeagueProgressDataFetcher().IsDataFetched(); }, 30));
    }

    /// The stand-in's count of the player's finished matches.
    void SetMatchesEnded(int count) {
        const std::string user = App::PvpManager().Player().userId;
        Game().Server().WithWorld([&](backend::World& world) {
            for (auto& [id, player] : world.players) {
                if (player.info.userId != user) continue;
                JsonValue& pvp = player.features["pvp"];
                if (!pvp.IsObject()) pvp = JsonValue::Object();
                pvp.Set("matchesEnded", count);
            }
        });
        ILeagueProgressAsyncData& fetcher = Service().GetLeagueProgressDataFetcher();
        fetcher.Fetch();
        ASSERT_TRUE(Game().RunUntil(
            [&] { return fetcher.LeagueProgress() && fetcher.LeagueProgress()->MatchesEnded == count; }, 30));
    }

    /// The map's own introductions come first.
    void OpenTheMap() {
        GotoMenus(menus::MenusScreen::Missions);
        for (int tries = 0; tries < 5; ++tries) {
            Game().Seconds(1.5);
            const Ref<SceneObject> dialog = Game().Find("DialogPopup/Frame/Buttons/Ok");
            if (!dialog || !dialog->ActiveInHierarchy()) break;
            Game().Tap("DialogPopup/Frame/Buttons/Ok");
        }
    }

    Ref<menus::TutorialTooltipView> Tooltip() { return FindObjectOfType<menus::TutorialTooltipView>(true); }

    Ref<menus::MapPinOnboardingHighlighter> Highlighter() {
        const Ref<SceneObject> map = Game().Find("Map");
        return map ? map->GetComponent<campaign::Map>()->PinOnboardingHighlighter()
                   : Ref<menus::MapPinOnboardingHighlighter>();
    }
};

// The prize popup is made by the popup factory under its template's name, and its button tells once per tap.
TEST_F(PvpOnboarding, TheProgressPrizePopupIsMadeByNameAndItsButtonTellsEachTap) {
    Boot(ArenaOpen);
    const Ref<PvpProgressRewardPopupView> popup =
        menus::MenusUiControl::Find()->ViewPresenter().PopupFactory().Get<PvpProgressRewardPopupView>();
    ASSERT_TRUE(popup);
    popup->Setup({"ARENA", "Weapon", "Viper", {}});
    popup->GetSceneObject().GetComponent<ui::PopupView>()->Show();
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("Viper"));
    int clicks = 0;
    popup->GetItClicked.Subscribe(popup.Get(), [&clicks] { ++clicks; });
    const Ref<Button> getIt =
        popup->GetTransform().Find("Frame/Buttons/GetIt")->GetSceneObject().GetComponent<Button>();
    ASSERT_TRUE(getIt);
    getIt->Click();
    getIt->Click();
    EXPECT_EQ(clicks, 2);
}

// The first battle's start shows its loading banner, never holds the start back with an advisory, and a connection
// error, reported from any thread, replaces the banner with the error dialog.
TEST_F(PvpOnboarding, TheFirstBattlesPresenterNeverHoldsTheStartAndAnErrorReplacesTheBanner) {
    Boot(ArenaOpen);
    ui::PopupFactory& popups = menus::MenusUiControl::Find()->ViewPresenter().PopupFactory();
    PvpPinOnboardingArenaPopupPresenter presenter(popups);
    int cancels = 0;
    presenter.OnCancelPressed.Subscribe(&presenter, [&cancels] { ++cancels; });

    std::string reason = "UpgradeNeeded";
    bool retried = false;
    EXPECT_FALSE(presenter.CheckArenaAuxiliaryPopups(nullptr, [&retried] { retried = true; }, reason));
    EXPECT_EQ(reason, "");

    const Ref<PvpArenaBannerLoadingPopup> banner = popups.Get<PvpArenaBannerLoadingPopup>();
    presenter.ShowArenaLoadingPopup();
    Game().Seconds(1);
    ASSERT_TRUE(banner->IsShowing());
    // Neither the back key nor a tap beside it closes the banner.
    EXPECT_FALSE(banner->CanDismiss());

    std::thread([&presenter] { presenter.ShowConnectionError(); }).join();
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("Connection error"));
    EXPECT_TRUE(Game().ShowsText("Headquarters could not be reached. Check your network and try again."));
    // The error is told in the menus' own dialog, the one the scene holds ready, not in a copy made for it.
    EXPECT_TRUE(popups.GetPreloaded<menus::DialogPopup>()->IsShowing());
    EXPECT_FALSE(banner->IsShowing());
    EXPECT_FALSE(retried);
    EXPECT_EQ(cancels, 0);
}

TEST_F(PvpOnboarding, TheMapPointsANewPlayerToThePinOnceAndItsBannerLeadsIntoTheFirstBattle) {
    Boot(ArenaOpen);
    SwitchTheOnboardingOn();
    ASSERT_FALSE(PvpPinOnboardingStateStoredData::GetAlreadyShowed());
    OpenTheMap();
    ASSERT_TRUE(Game().RunUntil(
        [this] {
            const auto highlighter = Highlighter();
            return highlighter && highlighter->IsShown();
        },
        30));
    // Offered once per installation: stored as it is shown.
    EXPECT_TRUE(PvpPinOnboardingStateStoredData::GetAlreadyShowed());
    EXPECT_TRUE(Game().ShowsText("PLAY YOUR FIRST PVP BATTLE!"));
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_pin_onboarding.png");

    // A tap on the pointed pin offers the first battle rather than opening the PvP screen.
    Game().Tap("PinOnboarding/Holder");
    Game().Wait("PvpArenaBannerPopup/Frame/Buttons/Play", 10);
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_pin_banner.png");
    const Ref<Button> play = Game().Find("PvpArenaBannerPopup/Frame/Buttons/Play")->GetComponent<Button>();
    ASSERT_TRUE(Game().RunUntil([&] { return play->Interactable(); }, 30));

    Game().Tap("PvpArenaBannerPopup/Frame/Buttons/Play");
    // The banner and the highlight give way to the loading banner, and the match starts.
    EXPECT_FALSE(Highlighter()->IsShown());
    Game().Wait("PvpArenaBannerLoadingPopup/Frame/Body/Message", 10);
    Game().Screenshot("/tmp/pvp_pin_loading.png");
    ASSERT_TRUE(Game().RunUntil([] { return bool(ArenaLevelController::ArenaInstance()); }, 60));
    ASSERT_TRUE(Game().RunUntil(
        [] {
            const Ref<ArenaLevelController> match = ArenaLevelController::ArenaInstance();
            return match && match->MatchPhase() == ArenaLevelController::Phase::Ended;
        },
        120));
    Game().Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 30);
    Game().Tap("ArenaEndMatchHUDPopup/Scoreboard/Next");
    Game().Wait("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit", 30);
    Game().Tap("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit");
    // The stand-in's head-hunters event counts every arena match: its summary comes last.
    Game().Wait("HeadHunters/Exit", 30);
    Game().Tap("HeadHunters/Exit");
    // The first battle comes back to the hub, and the map no longer takes over the pin.
    Game().Wait("PvpView/Body/Status/LeagueBar", 60);
    EXPECT_TRUE(Game().RunUntil(
        [] {
            const auto& progress = Service().GetLeagueProgressDataFetcher().LeagueProgress();
            return progress && progress->MatchesEnded == 1;
        },
        30));
    // With a first reward out of reach, the hub points at the next battle.
    Game().Seconds(3);
    Game().Screenshot("/tmp/pvp_hub_onboarding.png");
    const Ref<menus::TutorialTooltipView> tooltip = Tooltip();
    ASSERT_TRUE(tooltip && tooltip->IsShowing());
    EXPECT_TRUE(tooltip->IsTooltipShown());
    EXPECT_TRUE(Game().ShowsText("READY? START YOUR NEXT BATTLE!"));
    EXPECT_GT(tooltip->BackgroundAlphaNow(), 0.4F);
    // The highlighted button takes the tap above the dark background.
    Game().Tap("PvpView/Body/BattleArea/Battle");
    Game().Seconds(1);
    EXPECT_FALSE(tooltip->IsShowing());
}

TEST_F(PvpOnboarding, APlayerWhoHasFinishedAMatchIsNotPointedToThePinAndItsTapOpensTheHub) {
    Boot(ArenaOpen);
    SwitchTheOnboardingOn();
    SetMatchesEnded(1);
    OpenTheMap();
    Game().Seconds(4);
    EXPECT_FALSE(Highlighter()->IsShown());
    EXPECT_FALSE(PvpPinOnboardingStateStoredData::GetAlreadyShowed());
    Game().Tap("PvpPin/Pin");
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
}

TEST_F(PvpOnboarding, WithThePinOnboardingOffThePinOpensTheHubForANewPlayerToo) {
    Boot(ArenaOpen);
    SwitchTheOnboardingOn(false, false);
    OpenTheMap();
    Game().Seconds(4);
    Game().Screenshot("/tmp/pvp_pin_off.png");
    EXPECT_FALSE(Highlighter()->IsShown());
    Game().Tap("PvpPin/Pin");
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
}

}  // namespace
}  // namespace karvex::pvp

namespace karvex::pvp {
namespace {

TEST_F(PvpOnboarding, AReachedFirstRewardIsPointedAtAndCollectingItLeadsOnToTheNextBattle) {
    Boot(ArenaOpen);
    SwitchTheOnboardingOn(false, true);
    SetTrophies(120);
    SetMatchesEnded(1);
    OpenTheMap();
    Game().Tap("PvpPin/Pin");
    Game().ExpectShown("PvpArenaStatusView/Status/LeagueBar", 30);
    // The bar centres the reward, then lifts it above the dark, with no text: the battle waits for it.
    ASSERT_TRUE(Game().RunUntil(
        [this] {
            const Ref<menus::TutorialTooltipView> tooltip = Tooltip();
            return tooltip && tooltip->IsShowing() && tooltip->Info().toHighlight.size() == 1;
        },
        10));
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_hub_onboarding_reward.png");
    const Ref<menus::TutorialTooltipView> tooltip = Tooltip();
    EXPECT_FALSE(tooltip->IsTooltipShown());
    EXPECT_GT(tooltip->BackgroundAlphaNow(), 0.4F);

    Game().Tap("league-0/Reward");
    Game().Wait("CollectRewardsPopup", 10);
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_hub_onboarding_collect.png");
    // The coins, then the PvP coins.
    for (int page = 0; page < 3 && Game().Find("CollectRewardsPopup"); ++page) {
        Game().Tap("GetIt");
        Game().Seconds(1.5);
    }
    Game().ExpectGone("CollectRewardsPopup", 10);
    Game().Seconds(3);
    Game().Screenshot("/tmp/pvp_hub_onboarding_after_reward.png");
    ASSERT_TRUE(Tooltip()->IsShowing());
    EXPECT_TRUE(Game().ShowsText("READY? START YOUR NEXT BATTLE!"));
}

/// From the hub's Battle through a match against the stand-in's bot and its two pages, back to the hub.
void PlayAMatchFromTheHub(drive::Driver& game) {
    game.Tap("PvpView/Body/BattleArea/Battle");
    ASSERT_TRUE(game.RunUntil(
        [] {
            const Ref<ArenaLevelController> match = ArenaLevelController::ArenaInstance();
            return match && match->MatchPhase() == ArenaLevelController::Phase::Ended;
        },
        150));
    game.Wait("ArenaEndMatchHUDPopup/Scoreboard/Next", 30);
    game.Tap("ArenaEndMatchHUDPopup/Scoreboard/Next");
    game.Wait("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit", 30);
    game.Tap("ArenaEndMatchHUDPopup/Rewards/Buttons/Exit");
    game.Wait("HeadHunters/Exit", 30);
    game.Tap("HeadHunters/Exit");
    game.ExpectShown("PvpView/Body/BattleArea/Battle", 60);
}

TEST_F(PvpOnboarding, ThePromotionSeriesReachedByPlayingLeadsToTheGearsAndAfterItsFirstMatchToThePatterns) {
    Boot(ArenaOpen);
    SwitchTheOnboardingOn(false, true);
    // The first reward collected, a few trophies short of the first best-of-3 series.
    SetTrophies(96);
    const std::string user = App::PvpManager().Player().userId;
    Game().Server().WithWorld([&](backend::World& world) {
        for (auto& [id, player] : world.players) {
            if (player.info.userId != user) continue;
            player.features["pvp"].Set("collected", JsonValue::Array({JsonValue("league-0")}));
        }
    });
    SetMatchesEnded(2);
    OpenTheMap();
    Game().Tap("PvpPin/Pin");
    Game().ExpectShown("PvpArenaStatusView/Status/LeagueBar", 30);
    Game().Seconds(3);
    ASSERT_FALSE(Tooltip() && Tooltip()->IsShowing()) << "nothing to point at yet";

    // The match's trophies stop at the series' threshold, and the hub explains the series.
    PlayAMatchFromTheHub(Game());
    const auto bo3 = [] {
        const auto& progress = Service().GetLeagueProgressDataFetcher().LeagueProgress();
        return progress ? progress->GetFirstBestOf3() : nullptr;
    };
    ASSERT_TRUE(Game().RunUntil([&] { return bo3() && bo3()->PromotionSeries.IsActive; }, 30));
    EXPECT_EQ(Service().GetLeagueProgressDataFetcher().LeagueProgress()->CurrentTrophyCount, 100);
    EXPECT_EQ(bo3()->PromotionSeries.NumberOfPlayedMatches, 0);
    // Until the series is won the league button shows the division the player holds, not the one the series leads to.
    const auto hubDivision = [this] {
        const Ref<SceneObject> label = Game().Find("PvpArenaStatusView/Status/Buttons/LeagueButton/Division/Label");
        return label ? label->GetComponent<Label>()->Text() : std::string();
    };
    const LeagueLocalization names;
    const std::string held = names.GetDivisionDescription(LeagueUtils::GetPlayerLeague(PvpLeague::Steel_V).Division);
    ASSERT_TRUE(Game().RunUntil([&] { return hubDivision() == held; }, 30)) << hubDivision();
    EXPECT_NE(hubDivision(), names.GetDivisionDescription(LeagueUtils::GetPlayerLeague(PvpLeague::Steel_IV).Division));
    Game().Screenshot("/tmp/pvp_hub_series_title.png");
    ASSERT_TRUE(Game().RunUntil([this] { return Tooltip() && Tooltip()->IsTooltipShown(); }, 15));
    Game().Seconds(1);
    EXPECT_TRUE(Game().ShowsText("WIN 2 OF 3 MATCHES TO MOVE UP A LEAGUE"));
    Game().Screenshot("/tmp/pvp_onboarding_first_bo3.png");
    // Closing it points at the gears, whose tab explains the defense points, then the upgrade.
    Game().Tap("TutorialTooltipView/Background");
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("STRONGER GEAR KEEPS YOU ALIVE LONGER"); }, 15));
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_onboarding_gear_button.png");
    Game().Tap("PvpView/Body/BattleArea/Gears");
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("THESE ARE YOUR DEFENSE POINTS"); }, 15));
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_onboarding_gear_character.png");
    Game().Tap("TutorialTooltipView/Background");
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("UPGRADE YOUR GEAR HERE"); }, 15));
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_onboarding_gear_upgrade.png");
    EXPECT_FALSE(FirstBestOf3OnboardingPath().IsCompleted());
    Game().Tap("PvpGearsView/Upgrade/Button");
    EXPECT_TRUE(FirstBestOf3OnboardingPath().IsCompleted());

    // The series' first match played, the gears point at the patterns and decals.
    // The hub opens on the tab chosen last.
    OpenTheMap();
    Game().Tap("PvpPin/Pin");
    Game().ExpectShown("PvpGearsView/Upgrade/Button", 30);
    Game().Seconds(3);
    PlayAMatchFromTheHub(Game());
    ASSERT_TRUE(Game().RunUntil([&] { return bo3() && bo3()->PromotionSeries.NumberOfPlayedMatches == 1; }, 30));
    // The arena status's bar runs the series' steps.
    Game().Wait("PvpView/Body/BattleArea/ArenaStatus", 30);
    Game().Tap("PvpView/Body/BattleArea/ArenaStatus");
    ASSERT_TRUE(
        Game().RunUntil([this] { return Game().ShowsText("NEW PATTERNS AND DECALS ARE WAITING IN YOUR GEAR"); }, 15));
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_onboarding_pattern_button.png");
    Game().Tap("PvpView/Body/BattleArea/Gears");
    ASSERT_TRUE(Game().RunUntil([this] { return Game().ShowsText("PATTERNS AND DECALS BOOST YOUR GEAR"); }, 15));
    Game().Seconds(1);
    Game().Screenshot("/tmp/pvp_onboarding_flags.png");
    EXPECT_FALSE(SecondBestOf3OnboardingPath().IsCompleted());
    Game().Tap("Flags/Pattern/Unequipped");
    EXPECT_TRUE(SecondBestOf3OnboardingPath().IsCompleted());
}

/// A step dismissed within its window's delay, by a tap on what it was about to point at or by leaving the hub, shows
/// no window later: its background would take every touch of the screens, with no step left to close it.
TEST_F(PvpOnboarding, AStepDismissedBeforeItsWindowIsDueLeavesNoWindowOverTheScreens) {
    Boot(ArenaOpen);
    GotoMenus(menus::MenusScreen::Home);
    const Ref<menus::TutorialTooltipView> tooltip =
        FindObjectOfType<ui::ScreenViewPresenter>()->WindowFactory().Get<menus::TutorialTooltipView>();
    ASSERT_TRUE(tooltip);
    auto& waitAndCaller = SceneObject::Create("Waits").AddComponent<WaitAndCaller>();
    BattleButtonView& battleButton = Game().Show("pvp/PvpView")->GetComponent<PvpViewFactory>()->GetBattleButtonView();
    BattleButtonOnboardingPresenter presenter(*tooltip, battleButton, waitAndCaller);

    presenter.Present();
    Game().Frames(2);
    presenter.Dismiss();
    Game().Seconds(2);
    EXPECT_FALSE(tooltip->IsShowing()) << "dismissed before the window was due";

    // Presented again and left alone, the window does come.
    presenter.Present();
    Game().Seconds(0.5);
    EXPECT_TRUE(tooltip->IsShowing());
    presenter.Dismiss();
    Game().Seconds(0.5);
    EXPECT_FALSE(tooltip->IsShowing());
}

TEST_F(PvpOnboarding, WithTheMenuOnboardingOffTheHubShowsNoTooltip) {
    Boot(ArenaOpen);
    SwitchTheOnboardingOn(false, false);
    SetMatchesEnded(1);
    OpenTheMap();
    Game().Tap("PvpPin/Pin");
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    Game().Seconds(3);
    const Ref<menus::TutorialTooltipView> tooltip = Tooltip();
    EXPECT_FALSE(tooltip && tooltip->IsShowing());
}

}  // namespace
}  // namespace karvex::pvp
