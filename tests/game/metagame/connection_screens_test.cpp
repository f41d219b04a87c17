#include <cstdlib>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/strings.h"
#include "engine/audio/audio_listener.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/general_processing_view.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/ads/ads_mediation_wrapper.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/metagame/guard/connection_required_manager.h"
#include "game/metagame/guard/connection_required_presenter.h"
#include "game/metagame/handlers/item_handler.h"
#include "game/metagame/ui/connection_view_controller.h"
#include "game/metagame/ui/migrate_cheater.h"
#include "game/metagame/ui/operation_blocked.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/store/store.h"
#include "support/engine/engine_test.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::metagame {
namespace {

using backend::Reply;

class ConnectionScreens : public GameTest {
protected:
    ConnectionScreens() { CreateApp(); }

    backend::Backend& Server() { return Game().Server(); }
    ui::PopupFactory& Popups() {
        if (!_popups) _popups = Game().Show("ui/UiRoot")->GetComponentInChildren<ui::PopupFactory>();
        return *_popups;
    }

    void RequireConnection(bool required) {
        Server().WithWorld([&](backend::World& world) {
            world.backendConfig.Set("connectionRequiredConfig", JsonValue::Object({{"enabled", required}}));
        });
    }

    void LoseTheConnectionUntilThePopupShows() {
        RequireConnection(true);
        Connect();
        Game().Seconds(1);
        Server().SetReachable(false);
        Game().Seconds(2.8);
        EXPECT_FALSE(Game().Find("Lost"));
        Game().Wait("Lost", 0.5);
        EXPECT_FALSE(Game().Find("ConnectionRequired/Busy")) << "the busy indicator comes with the error popup";
        Game().Wait("Retry", 3.2);
        Game().Seconds(0.5);
    }

private:
    Ref<ui::PopupFactory> _popups;
};

TEST_F(ConnectionScreens, TheGuardHoldsTheGameUntilARetryFindsTheServer) {
    int pauses = 0;
    App::ConnectionRequiredManager().GameShouldBePaused.Subscribe([&] { ++pauses; });
    LoseTheConnectionUntilThePopupShows();
    EXPECT_EQ(AudioListener::Volume(), 0);
    Game().Tap("Copy");
    EXPECT_EQ(Device::Clipboard(), App::UserId());

    EXPECT_TRUE(Game().Find("ConnectionRequired/Busy/Spinner"));
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/connection_error.png");
    Game().Tap("Retry");
    Game().Seconds(0.5);
    EXPECT_FALSE(Game().Find("Retry"));
    EXPECT_TRUE(Game().Find("ConnectionRequired/Busy/Spinner")) << "while the game tries again";
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/reconnecting.png");
    Game().Seconds(3);
    EXPECT_EQ(pauses, 2) << "the popup comes back after a retry that fails";

    Server().SetReachable(true);
    Game().Tap("Retry");
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("ConnectionRequired"));
    EXPECT_EQ(AudioListener::Volume(), 1);

    // The loss and the return, each with the device's reachability, and the socket's own loss with its reason.
    std::vector<std::string> guardEvents;
    for (const JsonValue& event : analytics::LoggedEvents()) {
        const std::string id = event["event"].AsString();
        if (id.starts_with("ConnectionRequired"))
            guardEvents.push_back(id + " " + event["parameters"]["InternetReachability"].AsString());
    }
    EXPECT_EQ(guardEvents, (std::vector<std::string>{
                               "ConnectionRequiredPlayerDisconnected ReachableViaLocalAreaNetwork",
                               "ConnectionRequiredPlayerConnected ReachableViaLocalAreaNetwork",
                           }));
    const std::vector<JsonValue> socketLosses = analytics::LoggedEvents("SocketDisconnected");
    ASSERT_EQ(socketLosses.size(), 1U);
    EXPECT_EQ(socketLosses[0]["parameters"]["reason"].AsString(), "Disconnected");
    EXPECT_EQ(socketLosses[0]["parameters"]["wasConnecting"].AsString(), "False");
}

