#include <string>
#include <utility>

#include "backend/backend.h"
#include "engine/device/preferences.h"
#include "engine/scene/time.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/popups_manager.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/helps_to_reach_second_city.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/specops/spec_ops_presentation.h"
#include "game/gear/gear_manager.h"
#include "game/home/home_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/popups/legal_popups.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/campaign_progress.h"
#include "game/menus/tutorials/menu_hints.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/profile/tutorial.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/upgrades.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"

namespace karvex::menus {
namespace {

using campaign::LevelType;
using MenuTutorials = MenusTest;

bool IsHinted(Hint hint) {
    return MenuHints::Get().IsShown(hint);
}

campaign::RegionData& FirstCity() {
    return App::User().Regions()[0];
}

TEST_F(MenuTutorials, AReplayableContractIsIntroducedOnceAndTheStartIsPointedAtWhileOneIsPicked) {
    Boot({.primaryMissions = 4});
    Open(MenusScreen::Missions);
    Game().ExpectText("There is always a price on somebody's head");
    EXPECT_EQ(FirstCity().SelectedLevelType(), LevelType::Repetition);
    EXPECT_TRUE(IsHinted(Hint::RepetitionMissions));
    Tap("Ok");
    EXPECT_TRUE(IsHinted(Hint::StartMission));

    FirstCity().SetSelectedLevelType(LevelType::Normal);
    Game().Frames(2);
    EXPECT_FALSE(IsHinted(Hint::StartMission));

    Open(MenusScreen::Home);
    Open(MenusScreen::Missions);
    EXPECT_FALSE(Popup<DialogPopup>()->IsShowing());
    EXPECT_TRUE(IsHinted(Hint::StartMission));
}

/// Each introduction of the map is recorded as dismissed once, when it is closed, and a return to the map does not
/// show it again. (The dialog leaves with its animation, and a window says twice that it has gone then.)
TEST_F(MenuTutorials, ADismissedIntroductionIsRecordedOnceAndNotShownAgain) {
    const struct {
        Progress progress;
        const char* text;
    } cases[] = {
        {{.primaryMissions = 3}, "Every marker on this map is a job"},
        {{.primaryMissions = 4}, "There is always a price on somebody's head"},
    };
    for (const auto& [progress, text] : cases) {
        SCOPED_TRACE(text);
        Boot(progress);
        const auto dismissals = [] { return analytics::LoggedEvents("PopupDismiss").size(); };
        const std::size_t before = dismissals();
        Open(MenusScreen::Missions);
        Game().ExpectText(text);
        Tap("Ok");
        EXPECT_EQ(dismissals(), before + 1);
        for (int visit = 0; visit < 2; ++visit) {
            Open(MenusScreen::Home);
            Open(MenusScreen::Missions);
            EXPECT_FALSE(Popup<DialogPopup>()->IsShowing()) << "visit " << visit;
        }
        EXPECT_EQ(dismissals(), before + 1);
    }
}

/// The first mission's introduction ends on the energy hint, which the map keeps while its screens come and go and
/// which goes with the first other screen.
TEST_F(MenuTutorials, TheEnergyHintOfTheFirstContractStaysOnTheMapUntilItIsLeft) {
    Boot({.primaryMissions = 3});
    Open(MenusScreen::Missions);
    Tap("Ok");
    EXPECT_TRUE(IsHinted(Hint::NormalMissions));
    Tap("PrimaryPin");
    EXPECT_TRUE(IsHinted(Hint::StartMission));
    EXPECT_TRUE(IsHinted(Hint::EnergyView));

    // The map is shown again, as when the shell closes screens down to it.
    Shell().DisplayCurrentScreen();
    Settle();
    EXPECT_TRUE(IsHinted(Hint::EnergyView));
    EXPECT_FALSE(IsHinted(Hint::StartMission));
    Open(MenusScreen::Home);
    EXPECT_FALSE(IsHinted(Hint::EnergyView));
}

/// Spec ops are introduced until the player has picked them once; after that the map only points at the start.
TEST_F(MenuTutorials, SpecOpsAreIntroducedUntilThePlayerPicksThem) {
    Boot({.primaryMissions = 8});
    SkipMenuTutorials();
    FirstCity().SpecialLevels()[0].SaveInfo().IsCompleted = false;
    App::User().FirstWeapon().MaximizeSinglePlayerUpgrades();
    ASSERT_TRUE(progress::CanPlayFirstSpecOps());
    ASSERT_FALSE(App::HelpsToReachSecondCity().ShouldGivePrizesToReachSecondCity());
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Open(MenusScreen::Missions);
        Game().ExpectText("You have been noticed");
        EXPECT_EQ(FirstCity().SelectedLevelType(), LevelType::Normal);
        Tap("Ok");
        EXPECT_TRUE(IsHinted(Hint::SpecialMissions));
        if (visit == 0) Open(MenusScreen::Home);
    }
    FirstCity().SetSelectedLevelType(LevelType::Special);
    Game().Frames(2);
    EXPECT_FALSE(IsHinted(Hint::SpecialMissions));
    EXPECT_TRUE(IsHinted(Hint::StartMission));

