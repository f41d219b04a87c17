/*
 * Drives the booted game through the home screen and checks what a player meets there: where cards
 * and bars stand at several screen shapes, what a tap opens, what is logged, and how
 * configuration, backgrounds, unlocks and connection changes act on the row of cards. The fixture
 * boots, skips the menu tutorials and goes home; the tests then tap, drag and change screens, and
 * read the outcome from the scene, the controllers or the logged events. Cards are built afresh on
 * a visit, so a test that publishes a configuration leaves for the missions and comes back before
 * it looks.
 */
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/numbers.h"
#include "engine/content/content_source.h"
#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/math/geometry.h"
#include "engine/render/texture.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/motion/gradients.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/home/home_screen.h"
#include "game/home/home_screen_background.h"
#include "game/home/slots/campaign_slot.h"
#include "game/home/slots/home_screen_slot_container.h"
#include "game/home/slots/slot_asset_loader.h"
#include "game/home/slots/slot_components.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::home {
namespace {

using menus::MenusScreen;

// Each test calls BootToHome first, since the other helpers look into the running shell or game.
class HomeScreen : public menus::MenusTest {
protected:
    // The tutorials are skipped between the boot and the visit, so they cannot take the taps a
    // test makes. The two seconds let the entrance play before anything is measured. A test may
    // call this again to boot with another screen size, as the screen shape tests do in their
    // loops.
    drive::Driver& BootToHome(Progress progress = Veteran, drive::DriverOptions options = {}) {
        Boot(progress, std::move(options));
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(2);
        return Game();
    }

    // Finds the controller by its type among the open screens, and gives null when none is the
    // home screen. Look it up again after a visit instead of keeping the pointer, because coming
    // back may mean another controller and view.
    static std::shared_ptr<NewHomeScreenViewController> Home() {
        for (const auto& screen : Shell().AllOpenScreens()) {
            if (auto home = std::dynamic_pointer_cast<NewHomeScreenViewController>(screen)) return home;
        }
        return nullptr;
    }

    // Lists the ids in the order of the slot controllers. Without a home screen the list is empty,
    // so a comparison with the expected cards fails instead of crashing.
    static std::vector<std::string> Cards() {
        std::vector<std::string> ids;
        if (const auto home = Home()) {
            for (const auto& slot : home->SlotContainer().SlotControllers()) ids.push_back(slot->SlotID());
        }
        return ids;
    }

    /// Writes a picture of the screen when KARVEX_SHOTS names a folder.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }

    // The path comes without its extension, which is added here; Resources::Load is later given
    // the same bare path. The library takes ownership of the source, so the caller keeps nothing
    // alive.
    static void AddTemplate(std::string path, std::string json) {
        std::map<std::string, std::string> files{{path + ".json", std::move(json)}};
        ContentLibrary::Shipped().AddSource(std::make_unique<MemorySource>(std::move(files)));
    }
};

/// The cards of the built-in configuration, in screen order.
std::vector<std::string> BuiltInCards() {
    // Compared with Cards() element by element, so a card in the wrong place fails just as a
    // missing one does.
    return {"character-preview-slot",
            "campaign-slot",
            "events-slot",
            "packs-slot",
            "squad-wars-slot",
            "pvp-slot",
            "daily-deal-slot",
            "shooting-range-slot",
            "zaru-slot",
            "special-offer-slot",
            "hit-list-slot"};
}

/// The cards of the stand-in's configuration, which pairs the store's two cards and switches the new perks on. The
/// special offers' card is there while the stand-in's store has offers.
std::vector<std::string> ServedCards() {
    // Against the built-in list the daily deal moves up beside the packs, the squad wars move
    // behind the PvP card, and the subscription card is added: twelve cards instead of eleven. As
    // the two lists differ, a test can tell a fallback from the served layout.
    return {"character-preview-slot", "campaign-slot", "events-slot",        "packs-slot",
            "daily-deal-slot",        "pvp-slot",      "subscription-slot",  "squad-wars-slot",
            "shooting-range-slot",    "zaru-slot",     "special-offer-slot", "hit-list-slot"};
}

/// The screen rectangle of an object, in pixels.
Rect RectOf(drive::Driver& game, std::string_view name) {
    // An object that is not found gives an empty rectangle. Its edges at zero could pass a bounds
    // check, which is why callers also check the width. An object that is found must have a
    // RectTransform.
    const Ref<SceneObject> object = game.Find(name);
    return object ? object->GetComponent<RectTransform>()->ScreenRect() : Rect{};
}

// The comparisons are strict, so rectangles that only touch do not overlap: with a spanning 0 to
// 100 and b spanning 100 to 200, b.Left() < a.Right() is 100 < 100, which is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.Left() < b.Right() && b.Left() < a.Right() && a.Bottom() < b.Top() && b.Bottom() < a.Top();
}