TEST_F(ConnectionScreens, ARetryAfterAnOutageLongerThanTheLimitGoesBackToTheHomeMenuButNeverTheFirstTime) {
    Server().WithWorld([&](backend::World& world) {
        world.backendConfig.Set(
            "connectionRequiredConfig",
            JsonValue::Object({{"enabled", true}, {"secondsToReturnToMenusAfterLoseConnection", 5}}));
    });
    Connect();
    Game().Seconds(1);
    int menusLoaded = 0;
    Tracked counter;
    App::MenusLoaded().Subscribe(&counter, [&] { ++menusLoaded; });
    // The guard is armed by the configuration that the first connection brings, so the first connection that it
    // sees is the one after this outage of some 7 s.
    for (const int expected : {0, 1}) {
        SCOPED_TRACE(expected);
        Server().SetReachable(false);
        Game().Wait("Retry", 10);
        Game().Seconds(0.5);
        Server().SetReachable(true);
        Game().Tap("Retry");
        Game().Seconds(4);
        EXPECT_FALSE(Game().Find("ConnectionRequired/Retry"));
        EXPECT_EQ(menusLoaded, expected);
    }
}

// The copied notice runs its whole course once: a second press copies the id again but does not start it over.
TEST_F(ConnectionScreens, ASecondCopyDuringTheCopiedNoticeCopiesAgainWithoutRestartingIt) {
    LoseTheConnectionUntilThePopupShows();
    const Ref<Label> warning = Game().Find("Info/Warning")->GetComponent<Label>();
    ASSERT_TRUE(warning);
    const std::string warningText = ToUpper(localization::Localization::Get("OptionsDontShareYourUserIdLabel"));
    const std::string copiedText = ToUpper(localization::Localization::Get("CopiedToClipboard"));
    EXPECT_EQ(warning->Text(), warningText);

    Game().Tap("Copy");
    Game().Seconds(1.2);  // faded out, changed, faded in: now holding
    EXPECT_EQ(warning->Text(), copiedText);
    Device::SetClipboard("");
    Game().Tap("Copy");
    EXPECT_EQ(Device::Clipboard(), App::UserId());
    Game().Seconds(1.6);  // 2.8 s after the first press; a restarted notice would still say it was copied
    EXPECT_EQ(warning->Text(), warningText);
}

// Putting the guard's screens away while the error popup is up brings the sound back and drops the splash image; the
// next popup makes a new one.
TEST_F(ConnectionScreens, ThePresenterPutAwayUnderItsPopupGivesTheSoundBackAndDropsItsSplash) {
    LoseTheConnectionUntilThePopupShows();
    const Ref<SceneObject> guard = Game().Find("ConnectionRequired");
    ASSERT_TRUE(guard);
    const Ref<ConnectionRequiredPresenter> presenter = guard->GetComponent<ConnectionRequiredPresenter>();
    const Ref<SceneObject> splash(&guard->GetTransform().GetChild(0).GetSceneObject());
    EXPECT_EQ(splash->Name(), "ConnectionSplash(Clone)");
    EXPECT_EQ(AudioListener::Volume(), 0);

    guard->SetActive(false);
    Game().Frames(1);
    EXPECT_FALSE(splash) << "destroyed";
    EXPECT_EQ(AudioListener::Volume(), 1);

    guard->SetActive(true);
    presenter->ShowConnectionErrorPopup({"Lost", "Try again", "Retry", "Help"});
    Game().Frames(1);
    EXPECT_EQ(guard->GetTransform().GetChild(0).GetSceneObject().Name(), "ConnectionSplash(Clone)");
    EXPECT_TRUE(guard->GetTransform().GetChild(0).GetSceneObject().ActiveSelf());
    EXPECT_EQ(AudioListener::Volume(), 0);
}

// The help button is always offered; without a help centre to open, a tap only logs that none is configured.
TEST_F(ConnectionScreens, TheErrorPopupOffersHelpAndOpensTheHelpCentre) {
    LoseTheConnectionUntilThePopupShows();
    Game().Tap("Help");
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().Find("Retry")) << "this device has no help centre, and the popup stays";

    Settings::Override("device", R"({"helpCenterUrl": "https://help.example/karvex"})");
    std::vector<std::string> opened;
    Desktop::Attach({.openUrl = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    }});
    Game().Tap("Retry");
    Game().Wait("Help", 4);
    Game().Tap("Help");
    EXPECT_THAT(opened, testing::ElementsAre("https://help.example/karvex"));
    EXPECT_TRUE(Game().Find("Retry")) << "the popup stays";
}

TEST_F(ConnectionScreens, SwitchingTheGuardOffTakesItsPopupAway) {
    LoseTheConnectionUntilThePopupShows();
    RequireConnection(false);
    Server().SetReachable(true);
    Connect();
    App::BackendRemoteConfig().FetchConfig();
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("ConnectionRequired"));
    EXPECT_EQ(AudioListener::Volume(), 1);
}