    Open(MenusScreen::Home);
    Open(MenusScreen::Missions);
    // The scene's dialog may carry another feature's message by now (the range introduces itself on the map), so the
    // spec ops' own words tell whether they were introduced again.
    EXPECT_FALSE(Game().ShowsText("You have been noticed"));
    EXPECT_EQ(FirstCity().SelectedLevelType(), LevelType::Special);
    EXPECT_TRUE(IsHinted(Hint::StartMission));
    EXPECT_FALSE(IsHinted(Hint::SpecialMissions));
}

TEST_F(MenuTutorials, TheNestIsIntroducedOnTheHomeScreenUntilItHasBeenSeen) {
    Boot({.primaryMissions = 8});
    SkipMenuTutorials();
    App::User().SetHasSeenDezivesNestTutorial(false);
    App::GearManager().SetCurrentTutorialStep(gear::GearTutorialSteps::finished);
    Open(MenusScreen::Hub);
    Open(MenusScreen::Home);
    Game().ExpectText("Check your progress");
    Game().ExpectText("all in Dezive's Nest");
    EXPECT_TRUE(IsHinted(Hint::DezivesNest));
    Tap("Ok");
    // The hint points at the top bar's profile button, the way into the Nest.
    Game().ExpectShown("Profile/Hint/Marker");
    Game().Screenshot("/tmp/home_hint_dezives_nest.png");

    Open(MenusScreen::DezivesNest);
    EXPECT_TRUE(App::User().HasSeenDezivesNestTutorial());
    Open(MenusScreen::Home);
    EXPECT_FALSE(Popup<DialogPopup>()->IsShowing());
    EXPECT_FALSE(IsHinted(Hint::DezivesNest));
}

/// The home screen's hint goes to the campaign card's marker once every card that carries one has registered it: it
/// waits for the last card, and a marker that is gone by then is not pointed at.
TEST_F(MenuTutorials, TheHomeScreensHintWaitsForItsCardsMarkers) {
    using Type = home::NewHomeScreenHints::HintType;
    Boot({.primaryMissions = 4});
    SkipMenuTutorials();
    Open(MenusScreen::Home);
    home::NewHomeScreenHints& cards =
        Shell().ViewPresenter().WindowFactory().Get<home::NewHomeScreenView>()->NewHomeScreenHints();
    ASSERT_TRUE(cards.IsAllHintsLoaded());
    EXPECT_TRUE(IsHinted(Hint::GoMissions));
    // The cards this player has just earned unlock first, and the row rests at the last one shown.
    RestartHomeRow();
    Game().Wait("CampaignSlot(Clone)/Hint/Marker");
    Game().Screenshot("/tmp/home_hint_go_missions.png");

    const Ref<level::HintDisplay> campaign = cards.GetHint(Type::GoMissions);
    const Ref<level::HintDisplay> gear = cards.GetHint(Type::Gear);
    for (const bool markerGone : {false, true}) {
        SCOPED_TRACE(markerGone ? "the campaign card's marker is gone" : "every marker is there");
        MenuHints::Get().DismissAll();
        cards.RemoveHint(Type::Gear);
        if (markerGone) cards.AddHint(Type::GoMissions, nullptr);
        Shell().ScreenChanged(MenusScreen::Home);
        Game().Frames(2);
        EXPECT_FALSE(IsHinted(Hint::GoMissions)) << "the character's card has not registered its markers yet";
        cards.AddHint(Type::Gear, gear);
        EXPECT_EQ(IsHinted(Hint::GoMissions), !markerGone);
        cards.AddHint(Type::GoMissions, campaign);
    }
}

/// While the first missions are played from the home screen, its play hint is the bottom bar's, and going through
/// another screen does not take it down: only the hints of the screens themselves go with them.
TEST_F(MenuTutorials, TheBottomBarsPlayHintOutlastsTheScreensItIsShownOver) {
    Boot({.primaryMissions = 2}, {.prepare = [] {
             App::OnAppLateAwake().Subscribe([] { profile::TutorialConfig::Get().SetTutorialGroup("B"); });
         }});
    ASSERT_TRUE(IsHinted(Hint::Play));
    MenuHints::Get().Show(Hint::GoUpgrades);
    Open(MenusScreen::Arsenal);
    EXPECT_TRUE(IsHinted(Hint::Play));
    EXPECT_FALSE(IsHinted(Hint::GoUpgrades));
}

/// The notice cannot be closed, and the rest of the entry still runs behind it.
TEST_F(MenuTutorials, AForcedUpdateStaysUpWhileTheEntryGoesOnBehindIt) {
    Boot(Veteran);
    SkipMenuTutorials();
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"ForceUpdate": {"UpdateEnabled": true}})");
    GotoMenus(MenusScreen::Home);
    Settle();
    Game().ExpectText("Update required");
    Game().ExpectText("This version of the game is no longer supported");
    Back();
    EXPECT_TRUE(Popup<ForceUpdatePopup>()->IsShowing());
    EXPECT_TRUE(Game().RunUntil([] { return !TutorialPopups::Instance()->IsShowingPopup(); }, 6));
    EXPECT_TRUE(Popup<ForceUpdatePopup>()->IsShowing());
}