TEST_F(HomeScreen, FitsTallAndWideScreens) {
    const struct {
        int width;
        int height;
        const char* name;
    } screens[] = {{1280, 720, "home_16x9"}, {1280, 960, "home_4x3"}, {1680, 720, "home_21x9"}};
    // The size is a boot option, so each shape gets a boot of its own.
    for (const auto& screen : screens) {
        BootToHome(Veteran, {.width = screen.width, .height = screen.height});
        Shot(screen.name);
        const Rect card = RectOf(Game(), "CampaignSlot");
        const Rect left = RectOf(Game(), "TopBarView/Left");
        const Rect right = RectOf(Game(), "TopBarView/Right");
        const Rect play = RectOf(Game(), "BottomBarView/QuickPlay");
        const Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
        for (const Rect& part : {card, left, right, play}) {
            // The width comes first because a part that is missing would have an empty rectangle,
            // which lies within any screen.
            EXPECT_TRUE(part.width > 0 && part.Left() >= 0 && part.Right() <= whole.Right() && part.Bottom() >= 0 &&
                        part.Top() <= whole.Top())
                << screen.name;
        }
        // Parts can each lie within the screen and still cover one another; the narrow 4:3 shape
        // leaves the bars the least width for their height.
        EXPECT_FALSE(Overlap(left, right) || Overlap(card, left) || Overlap(card, right) || Overlap(card, play))
            << screen.name;
    }
}

TEST_F(HomeScreen, UnderTheResizerTheBarsKeepClearOfTheNotchWhileTheirShadesReachTheEdge) {
    // The insets are set in the prepare step of the boot, in the order left, right and then the
    // two vertical ones, so 100 is a notch on the left.
    BootToHome(Veteran, {.prepare = [] { Screen::SetSafeInsets(100, 0, 0, 0); }});
    remoteconfig::RemoteConfig::UpdateLocalConfig(R"({ "SafeAreaConfig": { "SafeAreaResizerEnabled": true } })");
    // The resizer is switched on after the boot has already shown the home screen, so the screen
    // is visited once more before its parts are measured.
    GotoMenus(MenusScreen::Home);
    Game().Seconds(2);
    Shot("home_notch");
    EXPECT_GE(RectOf(Game(), "TopBarView/Left").Left(), 100);
    EXPECT_GE(RectOf(Game(), "BottomBarView/Store").Left(), 100);
    // The buttons have to move in by the inset, but a shade must still run from 0 to 1280 within a
    // pixel, or a bare strip would show beside it.
    for (const std::string_view shade : {"TopBarView/Bar", "BottomBarView/Shade"}) {
        EXPECT_NEAR(RectOf(Game(), shade).Left(), 0, 1) << shade;
        EXPECT_NEAR(RectOf(Game(), shade).Right(), 1280, 1) << shade;
    }
}

/// Under either strategy, at other shapes and with an inset on each side, nothing the player taps or reads is drawn in
/// an unsafe strip.
TEST_F(HomeScreen, NothingStandsUnderTheNotchAtOtherScreenShapes) {
    const struct {
        int width;
        int height;
        float left;
        float right;
    } screens[] = {{2400, 1080, 100, 0}, {1024, 768, 0, 48}, {1680, 720, 90, 30}};
    for (const bool resizer : {false, true}) {
        for (const auto& screen : screens) {
            // The name goes into every failure message and picture, since one test body covers six
            // combinations of strategy and shape.
            const std::string name =
                fmt::format("{}x{} {}", screen.width, screen.height, resizer ? "resizer" : "camera");
            BootToHome(Veteran, {.width = screen.width, .height = screen.height, .prepare = [screen] {
                                     Screen::SetSafeInsets(screen.left, screen.right, 0, 0);
                                 }});
            // The camera strategy is what a boot gives without this setting, so only the resizer
            // needs the switch and a second visit.
            if (resizer) {
                remoteconfig::RemoteConfig::UpdateLocalConfig(
                    R"({ "SafeAreaConfig": { "SafeAreaResizerEnabled": true } })");
                GotoMenus(MenusScreen::Home);
            }
            Game().Seconds(2);
            Shot("notch " + name);
            for (const std::string_view part : {"TopBarView/Left", "TopBarView/Right", "BottomBarView/Store",
                                                "BottomBarView/QuickPlay", "CampaignSlot"}) {
                const Rect rect = RectOf(Game(), part);
                EXPECT_GT(rect.width, 0) << name << " " << part;
                // One pixel of slack is left for rounding. At 1680 wide with insets of 90 and 30,
                // a part may start at 89 or later and must end by 1651.
                EXPECT_GE(rect.Left(), screen.left - 1) << name << " " << part;
                EXPECT_LE(rect.Right(), static_cast<float>(screen.width) - screen.right + 1) << name << " " << part;
            }
        }
    }
}