// A short outage resumes where the player was; one longer than the configured minute sends the game to the home menu.
// The first connection that the guard hears counts as the start of the session, so it is made and lost once first.
class Outage : public ConnectionScreens, public testing::WithParamInterface<double> {};

TEST_P(Outage, ARetryAfterALongOneGoesBackToTheMenus) {
    const double outage = GetParam();
    int menusLoads = 0;
    App::MenusLoaded().Subscribe([&] { ++menusLoads; });
    RequireConnection(true);
    Connect();
    Game().Seconds(1);
    Server().SetReachable(false);
    Game().Seconds(1);
    Server().SetReachable(true);
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 10));
    Game().Seconds(1);
    ASSERT_FALSE(Game().Find("ConnectionRequired"));

    Server().SetReachable(false);
    Game().Wait("Retry", 8);
    Game().Seconds(outage - 6.5);
    Server().SetReachable(true);
    Game().Tap("Retry");
    EXPECT_TRUE(Game().RunUntil([&] { return !Game().Find("ConnectionRequired"); }, 30));
    EXPECT_EQ(menusLoads, outage > 60 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(ConnectionScreens, Outage, testing::Values(40.0, 75.0));

TEST_F(ConnectionScreens, TheResyncPopupTellsHowReconnectingEnded) {
    const MetagameConnectionViewController controller(Popups().GetLazy<MetagameConnectionPopupView>());
    Connect();
    Server().Script("metagame.itemHandler.equipGear", Reply::Refuse("KVX-500"));
    ItemHandler items(App::MetagameCommunication());

    items.EquipGear("hat");
    Game().Seconds(1);
    Game().ExpectText("Progress synced");
    Game().Seconds(2);
    EXPECT_FALSE(Game().Find("MetagameConnectionPopupView"));

    Server().Script("metagame.playerHandler.authenticate", Reply::Refuse("KVX-500"));
    items.EquipGear("hat");
    Game().Seconds(4.5);
    Game().ExpectText("Syncing your progress");
    // The spinner turns in the look of the device's platform.
    EXPECT_TRUE(Game().Find("LoadingCircle/Android"));
    EXPECT_FALSE(Game().Find("LoadingCircle/Ios"));
    Game().Screenshot("/tmp/resync_spinner.png");
    Game().Seconds(1);
    Game().ExpectText("Could not sync");
}

TEST_F(ConnectionScreens, AFailureJustAfterAResultKeepsTheResyncPopupForItsOwnOutcome) {
    const MetagameConnectionViewController controller(Popups().GetLazy<MetagameConnectionPopupView>());
    Connect();
    Server().Script("metagame.itemHandler.equipGear", Reply::Refuse("KVX-500"));
    ItemHandler items(App::MetagameCommunication());
    items.EquipGear("hat");
    Game().Seconds(1);
    Game().ExpectText("Progress synced");

    // The connection stays up, so this resynchronisation can only give up.
    App::MetagameStatus().CriticalRouteFailed();
    Game().Seconds(2.5);
    Game().ExpectText("Syncing your progress");
    Game().Seconds(3);
    Game().ExpectText("Could not sync");
    Game().Seconds(2.5);
    EXPECT_FALSE(Game().Find("MetagameConnectionPopupView"));
}

// Disposed with the menus, the two controllers leave the status and the store: a later failure shows nothing.
TEST_F(ConnectionScreens, DisposedConnectionControllersNoLongerAnswerTheStatusOrTheStore) {
    MetagameConnectionViewController resync(Popups().GetLazy<MetagameConnectionPopupView>());
    MetagameOperationBlockedViewController blocked(Popups().GetLazy<ui::GeneralProcessingView>(),
                                                   Popups().GetPreloaded<menus::ButtonDialogPopup>());
    Connect();
    resync.Dispose();
    blocked.Dispose();

    App::MetagameStatus().CriticalRouteFailed();
    Server().SetReachable(false);
    App::Store().PurchaseFailedMetagameIsOffline(store::Currency::Hard);
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("MetagameConnectionPopupView"));
    EXPECT_EQ(Game().Tree(), "");
}