/// The cross-promotion's rewards are asked for as the menus open. A server that keeps that question waiting holds
/// none of the entry's later steps: the entry lasts as long as when it answers at once.
TEST_F(MenuTutorials, AnUnansweredCrossPromotionSyncHoldsNoLaterStepOfTheEntry) {
    const auto entryFrames = [this](bool isSyncAnswered) {
        Boot(Veteran);
        SkipMenuTutorials();
        if (!isSyncAnswered)
            Game().Server().Script("metagame.crossPromotionHandler.syncCrossPromotion", backend::Reply::Drop());
        GotoMenus(MenusScreen::Home);
        const int entered = Time::FrameCount();
        EXPECT_TRUE(TutorialPopups::Instance()->IsShowingPopup());
        EXPECT_TRUE(Game().RunUntil([] { return !TutorialPopups::Instance()->IsShowingPopup(); }, 20));
        return Time::FrameCount() - entered;
    };
    const int answered = entryFrames(true);
    const int unanswered = entryFrames(false);
    EXPECT_LE(unanswered, answered + 2) << "frames of the entry with the sync answered: " << answered;
}

/// Other screens start their missions through the map's mission panel too, and each start counts as the reminder.
TEST_F(MenuTutorials, AnyStartThroughTheMissionPanelCountsAsTheArsenalReminder) {
    Boot(Veteran);
    SkipMenuTutorials();
    App::User().SetArsenalNotify(false);
    ASSERT_TRUE(progress::CanNotifyArsenal());
    Shell().ViewPresenter().WindowFactory().Get<campaign::Missions>()->WillStartMission();
    EXPECT_TRUE(App::User().ArsenalNotify());
}

TEST_F(MenuTutorials, MultiKillContractsAreAnnouncedOnceTheSecondSpecOpIsDone) {
    Boot(Veteran);
    SkipMenuTutorials();
    App::User().SetMultiKillNotify(false);
    Open(MenusScreen::Missions);
    EXPECT_FALSE(Popup<DialogPopup>()->IsShowing());

    Open(MenusScreen::Home);
    FirstCity().SpecialLevels()[1].SaveInfo().IsCompleted = true;
    Open(MenusScreen::Missions);
    Game().ExpectText("Multi-kill contracts");
    EXPECT_TRUE(App::User().MultiKillNotify());
    Back();
    Open(MenusScreen::Home);
    Open(MenusScreen::Missions);
    EXPECT_FALSE(Popup<DialogPopup>()->IsShowing());
}