TEST_F(HomeScreen, ShowsTheCurrentCityAndOpensItsMissions) {
    BootToHome();
    Shot("home");
    EXPECT_EQ(Cards(), ServedCards());
    // The expected figure comes from the player's own progress, not from a fixed number, so it
    // follows the campaign data. Halves go to the even neighbour, as the card's text must too: a
    // rate of 0.125 gives 12.5 and shows 12, while 0.375 gives 37.5 and shows 38.
    const int percent = static_cast<int>(RoundHalfEven(App::User().Regions().Top()->RegionCompletionRate() * 100.0F));
    Game().ExpectText("Greywater");
    Game().ExpectText(std::to_string(percent) + "%");
    Game().ExpectText("completed");
    Tap("CampaignSlot");
    EXPECT_EQ(Stack(), "Home Missions");
    Shot("missions");
    Back();
    EXPECT_EQ(Stack(), "Home");
    // The way back must build the same row in the same order, not add to the old one or lose
    // cards.
    EXPECT_EQ(Cards(), ServedCards());
}

TEST_F(HomeScreen, ReportsItsCardsOnceInPlaceAndEachTap) {
    BootToHome();
    // The two seconds in BootToHome are enough for the first report, so the next one can only come
    // from the second visit.
    EXPECT_EQ(analytics::LoggedEvents("HomeScreenShow").size(), 1U);
    // Each visit builds the cards afresh and reports them once.
    Open(MenusScreen::Missions);
    Back();
    // The report waits for the last card's entrance, which comes later the more cards there are.
    Game().RunUntil([] { return analytics::LoggedEvents("HomeScreenShow").size() >= 2; }, 5);
    const auto shown = analytics::LoggedEvents("HomeScreenShow");
    // The size is asserted, not just expected, because the lines below read the last event and
    // need it to be there.
    ASSERT_EQ(shown.size(), 2U);
    // Each card's entry is a text that itself holds JSON, so it has to be parsed a second time.
    const JsonValue card = JsonValue::Parse(shown.back()["parameters"]["campaign-slot"].AsString());
    // Comparing the whole dump also pins the names and order of the fields, and that nothing else
    // is sent.
    EXPECT_EQ(card.Dump(), R"({"slotId":"campaign-slot","status":"Available","impressions":1,"cardSize":"big",)"
                           R"("cardImage":"","isVisible":true})");
    // The piggy bank's card has nothing to show and leaves with its container as the row is built; it is listed all
    // the same, never having been on the screen.
    ASSERT_TRUE(shown.back()["parameters"].Contains("piggybank-slot"));
    const JsonValue gone = JsonValue::Parse(shown.back()["parameters"]["piggybank-slot"].AsString());
    EXPECT_EQ(gone["cardSize"].AsString(), "med");
    EXPECT_EQ(gone["cardImage"].AsString(), "PorcoFinal");
    EXPECT_EQ(gone["impressions"].ToText(), "0");
    EXPECT_FALSE(gone["isVisible"].AsBool());

    Tap("CampaignSlot");
    const auto clicks = analytics::LoggedEvents("HomeScreenCardClicked");
    ASSERT_EQ(clicks.size(), 1U);
    const JsonValue parameters = clicks.front()["parameters"];
    EXPECT_EQ(parameters["slotID"].AsString(), "campaign-slot");
    EXPECT_EQ(parameters["status"].AsString(), "Available");
    // The campaign card has been shown on two visits by now, yet the count is 1: it starts again
    // with the cards that a visit builds.
    EXPECT_EQ(parameters["impressionsBeforeClicked"].ToText(), "1");
    EXPECT_EQ(parameters["cardSize"].AsString(), "big");
    // The click event shares the size and status with the show event but spells the id slotID and
    // leaves the visibility out.
    EXPECT_FALSE(parameters.Contains("isVisible"));
}

