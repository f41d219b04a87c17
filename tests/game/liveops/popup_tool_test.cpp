/*
 * Runs the popup tool inside the whole game against the test server, from the fetched rules to the
 * popup on screen and the action its button hands over. Open puts the sample rules on the server,
 * fetches them and returns once both popups are stored. From there a test lets the rules show
 * popups on the home screen, or opens without triggers and calls ShowPopup itself. Showing and
 * closing take frames, so tests run the game until the visible id changes and only then look at
 * texts, files, requests and logged events. The server's records and the popup folders outlast a
 * Relaunch, which several tests rely on.
 */
#include <filesystem>
#include <optional>

#include "backend/backend.h"
#include "backend/routes/tournament.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/device/device.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/video/video_player.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/liveops/native_view_controller.h"
#include "game/liveops/popup_controller.h"
#include "game/liveops/popup_data.h"
#include "game/liveops/popup_scheduler.h"
#include "game/liveops/popup_store.h"
#include "game/liveops/popup_tool.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/offers/banners/startup_banners_popup.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/remoteconfig/eligibility_tool.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::liveops {
namespace {

namespace fs = std::filesystem;

class LiveOpsPopups : public GameTest {
protected:
    /// A veteran in the menus, with the sample rules that show "welcome" and then "tournament_week" on the home screen;
    /// without `triggers`, the rules only name the popups, to be fetched.
    void Open(bool triggers = true) {
        Boot(Veteran);
        JsonValue script;
        Game().Server().WithWorld([&](backend::World& world) { script = world.Content("backend/popups/play.json"); });
        // The offer popup of the sample rules has tests of its own.
        JsonValue rules = script.At(1)["setRecord"];
        JsonValue value = rules["value"];
        JsonValue actions = JsonValue::Array();
        // Keeps the actions whose payload does not mention the offer popup. Those left still name
        // the popups to download, which is why emptying the triggers below stops the showing but
        // not the fetching.
        for (const JsonValue& action : value["actions"].Items()) {
            if (action["payload"].AsString().find("spring_offer") == std::string::npos) actions.Append(action);
        }
        value.Set("actions", actions);
        if (!triggers) value.Set("triggers", JsonValue::Array());
        rules.Set("value", value);
        // The script is rebuilt from its first entry as it stands and the edited rules as its
        // second.
        script = JsonValue::Array({script.At(0), JsonValue::Object({{"setRecord", rules}})});
        Game().Server().RunScript(script);
        App::BackendRemoteConfig().FetchConfig();
        // Both popups must be on the store's list before a test goes on, since a show or a file
        // check could otherwise run ahead of the download. A failure here ends this helper, not
        // the test that called it.
        ASSERT_TRUE(Game().RunUntil([] { return Ready("welcome") && Ready("tournament_week"); }));
    }

    // Looked up on each call and not kept, because tests relaunch the game. It may be null, which
    // the two helpers below take as "not ready" and "nothing visible".
    static PopupTool* Tool() { return App::EligibilityToolManager().GetPopupTool(); }

    static bool Ready(const std::string& id) {
        return Tool() && Tool()->Resources() && Tool()->Resources()->IsPopupIdOnList(id);
    }

    // Empty when no popup shows, but also while there is no tool or scheduler, so right after a
    // launch an empty answer does not prove that the tool is running.
    static std::string Visible() {
        return Tool() && Tool()->GetScheduler() ? Tool()->GetScheduler()->VisiblePopupId() : "";
    }

    /// What a tap on the popup's button with that text does.
    void Click(std::string_view text) {
        const Ref<SceneObject> root = Game().Find("Popup canvas");
        ASSERT_TRUE(root);
        for (Button* button : root->GetComponentsInChildren<Button>()) {
            for (Label* label : button->GetSceneObject().GetComponentsInChildren<Label>()) {
                // Ends the search at the first match: the click may close the popup whose buttons
                // are being walked.
                if (label->Text() == text) return button->Clicked();
            }
        }
        FAIL() << "no button says " << text;
    }

    fs::path Folder(const std::string& id) { return Game().DataPath() / "_popupTool" / id; }