TEST_F(MenuTutorials, APlayerWhoCanNeitherWinNorUpgradeIsSentToReplayUnlessTheFlowSaysOtherwise) {
    for (const auto& [flow, type] : {std::pair{1, LevelType::Normal}, std::pair{3, LevelType::Repetition}}) {
        Boot({.primaryMissions = 8});
        SkipMenuTutorials();
        remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"MenuFlow": {"GrindFlowType": )" + std::to_string(flow) +
                                                      "}}");
        App::User().SetSoftCurrency(0);
        FirstCity().SetSelectedLevelType(LevelType::Daily);
        ASSERT_EQ(progress::ShouldPlayRepetition(), flow != 1);
        Open(MenusScreen::Missions);
        EXPECT_EQ(FirstCity().SelectedLevelType(), type) << flow;
    }
}

TEST_F(MenuTutorials, ANewCityIsAnnouncedFromTheOneBeforeItAndTheEmptyLastOneAsComingSoon) {
    Boot({.region = 1});
    SkipMenuTutorials();
    EXPECT_EQ(progress::GetUnlockText(1), "DialogCity2");
    EXPECT_EQ(progress::GetUnlockText(2), "DialogComingSoon");
    campaign::RegionData& portSorrel = App::User().Regions()[1];
    App::User().Regions().RegionUnlocked(portSorrel);
    int announcements = 0;
    TutorialPopups::Instance()->RegionUnlockedNotified.Subscribe([&](campaign::RegionData& region) {
        EXPECT_EQ(&region, &portSorrel);
        // The notice is cleared, and saved, only after the listeners have heard of it.
        EXPECT_EQ(App::User().RegionUnlockNotify().Get(), &portSorrel);
        ++announcements;
    });

    Open(MenusScreen::Missions);
    Game().ExpectText("Port Sorrel is calling");
    EXPECT_EQ(App::User().Regions().Selected(), &FirstCity());
    Tap("Ok");
    EXPECT_EQ(App::User().Regions().Selected(), &portSorrel);
    EXPECT_EQ(announcements, 1);
    EXPECT_FALSE(App::User().RegionUnlockNotify());
}

TEST_F(MenuTutorials, AWonSpecOpIsCrossedOutOnTheWayBackAndNoOtherPopupOpensMeanwhile) {
    Boot(Veteran);
    SkipMenuTutorials();
    App::User().SpecialFinished = &FirstCity().SpecialLevels()[0];
    GotoMenus(MenusScreen::Home);
    Game().Wait("SpecOpsPresentation/Continue");
    EXPECT_FALSE(App::User().SpecialFinished);
    EXPECT_TRUE(TutorialPopups::Instance()->IsShowingPopup());
    EXPECT_FALSE(App::PopupsManager().MayShowPopup(true));

    Settle();
    Tap("SpecOpsPresentation/Continue");
    EXPECT_FALSE(Popup<campaign::SpecOpsPresentation>()->IsShowing());
    EXPECT_TRUE(App::PopupsManager().MayShowPopup(true));
    // Last come the features' start-up popups, which are waited for a few seconds.
    EXPECT_TRUE(Game().RunUntil([] { return !TutorialPopups::Instance()->IsShowingPopup(); }, 4));
}

TEST_F(MenuTutorials, ComingBackToTheHubWithSpecOpsDoneSuggestsTheArsenalOnce) {
    Boot(Veteran);
    SkipMenuTutorials();
    App::User().SetArsenalNotify(false);
    GotoMenus(MenusScreen::Hub);
    Game().Wait("DialogPopup");
    Game().ExpectText("Time for a better rifle");
    EXPECT_TRUE(TutorialPopups::Instance()->IsShowingPopup());
    Back();
    EXPECT_FALSE(Popup<DialogPopup>()->IsShowing());

    // Leaving for a mission from the map counts as having been told.
    Open(MenusScreen::Missions);
    Tap("PrimaryPin");
    Tap("StartMission");
    if (Game().ShowsText("Start anyway")) Tap("StartAnyway");
    Game().Wait("Briefing/Start");
    EXPECT_TRUE(App::User().ArsenalNotify());
}

struct Prize {
    int repetitionWins;
    const char* text;
    bool givesUpgrades;
};

class StuckBeforeTheSecondCity : public MenusTest, public testing::WithParamInterface<Prize> {};