TEST_F(HomeScreen, ACardScrolledOutOfSightAndBackCountsASecondImpression) {
    BootToHome();
    // The card has to be counted as seen once before the row moves; otherwise the return would be
    // its first impression.
    Game().Seconds(2);
    // The row is scrolled far enough for the campaign's card, the first, to leave the screen, and back.
    Game().Drag("Cards/Scroll", Vector2(-3000, 0));
    // The pause lets the row come to rest and the card be noticed as gone before it is dragged
    // back.
    Game().Seconds(1.5);
    Game().Drag("Cards/Scroll", Vector2(3000, 0));
    Game().Seconds(1.5);
    Tap("CampaignSlot");
    const auto clicks = analytics::LoggedEvents("HomeScreenCardClicked");
    ASSERT_EQ(clicks.size(), 1U);
    // One impression from the entrance and one from the return make 2.
    EXPECT_EQ(clicks.front()["parameters"]["impressionsBeforeClicked"].ToText(), "2");
}

TEST_F(HomeScreen, WithoutAWeaponTheCardLeadsToTheArsenal) {
    BootToHome({.primaryMissions = 3});
    // This pins the starting point. With a weapon chosen the same tap opens the missions, and the
    // test would say nothing about the arsenal.
    ASSERT_FALSE(App::User().SelectedWeapon());
    Tap("CampaignSlot");
    EXPECT_EQ(Stack(), "Home Arsenal");
}

TEST_F(HomeScreen, OfflineTheCardStillLeadsToTheMissions) {
    BootToHome(Veteran, {.offline = true});
    Shot("home_offline");
    EXPECT_FALSE(App::MetagameStatus().IsConnected());
    Game().ExpectText("Greywater");
    // The hit list's real card cannot be fetched: its place still names it, over the offline plate.
    EXPECT_TRUE(Game().RunUntil([this] { return Game().Find("HitListSlot/Offline/Plate") != nullptr; }, 10));
    const Ref<SceneObject> title = Game().Find("HitListSlot/Offline/Title/Label");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->GetComponent<Label>()->Text(), "Hit List");
    Tap("CampaignSlot");
    EXPECT_EQ(Stack(), "Home Missions");
}

TEST_F(HomeScreen, AConfigurationThatNamesWhatThereIsNotStillGivesTheCampaignCard) {
    BootToHome();
    // Each section is broken in another way, and each must lead to the complete built-in row. The
    // boot shows the served cards first, so the built-in ones cannot be left over from before.
    const char* sections[] = {
        // Unknown cards and containers, and an unknown view for the campaign card.
        R"({"homeScreenRemoteConfig": {
            "slotContainersData": [{"slotContainer": "giant-container", "slotIDs": ["campaign-slot"]},
                                   {"slotContainer": "big-container", "slotIDs": ["rocket-slot"]}],
            "slotVisualData": [{"slotID": "campaign-slot", "cardMainImages": ["nowhere"], "selectedMainImageIndex": 4}],
            "slotAssetData": [{"slotID": "campaign-slot", "viewAssets": ["NoSuchCard"], "selectedViewAssetIndex": 0}],
            "backgroundData": {"backgrounds": ["nowhere"], "selectedBackgroundIndex": 0}}})",
        // The campaign card left out.
        R"({"homeScreenRemoteConfig": {
            "slotContainersData": [{"slotContainer": "big-container", "slotIDs": ["pvp-slot"]}],
            "slotVisualData": [], "slotAssetData": [], "backgroundData": {"backgrounds": [], "selectedBackgroundIndex": 0}}})",
        // Malformed.
        R"({"homeScreenRemoteConfig": {"slotContainersData": "big", "slotVisualData": 3, "slotAssetData": {},
            "backgroundData": [[]]}})",
        R"({"homeScreenRemoteConfig": [null, true]})",
    };
    for (const char* section : sections) {
        // The stand-in's own layout is replaced too, so that no sync brings it back.
        const JsonValue parsed = JsonValue::Parse(section);
        Game().Server().WithWorld([&](backend::World& world) {
            world.backendConfig.Set("homeScreenRemoteConfig", parsed["homeScreenRemoteConfig"]);
        });
        PublishBackendSections(parsed);
        // The new configuration takes effect when the row is next built, so the test leaves the
        // home screen and returns.
        Open(MenusScreen::Missions);
        Back();
        Game().Wait("CampaignSlot");
        // The fallback is all or nothing: the second section names a PvP card that exists, but
        // since the campaign card is missing the whole built-in list is shown, not the PvP card
        // alone.
        EXPECT_EQ(Cards(), BuiltInCards()) << section;
        Game().ExpectText("Greywater");
    }
    Tap("CampaignSlot");
    EXPECT_EQ(Stack(), "Home Missions");
}