TEST_F(ConnectionScreens, AGemPurchaseOfflineOffersToRetryUntilTheConnectionIsBack) {
    const MetagameOperationBlockedViewController controller(Popups().GetLazy<ui::GeneralProcessingView>(),
                                                            Popups().GetPreloaded<menus::ButtonDialogPopup>());
    Server().SetReachable(false);
    App::Store().PurchaseFailedMetagameIsOffline(store::Currency::Hard);
    Game().Seconds(3.5);
    Game().ExpectText("Reconnecting");
    Game().Seconds(1.5);
    Game().ExpectText("Play offline");

    Server().SetReachable(true);
    Game().Tap("Ok");
    Game().Seconds(1);
    Game().ExpectText("Connected");
    Game().Seconds(5);
    EXPECT_EQ(Game().Tree(), "");

    // Every step is reported, and from the dialog on under the interaction that the dialog opened.
    std::vector<std::string> steps;
    std::vector<std::string> interactions;
    for (const JsonValue& event : analytics::LoggedEvents()) {
        const std::string id = event["event"].AsString();
        if (id.find("Feedback") == std::string::npos && id.find("Clicked") == std::string::npos &&
            id != "BossDialogPopupShow")
            continue;
        steps.push_back(id);
        interactions.push_back(event["parameters"]["interactionId"].AsString());
    }
    EXPECT_EQ(steps,
              (std::vector<std::string>{"ConnectingFeedbackShow", "BossDialogPopupShow", "RetryConnectionClicked",
                                        "ConnectingFeedbackShow", "ConnectedFeedbackShow"}));
    ASSERT_EQ(interactions.size(), 5u);
    EXPECT_EQ(interactions[0], "");
    EXPECT_NE(interactions[1], "");
    for (std::size_t i = 2; i < interactions.size(); ++i) EXPECT_EQ(interactions[i], interactions[1]);
}

TEST_F(ConnectionScreens, ATapOnABlockedPartOfflineTriesTheServerAgainInFrontOfThePlayer) {
    Popups();
    const Ref<SceneObject> blocker = Game().Show("metagame/BlockMetagameOperation");
    ASSERT_TRUE(blocker);
    Server().SetReachable(false);
    // Its subscriptions follow it: switched off and on again, one tap still makes one attempt.
    blocker->SetActive(false);
    blocker->SetActive(true);
    const Ref<Button> overlay = blocker->GetComponentInChildren<Button>(true);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->GetSceneObject().ActiveSelf()) << "offline, the overlay covers the part";
    overlay->Click();
    Game().Seconds(0.5);
    Game().ExpectText("Reconnecting");
    Game().Seconds(4);
    Game().ExpectText("Play offline");

    Server().SetReachable(true);
    // Here the blocker lies over the whole screen, the dialog included, so its button is pressed from the code.
    const Ref<SceneObject> retry = Game().Find("ButtonDialogPopup(Clone)/Frame/Buttons/Ok");
    ASSERT_TRUE(retry);
    retry->GetComponent<Button>()->Click();
    Game().Seconds(1);
    Game().ExpectText("Connected");
    EXPECT_FALSE(overlay->GetSceneObject().ActiveSelf()) << "connected, the part is free again";
    Game().Seconds(3);
    overlay->Click();
    Game().Seconds(0.5);
    EXPECT_EQ(Game().Tree().find("Reconnecting"), std::string::npos) << "a tap while connected tries nothing";
}

TEST_F(ConnectionScreens, ABlockerPlacedWithoutEitherGroupStillTriesTheServerOnATap) {
    Popups();
    SceneObject& blocker = SceneObject::Create("Blocker");
    SceneObject& overlay = SceneObject::Create("Overlay", blocker.GetTransform());
    const Ref<Button> button = &overlay.AddComponent<Button>();
    Server().SetReachable(false);
    blocker.AddComponent<BlockMetagameOperationUi>();
    button->Click();
    Game().Seconds(0.5);
    Game().ExpectText("Reconnecting");
}

TEST_F(ConnectionScreens, ASuspendedPlayerKeepsTheirGameUnlessTheServerAcceptsANewOne) {
    Popups().GetSceneObject().AddComponent<MigrateCheaterViewController>();
    const std::string userId = App::UserId();
    Server().Script("metagame.playerHandler.authenticate",
                    Reply::Refuse("KVX-AUTH-003", JsonValue::Object({{"ban_reason", "Impossible shots"}})));
    Server().Script("metagame.historyIDCheaterHandler.reportUserIDChange", Reply::Refuse("KVX-500"));
    App::MetagameConnection().Connect();
    Game().Seconds(1);
    Game().ExpectText("Reason: Impossible shots");

    Game().Tap("NewGame");
    Game().Seconds(0.5);
    Game().Tap("Yes");
    Game().Seconds(0.5);
    Game().ExpectText("Connection error");
    EXPECT_EQ(App::UserId(), userId);
}