TEST_P(StuckBeforeTheSecondCity, IsHelpedOnceHoweverTheDialogIsClosed) {
    Boot({.primaryMissions = 9});
    SkipMenuTutorials();
    FirstCity().RepetitionLevels()[0].SaveInfo().NumberOfWins = GetParam().repetitionWins;
    const std::int64_t coins = App::User().SoftCurrency();
    ASSERT_TRUE(App::HelpsToReachSecondCity().ShouldGivePrizesToReachSecondCity());

    Open(MenusScreen::Missions);
    Game().ExpectText(GetParam().text);
    Back();
    EXPECT_TRUE(App::HelpsToReachSecondCity().PrizeGiven());
    const weapons::WeaponData& rifle = App::User().FirstWeapon();
    // The map points at the spec ops, or at the start once they are picked, only after the prize has been shown.
    const auto leadsToSpecOps = [] { return IsHinted(Hint::SpecialMissions) || IsHinted(Hint::StartMission); };
    if (GetParam().givesUpgrades) {
        EXPECT_EQ(App::User().SoftCurrency(), coins);
        EXPECT_GT(rifle.TotalUpgrades(), 0);
        EXPECT_TRUE(Popup<store::BuyWeaponThanks>()->IsShowing());
        Game().Frames(2);
        EXPECT_FALSE(leadsToSpecOps()) << "pointed at under the rifle's thanks";
        Back();
    } else {
        EXPECT_EQ(App::User().SoftCurrency(), coins + App::HelpsToReachSecondCity().CoinsPrizeAmount());
        EXPECT_EQ(rifle.TotalUpgrades(), 0);
    }
    Game().Frames(2);
    EXPECT_TRUE(leadsToSpecOps());

    Open(MenusScreen::Home);
    Open(MenusScreen::Missions);
    EXPECT_FALSE(Game().ShowsText(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(MenuTutorials, StuckBeforeTheSecondCity,
                         testing::Values(Prize{1, "A favour from the gunsmith", true}, Prize{12, "An advance", false}));

TEST_F(MenuTutorials, TheFirstUpgradeIsLedFromThePartToItsPriceAndThenBack) {
    Boot(Veteran);
    SkipMenuTutorials();
    App::User().SetSoftCurrency(10'000);
    Open(MenusScreen::Upgrades);
    EXPECT_TRUE(IsHinted(Hint::SelectUpgrade));
    EXPECT_FALSE(IsHinted(Hint::BuyUpgrade));
    Tap("Muzzle");
    EXPECT_FALSE(IsHinted(Hint::SelectUpgrade));
    EXPECT_TRUE(IsHinted(Hint::BuyUpgrade));

    // The end of this tutorial takes away its own hints and no other.
    MenuHints::Get().Show(Hint::MoreCurrencies);
    Tap("BuySoft");
    if (Game().ShowsText("Confirm purchase")) Tap("ConfirmSoft");
    Game().RunUntil([] { return App::User().HasMadeAnyUpgrade(); });
    Game().Frames(2);
    EXPECT_FALSE(IsHinted(Hint::BuyUpgrade));
    EXPECT_FALSE(IsHinted(Hint::SelectUpgrade));
    EXPECT_TRUE(IsHinted(Hint::BackButton));
    EXPECT_TRUE(IsHinted(Hint::MoreCurrencies));
}

// The first upgrade's tutorial is not left with its screen: an upgrade made once the player has moved on still ends it
// with the way back pointed at.
TEST_F(MenuTutorials, TheFirstUpgradesTutorialWaitsForAnUpgradeMadeElsewhere) {
    Boot(Veteran);
    SkipMenuTutorials();
    Open(MenusScreen::Upgrades);
    EXPECT_TRUE(IsHinted(Hint::SelectUpgrade));
    Back();
    Settle();
    EXPECT_FALSE(IsHinted(Hint::BackButton));

    App::User().FirstWeapon().Upgrades().SetLevel("Muzzle", 1);
    Game().Frames(2);
    EXPECT_TRUE(IsHinted(Hint::BackButton));
    EXPECT_FALSE(IsHinted(Hint::SelectUpgrade));
}

// The back key closes a dialog without its button; the gear tutorial moves on all the same, and does not stop at a
// dialog that would come back at each opening of the store.
TEST_F(MenuTutorials, TheGearDialogsMoveTheGearTutorialOnHoweverTheyAreClosed) {
    using gear::GearTutorialSteps;
    Boot({.primaryMissions = 5, .specOpsMissions = 3});
    SkipMenuTutorials();
    gear::GearManager& gears = App::GearManager();
    gears.SetCurrentTutorialStep(GearTutorialSteps::gearScreenPopUp);
    Open(MenusScreen::GearStoreMain);
    // The store asks at each of its showings: asked again while it is on its way, the introduction comes once and
    // moves the step on once.
    TutorialPopups::Instance()->ShowGearsIntroTutorial({});
    Settle();
    Game().ExpectText("Gear gives you defense points");
    Back();
    Settle();
    EXPECT_FALSE(Game().ShowsText("Gear gives you defense points"));
    EXPECT_EQ(gears.CurrentTutorialStep(), GearTutorialSteps::gearTypeSelect);

    gears.SetCurrentTutorialStep(GearTutorialSteps::afterGearBuypopUp);
    for (int time = 0; time < 2; ++time) {
        TutorialPopups::Instance()->ShowGearsOnBuyTutorial();
        Settle();
        Game().ExpectText("Your new gear is on");
        Back();
        Game().Frames(2);
        EXPECT_EQ(gears.CurrentTutorialStep(), GearTutorialSteps::finished);
        gears.SetCurrentTutorialStep(GearTutorialSteps::afterGearBuypopUp);
    }
}

TEST_F(MenuTutorials, OverloadUpgradesAreExplainedOnceOnADevice) {
    Boot(Veteran);
    SkipMenuTutorials();
    TutorialPopups::Instance()->CheckOverloadUpgradesTutorial();
    Game().Seconds(0.3);
    EXPECT_FALSE(Popup<DialogPopup>()->IsShowing());
    Settle();
    Game().ExpectText("Overload upgrades");
    Back();

    Relaunch();
    TutorialPopups::Instance()->CheckOverloadUpgradesTutorial();
    Settle();
    EXPECT_FALSE(Game().ShowsText("Overload upgrades"));
    EXPECT_EQ(Preferences::GetInt("OverloadTutorial"), 1);
}

/// A reminder that goes away without its confirm button, by the back key here, counts as declined and opens nothing;
/// confirming opens the upgrades on the silencer.
TEST_F(MenuTutorials, TheSilencerReminderOpensTheUpgradesOnlyWhenConfirmed) {
    Boot({.primaryMissions = 5, .specOpsMissions = 4});
    SkipMenuTutorials();
    profile::Profile& user = App::User();
    user.SetSelectedWeapon(&user.FirstWeapon());
    const auto remind = [this, &user] {
        user.SetHasSeenSilencerReminder(false);
        GotoMenus(MenusScreen::Home);
        Game().WaitForText("Fit a silencer");
    };
    remind();
    Back();
    Settle();
    EXPECT_EQ(analytics::LoggedEvents("SilencerReminderRejected").size(), 1U);
    EXPECT_TRUE(analytics::LoggedEvents("SilencerReminderAccepted").empty());
    EXPECT_EQ(Stack(), "Home");

    remind();
    Tap("Ok");
    Settle();
    EXPECT_EQ(analytics::LoggedEvents("SilencerReminderAccepted").size(), 1U);
    EXPECT_EQ(Stack(), "Home Upgrades");
    EXPECT_EQ(Shell().ViewPresenter().WindowFactory().Get<weapons::Upgrades>()->SelectedPartName(), "Silencer");
}

/// The Nest's first showing is a first-time-user step, logged once however often the Nest is shown.
TEST_F(MenuTutorials, TheNestsFirstShowingIsLoggedOnce) {
    Boot(Veteran);
    SkipMenuTutorials();
    App::User().SetHasSeenDezivesNestTutorial(false);
    const auto logged = [] {
        int count = 0;
        for (const JsonValue& event : analytics::LoggedEvents("catalog.games.karvex.FtueStepCompleted")) {
            if (event["parameters"]["step_name"].AsString() == "FirstTimeDezivesNest") ++count;
        }
        return count;
    };
    Open(MenusScreen::DezivesNest);
    EXPECT_TRUE(App::User().HasSeenDezivesNestTutorial());
    Open(MenusScreen::Home);
    Open(MenusScreen::DezivesNest);
    EXPECT_EQ(logged(), 1);
}

}  // namespace
}  // namespace karvex::menus