    // The count runs on across a Relaunch, so a test compares it with an earlier reading to see
    // what was fetched in between.
    std::size_t ImageRequests() { return Game().Server().Requests("GET /popups/images/").size(); }
};

TEST_F(LiveOpsPopups, ARuleShowsTheDownloadedPopupOverHomeAndTheNextFollowsItsClose) {
    Open();
    // The marker file holds a single zero byte. The count is spelled out because a string made
    // from the literal "\0" would be empty.
    EXPECT_EQ(ReadFile(Folder("welcome") / "done.bin"), std::string(1, '\0'));
    EXPECT_TRUE(FileExists(Folder("welcome") / "welcome_banner.png"));
    const std::string page = ReadFile(Folder("welcome") / "index.html");
    // The stored page points at the picture by its bare file name, next to it in the same folder,
    // and has no "{{" marker left to fill in.
    EXPECT_NE(page.find("src=\"welcome_banner.png\""), std::string::npos) << page;
    EXPECT_EQ(page.find("{{"), std::string::npos);

    GotoMenus(menus::MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([] { return Visible() == "welcome"; }));
    Game().Seconds(0.5);
    Game().ExpectText("Winter operations are open");
    Game().Screenshot("/tmp/liveops_welcome.png");

    // The first popup is closed with the key and the second with its own button, so that the two
    // dismissal reasons checked at the end differ.
    Game().PressKey(Key::Escape);
    ASSERT_TRUE(Game().RunUntil([] { return Visible().empty(); }, 1));
    ASSERT_TRUE(Game().RunUntil([] { return Visible() == "tournament_week"; }, 5)) << "the second one follows";
    Game().Seconds(0.5);
    Game().ExpectText("This week's tournament");
    Game().ExpectText("Ends in");
    Game().Screenshot("/tmp/liveops_timer.png");

    const Ref<SceneObject> timerObject = Game().Find("timer");
    ASSERT_TRUE(timerObject);
    const auto* timer = timerObject->GetComponent<Timer>().Get();
    ASSERT_TRUE(timer);
    const float left = timer->TimeLeft();
    // It counts down to the end of the tournament's week under way, whatever day it is served on.
    std::optional<backend::TournamentWeek> week;
    Game().Server().WithWorld([&](backend::World& world) { week = backend::CurrentTournamentWeek(world); });
    ASSERT_TRUE(week);
    // The timer was read a little before the clock is, and it moves in steps of a second, hence
    // the tolerance of two seconds.
    EXPECT_NEAR(left, (week->end - core::DeviceUtcNow()).TotalSeconds(), 2);
    EXPECT_EQ(week->end.DayOfWeek(), DayOfWeek::Monday);
    Game().Seconds(2);
    // Two seconds of play must take off two whole steps: a reading of 5000 becomes 4998, give or
    // take a hundredth.
    EXPECT_NEAR(timer->TimeLeft(), left - 2, 0.01f) << "it counts down once a second";

    Click("X");
    ASSERT_TRUE(Game().RunUntil([] { return Visible().empty(); }, 1));
    Game().Frames(2);

    const auto dismissed = analytics::LoggedEvents("popuptool:popup-dismissed");
    // Fatal on a wrong count, because the lines below index both entries. They come in the order
    // of closing: the key first, then the button.
    ASSERT_EQ(dismissed.size(), 2u);
    EXPECT_EQ(dismissed[0]["parameters"]["reason"].AsString(), "dismissed-by-external-close");
    EXPECT_EQ(dismissed[1]["parameters"]["reason"].AsString(), "dismissed-by-close-button");
    EXPECT_EQ(dismissed[1]["parameters"]["renderer"].AsString(), "NativeViewController");
    EXPECT_EQ(analytics::LoggedEvents("popuptool:show-popups-success").size(), 2u);
}

/// The game hands the tool a logger that discards everything, and the tool's own lines go nowhere else.
TEST_F(LiveOpsPopups, TheToolsOwnLinesGoOnlyToTheLoggerItIsGiven) {
    std::vector<std::string> lines;
    // Attached before Open, which starts the tool and stores the popups; a later listener would
    // miss the lines written meanwhile.
    const LogListener listener([&](LogLevel, std::string_view line) {
        if (line.find("popup downloaded") != std::string_view::npos ||
            line.find("Using cache size") != std::string_view::npos)
            lines.emplace_back(line);
    });
    Open(false);
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(LiveOpsPopups, ARelaunchReusesTheStoredCopyUntilTheVersionChanges) {
    Open(false);
    const std::size_t fetched = ImageRequests();
    EXPECT_EQ(fetched, 5u) << "three pictures of the first, two of the second";

    Relaunch();
    App::BackendRemoteConfig().FetchConfig();
    ASSERT_TRUE(Game().RunUntil([] { return Ready("welcome") && Ready("tournament_week"); }));
    EXPECT_EQ(ImageRequests(), fetched) << "nothing is fetched again for the same version";
    // The rules have no triggers here, so the popup is shown by hand. It proves that the stored
    // copy can still be displayed and is not merely listed.
    Tool()->ShowPopup("welcome", {});
    ASSERT_TRUE(Game().RunUntil([] { return Visible() == "welcome"; }));
    Game().Seconds(0.5);
    Game().ExpectText("Winter operations are open");

    // Only the version id changes, while the page and its pictures stay the same, so the id alone
    // decides whether a stored copy is still good.
    Game().Server().WithWorld(
        [](backend::World& world) { world.records["popups"]["welcome"].Set("configVersionZeroId", "welcome-2"); });
    Relaunch();
    App::BackendRemoteConfig().FetchConfig();
    ASSERT_TRUE(Game().RunUntil([] { return Ready("welcome"); }));
    // With 5 requests before, the total becomes 8: the three pictures of "welcome" are fetched
    // again, and the two of "tournament_week", whose version is unchanged, are not.
    EXPECT_EQ(ImageRequests(), fetched + 3) << "a new version is fetched whole";
}

/// A call to action of the game's own scheme closes the popup and reaches the game's executor, which logs it and opens
/// nothing: it is no deep link.
TEST_F(LiveOpsPopups, ACallToActionClosesThePopupAndIsOnlyLoggedByTheGame) {
    Open();
    GotoMenus(menus::MenusScreen::Home);
    std::vector<std::string> executed;
    const LogListener listener([&](LogLevel, std::string_view line) {
        if (line.starts_with("ExecutePopupAction - ")) executed.emplace_back(line);
    });
    ASSERT_TRUE(Game().RunUntil([] { return Visible() == "welcome"; }));
    Game().Seconds(0.5);
    Click("Let's go");
    ASSERT_TRUE(Game().RunUntil([] { return Visible().empty(); }, 1));
    // The popup may be gone before its action has been handed over and logged, so both the game's
    // two lines and the analytics event are awaited here.
    ASSERT_TRUE(Game().RunUntil(
        [&] { return executed.size() == 2 && !analytics::LoggedEvents("popuptool:cta-popups-success").empty(); }, 3));
    EXPECT_EQ(executed, (std::vector<std::string>{"ExecutePopupAction - action.Name:  play",
                                                  "ExecutePopupAction - action.Metadata:  {}"}));
    const auto success = analytics::LoggedEvents("popuptool:cta-popups-success");
    ASSERT_EQ(success.size(), 1u);
    EXPECT_EQ(success[0]["parameters"]["scheme"].AsString(), "kvx17958337");
    EXPECT_EQ(success[0]["parameters"]["path"].AsString(), "play");
    EXPECT_TRUE(analytics::LoggedEvents("DeepLinkOpenEvent").empty());
    const Ref<menus::MenusUiControl> shell = menus::MenusUiControl::Find();
    ASSERT_TRUE(shell);
    // Together with the missing deep link event, the unchanged screen shows that the action led
    // nowhere.
    EXPECT_EQ(shell->CurrentScreenType(), menus::MenusScreen::Home);
}

/// At every launch, and however soon after the popup shows, its button closes it and hands its action to the game.
TEST_F(LiveOpsPopups, TheCallToActionReachesTheGameAtEveryLaunchHoweverSoonItIsTapped) {
    Open();
    int executed = 0;
    // Compares the whole line, so the metadata line that goes with each action is not counted and
    // one tap adds exactly one.
    const LogListener listener([&](LogLevel, std::string_view line) {
        if (line == "ExecutePopupAction - action.Name:  play") ++executed;
    });
    for (const double wait : {0.0, 0.05, 0.5, 2.5, 6.0}) {
        // The rules show the popup once a day.
        Game().Clock().Advance(86400);
        // The new launch finds a day gone by. Without the step of the clock, a later pass of the
        // loop would wait for a popup that has already had its showing for the day.
        Relaunch();
        // The tournament's week may come first: the player closes it.
        ASSERT_TRUE(Game().RunUntil([] { return !Visible().empty(); }, 20)) << wait;
        if (Visible() == "tournament_week") {
            Game().Seconds(0.5);
            Click("X");
        }
        ASSERT_TRUE(Game().RunUntil([] { return Visible() == "welcome"; }, 20)) << wait;
        Game().Seconds(wait);
        // Taken anew in each pass: the tap must add exactly one action to those of the earlier
        // launches, so a lost action and a doubled one both fail.
        const int before = executed;
        Click("Let's go");
        // Not fatal, so that the remaining waits are still tried and the message tells which of
        // them went wrong.
        EXPECT_TRUE(Game().RunUntil([&] { return Visible().empty() && executed == before + 1; }, 8))
            << "tapped " << wait << " s after it showed";
    }
}

/// The start-up banner of a new day and the live-ops popups of the home screen take turns, and neither opens over the
/// other.
TEST_F(LiveOpsPopups, TheStartUpBannerAndTheLiveOpsPopupsShowOneAtATime) {
    Open();
    // Far enough in the campaign for the banners.
    SkipTo({.primaryMissions = 12, .specOpsMissions = 1});
    menus::SkipMenuTutorials();
    // The relaunched game starts from the save, so the skipped missions and tutorials have to be
    // written out first.
    App::ForceSaveGame();
    Game().Clock().Advance(86400);
    Relaunch();
    bool bannerShown = false;
    bool popupShown = false;
    bool together = false;
    // Gives up after 2400 frames. It ends sooner once both kinds have been seen and no live-ops
    // popup is left open.
    for (int frame = 0; frame < 60 * 40 && !(bannerShown && popupShown && Visible().empty()); ++frame) {
        // Searched for on every frame, since the banner popup may not exist yet or may already be
        // gone.
        const Ref<offers::StartupBannersPopup> banners = FindObjectOfType<offers::StartupBannersPopup>();
        const bool banner = banners && banners->IsShowing();
        const bool popup = !Visible().empty();
        // Stays true once set, so a single frame with both open is enough to fail the test.
        together = together || (banner && popup);
        bannerShown = bannerShown || banner;
        popupShown = popupShown || popup;
        // Each is read for a moment, then closed.
        if (frame % 60 == 59) {
            // Runs on every 60th frame only, and closes a popup only when it is alone. Closing is
            // what gives the other one its turn.
            if (banner && !popup) banners->Dismiss(false);
            if (popup && !banner) Click("X");
        }
        Game().Frames(1);
    }
    EXPECT_TRUE(bannerShown);
    EXPECT_TRUE(popupShown);
    EXPECT_FALSE(together) << "one opened over the other";
}

/// A web link opens outside the game as the popup gave it: its pairs are decoded to be read and encoded again to be
/// opened, so that an escaped "&" stays inside its value and an escaped space stays escaped.
TEST_F(LiveOpsPopups, AWebLinkOpensOutsideTheGameWithEachValueWhole) {
    Open(false);
    Game().Server().WithWorld([](backend::World& world) {
        // Starts from the record of "welcome", so that the fields not set here keep values the
        // tool can work with. The result is stored under a new id, with a version id of its own.
        JsonValue record = world.records["popups"]["welcome"];
        record.Set("configVersionZeroId", "news-1");
        record.Set("html",
                   "<html><head><style>body { font-family: roboto; } .cta { position: absolute; left: 20%; top: 40%; "
                   "width: 60%; height: 20%; }</style></head><body><a class=\"cta\" "
                   "href=\"https://news.karvex.example:8443/spring%20ops/?tag=rifles%26scopes&q=two%20words\">Read "
                   "the news</a></body></html>");
        world.records["popups"]["news"] = record;
    });
    std::vector<std::string> opened;
    // Takes the place of opening a browser: the address is recorded, and the comma expression then
    // returns true to report it as opened.
    Desktop::Attach({.openUrl = [&](const std::string& url) { return opened.push_back(url), true; }});
    // No rule names "news", so the tool is told to fetch it; the same is done for the made-up
    // popups of the tests below.
    Tool()->UpdatePopupList({"news"});
    ASSERT_TRUE(Game().RunUntil([] { return Ready("news"); }));
    Tool()->ShowPopup("news", {});
    ASSERT_TRUE(Game().RunUntil([] { return Visible() == "news"; }));
    Game().Seconds(0.5);
    Click("Read the news");
    ASSERT_TRUE(Game().RunUntil([] { return Visible().empty(); }, 1));
    // The attached function writes to a local list of this test, so it is detached before that
    // list goes away.
    Desktop::Attach({});
    ASSERT_EQ(opened.size(), 1u);
    // The value "rifles%26scopes" reads as "rifles&scopes". Opened in that form, it would split
    // into the value "rifles" and a stray "scopes"; encoding it again restores "%26". The space
    // likewise returns as "%20" and not as a plus sign.
    EXPECT_EQ(opened[0], "https://news.karvex.example:8443/spring%20ops/?tag=rifles%26scopes&q=two%20words");
    ASSERT_TRUE(Game().RunUntil([] { return !analytics::LoggedEvents("popuptool:cta-popups-success").empty(); }));
    const auto success = analytics::LoggedEvents("popuptool:cta-popups-success");
    // Analytics get the path decoded, with host and port but without the scheme and the query.
    EXPECT_EQ(success[0]["parameters"]["path"].AsString(), "news.karvex.example:8443/spring ops/");
}

TEST_F(LiveOpsPopups, AVideoThatCannotBeHadLeavesItsPanelDarkAndThePopupShows) {
    Open(false);
    const std::string missing = Game().Server().Url() + "popups/images/missing.webm";
    Game().Server().WithWorld([&](backend::World& world) {
        JsonValue record = world.records["popups"]["welcome"];
        record.Set("configVersionZeroId", "trailer-1");
        record.Set("html",
                   "<html><head><style>body { font-family: roboto; } .clip { position: absolute; left: 10%; "
                   "top: 10%; width: 50%; height: 50%; }</style></head><body><div class=\"clip\"><source "
                   "type=\"video/webm\" src=\"" +
                       missing + "\"></source></div><p>Trailer</p></body></html>");
        world.records["popups"]["trailer"] = record;
    });
    Tool()->UpdatePopupList({"trailer"});
    // The clip cannot be fetched, yet the popup must still become ready: a missing video does not
    // hold back the page around it.
    ASSERT_TRUE(Game().RunUntil([] { return Ready("trailer"); }));
    Tool()->ShowPopup("trailer", {});
    ASSERT_TRUE(Game().RunUntil([] { return Visible() == "trailer"; }));
    Game().Seconds(0.5);
    Game().ExpectText("Trailer");
    const Ref<SceneObject> video = Game().Find("Video");
    ASSERT_TRUE(video);
    // The panel's object is there, but without a player on it. That is why the lines below can add
    // one of their own to the same object.
    EXPECT_FALSE(video->GetComponent<VideoPlayer>()) << "nothing to play";

    // Bytes that are no video are refused by the player, which says why and shows nothing.
    VideoPlayer& player = video->AddComponent<VideoPlayer>();
    player.Play("not a video");
    Game().Frames(3);
    EXPECT_NE(player.Error(), "");
    EXPECT_EQ(player.FramesShown(), 0);
}

TEST_F(LiveOpsPopups, APictureNamedByAddressIsKeptInThePopupsFolderAndOneInTheResourceFolderIsNotFetched) {
    Open(false);
    const std::string address = Game().Server().Url() + "popups/images/panel.png?v=3";
    Game().Server().WithWorld([&](backend::World& world) {
        JsonValue record = world.records["popups"]["welcome"];
        record.Set("configVersionZeroId", "remote-1");
        record.Set("html",
                   "<html><head><style>body { font-family: roboto; } .pic { position: absolute; left: 10%; "
                   "top: 10%; width: 30%; height: 30%; }</style></head><body><img class=\"pic\" src=\"" +
                       address + "\"><p>Remote picture</p></body></html>");
        world.records["popups"]["remote"] = record;
    });
    Tool()->UpdatePopupList({"remote"});
    ASSERT_TRUE(Game().RunUntil([] { return Ready("remote"); }));
    const auto panelRequests = [this] { return Game().Server().Requests("GET /popups/images/panel.png").size(); };
    // Read when the popup is stored but not yet shown. The one request more found after the
    // showing therefore means that a picture given by address is fetched for the display and not
    // with the popup. Comparing with this count also leaves out whatever Open requested.
    const std::size_t before = panelRequests();

    Tool()->ShowPopup("remote", {});
    ASSERT_TRUE(Game().RunUntil([] { return Visible() == "remote"; }));
    Game().Seconds(0.5);
    Game().ExpectText("Remote picture");
    EXPECT_EQ(panelRequests(), before + 1);
    // The name comes from the address's path with its slashes turned into hyphens:
    // "/popups/images/panel.png?v=3" becomes "popups-images-panel.png".
    const fs::path kept = Folder("remote") / "pictures" / "popups-images-panel.png";
    ASSERT_TRUE(FileExists(kept)) << "kept under its path's name, without the query";
    fs::path root;
    Game().Server().WithWorld([&](backend::World& world) { root = world.RootFolder(); });
    // Compares the bytes with the file in the server's content, so a cut or altered copy fails
    // even though the file exists.
    EXPECT_EQ(ReadFile(kept), ReadFile(root / "content/backend/popups/panel.png"));
    Game().PressKey(Key::Escape);
    ASSERT_TRUE(Game().RunUntil([] { return Visible().empty(); }, 1));

    // The same name directly in the resource folder is read from there.
    fs::copy_file(kept, Game().DataPath() / "_popupTool" / "popups-images-panel.png");
    Game().Seconds(1);
    Tool()->ShowPopup("remote", {});
    ASSERT_TRUE(Game().RunUntil([] { return Visible() == "remote"; }));
    Game().Seconds(0.5);
    Game().ExpectText("Remote picture");
    EXPECT_EQ(panelRequests(), before + 1) << "not fetched again";
}

TEST_F(LiveOpsPopups, ASecondPageIsRefusedWhileOneLoadsAndTheFirstStillShows) {
    Open(false);
    // Read before the view exists, to be compared once the view has been disposed of.
    const Screen::AutoRotation rotation = Screen::GetAutoRotation();
    NativeViewController view(nullptr, EligibilityToolManager::PopupFonts(), 900, {}, nullptr, true);
    IResourcesManager& resources = *Tool()->Resources();
    const auto welcome = resources.GetPopupDataById("welcome");
    const auto weekend = resources.GetPopupDataById("tournament_week");
    // Both controllers are given the same view, which loads one page at a time; that is what makes
    // them compete below.
    const auto first = welcome->CreateController(view, resources, true, nullptr);
    const auto second = weekend->CreateController(view, resources, true, nullptr);
    std::vector<std::string> heard;
    for (const auto& controller : {first, second}) {
        // Copied into the functions below, which run long after this pass of the loop has ended.
        const std::string id = controller->Id();
        controller->OnLoad().Subscribe(controller.get(), [&heard, id] { heard.push_back(id + " loaded"); });
        controller->OnError().Subscribe(controller.get(),
                                        [&heard, id](const std::string& error) { heard.push_back(id + ": " + error); });
    }
    std::vector<std::string> failures;
    const Tracked listener;
    view.OnPageFailedToLoad().Subscribe(&listener, [&](const std::string& reason) { failures.push_back(reason); });

    first->Load();
    second->Load();
    ASSERT_TRUE(Game().RunUntil([&] { return !heard.empty(); }));
    // The view itself reports the refusal. The check of the heard list further down shows that
    // neither controller passes it on as an error of its popup.
    EXPECT_EQ(failures, std::vector<std::string>{"webview is loading"});
    first->Show();
    Game().Seconds(0.5);
    EXPECT_TRUE(view.IsVisible()) << "the refusal is the second popup's alone";
    Game().ExpectText("Winter operations are open");
    EXPECT_EQ(heard, std::vector<std::string>{"welcome loaded"});
    EXPECT_EQ(Screen::GetAutoRotation(), (Screen::AutoRotation{false, false, false, false}))
        << "the screen keeps its orientation while a popup is built";
    ASSERT_TRUE(view.Root());
    EXPECT_FALSE(view.Root()->GetComponentsInChildren<ObjectConfigViewer>().empty()) << "built in debug mode";

    // Once the view is free, the refused popup tries again and loads.
    first->Hide(false);
    // Load is not called again here: the refused controller comes back by itself, and has five
    // seconds to do it.
    ASSERT_TRUE(Game().RunUntil([&] { return heard.size() == 2; }, 5));
    EXPECT_EQ(heard.back(), "tournament_week loaded");
    view.Dispose();
    EXPECT_EQ(Screen::GetAutoRotation(), rotation) << "given back when the view is disposed";
    // The popup data belongs to the tool's store and outlives this test, while the view is a
    // local. Each therefore lets go of the controller made for that view before the view is
    // destroyed.
    welcome->ResetController();
    weekend->ResetController();
}

TEST_F(LiveOpsPopups, StartingAMissionHidesThePopup) {
    Open();
    GotoMenus(menus::MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([] { return Visible() == "welcome"; }));
    Play(*App::User().Regions().FindUniqueIdLevel("RushHour"));
    // Checked as soon as Play returns, with no further waiting. The scheduler must name no visible
    // popup, and the canvas must no longer be found in the scene, so neither can be left behind
    // over the mission.
    EXPECT_TRUE(Visible().empty());
    EXPECT_FALSE(Game().Find("Popup canvas"));
}

}  // namespace
}  // namespace karvex::liveops