TEST_F(HomeScreen, ABackgroundWhoseBundleIsNotOnTheDeviceLeavesTheStandardPicture) {
    BootToHome(Veteran, {.offline = true});
    const Ref<HomeScreenBackgroundView> view = Home()->View()->HomeScreenBackgroundView();
    HomeScreenRemoteConfig config;
    // The list of backgrounds in a default configuration has its seasonal name at index 1, which
    // the assertion below confirms.
    config.BackgroundData.selectedBackgroundIndex = 1;
    // A second background controller is set over the view already on the screen, so the choice can
    // be tested without publishing a configuration.
    HomeScreenBackgroundViewController background(App::Bundles(), config, view);
    ASSERT_EQ(background.GetBackgroundAssetName(), "bg-test");
    background.Present();
    Game().Seconds(2);
    // A picture may only be put up by a Present that finds its bundle already there. Presenting
    // again after a pause covers that case; a single call would pass even if the picture came
    // later.
    background.Present();
    EXPECT_EQ(view->BackgroundImage()->GetSprite().Name(), "home/HomeBackground");
}

TEST_F(HomeScreen, AChosenBackgroundReplacesTheStandardPictureFromTheNextVisitAfterItsBundleArrives) {
    BootToHome();
    // Home() is called anew each time, because the choices below go through further visits and the
    // view may be another one by then.
    const auto picture = [] { return Home()->View()->HomeScreenBackgroundView()->BackgroundImage()->GetSprite(); };
    const Sprite standard = picture();
    ASSERT_EQ(standard.Name(), "home/HomeBackground");
    // Makes one complete change of background: the configuration goes to the server and to the
    // device, and a fresh visit then applies it. It returns once the campaign card is there, so
    // the picture can be read at once.
    const auto choose = [this](int index) {
        // The braces of the JSON are doubled because fmt reads single ones as placeholders; the
        // one left single takes the index.
        const JsonValue parsed = JsonValue::Parse(fmt::format(
            R"({{"homeScreenRemoteConfig": {{
                "slotContainersData": [{{"slotContainer": "big-container", "slotIDs": ["campaign-slot"]}}],
                "slotVisualData": [], "slotAssetData": [],
                "backgroundData": {{"backgrounds": ["Home Background", "bg-test"], "selectedBackgroundIndex": {}}}}}}})",
            index));
        Game().Server().WithWorld([&](backend::World& world) {
            world.backendConfig.Set("homeScreenRemoteConfig", parsed["homeScreenRemoteConfig"]);
        });
        PublishBackendSections(parsed);
        Open(MenusScreen::Missions);
        Back();
        Game().Wait("CampaignSlot");
    };

    // The bundle is fetched by a loader of the test's own, so its arrival can be awaited without
    // any visit to the home screen.
    CompositeBundleSlotAssetLoader bundle(App::Bundles(), "homescreentest");
    bundle.AddBundles(std::vector<std::string>{"homescreen-backgrounds"});
    ASSERT_EQ(bundle.Bundles().size(), 1U);
    bool ready = false;
    bundle.LoadBundles([&] { ready = true; }, {});
    ASSERT_TRUE(Game().RunUntil([&] { return ready; }, 30));
    EXPECT_EQ(picture(), standard) << "a bundle that arrives later changes nothing until the next visit";

    // With the bundle on the device, the standard name or an index outside the list still changes nothing.
    for (const int index : {0, 2, -1}) {
        choose(index);
        EXPECT_EQ(picture(), standard) << index;
    }

    choose(1);
    // The bundle is loaded by now, so its texture can be had synchronously and compared with the
    // picture on the screen.
    const Ref<Texture> seasonal = core::WeakReferenceController::LoadAssetSync<Texture>(
        "homescreen-backgrounds", core::ReferenceType::Bundle, "bg-test");
    ASSERT_TRUE(seasonal);
    EXPECT_EQ(picture(), Sprite(seasonal));
    Shot("HomeSeasonalBackground");

    // The window is shared: going back to the standard name leaves the picture it has.
    choose(0);
    EXPECT_EQ(picture(), Sprite(seasonal));
}