// A player whom the server bans while they play is told why when the game next connects, from what the server keeps.
TEST_F(ConnectionScreens, APlayerThatTheServerBansIsToldWhyAtTheNextConnection) {
    Popups().GetSceneObject().AddComponent<MigrateCheaterViewController>();
    Connect();
    Server().WithWorld([](backend::World& world) {
        world.records["bans"].insert_or_assign(
            App::UserIdWithDashes(),
            JsonValue::Object({{"bannedUntil", world.UnixNow() + 3 * 24 * 3600}, {"reason", "Impossible shots"}}));
    });
    Server().DropConnections();
    Game().Seconds(2);
    Game().ExpectText("Reason: Impossible shots");
    EXPECT_FALSE(App::MetagameStatus().IsConnected());
}

// The time left of a suspension is written in days and hours, both always, and never under an hour.
TEST_F(ConnectionScreens, ASuspensionShowsItsTimeLeftInDaysAndHoursAndAtLeastOneHour) {
    Popups().GetSceneObject().AddComponent<MigrateCheaterViewController>();
    struct Case {
        long long secondsLeft;
        const char* shown;
    };
    for (const Case& ban : {Case{30 * 60, "Time left: 00d 01h"}, Case{-5 * 60, "Time left: 00d 01h"},
                            Case{(2 * 24 + 5) * 3600 + 30, "Time left: 02d 05h"}}) {
        SCOPED_TRACE(ban.secondsLeft);
        const long long until = core::DeviceUtcNow().ToUnixSeconds() + ban.secondsLeft;
        Server().Script("metagame.playerHandler.authenticate",
                        Reply::Refuse("KVX-AUTH-003", JsonValue::Object({{"banned_until", std::to_string(until)},
                                                                         {"ban_reason", "Impossible shots"}})));
        App::MetagameConnection().Connect();
        Game().Seconds(1);
        Game().ExpectText(ban.shown);
        Game().ExpectText("Reason: Impossible shots");
    }
}

// Customer support is offered to a paying player only, whether or not a help centre is set up on this device.
TEST_F(ConnectionScreens, OnlyAPayingPlayerIsOfferedCustomerSupportOnTheBanPopup) {
    Popups().GetSceneObject().AddComponent<MigrateCheaterViewController>();
    Server().Script("metagame.playerHandler.authenticate",
                    Reply::Refuse("KVX-AUTH-003", JsonValue::Object({{"ban_reason", "Impossible shots"}})));
    auto& ads = dynamic_cast<ads::AdsMediationWrapper&>(App::Ads());
    for (const bool paying : {false, true}) {
        SCOPED_TRACE(paying);
        ads.Load(core::SaveObject().Set("PayingUser", paying), core::SaveDocument());
        ASSERT_EQ(App::Ads().PayingUser(), paying);
        App::MetagameConnection().Connect();
        Game().Seconds(1);
        Game().ExpectText("Reason: Impossible shots");
        ASSERT_TRUE(Game().Find("Buttons/Appeal"));
        EXPECT_TRUE(Game().Find("Buttons/NewGame"));
        EXPECT_EQ(bool(Game().Find("Buttons/Support")), paying);
        Game().Tap("Close");
        Game().Seconds(1);
    }
}

// In a mission, the error popup waits for the kill cam: shown 2 s after it ends, or 8 s after the popup was due when it
// is still running then.
class GuardInAMission : public GameTest, public testing::WithParamInterface<bool> {};