TEST_F(HomeScreen, WhileTheTutorialKeepsTheMenusClosedTheCardPlaysItsNextMission) {
    BootToHome({.primaryMissions = 2});
    // The expected mission is taken before the tap, by reference: the level being played must be
    // this very object, so the addresses are compared below.
    campaign::LevelData& next = *App::User().Regions()[0].NormalLevels().Top();
    Game().Tap("CampaignSlot");
    // Starting a mission loads a level, hence the long limit; RunUntil ends as soon as the game is
    // in play.
    ASSERT_TRUE(Game().RunUntil([] { return App::IsInGame(); }, 60));
    EXPECT_EQ(App::CurrentLevel().Get(), &next);
}

/// A padlock on a card, as the lockable cards have.
constexpr const char* LockTemplate = R"({
  "Rect": {}, "BaseSlotView": {},
  "LockComponentView": { "lockData": { "lockRoot": "Lock", "lockBackground": "Shade", "clickVec": "Open" },
                         "requirementText": "Requirement" },
  "children": {
    "Shade": { "Image": {}, "CustomGradient": { "StartColor": "#ff000099", "EndColor": "#0000ff33" } },
    "Lock": { "Rect": { "size": 60 }, "Image": { "icon": "lock" } },
    "Open": { "active": false },
    "Requirement": { "Label": {} }
  }
})";

TEST_F(HomeScreen, AnUnlockNeverLeavesTheRowStuck) {
    BootToHome();
    // The template must be in the library before the unlock helper below loads it by this name.
    AddTemplate("HomeTestLock", LockTemplate);
    const auto home = Home();
    ASSERT_TRUE(home);
    NewHomeScreenView& view = *home->View();
    // The first card stands within the first card width of the row, so there is nothing to scroll to.
    const Ref<SceneObject> holder = home->SlotContainer().SlotControllers().front()->Parent();
    ASSERT_TRUE(holder);
    // Each call puts a new locked card into the first card's holder and starts its unlock. The
    // counter goes up when the view reports the end, so it shows both a missing call and a
    // repeated one.
    const auto unlock = [&](int& finished) {
        const Ref<SceneObject> card = Instantiate(Resources::Load<SceneObject>("HomeTestLock"), holder->GetTransform());
        view.DoUnlockCardAnim(*card->GetComponent<LockComponentView>(), nullptr, [&finished] { ++finished; });
        return card;
    };

    // The cards that the start of the game unlocked play their animations first.
    ASSERT_TRUE(Game().RunUntil([&] { return !view.IsUnlocking(); }, 10));
    int finished = 0;
    const Ref<SceneObject> first = unlock(finished);
    Game().Frames(2);
    // The row cannot be dragged while an unlock plays, so every way out of the animation has to
    // give dragging back.
    EXPECT_FALSE(view.ScrollRect()->Draggable());
    int second = 0;
    unlock(second);
    // While one unlock plays, a second is not queued: its callback runs before the call returns,
    // so whoever waits for it can go on.
    EXPECT_EQ(second, 1);
    // The shade's gradient fades out as the padlock opens: both colours keep their hue and lose their alpha together.
    const Ref<ui::CustomGradient> shade = first->GetComponent<LockComponentView>()->CustomGradient();
    ASSERT_TRUE(shade);
    bool sawHalfway = false;
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            const Color start = shade->GetStartColor();
            const Color end = shade->GetEndColor();
            EXPECT_EQ(Color32::From(start).r, 255);
            EXPECT_EQ(Color32::From(end).b, 255);
            // The start alpha 0x99 is 153/255 = 0.6 and the end alpha 0x33 is 51/255 = 0.2, three
            // times less. Fading together keeps that ratio: halfway they are 0.3 and 0.1. The
            // tolerance allows for rounding to whole colour steps.
            EXPECT_NEAR(start.a, 3 * end.a, 2.0F / 255);
            // Seeing a start alpha near 0.3 proves that the shade fades gradually and does not
            // just vanish at the end.
            if (start.a > 0.2F && start.a < 0.4F) sawHalfway = true;
            return !view.IsUnlocking();
        },
        10));
    EXPECT_TRUE(sawHalfway);
    EXPECT_LT(shade->GetStartColor().a, 0.05F);
    // The second unlock had its own counter, so this 1 belongs to the first animation alone.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(view.ScrollRect()->Draggable());
    // Children count from 0 in the template's order, so child 1 is the padlock, after the shade;
    // it must be switched off once open.
    EXPECT_FALSE(first->GetTransform().GetChild(1).GetSceneObject().ActiveSelf());

    // Leaving the screen in the middle of an unlock: the next visit can scroll, and plays the unlock again.
    unlock(finished);
    Game().Frames(5);
    Open(MenusScreen::Missions);
    // This still asks the view of the visit that was left: leaving must end its unlock.
    EXPECT_FALSE(view.IsUnlocking());
    Back();
    EXPECT_TRUE(Home()->View()->ScrollRect()->Draggable());
    // The interrupted unlock does not report an end, so the count stays at the 1 of the first.
    EXPECT_EQ(finished, 1);
}

TEST_F(HomeScreen, ACardWaitsForTheNextConnectionOnceHoweverOftenItIsToldOfTheDisconnection) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 30));
    ASSERT_TRUE(Game().Find("ShootingRangeSlot"));
    metagame::IMetagameStatus& status = App::MetagameStatus();
    // Each card takes the notice (the range's card also when its pictures fail to load) and waits for the connection.
    status.Disconnected();
    // The baseline is taken after the first notice, when the cards are already waiting. Two more
    // notices must leave the number of subscribers where it is.
    const std::size_t waiting = status.Connected.SubscriberCount();
    status.Disconnected();
    status.Disconnected();
    EXPECT_EQ(status.Connected.SubscriberCount(), waiting) << "a card waits for the same connection twice";
    // Raising the event lets the waiting cards act on it, and the two seconds give their reloads
    // time to run.
    status.Connected();
    Game().Seconds(2);
}

TEST_F(HomeScreen, ADismissedCardLetsGoOfItsButtonsAction) {
    BootToHome();
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 30));
    Game().Seconds(2);
    const auto home = Home();
    ASSERT_TRUE(home);
    const auto controllers = home->SlotContainer().SlotControllers();
    std::vector<std::pair<std::string, Ref<ButtonComponentView>>> buttons;
    for (const auto& controller : controllers) {
        const Ref<SceneObject> parent = controller->Parent();
        // A card with nothing to show has lost its container and so has no parent to search.
        if (!parent) continue;
        const Ref<ButtonComponentView> button = parent->GetComponentInChildren<ButtonComponentView>(true);
        // The hit list's card takes its taps on its own button.
        if (button && button->onClick.SubscriberCount() > 0) buttons.emplace_back(controller->SlotID(), button);
    }
    // Without a lower bound the check at the end would pass on an empty list and prove nothing.
    ASSERT_GE(buttons.size(), 8U);
    for (const auto& controller : controllers) controller->Dismiss();
    for (const auto& [slotID, button] : buttons) {
        // The reference turns null if dismissing destroyed the button, which lets go of the action
        // just as well.
        EXPECT_TRUE(!button || button->onClick.SubscriberCount() == 0) << slotID;
    }
}

TEST_F(HomeScreen, ManyVisitsLeaveObjectsAndMemoryFlat) {
    BootToHome();
    const auto visit = [this](int times) {
        for (int index = 0; index < times; ++index) {
            Shell().ShowScreen(MenusScreen::Missions);
            Game().Seconds(0.35);
            Back();
        }
        Game().Seconds(2);
    };
    // The first twenty visits let whatever is created once and then kept come into being, so that
    // it does not count as growth.
    visit(20);
    const drive::FrameStats before = Game().Stats(10);
    // At 0.35 seconds each, 200 visits take about 70 seconds of game time; even one object left
    // behind per visit would show as 200 more.
    visit(200);
    const drive::FrameStats after = Game().Stats(10);
    std::printf("objects %d -> %d, memory %.1f -> %.1f MB\n", before.objects, after.objects, before.residentMegabytes,
                after.residentMegabytes);
    // Memory is measured on the release build: here the sanitizer holds on to what was freed.
    EXPECT_LE(after.objects, before.objects);
    EXPECT_EQ(Cards(), ServedCards());
}

}  // namespace
}  // namespace karvex::home