TEST_P(GuardInAMission, TheErrorPopupWaitsForTheKillCam) {
    const bool killCamEnds = GetParam();
    Boot({.primaryMissions = 3});
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("connectionRequiredConfig", JsonValue::Object({{"enabled", true}}));
    });
    App::BackendRemoteConfig().FetchConfig();
    Game().Seconds(1);
    Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
    StartFromTheBriefing();
    level::LevelController& mission = *level::LevelController::Instance();

    // The guard counts real time, which the kill cam's slow motion does not slow.
    Game().Server().SetReachable(false);
    Game().Wait("ConnectionRequired/Lost", 5);
    const double due = Time::RealtimeSinceStartupAsDouble() + 3;
    mission.SetState(level::LevelController::LevelState::KillCam);
    if (killCamEnds) {
        ASSERT_TRUE(Game().RunUntil([&] { return Time::RealtimeSinceStartupAsDouble() >= due + 1; }, 10));
        mission.SetState(level::LevelController::LevelState::Sniping);
    }
    const double popupAt = due + (killCamEnds ? 1 + 2 : 8);
    ASSERT_TRUE(Game().RunUntil([&] { return bool(Game().Find("ConnectionRequired/Popup")); }, 20));
    EXPECT_NEAR(Time::RealtimeSinceStartupAsDouble(), popupAt, 0.5);
}

INSTANTIATE_TEST_SUITE_P(ConnectionScreens, GuardInAMission, testing::Bool());

// After the attempts have given up, a game left on the home screen stays offline with the server back: the next
// screen that the player opens asks the server for its data, and so tries again.
TEST_F(ConnectionScreens, TheBanPopupOpensTheAppealPageAndClosesOnlyByItsOwnButton) {
    Popups().GetSceneObject().AddComponent<MigrateCheaterViewController>();
    Server().Script("metagame.playerHandler.authenticate",
                    Reply::Refuse("KVX-AUTH-003", JsonValue::Object({{"ban_reason", "Impossible shots"}})));
    App::MetagameConnection().Connect();
    Game().Seconds(1);
    Game().ExpectText("Reason: Impossible shots");

    std::vector<std::string> opened;
    Desktop::Attach({.openUrl = [&](const std::string& url) { return opened.push_back(url), true; }});
    Game().Tap("Appeal");
    Desktop::Attach({});
    EXPECT_EQ(opened, std::vector<std::string>{App::AppealURL()});
    Game().ExpectText("Reason: Impossible shots");

    Game().Tap("Close");
    Game().Seconds(1);
    EXPECT_EQ(Game().Tree().find("Impossible shots"), std::string::npos);
}

class ComingBack : public GameTest {};

// Once the attempts have given up, the game stays offline, though the server is back and the screens the player opens
// send their requests, until it is asked to connect: here by coming back to the game.
TEST_F(ComingBack, OnceTheAttemptsHaveGivenUpOnlyAResumeTriesTheServerAgain) {
    Boot(Veteran);
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 30));
    Game().Server().SetReachable(false);
    Game().Seconds(45);
    ASSERT_EQ(analytics::LoggedEvents("ConnectionGaveUp").size(), 1U);
    Game().Server().SetReachable(true);
    Game().Seconds(60);
    EXPECT_FALSE(App::MetagameStatus().IsConnected());

    GotoMenus(menus::MenusScreen::Arsenal);
    EXPECT_FALSE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 5));
    Game().Pause();
    Game().Resume();
    EXPECT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 5));
}

using ConnectionRequiredSettings = EngineTest;

TEST_F(ConnectionRequiredSettings, ASectionFillsWhatItLeavesOutAndNoSectionLeavesTheGuardOffAtZero) {
    PublishBackendSections(
        JsonValue::Parse(R"({"connectionRequiredConfig": {"enabled": true, "secondsToShowFailScreen": 5}})"));
    EXPECT_TRUE(ConnectionRequiredManager::IsInternetConnectionRequired());
    EXPECT_EQ(ConnectionRequiredManager::SecondsForShowConnectionFailScreen(), 5);
    EXPECT_EQ(ConnectionRequiredManager::SecondsForConnectionErrorPopup(), 3);
    EXPECT_EQ(ConnectionRequiredManager::SecondsForConnectionErrorFirstSession(), 9);
    EXPECT_EQ(ConnectionRequiredManager::SecondsForConnectionErrorForReturnToMenus(), 60);

    PublishBackendSections(JsonValue::Object());
    EXPECT_FALSE(ConnectionRequiredManager::IsInternetConnectionRequired());
    EXPECT_EQ(ConnectionRequiredManager::SecondsForShowConnectionFailScreen(), 0);
    EXPECT_EQ(ConnectionRequiredManager::SecondsForConnectionErrorPopup(), 0);
    EXPECT_EQ(ConnectionRequiredManager::SecondsForConnectionErrorFirstSession(), 0);
    EXPECT_EQ(ConnectionRequiredManager::SecondsForConnectionErrorForReturnToMenus(), 0);
}

}  // namespace
}  // namespace karvex::metagame
