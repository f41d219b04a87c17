/*
 * Drives the weapon screens of a running app (arsenal, upgrades, stat sheet, model viewer and the
 * offer popups) against an in-process server world, and checks what a player sees, pays and owns.
 * The main fixture starts the app, gives the player money and creates the interface; tests then
 * open windows through its presenter, press scene objects by name and let game time pass before
 * they look. Weapon data, configuration overrides and server records are shared state, so they are
 * set up before the window or popup that reads them opens. Further fixtures add rewarded videos or
 * play the way from the city map, and a few plain tests compare configuration records without an
 * app.
 */
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/backend.h"
#include "base/format.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/shader.h"
#include "engine/routines/waits.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/controls/toggle.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_queries.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/home/booth/dezive_model.h"
#include "game/home/slots/character_preview_slot.h"
#include "game/menus/tutorials/menu_hints.h"
#include "game/offers/offers.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/shooting/weapon/weapon.h"
#include "game/store/panel/buy_panel.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/store/store.h"
#include "game/subscriptions/state/subscription_packs.h"
#include "game/weapons/model/recommended_upgrades.h"
#include "game/weapons/model/single_import.h"
#include "game/weapons/model/speed_up_upgrade_delivery.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/arsenal_categories.h"
#include "game/weapons/screens/arsenal_weapon_toggle.h"
#include "game/weapons/screens/info/weapon_attribute_display.h"
#include "game/weapons/screens/info/weapon_comparers.h"
#include "game/weapons/screens/info/weapon_info.h"
#include "game/weapons/screens/info/weapon_info_recommended.h"
#include "game/weapons/screens/recommended/recommended_upgrades_analytics.h"
#include "game/weapons/screens/recommended/recommended_upgrades_view.h"
#include "game/weapons/screens/recommended/recommended_upgrades_view_controller.h"
#include "game/weapons/screens/rifle_view_window.h"
#include "game/weapons/screens/upgrades.h"
#include "game/weapons/views/rifle_view.h"
#include "game/weapons/views/turn_table.h"
#include "game/weapons/views/weapon_store.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::weapons {
namespace {

// Receives the starts that the recommendation popups ask for and counts them, with no mission
// being loaded. ShowShortfall hands the fixture's instance to the popup's controller, and tests
// read the counters afterwards.
struct MissionStarter : Tracked, IMissionStarter {
    // Both start methods add to this one counter, so a value of 1 says that a single start came
    // through, whichever of the two it took.
    int starts = 0;
    /// Starts that went through the check that lets another screen take the start over.
    int checkedStarts = 0;

    void StartMission() override { ++starts; }
    void TryStartMission() override { ++starts; }
    // Counts the call and then runs the interface's own check. The base call has to stay: the
    // offer's start-anyway test expects one checked start and one start from a single press, and
    // the start comes out of that check.
    void CheckStartMission() override {
        ++checkedStarts;
        IMissionStarter::CheckStartMission();
    }
};

// Each test gets a started app, a connected veteran player and an interface root. The helpers
// cover what most tests repeat: opening a window with the viewer and the sheet behind it, pressing
// a button with its confirmation, and reaching the Kestrel and its parts.
class WeaponScreens : public GameTest {
protected:
    // The order matters. The app has to exist before the user is touched, and the player's server
    // record before its gems are written. Options() is called from here and not from a
    // constructor, so an override in a derived fixture takes effect.
    void SetUp() override {
        CreateApp(Options());
        SkipTo(Veteran);
        Connect();
        Game().Seconds(0.5);
        App::User().SetSoftCurrency(5000);
        App::User().SetHardCurrency(200);
        // Writes the same 200 gems into the server's record, so that both sides start from one
        // hard-currency balance. players.begin() is dereferenced without a check, which is why
        // this follows Connect. A test that raises the balance later writes both sides again.
        Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 200; });
        CreateInterface();
    }

    // Read once, when SetUp creates the app. A derived fixture overrides it to change settings
    // that have to be in place before the app starts.
    virtual drive::DriverOptions Options() { return {}; }

    // Instantiates the interface root and keeps its presenter, from whose factories the windows
    // and popups come. A test that goes on using windows after a relaunch calls this again, or
    // _presenter would still refer to the root made before it.
    void CreateInterface() {
        _presenter = Instantiate(Resources::Load<SceneObject>("ui/UiRoot"))->GetComponent<ui::ScreenViewPresenter>();
    }

    // Tests count on getting the same window from repeated calls: they set it up through one call
    // and show, read or dismiss it through others. The factory's result is dereferenced at once,
    // so it must have a window of that type.
    template <class T>
    T& Window() {
        return *_presenter->WindowFactory().Get<T>();
    }

    // Shows the rifle viewer first, then the stat sheet, then the window under test, and gives
    // them a second to finish sliding in. Without that second, positions and texts would be read
    // in mid-animation.
    template <class T>
    void OpenWithViewer() {
        Window<RifleViewWindow>().Show();
        Window<WeaponInfo>().Show();
        Window<T>().Show();
        Game().Seconds(1);
    }

    // The weapon is set before the window is shown, so that it opens on the Kestrel. A test that
    // needs a part at a certain level sets it before calling this.
    void OpenUpgrades() {
        Window<Upgrades>().SetWeapon(&Named("Kestrel"));
        OpenWithViewer<Upgrades>();
    }

    /// With single imports on, orders the muzzle and then, while it is on its way, asks to buy the scope.
    void AskForASecondImportWhileTheFirstRuns() {
        // The experiment is switched on and both levels are set before the window opens. From
        // level 4 the muzzle's purchase leaves an order on its way; the last press then asks for
        // the scope without naming a confirmation, so SingleImportPopup is left open for the
        // caller.
        SingleImportAbTest::SingleImportAbTestConfig experiment;
        experiment.IsEnabled = true;
        SingleImportAbTest::SingleImportAbTestConfig::DefaultFactory().Override = experiment;
        Named("Kestrel").Upgrades().SetLevel("Muzzle", 4);
        Named("Kestrel").Upgrades().SetLevel("Scope", 4);
        OpenUpgrades();
        Press("Parts/Muzzle");
        Press("BuySoft", "ConfirmSoft");
        Press("Parts/Scope");
        Press("BuySoft");
    }

    // Selects the mission and then builds the controller for it. The factory decides which popup
    // appears: RecommendedUpgradesPopup after AllowUpgradedWeaponOffer, WeaponInfoRecommendedPopup
    // without it. No time passes here, so a caller can look at the popup's very first state or
    // close it before the server's price arrives.
    void ShowShortfall(campaign::LevelData& level) {
        App::SetSelectedLevel(&level);
        _shortfall = RecommendedUpgradesFactory::CreateRecommendedUpgradesViewController(_presenter->PopupFactory(),
                                                                                         missions, *_presenter);
        _shortfall->Show();
    }

    // Has to run before ShowShortfall, as the configuration is asked when the popup is chosen.
    // With both minimums at 0, neither the player's city nor the mission keeps the offer away;
    // only the switch is left, and it is on.
    static void AllowUpgradedWeaponOffer() {
        RecommendedUpgradesConfig config;
        config.Enabled = true;
        config.MinRegion = config.MinPrimaryMission = 0;
        RecommendedUpgradesConfig::DefaultFactory().Override = config;
    }

    /// Confirms too, if asked to.
    void Press(std::string_view name, std::string_view confirmation = {}) {
        // Taps, waits for what the tap sets off, clears an information dialog out of the way and
        // then presses the confirmation if it can be found. A confirmation that is not there is
        // skipped without a failure. The nested call passes no confirmation of its own, so the
        // recursion goes one level deep.
        Game().Tap(name);
        Game().Seconds(1.5);
        // A dialog that came up would cover the confirmation button, so it is dismissed first.
        // This also means that a test which wants to see the dialog has to use Game().Tap, as the
        // test of the offer's price does for its connection error.
        if (Game().Find("DialogPopup")) {
            if (const auto dialog = Game().Find("DialogPopup")) dialog->GetComponent<ui::PopupView>()->Dismiss();
            Game().Seconds(1);
        }
        if (!confirmation.empty() && Game().Find(confirmation)) Press(confirmation);
    }

    // Gives the loaded resource itself and not a copy: what a test changes through it is what the
    // screens and the store see, and pointers to it can be compared with the user's selected
    // weapon. The name must be that of an existing asset, since the result is dereferenced
    // unchecked.
    static WeaponData& Named(const std::string& name) { return *Resources::Load<WeaponData>("weapons/" + name); }
    // Parts of the Kestrel alone; the parts of other weapons are reached through
    // Named(...).GetPartUpgrade. A name the weapon does not have would be dereferenced as null.
    static UpgradablePart& Part(std::string_view name) { return *Named("Kestrel").GetPartUpgrade(name); }
    static campaign::RegionData& City() { return *App::User().Regions().Top(); }

    // Declared before _shortfall, so it is destroyed after the controller that was given it and
    // outlives whatever that controller still calls while it goes.
    MissionStarter missions;

private:
    Ref<ui::ScreenViewPresenter> _presenter;
    // Keeps the controller alive after ShowShortfall returns, for as long as its popup is in use.
    // The next ShowShortfall replaces it.
    std::shared_ptr<RecommendedUpgradesViewController> _shortfall;
};

// Selecting a part turns the stat sheet into a close-up: it moves to a fixed corner and keeps just
// the rows that the part's upgrade changes. The whole sheet's rectangle is measured first, as the
// measure for the smaller height and for the return at the end.
TEST_F(WeaponScreens, APartsCloseUpMovesTheSheetUnderTheBarrelWithOnlyWhatTheUpgradeChanges) {
    OpenUpgrades();
    WeaponInfo& info = Window<WeaponInfo>();
    const Ref<RectTransform> sheet = Game().Find("Sheet")->GetComponent<RectTransform>();
    const Rect open = sheet->ScreenRect();
    // Joins the names of the rows in view with spaces, so one comparison checks which rows are
    // shown and in which order. The search is made without the flag that the damage bar's test
    // passes, so hidden rows are left out.
    const auto shownRows = [&] {
        std::string names;
        for (const Ref<WeaponInfoParam>& row : info.GetComponentsInChildren<WeaponInfoParam>())
            names += (names.empty() ? "" : " ") + row->GetSceneObject().Name();
        return names;
    };
    EXPECT_EQ(shownRows(), "Damage Range Stability Zoom ClipSize Reload");

    // Each part with the rows that must remain: the clip changes both its size and the reload
    // time, the body both damage and stability. The parts are pressed one after another without
    // leaving the window, so a row hidden for one part has to come back for the next.
    const std::vector<std::pair<std::string, std::string>> closeUps{
        {"Scope", "Zoom"}, {"Clip", "ClipSize Reload"}, {"Grip", "Stability"}, {"Body", "Damage Stability"}};
    for (const auto& [part, rows] : closeUps) {
        SCOPED_TRACE(part);
        Press("Parts/" + part);
        EXPECT_TRUE(info.IsCloseUp());
        EXPECT_EQ(shownRows(), rows);
        // Above the parts, in the corner that the barrel and the part keep clear of.
        const Rect place = sheet->ScreenRect();
        EXPECT_FLOAT_EQ(place.x, 24);
        EXPECT_FLOAT_EQ(place.y, 172);
        // Two rows at most are left of the six, so the sheet has to shrink with them and not just
        // hide its rows inside the old frame.
        EXPECT_LT(place.height, open.height);
        // Pictures are written only when the environment variable names a folder. Without it
        // getenv gives null, the step is skipped, and the test's result does not depend on it. The
        // same pattern is used throughout these tests.
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/upgrades_" + part + ".png");
    }

    // Leaving the upgrades puts the whole sheet back where the arsenal shows it.
    Window<Upgrades>().Dismiss();
    Game().Seconds(1);
    EXPECT_FALSE(info.IsCloseUp());
    // Compared exactly and not within a tolerance: the sheet has to return to the very place it
    // had, without an offset left from the move.
    EXPECT_EQ(sheet->ScreenRect().y, open.y);
    EXPECT_EQ(sheet->ScreenRect().x, open.x);
}

// Plays the recommendation in, out and in again. The block's object has to be active while it
// slides in either direction and inactive once it has gone.
TEST_F(WeaponScreens, TheMissionsRecommendationSlidesInWhenShownAndGoesOnceItHasSlidOut) {
    OpenUpgrades();
    WeaponInfo& info = Window<WeaponInfo>();
    // The reference is taken once and kept, because the block is switched off in the middle of the
    // test and is still asked for its state then.
    SceneObject& block = info.GetTransform().Find("MissionSlot/Mission")->GetSceneObject();
    info.SetShowMissionRecommended(true);
    EXPECT_TRUE(block.ActiveSelf());
    Game().Seconds(1);
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/upgrades_mission.png");

    info.SetShowMissionRecommended(false);
    EXPECT_TRUE(block.ActiveSelf()) << "it slides out first";
    Game().Seconds(1);
    EXPECT_FALSE(block.ActiveSelf());
    info.SetShowMissionRecommended(true);
    EXPECT_TRUE(block.ActiveSelf());
    Game().Seconds(1);
    // After the second showing the block has to be opaque again. Were its alpha left where the way
    // out had brought it, the object would be active and yet not seen.
    EXPECT_NEAR(block.GetComponent<CanvasGroup>()->Alpha(), 1, 1e-3);
}

TEST_F(WeaponScreens, TheDamageBarSpansTenTimesTheGainAndAShorterReloadSwapsItsBars) {
    OpenWithViewer<Arsenal>();
    // Searches hidden rows too, as the flag asks, because the wanted row need not be in view. If
    // no row has the parameter, it throws, so the test fails with a message and no reference to
    // nothing is returned.
    const auto row = [this](Param type) -> WeaponInfoParam& {
        for (const Ref<WeaponInfoParam>& each : Window<WeaponInfo>().GetComponentsInChildren<WeaponInfoParam>(true))
            if (each->Type() == type) return *each;
        throw std::out_of_range("no row of that parameter");
    };
    const auto fill = [](WeaponInfoParam& of, const char* bar) {
        return of.GetTransform().Find(std::string("Bar/") + bar)->GetComponent<ProgressBar>()->Value();
    };

    // 100 to 150: a span of 500 from 100 - 1100 x 500 / 5600.
    Params current;
    current.SetDamage(100);
    Params upgraded = current;
    upgraded.SetDamage(150);
    WeaponInfoParam& damage = row(Param::Damage);
    damage.SetParams(current, upgraded, std::nullopt);
    // The gain is 50, so the bar spans 500, starting at 100 - 98.2 = 1.8. The current value fills
    // (100 - 1.8) / 500 = 0.196 and the upgraded one (150 - 1.8) / 500 = 0.296, a tenth of the bar
    // apart.
    EXPECT_NEAR(fill(damage, "Current"), 0.196F, 0.001F);
    EXPECT_NEAR(fill(damage, "Upgraded"), 0.296F, 0.001F);
    // At its maximum already, the maxed bar is empty.
    damage.SetParams(current, std::nullopt, current);
    EXPECT_EQ(fill(damage, "Maxed"), 0);

    WeaponInfoParam& reload = row(Param::ReloadTime);
    Params slow;
    slow.SetReloadTime(2);
    Params quick;
    quick.SetReloadTime(1.5F);
    // Draws each reload time alone first, to learn the fill that belongs to it. The last two
    // checks then tell which fill went to which bar without knowing the bar's formula.
    reload.SetParams(quick, std::nullopt, std::nullopt);
    const float quickFill = fill(reload, "Current");
    reload.SetParams(slow, std::nullopt, std::nullopt);
    const float slowFill = fill(reload, "Current");
    // Guards the checks below: if both times filled the bar alike, a swap could not be told from
    // no swap.
    ASSERT_NE(quickFill, slowFill);
    reload.SetParams(slow, quick, std::nullopt);
    // A shorter reload is the improvement, so with an upgrade from 2 s to 1.5 s the Current bar
    // takes the fill of 1.5 s and the Upgraded bar that of 2 s.
    EXPECT_EQ(fill(reload, "Current"), quickFill);
    EXPECT_EQ(fill(reload, "Upgraded"), slowFill);
}

// Follows one muzzle upgrade from preview to purchase. The Kestrel is at its starting levels here,
// where the upgrade arrives with the purchase; the delivery tests raise the part to level 3 or 4
// first, from where it has to be waited for.
TEST_F(WeaponScreens, AnUpgradeIsPreviewedAndThenChangesTheNumbersAndTheModel) {
    OpenUpgrades();

    EXPECT_TRUE(Game().Find("Muzzle0"));
    Press("Parts/Muzzle");
    // The gain in the value's own format, as the value itself is written.
    const Ref<SceneObject> gain = Game().Find("Damage/Texts/Gain");
    ASSERT_TRUE(gain && gain->ActiveInHierarchy());
    EXPECT_EQ(gain->GetComponent<Label>()->Text(), "12");
    Press("BuySoft", "ConfirmSoft");
    // The fixture's 5000 coins less a price of 50. The 212 expected next already contains the
    // previewed gain of 12, which puts the damage at 200 before the purchase.
    EXPECT_EQ(App::User().SoftCurrency(), 4950);
    Game().ExpectText("212");
    Press("Parts/Scope");
    EXPECT_TRUE(Game().Find("Muzzle1"));
}

// An upgrade on its way must not mark its weapon's category; one that has arrived and waits to be
// collected must. Starting from level 4 makes the purchase leave a pending order, which the first
// assertion makes sure of.
TEST_F(WeaponScreens, TheCategoriesMarkTheCategoryOfAPartUpgradeOnceItHasArrived) {
    Named("Kestrel").Upgrades().SetLevel("Muzzle", 4);
    OpenUpgrades();
    Press("Parts/Muzzle");
    Press("BuySoft", "ConfirmSoft");
    ASSERT_TRUE(App::Store().GetPendingOrderForItem(&Part("Muzzle")));
    ArsenalCategories& categories = Window<ArsenalCategories>();
    // Strings together the names of the cards whose marker is on. One comparison thus checks that
    // the right card is marked and that none of the others is; the empty string means no card. A
    // card without a marker counts as unmarked.
    const auto marked = [&categories] {
        std::string shown;
        for (const char* card : {"Rifles", "AssaultRifles", "Shotguns", "Pistols", "Special"}) {
            const Ref<Transform> marker =
                categories.GetTransform().Find(std::string("Body/Categories/") + card + "/Arrived");
            if (marker && marker->GetSceneObject().ActiveSelf()) shown += card;
        }
        return shown;
    };
    categories.Show();
    Game().Seconds(1);
    // On its way, it marks nothing.
    EXPECT_EQ(marked(), "");

    categories.Dismiss();
    // Ten minutes of clock time carry the order past its delivery. It stays pending all the same,
    // now with IsReady true, since nobody has collected it. The window is closed meanwhile and
    // shown again, so the marker is read from a fresh showing.
    Game().Clock().Advance(600);
    Game().Seconds(1);
    categories.Show();
    Game().Seconds(1);
    EXPECT_TRUE(App::Store().GetPendingOrderForItem(&Part("Muzzle"))->IsReady());
    EXPECT_EQ(marked(), "Rifles");
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/arsenal_categories_arrived.png");
}

// The sale's best weapon stands over the cards with its name and price; the badge of its category alone tells the
// discount. Kept out of the arsenal, the heading comes back in its place.
TEST_F(WeaponScreens, TheCategoriesFeatureTheSalesBestWeaponAndMarkItsCategorysDiscount) {
    // The expectations are taken from the running sale itself, so the test holds whichever weapon,
    // category or discount the sale puts first. It does need a sale with a featured weapon, hence
    // the assertion.
    const offers::WeaponSale& sale = App::Offers().WeaponSale();
    const Ref<WeaponData> featured = sale.GetBestDiscountWeapon();
    ASSERT_TRUE(featured);
    ArsenalCategories& categories = Window<ArsenalCategories>();
    Window<RifleViewWindow>().Show();
    categories.Show();
    Game().Seconds(1);
    // Looks below the categories window and not in the whole scene, and counts a path that does
    // not exist as not shown.
    const auto shown = [&categories](const std::string& path) {
        const Ref<Transform> found = categories.GetTransform().Find(path);
        return found && found->GetSceneObject().ActiveInHierarchy();
    };
    EXPECT_TRUE(shown("Body/Featured"));
    EXPECT_TRUE(shown("Fade"));
    EXPECT_FALSE(shown("Body/Heading"));
    EXPECT_EQ(categories.GetTransform().Find("Body/Featured/FeaturedName")->GetComponent<Label>()->Text(),
              featured->TitleWithCategory());
    EXPECT_EQ(RifleView::OfScene().StoreWeapon()->Data(), featured);

    const char* cards[] = {"Rifles", "AssaultRifles", "Shotguns", "Pistols"};
    // The category's value is one ahead of the index into cards: a value of 2 means cards[1],
    // AssaultRifles. Zero is ruled out by the next line, because best - 1 is unsigned and would
    // wrap round to a huge index.
    const auto best = static_cast<std::size_t>(sale.GetBestSaleCategory());
    ASSERT_GE(best, 1U);
    for (std::size_t i = 0; i < std::size(cards); ++i)
        EXPECT_EQ(shown(std::string("Body/Categories/") + cards[i] + "/Discount"), i == best - 1) << cards[i];
    EXPECT_EQ(categories.GetTransform()
                  .Find(std::string("Body/Categories/") + cards[best - 1] + "/Discount/Label")
                  ->GetComponent<Label>()
                  ->Text(),
              localization::Localization::Format("WeaponDiscount", sale.GetBestDiscount()));

    // The two calls differ in their last argument alone: false keeps the featured weapon out, true
    // lets it back in. Both act on the open window, and no time passes before the checks, so the
    // redrawing has to happen within Init.
    categories.Init([] {}, true, false);
    EXPECT_FALSE(shown("Body/Featured"));
    EXPECT_FALSE(shown("Fade"));
    EXPECT_TRUE(shown("Body/Heading"));
    categories.Init([] {}, true, true);
    EXPECT_TRUE(shown("Body/Featured"));
}

// Follows one order through its life: bought, still on its way after a relaunch, collected, and
// finally felt in a mission. The part's level must stay at 4 until Collect is pressed and not
// change when the time has merely run out.
TEST_F(WeaponScreens, ADeliverySurvivesARelaunchAndThenChangesTheModelTheBarsAndTheMissionsDamage) {
    Named("Kestrel").Upgrades().SetLevel("Muzzle", 4);
    OpenUpgrades();
    const auto damageBar = [this] { return Game().Find("Stats/Damage/Current")->GetComponent<ProgressBar>()->Value(); };
    const float barBefore = damageBar();
    Press("Parts/Muzzle");
    Press("BuySoft", "ConfirmSoft");
    const auto skipCost = [] {
        return App::Store()
            .GetPendingOrderForItem(&Part("Muzzle"))
            ->GetInstantDeliveryCost(core::TrustedClock::UtcNow());
    };
    ASSERT_TRUE(ImportController().GetPendingImportOrder());
    // The price of finishing at once follows the time that is left. After the relaunch, 200 s
    // later, it has to be lower, which shows that the order kept its own ready time and did not
    // start its delivery again.
    const std::optional<int> costAtFirst = skipCost();
    EXPECT_EQ(Part("Muzzle").Level(), 4);

    Game().Clock().Advance(200);
    Relaunch();
    EXPECT_LT(skipCost(), costAtFirst);
    EXPECT_EQ(Part("Muzzle").Level(), 4);
    // These 60 s on top of the earlier 200 bring the order to the point where it can be collected.
    // The interface is then created anew, because the presenter from before the relaunch no longer
    // serves.
    Game().Clock().Advance(60);
    CreateInterface();
    OpenUpgrades();
    // The model must still be without the new muzzle although the time is up; it changes only with
    // the collecting below.
    EXPECT_FALSE(Game().Find("Muzzle5"));
    Press("Parts/Muzzle");
    Press("Collect");
    EXPECT_EQ(Part("Muzzle").Level(), 5);
    Game().ExpectText("Fully upgraded");
    Game().ExpectText("260");
    EXPECT_TRUE(Game().Find("Muzzle5"));
    EXPECT_GT(damageBar(), barBefore);

    // 260 points: 100 x 2^(260 / 200 - 1).
    Play(City().NormalLevels()[2]);
    Game().Wait("Briefing/Start");
    Game().Seconds(1);
    Game().Tap("Briefing/Start");
    // The weapon comes into being while the mission loads, so the test runs the game until one
    // exists, for at most 10 s, and fails here if none does.
    ASSERT_TRUE(Game().RunUntil([] { return FindObjectOfType<shooting::Weapon>(); }, 10));
    // The exponent is 0.3 and 2^0.3 is about 1.2311. This reads the weapon of the running mission
    // and not the sheet, so the collected upgrade must have reached the shooting as well.
    EXPECT_NEAR(FindObjectOfType<shooting::Weapon>()->WeaponDamage(false), 123.1144, 1e-3);
}

// Checks a speed-up on both sides of the connection: the order's new ready time and both balances
// have to agree between game and server, at once and again after a relaunch.
TEST_F(WeaponScreens, ASpedUpDeliveryIsKeptByTheServerAndSurvivesARelaunchWithTheBalancesAgreeing) {
    Named("Kestrel").Upgrades().SetLevel("Muzzle", 4);
    OpenUpgrades();
    Press("Parts/Muzzle");
    Press("BuySoft", "ConfirmSoft");
    // The server hears of the delivery from the sync that follows the next start.
    Relaunch();
    Connect();
    Game().Seconds(1);
    const auto order = [] { return App::Store().GetPendingOrderForItem(&Part("Muzzle")); };
    // Reads the delivery time from the server's record. A weapon or part that the server does not
    // know gives -1, which is far from a real ready time, so the comparison fails plainly and
    // nothing is dereferenced that is not there.
    const auto serverDelivery = [this] {
        std::int64_t unix = -1;
        Game().Server().WithWorld([&](backend::World& world) {
            const backend::Weapon* weapon = world.players.begin()->second.FindWeapon(Named("Kestrel").UniqueId());
            const backend::WeaponPart* part = weapon ? weapon->upgrades.Find("Muzzle") : nullptr;
            unix = part ? part->deliveryTimeUnix : -1;
        });
        return unix;
    };
    // Copies gold and gems out while the world is at hand, as one pair, so a single comparison
    // covers both currencies.
    const auto serverBalances = [this] {
        std::pair<std::int64_t, int> balances;
        Game().Server().WithWorld([&](backend::World& world) {
            const backend::PlayerInfo& info = world.players.begin()->second.info;
            balances = {info.gold, info.gems};
        });
        return balances;
    };
    ASSERT_TRUE(order());
    const std::int64_t readyAtFirst = order()->ReadyTime().ToUnixSeconds();
    ASSERT_NEAR(serverDelivery(), readyAtFirst, 1);

    // Under these rules a delivery with less than 60 s left loses all of it and a longer one loses
    // half. The order here falls under the second rule.
    Game().Server().WithWorld([](backend::World& world) {
        world.backendConfig.Set("speedUpUpgradeDelivery", JsonValue::Parse(R"({"enabled":true,"weapon":{"rules":[
            {"leftValue":0,"rightValue":60,"reduction":1},{"leftValue":60,"rightValue":1e9,"reduction":0.5}]}})"));
    });
    // Taken before the speed-up, so that the old and the new remaining time are measured from the
    // same moment. With 240 s left, for example, the new ready time would have to lie about 120 s
    // after it.
    const std::int64_t now = core::TrustedClock::UtcNow().ToUnixSeconds();
    // What the order does once the rewarded video has been watched: half of what is left goes.
    order()->OnSuccessfulWatchSpeedUpDeliveryTimeVideo(true);
    Game().Seconds(1);
    ASSERT_TRUE(order());
    const std::int64_t readyNow = order()->ReadyTime().ToUnixSeconds();
    // The tolerance of 2 s takes in the second that the game runs in between and the rounding to
    // whole seconds.
    EXPECT_NEAR(readyNow - now, (readyAtFirst - now) / 2, 2);
    EXPECT_NEAR(serverDelivery(), readyNow, 1);
    // The balances as they stand after the speed-up. They are compared with the server's now, and
    // with both sides after the relaunch, so a charge known to one side alone would show up.
    const std::pair<std::int64_t, int> paid{App::User().SoftCurrency(), App::User().HardCurrency()};
    EXPECT_EQ(serverBalances(), paid);

    Relaunch();
    Connect();
    Game().Seconds(1);
    ASSERT_TRUE(order());
    EXPECT_NEAR(order()->ReadyTime().ToUnixSeconds(), readyNow, 1);
    EXPECT_EQ(App::User().SoftCurrency(), paid.first);
    EXPECT_EQ(App::User().HardCurrency(), paid.second);
    EXPECT_EQ(serverBalances(), paid);
    // A speed-up brings the delivery nearer but does not make it: the level is still the one from
    // before the order.
    EXPECT_EQ(Part("Muzzle").Level(), 4);
}

/// The upgrades with a rewarded video of one second always ready, and a speed-up that the server halves.
class WeaponScreensWithVideos : public WeaponScreens {
protected:
    // The advertising settings go in through the options because the base's SetUp creates the app
    // from them; set after that call, they would come too late for the start.
    drive::DriverOptions Options() override {
        return {.prepare = [] { Settings::Override("ads", R"({"localNetwork": true, "seconds": 1})"); }};
    }
    // The base has to run first, as the rest needs the app and the player. The server's one rule
    // halves deliveries of whatever length up to 1,000,000,000 s, so a test can expect half
    // without looking at intervals.
    void SetUp() override {
        WeaponScreens::SetUp();
        // Far enough for videos in the menus.
        SkipTo({.primaryMissions = 9});
        Game().Server().WithWorld([](backend::World& world) {
            world.backendConfig.Set("speedUpUpgradeDelivery", JsonValue::Parse(R"({"enabled": true, "weapon":
                {"rules": [{"leftValue": 0, "rightValue": 1000000000, "reduction": 0.5}]}})"));
        });
        // With a probability of 0 and nothing forced, no video is offered by chance. A test that
        // wants one calls Offer with its own terms.
        Offer({.probabilityToShow = 0});
    }
    // The override hangs on the configuration's class and not on this fixture, so it would still
    // be there for the next test if it were not taken back here.
    void TearDown() override {
        SpeedUpUpgradeDeliveryConfig::DefaultFactory().Override.reset();
        WeaponScreens::TearDown();
    }

    // Puts a switched-on configuration with the given weapon record in force. It replaces the
    // whole override, so terms that a call leaves out fall back to their defaults and do not carry
    // over from the call before.
    static void Offer(SpeedUpUpgradeDeliveryUpgradableConfig weapon) {
        SpeedUpUpgradeDeliveryConfig config;
        config.Enabled = true;
        config.Weapon = std::move(weapon);
        SpeedUpUpgradeDeliveryConfig::DefaultFactory().Override = config;
    }
    // The stored decision for a part lives under this key: 1 means that a video is offered, 0 that
    // none is offered or that it has been used, and no entry that nothing has been drawn yet.
    // Tests read it with -1 as the default, to tell the last case from 0.
    static std::string Key(std::string_view part) {
        return SpeedUpUpgradeDelivery::PreferenceKey(Part(part).UniqueId());
    }
    bool SpeedUpShown() {
        const Ref<SceneObject> button = Game().Find("BuyArea/Prices/SpeedUp");
        return button && button->ActiveInHierarchy();
    }
};

TEST_F(WeaponScreensWithVideos, TheFirstDeliveryIsOfferedAVideoThatHalvesItOnceAndTheNextDeliveryDrawsAgain) {
    // With a probability of 0, only the forcing of the first decision can bring the button up, so
    // its appearance proves that the forcing works.
    Offer({.forceTriggerFirstUpgrade = true, .probabilityToShow = 0});
    // The server knows the level, so it knows the delivery from the purchase on.
    Named("Kestrel").Upgrades().SetLevel("Muzzle", 3);
    // Level 3 is written on the server as well as on the client. The order has to be known there
    // for the video's speed-up to be granted and kept.
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.FindWeapon(Named("Kestrel").UniqueId())->upgrades["Muzzle"] = {.level = 3};
    });
    OpenUpgrades();
    Press("Parts/Muzzle");
    Press("BuySoft", "ConfirmSoft");
    const auto order = [] { return App::Store().GetPendingOrderForItem(&Part("Muzzle")); };
    ASSERT_TRUE(order());
    ASSERT_TRUE(SpeedUpShown()) << "the first decision of the installation is forced";
    EXPECT_EQ(Preferences::GetInt(Key("Muzzle"), -1), 1);
    const std::int64_t now = core::TrustedClock::UtcNow().ToUnixSeconds();
    const std::int64_t leftAtFirst = order()->ReadyTime().ToUnixSeconds() - now;
    // Leaves enough time for the halving to stand out: half of more than 60 s is over 30 s, well
    // beyond the tolerance of 4 s used below.
    ASSERT_GT(leftAtFirst, 60);

    Press("WatchVideo");
    // The video lasts one second by this fixture's settings. The wait lets it run out before its
    // close button is tapped, and the one after that gives the reward time to reach the order.
    Game().Seconds(1.5);
    Game().Tap("LocalAdVideo(Clone)/Close");
    Game().Seconds(2);
    ASSERT_TRUE(order());
    EXPECT_NEAR(order()->ReadyTime().ToUnixSeconds() - now, leftAtFirst / 2, 4);
    // Watching turns the stored decision from 1 to 0, which keeps the button away for the rest of
    // this delivery.
    EXPECT_EQ(Preferences::GetInt(Key("Muzzle"), -1), 0);
    EXPECT_FALSE(SpeedUpShown()) << "one video for one delivery";
    EXPECT_TRUE(Game().Find("BuyArea/Prices/BuyInstant")->ActiveInHierarchy());

    // Paying for the rest ends the delivery: the order goes, the level rises from 3 to 4, and the
    // stored decision is deleted, not set to 0. That is what lets the next delivery draw again.
    Press("BuyInstant", "ConfirmInstant");
    EXPECT_FALSE(order());
    EXPECT_EQ(Part("Muzzle").Level(), 4);
    EXPECT_FALSE(Preferences::HasKey(Key("Muzzle"))) << "the delivery ends the decision";
    // The next delivery draws afresh, and nothing is forced any more.
    Press("BuySoft", "ConfirmSoft");
    // The second order comes from the same part and still has a delivery time. Its draw stores 0:
    // the key was gone a moment ago, so this is a new decision and not the old one kept.
    ASSERT_TRUE(order());
    EXPECT_FALSE(SpeedUpShown());
    EXPECT_EQ(Preferences::GetInt(Key("Muzzle"), -1), 0);
}

// Goes through the conditions for the button one at a time. Probabilities of 0 and 1 are used
// throughout, so no outcome is left to chance.
TEST_F(WeaponScreensWithVideos, TheVideoIsOfferedOnlyPastTheIntroductionForLongEnoughDeliveries) {
    const int completed = App::User().NumberOfCompletedPrimaryMissions();
    ASSERT_GT(completed, 0);
    ASSERT_TRUE(App::ShowVideoBonusOnMenu());
    UpgradablePart& part = Part("Scope");
    struct Case {
        int introduceAfter;
        double deliverySeconds;
        bool shown;
    };
    // The limits differ in kind. The player must have completed more missions than introduceAfter:
    // with 9 completed, 8 shows the button and 9 does not. The delivery time must be at least the
    // minimum: 60 s is enough, 59.9 s is not.
    for (const Case& c : {Case{completed - 1, 60, true}, Case{completed, 60, false}, Case{completed - 1, 59.9, false},
                          Case{completed - 1, 61, true}}) {
        SCOPED_TRACE(c.introduceAfter);
        SCOPED_TRACE(c.deliverySeconds);
        Offer({.introduceFeatureAfterMission = c.introduceAfter, .minimumDeliveryTime = 60, .probabilityToShow = 1});
        part.SetDeliveryTime(TimeSpan::FromSeconds(c.deliverySeconds));
        // A decision once drawn is kept, so it is deleted before each case; otherwise the first
        // case's answer would stand for the rest.
        Preferences::DeleteKey(Key("Scope"));
        EXPECT_EQ(SpeedUpUpgradeDelivery::DoesShowSpeedUpButton(part, true), c.shown);
        EXPECT_FALSE(SpeedUpUpgradeDelivery::DoesShowSpeedUpButton(part, false)) << "the server sent no gear record";
    }

    // Once drawn, an item keeps its answer whatever the configuration says next.
    Preferences::DeleteKey(Key("Scope"));
    Offer({.introduceFeatureAfterMission = 0, .probabilityToShow = 1});
    EXPECT_TRUE(SpeedUpUpgradeDelivery::DoesShowButtonBasedOnConfig(part.UniqueId(), true));
    Offer({.introduceFeatureAfterMission = 0, .probabilityToShow = 0});
    EXPECT_TRUE(SpeedUpUpgradeDelivery::DoesShowButtonBasedOnConfig(part.UniqueId(), true));
    // Another part of the same weapon draws for itself. With the probability now at 0 it gets no
    // video, while the scope keeps the yes it drew before.
    EXPECT_FALSE(SpeedUpUpgradeDelivery::DoesShowButtonBasedOnConfig(Part("Clip").UniqueId(), true));
    // Forcing acts on the installation's first decision only, which has been made.
    Offer({.forceTriggerFirstUpgrade = true, .probabilityToShow = 0});
    EXPECT_FALSE(SpeedUpUpgradeDelivery::DoesShowButtonBasedOnConfig(Part("Grip").UniqueId(), true));

    // The switch is left at its default while everything else favours the button: a probability of
    // 1, a delivery of 600 s and no stored decision. The refusal can therefore come from the
    // switch alone.
    SpeedUpUpgradeDeliveryConfig off;
    off.Weapon = SpeedUpUpgradeDeliveryUpgradableConfig{.probabilityToShow = 1};
    SpeedUpUpgradeDeliveryConfig::DefaultFactory().Override = off;
    Preferences::DeleteKey(Key("Scope"));
    part.SetDeliveryTime(TimeSpan::FromSeconds(600));
    EXPECT_FALSE(SpeedUpUpgradeDelivery::DoesShowSpeedUpButton(part, true)) << "switched off";
}

TEST(SpeedUpUpgradeDeliveryConfiguration, RecordsAreEqualButForRoundingErrors) {
    // Builds records that differ only in probability and rules, so a case that expects a
    // difference has one source for it. config() does the same one level up, for the weapon record
    // and the switch.
    const auto record = [](float probability, std::vector<SpeedUpUpgradeDeliveryReductionInterval> rules = {}) {
        return SpeedUpUpgradeDeliveryUpgradableConfig{.introduceFeatureAfterMission = 3,
                                                      .minimumDeliveryTime = 60,
                                                      .probabilityToShow = probability,
                                                      .rules = std::move(rules)};
    };
    const auto config = [](std::optional<SpeedUpUpgradeDeliveryUpgradableConfig> weapon, bool enabled = true) {
        SpeedUpUpgradeDeliveryConfig made;
        made.Enabled = enabled;
        made.Weapon = std::move(weapon);
        return made;
    };
    // Written with its left value spelled out, while some of the cases leave it away; they count
    // as equal because it defaults to 0.
    const SpeedUpUpgradeDeliveryReductionInterval half{.leftValue = 0, .rightValue = 600, .reduction = 0.5F};
    const SpeedUpUpgradeDeliveryConfig held = config(record(0.5F, {half}));
    struct Case {
        const char* what;
        SpeedUpUpgradeDeliveryConfig other;
        bool different;
    };
    const std::vector<Case> cases{
        {"the same values", config(record(0.5F, {half})), false},
        {"a probability off by 1e-9", config(record(0.5F + 1e-9F, {half})), false},
        {"a reduction off by 1e-9", config(record(0.5F, {{.rightValue = 600, .reduction = 0.5F + 1e-9F}})), false},
        {"another probability", config(record(0.6F, {half})), true},
        {"another interval", config(record(0.5F, {{.rightValue = 601, .reduction = 0.5F}})), true},
        {"one more interval", config(record(0.5F, {half, half})), true},
        {"no weapon record", config(std::nullopt), true},
        {"switched off", config(record(0.5F, {half}), false), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // IsDifferent and the equality operator are checked against each other in every case: one
        // must be the opposite of the other, or a delivered configuration could count as changed
        // and as equal at once.
        EXPECT_EQ(held.IsDifferent(&c.other), c.different);
        EXPECT_EQ(c.other == held, !c.different);
        // Records that compare equal hash alike, as a hashed set of them needs.
        if (!c.different)
            EXPECT_EQ(std::hash<SpeedUpUpgradeDeliveryConfig>()(c.other),
                      std::hash<SpeedUpUpgradeDeliveryConfig>()(held));
    }
    // Floats just above 0.5 lie about 6e-8 apart, so adding 1e-7 really gives another number, two
    // steps up. It still has to compare equal and therefore hash the same, so the hash cannot be
    // taken from the raw float.
    const SpeedUpUpgradeDeliveryReductionInterval nearlyHalf{.rightValue = 600, .reduction = 0.5F + 1e-7F};
    ASSERT_EQ(nearlyHalf, half);
    EXPECT_EQ(std::hash<SpeedUpUpgradeDeliveryReductionInterval>()(nearlyHalf),
              std::hash<SpeedUpUpgradeDeliveryReductionInterval>()(half));
    // A comparison with nothing counts as a difference, so a first delivery is taken as a change.
    EXPECT_TRUE(held.IsDifferent(nullptr));
    EXPECT_EQ(config(std::nullopt), config(std::nullopt)) << "two missing records agree";
    // The tolerance grows with the values compared: 1e-7 is forgiven beside 0.5, while 1e-9 beside
    // 0 is a real difference.
    EXPECT_NE(record(0), record(1e-9F)) << "near zero the tolerance is a few of the smallest floats";
}

// The server's section names its members in lower case, and a kind it leaves out has no record.
TEST(SpeedUpUpgradeDeliveryConfiguration, TheServersSectionBecomesTheSwitches) {
    const SpeedUpUpgradeDeliveryConfig config =
        FromJson<SpeedUpUpgradeDeliveryConfigPayload>(JsonValue::Parse(R"({"enabled": true, "weapon": {
            "introduceFeatureAfterMission": 10, "minimumDeliveryTime": 60, "forceTriggerFirstUpgrade": true,
            "probabilityToShow": 0.25, "rules": [{"leftValue": 0, "rightValue": 600, "reduction": 0.5}]}})"))
            .Convert();
    EXPECT_TRUE(config.Enabled);
    ASSERT_TRUE(config.Weapon);
    EXPECT_EQ(*config.Weapon, (SpeedUpUpgradeDeliveryUpgradableConfig{
                                  .introduceFeatureAfterMission = 10,
                                  .minimumDeliveryTime = 60,
                                  .forceTriggerFirstUpgrade = true,
                                  .probabilityToShow = 0.25F,
                                  .rules = {{.leftValue = 0, .rightValue = 600, .reduction = 0.5F}}}));
    EXPECT_FALSE(config.Gear);
    // An empty section does not fail the conversion. It leaves the feature off, with neither a
    // weapon nor a gear record.
    const SpeedUpUpgradeDeliveryConfig empty =
        FromJson<SpeedUpUpgradeDeliveryConfigPayload>(JsonValue::Object()).Convert();
    EXPECT_FALSE(empty.Enabled);
    EXPECT_FALSE(empty.Weapon || empty.Gear);
}

// A window that subscribed anew on each redraw would answer every event once more each time. The
// test counts subscribers before and after many redraws and changes of part.
TEST_F(WeaponScreens, RedrawingTheUpgradesGathersNoListeners) {
    OpenUpgrades();
    Press("Parts/Scope");
    // Sums the subscribers of five events that the upgrades and their buy panel deal with. The
    // total itself does not matter, only that it stays the same.
    const auto listeners = [this] {
        return App::Store().OrderUpdated.SubscriberCount() +
               App::User().Inventory().ItemUpgradeChanged.SubscriberCount() +
               Part("Scope").BuyApplyChanged.SubscriberCount() + Named("Kestrel").BuyApplyChanged.SubscriberCount() +
               Game().Find("BuyArea/Prices")->GetComponent<store::BuyPanel>()->Updated.SubscriberCount();
    };
    const std::size_t before = listeners();
    // With a hundred rounds, even one listener left behind per redraw would raise the count by a
    // hundred.
    for (int i = 0; i < 100; ++i) Window<Upgrades>().UpdateUI();
    EXPECT_EQ(listeners(), before);
    // Odd rounds select the scope, and the last round is number 99, so the loop ends on the part
    // it started from. The parts' own events are therefore counted under the same selection as
    // before.
    for (int i = 0; i < 100; ++i) Window<Upgrades>().SetSelectedPartName(i % 2 == 0 ? "Muzzle" : "Scope");
    Game().Seconds(1);
    EXPECT_EQ(listeners(), before);
}

TEST_F(WeaponScreens, AnAppliedUpgradeBringsTheBuyPanelBackOnlyAfterItsDelay) {
    OpenUpgrades();
    Press("Parts/Scope");
    ASSERT_TRUE(Game().Find("BuyArea/Prices"));
    // Raises the event directly, with the level going from 1 to 2, without a purchase. This tests
    // how the window reacts to an applied upgrade, apart from the store.
    App::User().Inventory().ItemUpgradeChanged(Named("Kestrel"), "Scope", 1, 2);
    Game().Frames(2);
    EXPECT_FALSE(Game().Find("BuyArea/Prices"));
    // Redrawn meanwhile, it waits all the same, and only once.
    Window<Upgrades>().UpdateUI();
    // The two waits of 0.4 s put the delay between them: the panel must still be away after the
    // first and back after the second. A redraw in between must neither bring it back early nor
    // start the delay again.
    Game().Seconds(0.4);
    EXPECT_FALSE(Game().Find("BuyArea/Prices"));
    Game().Seconds(0.4);
    EXPECT_TRUE(Game().Find("BuyArea/Prices"));
    // Choosing another part afterwards shows the panel within two frames, so the delay belongs to
    // the upgrade and does not stay on for later selections.
    Window<Upgrades>().SetSelectedPartName("Muzzle");
    Game().Frames(2);
    EXPECT_TRUE(Game().Find("BuyArea/Prices"));
}

// As the window starts to leave, its part is cleared and it is drawn for none: no price, no level, no toggle on.
TEST_F(WeaponScreens, TheUpgradesLetGoOfTheirPartAndDrawThemselvesForNoneAsTheyLeave) {
    OpenUpgrades();
    Press("Parts/Scope");
    Game().Seconds(1);
    ASSERT_TRUE(Game().Find("BuyArea/Prices"));
    // The toggle is kept by reference before the window leaves, because its state is checked after
    // the dismissal.
    const Ref<Toggle> scope = Game().Find("Parts/Scope")->GetComponentInChildren<Toggle>(true);
    ASSERT_TRUE(scope && scope->IsOn());
    Window<Upgrades>().Dismiss();
    // No time passes between the dismissal and these checks: the part is let go as the leaving
    // starts, not when the slide has ended.
    EXPECT_TRUE(Window<Upgrades>().SelectedPartName().empty());
    EXPECT_FALSE(Game().Find("BuyArea/Prices"));
    EXPECT_FALSE(scope->IsOn());
}

TEST_F(WeaponScreens, TheBuyAreaPlaysItsAppearanceFromTheStartEachTimeItComesBack) {
    OpenUpgrades();
    Press("Parts/Scope");
    Game().Seconds(1);
    // The tween's factor runs up to 1, where the appearance is complete. The assertion after it
    // makes sure that the first appearance is over, so a later value below 1 has to come from a
    // new start.
    const Ref<Tweener> tween = Game().Find("BuyArea")->GetComponent<Tweener>();
    ASSERT_TRUE(tween);
    ASSERT_EQ(tween->Factor(), 1);
    // Tapped directly and not through Press, whose wait of 1.5 s would outlast the appearance.
    // Running until the panel is found stops while the tween is still on its way.
    Game().Tap("Parts/Muzzle");
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("BuyArea/Prices"); }, 2));
    EXPECT_LT(tween->Factor(), 1);
    Game().Seconds(1);
    EXPECT_EQ(tween->Factor(), 1);
    // After an upgrade, it plays once the delay is over.
    App::User().Inventory().ItemUpgradeChanged(Named("Kestrel"), "Muzzle", 1, 2);
    Game().Frames(2);
    ASSERT_FALSE(Game().Find("BuyArea/Prices"));
    // The same check after an upgrade's delay: a tween that started with the event, while the
    // panel was still away, would be further along or finished by the time the panel shows.
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("BuyArea/Prices"); }, 2));
    EXPECT_LT(tween->Factor(), 1);
}

// The row of parts centres on the tile tapped and, carried past one of its ends (as by tiles hidden for another
// weapon), is put back at once by the tap; the selected part's own toggle switched off turns back on.
TEST_F(WeaponScreens, ThePartsRowCentresOnTheTileTappedAndIsHeldWithinItsEnds) {
    OpenUpgrades();
    ScrollView& row = *Game().Find("Parts")->GetComponent<ScrollView>();
    UpgradePartName& scope = *Game().Find("Parts/Scope")->GetComponent<UpgradePartName>();
    // The list is shared with the subscriber, which holds its own pointer to it, so it stays valid
    // for as long as either the test or the row's event needs it.
    const auto centred = std::make_shared<std::vector<std::string>>();
    row.Centered.Subscribe([centred](RectTransform& item) { centred->push_back(item.GetSceneObject().Name()); });

    // Carries the row past its end. The assertion confirms that this position really lies outside
    // the limits, or the check after the tap would hold without anything having moved.
    row.Content().SetShift({-300, 0});
    ASSERT_NE(row.Position(), row.Limited(row.Position()));
    // Switching the toggle on from code takes the same way as a tap. The row must be back within
    // its limits right afterwards, with no frame in between for an animation.
    scope.GetToggle().SetIsOn(true);
    EXPECT_EQ(row.Position(), row.Limited(row.Position()));
    EXPECT_EQ(Window<Upgrades>().SelectedPartName(), "Scope");
    EXPECT_THAT(*centred, testing::ElementsAre("Scope"))
        << "by the tap; the drawing that follows finds its toggle on already";

    // A tap on the part already selected would switch its toggle off. It has to spring back, or
    // the window would have a selected part with no tile lit.
    scope.GetToggle().SetIsOn(false);
    EXPECT_TRUE(scope.GetToggle().IsOn());
    EXPECT_EQ(Window<Upgrades>().SelectedPartName(), "Scope");

    // The muzzle serves the selected mission best; no order of the weapon's waits.
    Game().Seconds(1);
    const UpgradePartName& muzzle = *Game().Find("Parts/Muzzle")->GetComponent<UpgradePartName>();
    EXPECT_TRUE(muzzle.Recommended()->ActiveSelf());
    EXPECT_FALSE(scope.Recommended()->ActiveSelf());
    EXPECT_FALSE(scope.OrderReady()->ActiveSelf());
    // The arrow of the first upgrade's hint stands above its tile, outside the row, and is not cut off there.
    menus::MenuHints::Get().Show(menus::Hint::SelectUpgrade, true);
    Game().Frames(2);
    const Ref<SceneObject> arrow = Game().Find("Parts/Muzzle/Hint/Marker/Arrow");
    ASSERT_TRUE(arrow);
    // The part of the arrow that is left after its parents have clipped it, or nothing if it is
    // cut away completely. Equal heights then mean that the row cuts nothing off the arrow.
    const std::optional<Rect> shown = VisibleRect(*arrow);
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(shown->height, arrow->GetComponent<RectTransform>()->ScreenRect().height);
    if (const char* shots = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(shots) + "/upgrades_row.png");
    // The hints come from one shared object and not from the window, so this one is put away again
    // at the end.
    menus::MenuHints::Get().Dismiss(menus::Hint::SelectUpgrade);
}

TEST_F(WeaponScreens, ASecondImportHasToFinishTheFirst) {
    AskForASecondImportWhileTheFirstRuns();
    // Both buttons show the finish's price as players see diamonds, ten to one; the right one adds the part's coins.
    const auto text = [this](std::string_view path) { return Game().Find(path)->GetComponent<Label>()->Text(); };
    // Asked before the purchase, while the muzzle's order still exists; afterwards there would be
    // no order to ask.
    const std::optional<int> finish =
        App::Store().GetPendingOrderForItem(&Part("Muzzle"))->GetInstantDeliveryCost(core::TrustedClock::UtcNow());
    ASSERT_TRUE(finish);
    // A finishing price of 3 would read as 30 on the button. The part's coins are shown as they
    // are, without the factor.
    EXPECT_EQ(text("Finish/Price/Amount"), std::to_string(*finish * 10));
    EXPECT_EQ(text("FinishAndBuy/Price/Amount"), std::to_string(*finish * 10));
    EXPECT_EQ(text("FinishAndBuy/Price/Soft/Label"), std::to_string(*Part("Scope").SoftCurrencyCost()));
    EXPECT_FALSE(Game().Find("FinishAndBuy/Price")->GetTransform().Find("Pvp")->GetSceneObject().ActiveSelf());
    EXPECT_NE(text("SingleImportPopup/Body/TimeLeft"), "");
    if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/single_import.png");
    const int hardBefore = App::User().HardCurrency();
    Press("FinishAndBuy", "ConfirmBoth");
    // One press settles both: the running import is finished and its level applied, and the
    // scope's order is placed. The popup closes only because both succeeded, as the next test
    // shows from the other side.
    EXPECT_EQ(Part("Muzzle").Level(), 5);
    EXPECT_TRUE(App::Store().GetPendingOrderForItem(&Part("Scope")));
    EXPECT_FALSE(Game().Find("SingleImportPopup"));

    // The steps are reported with the balances before, and the success with those after and what they lost.
    const JsonValue opened = analytics::LoggedEvents("SingleImportPopupOpen").at(0)["parameters"];
    // The reported name is the part with the level it would reach, here level 5 from level 4.
    EXPECT_EQ(opened["NewImportPart"].AsString(), "Scope5");
    EXPECT_EQ(opened["BuyCurrencyType"].AsString(), "SoftCurrency");
    EXPECT_EQ(opened["UserHardCurrency"].AsString(), std::to_string(hardBefore));
    EXPECT_FALSE(opened.Contains("UserHardCurrencyAfterBalance"));
    EXPECT_EQ(analytics::LoggedEvents("SingleImportPopupFinishItNowAndBuyPressed").size(), 1);
    const JsonValue succeeded = analytics::LoggedEvents("SingleImportPopupSucceed").at(0)["parameters"];
    const std::string finishCost = succeeded["FinishItNowCost"].AsString();
    // The report gives the cost in the balance's own units and not in the tenfold ones of the
    // button. The loss of hard currency is the finishing price alone, as the scope was paid for in
    // coins.
    EXPECT_EQ(std::to_string(hardBefore - App::User().HardCurrency()), finishCost);
    EXPECT_EQ(succeeded["UserHardCurrencyVariation"].AsString(), "-" + finishCost);
    EXPECT_EQ(succeeded["UserHardCurrencyAfterBalance"].AsString(), std::to_string(App::User().HardCurrency()));
    EXPECT_EQ(succeeded["UserSoftCurrencyAfterBalance"].AsString(), std::to_string(App::User().SoftCurrency()));
    EXPECT_EQ(succeeded["ImportedNewPartToo"].AsString(), "True");
    EXPECT_EQ(succeeded["UserBuyCurrencyVariation"].AsString(), "-" + succeeded["BuyCost"].AsString());
    EXPECT_FALSE(succeeded.Contains("UserHardCurrency"));
}

// The running import, once paid for, is not paid for again when the new part could not be bought with it: a second
// try buys the part alone.
TEST_F(WeaponScreens, AnImportFinishedForAPartThatCouldNotBeBoughtIsNotPaidForAgain) {
    // Finishing the running import and buying the new part are two payments. The test makes the
    // second fail after the first has gone through, and then looks at what a further press
    // charges.
    AskForASecondImportWhileTheFirstRuns();
    ASSERT_TRUE(Game().Find("SingleImportPopup"));
    const std::int64_t coins = App::User().SoftCurrency();
    // The coins go only after the popup has opened. The finish, paid for in hard currency, can
    // still succeed, while the scope can no longer be paid for.
    App::User().SetSoftCurrency(0);
    const int hardBefore = App::User().HardCurrency();
    Press("FinishAndBuy", "ConfirmBoth");
    ASSERT_EQ(Part("Muzzle").Level(), 5);
    ASSERT_FALSE(App::Store().GetPendingOrderForItem(&Part("Scope")));
    const int hardAfterFinish = App::User().HardCurrency();
    // Makes sure that the finish was really charged the first time; otherwise the unchanged
    // balance below would say nothing.
    ASSERT_LT(hardAfterFinish, hardBefore);
    ASSERT_TRUE(Game().Find("SingleImportPopup")) << "the part was not bought, so the popup stays";
    EXPECT_FALSE(Game().Find("NotEnoughCurrencyPopup"));

    App::User().SetSoftCurrency(coins);
    // The confirmation asked for is now the one for coins, because nothing but the part is left to
    // buy. The hard-currency balance must stay where the first press left it.
    Press("FinishAndBuy", "ConfirmSoft");
    EXPECT_EQ(App::User().HardCurrency(), hardAfterFinish);
    EXPECT_TRUE(App::Store().GetPendingOrderForItem(&Part("Scope")));
    EXPECT_FALSE(Game().Find("SingleImportPopup"));
}

// A tap on one of the sheet's rows slides in what that number means; a tap on the panel slides it away, and a row
// tapped while it slides away brings it back once the slide has ended.
TEST_F(WeaponScreens, ATappedNumberOfTheSheetIsExplainedUntilItsPanelIsTapped) {
    OpenWithViewer<Arsenal>();
    const Ref<SceneObject> panel = Game().Find("AttributeSlot/Attribute");
    ASSERT_TRUE(panel);
    const Ref<HCWeaponAttributeDisplay> display = panel->GetComponent<HCWeaponAttributeDisplay>();
    // The panel waits beyond the left edge of the screen, so a left edge at or right of 0 means
    // that it has slid in.
    const auto shown = [&] { return panel->GetComponent<RectTransform>()->ScreenRect().x >= 0; };
    const auto title = [&] {
        return panel->GetTransform().Find("Title")->GetSceneObject().GetComponent<Label>()->Text();
    };
    EXPECT_FALSE(shown()) << "nothing is explained at first";

    Game().Tap("Sheet/Stats/Range");
    Game().Seconds(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(title(), "Range");
    EXPECT_NE(
        panel->GetTransform().Find("Description")->GetSceneObject().GetComponent<Label>()->Text().find("distance"),
        std::string::npos);
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/weapon_attribute.png");
    // Tapping another row while the panel is open changes its text without closing it first.
    Game().Tap("Sheet/Stats/Zoom");
    Game().Seconds(1);
    EXPECT_TRUE(shown());
    EXPECT_EQ(title(), "Zoom");

    Game().Tap("AttributeSlot/Attribute");
    Game().Seconds(1);
    EXPECT_FALSE(shown());

    // From here the panel is called directly, because the order of calls within a few frames
    // matters: shown, sent away, and asked for again two frames later while it is still leaving.
    display->Show("WeaponAttributeDamage");
    Game().Seconds(1);
    ASSERT_TRUE(shown());
    display->Hide();
    Game().Frames(2);
    display->Show("WeaponAttributeReload");
    Game().Frames(2);
    EXPECT_FALSE(display->GetComponent<Tweener>()->IsForward()) << "the slide away runs on";
    // One second is enough for the rest of the slide away and the slide back in, now with the text
    // of the row asked for last.
    Game().Seconds(1);
    EXPECT_TRUE(shown()) << "and then it slides back";
    EXPECT_EQ(title(), "Reload");
}

TEST_F(WeaponScreens, TheArsenalSellsAWeaponAndRedrawsWithoutGatheringListeners) {
    OpenWithViewer<Arsenal>();
    Game().ExpectText("Equipped");
    Press("OspreyToggle");
    EXPECT_TRUE(Game().Find("SoftLock"));

    // Counts the subscribers of the store and of the unowned weapon on show, the events that a
    // redraw could subscribe to again. As with the upgrades, only an unchanged sum is asked for.
    const auto listeners = [] {
        return App::Store().OrderUpdated.SubscriberCount() + Named("Osprey").BuyApplyChanged.SubscriberCount() +
               Named("Osprey").OnAvailabilityChanged.SubscriberCount();
    };
    const std::size_t before = listeners();
    for (int i = 0; i < 100; ++i) Window<Arsenal>().UpdateUI();
    EXPECT_EQ(listeners(), before);

    Press("BuyHard", "ConfirmHard");
    EXPECT_TRUE(Named("Osprey").Owned());
}

/// Runs what it is given in the routines of the next frame, between the frame's updates and its end.
class InTheNextFrame : public Component {
public:
    // The action is taken by value, so it is kept with the routine's own state. The lambda passed
    // in is gone by the next frame, and a reference to it would dangle when the action finally
    // runs.
    static Routine Run(std::function<void()> action) {
        co_await NextFrame();
        action();
    }
};

// Several changes of availability within one frame must lead to a single rebuilding of the list,
// in the frame after them.
TEST_F(WeaponScreens, AvailabilityChangesWithinAFrameRebuildTheArsenalsListOnceTheFrameAfter) {
    OpenWithViewer<Arsenal>();
    Arsenal& arsenal = Window<Arsenal>();
    // Finds a weapon whose availability matters to the list on show: not available yet, not
    // special, and of the selected category. Changing another one would leave the list as it is
    // and prove nothing.
    Ref<WeaponData> hidden;
    for (const Ref<WeaponData>& weapon : App::User().AllWeapons()) {
        if (!weapon->Available() && !weapon->IsSpecial() && weapon->WeaponCategory() == arsenal.SelectedCategory()) {
            hidden = weapon;
            break;
        }
    }
    ASSERT_TRUE(hidden) << "the shown category has no weapon to make available";
    const std::vector<Ref<ArsenalWeaponToggle>> before = arsenal.GetWeaponToogles();

    // Three changes from the routines of one frame. They end on true, so exactly one entry must be
    // added; a rebuild for each change would go through two states that no player should see.
    SceneObject::Create("Changes").AddComponent<InTheNextFrame>().StartRoutine(InTheNextFrame::Run([&] {
        hidden->SetForceAvailable(true);
        hidden->SetForceAvailable(false);
        hidden->SetForceAvailable(true);
    }));
    Game().Frames(1);
    EXPECT_EQ(arsenal.GetWeaponToogles(), before) << "nothing is rebuilt in the frame of the changes";
    Game().Frames(1);
    const std::vector<Ref<ArsenalWeaponToggle>> rebuilt = arsenal.GetWeaponToogles();
    EXPECT_EQ(rebuilt.size(), before.size() + 1);
    EXPECT_TRUE(arsenal.GetWeaponToggle(hidden));
    Game().Frames(2);
    // The entries are compared as references. A second rebuild that made new entries would show
    // here even if it listed the same weapons.
    EXPECT_EQ(arsenal.GetWeaponToogles(), rebuilt) << "the three changes made one rebuild";
    // The weapon's data is a shared resource, so the forced availability is taken back.
    hidden->SetForceAvailable(false);
}

TEST_F(WeaponScreens, ChoosingTheArsenalsWeaponPlaysTheChangeSoundAlsoBeforeItOpens) {
    const Ref<AudioClip> clip = Resources::Load<AudioClip>("sounds/zoom");
    ASSERT_TRUE(clip);
    // Asks the listener for the sources playing right now and looks for the clip among them,
    // whichever object plays it.
    const auto sounding = [&] {
        return std::ranges::any_of(AudioListener::PlayingSources(),
                                   [&](const Ref<AudioSource>& source) { return source->IsPlaying(*clip); });
    };
    // Lets sounds from the start-up fade out. The assertion confirms the silence, without which
    // the sound could not be put down to the choice.
    Game().Seconds(2);
    ASSERT_FALSE(sounding());
    Arsenal& arsenal = Window<Arsenal>();
    // The arsenal has not been shown at this point. The sound has to come with the choice itself
    // and not with the drawing of the window.
    arsenal.SetSelectedWeapon(&Named("Osprey"));
    EXPECT_TRUE(sounding());
    Game().Seconds(2);
    // The weapon already chosen makes no sound.
    arsenal.SetSelectedWeapon(&Named("Osprey"));
    EXPECT_FALSE(sounding());
}

// When the arsenal opens, its list still has to scroll to the chosen weapon. Entries that pass the
// middle until then must not become the choice themselves.
TEST_F(WeaponScreens, TheArsenalLetsItsListChooseOnlyOnceItHasCentredOnItsSelection) {
    Window<RifleViewWindow>().Show();
    Window<WeaponInfo>().Show();
    Arsenal& arsenal = Window<Arsenal>();
    arsenal.Show();
    const Ref<WeaponData> selected = arsenal.SelectedWeapon();
    ASSERT_TRUE(selected);
    const std::vector<Ref<ArsenalWeaponToggle>> toggles = arsenal.GetWeaponToogles();
    // Any entry other than the chosen one will do; the assertion after it rules out a list with a
    // single weapon.
    const auto other = std::ranges::find_if(toggles, [&](const auto& toggle) { return toggle->Data() != selected; });
    ASSERT_NE(other, toggles.end());
    ScrollView& list = *(*other)->GetComponentInParent<ScrollView>();

    // Brought to the middle before the window has centred on its own choice, the entry chooses nothing.
    list.CenterOn(*(*other)->GetComponent<RectTransform>(), true);
    EXPECT_EQ(arsenal.SelectedWeapon(), selected);
    // Three frames let the window centre on its own choice. From then on the same call, which did
    // nothing before, selects the entry.
    Game().Frames(3);
    EXPECT_EQ(arsenal.SelectedWeapon(), selected);
    list.CenterOn(*(*other)->GetComponent<RectTransform>(), true);
    EXPECT_EQ(arsenal.SelectedWeapon(), (*other)->Data());
}

TEST_F(WeaponScreens, AnOfferInTheCategoryOnShowIsListedAlone) {
    OpenWithViewer<Arsenal>();
    Arsenal& arsenal = Window<Arsenal>();
    ASSERT_EQ(arsenal.SelectedCategory(), Category::DeziveRifle);
    // More than one weapon must be listed without the offer, or the single entry found later would
    // not be its doing.
    ASSERT_GT(arsenal.GetWeaponToogles().size(), 1U);
    // The offer is set while the window is closed, so the next showing builds its list with it
    // from the beginning.
    arsenal.Dismiss();
    Game().Seconds(1);

    WeaponData& condor = Named("Condor");
    ASSERT_EQ(condor.WeaponCategory(), Category::DeziveRifle);
    arsenal.SetOffer(condor);
    OpenWithViewer<Arsenal>();
    const std::vector<Ref<ArsenalWeaponToggle>> toggles = arsenal.GetWeaponToogles();
    ASSERT_EQ(toggles.size(), 1U);
    // Compares references to the weapon's own data, so the entry has to stand for that very weapon
    // and not merely share its name.
    EXPECT_EQ(toggles.front()->Data(), Ref(&condor));
    EXPECT_EQ(arsenal.SelectedWeapon(), Ref(&condor));
    arsenal.ClearOffer();
}

TEST_F(WeaponScreens, TheArsenalsStripFramesItsChoiceKeepsItOnAndBacksADiscountBadge) {
    OpenWithViewer<Arsenal>();
    Arsenal& arsenal = Window<Arsenal>();
    const auto shown = [&](const std::string& name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    };
    ASSERT_TRUE(arsenal.SelectedWeapon());
    EXPECT_TRUE(shown("SelectedFrame"));
    EXPECT_FALSE(shown("PvpMultiplier"));

    // Switched off, the chosen entry turns itself back on, and the choice stays.
    const Ref<WeaponData> chosen = arsenal.SelectedWeapon();
    const Ref<ArsenalWeaponToggle> entry = arsenal.GetWeaponToggle(chosen);
    ASSERT_TRUE(entry);
    // Does what a tap on the lit entry would do. No time passes before the check, so the entry has
    // to turn itself back on within this call.
    entry->SetValue(false);
    EXPECT_TRUE(entry->Value());
    EXPECT_EQ(arsenal.SelectedWeapon(), chosen);

    // A discount on a weapon for sale brings its badge, and the background behind the badges, into its entry.
    WeaponData& osprey = Named("Osprey");
    ASSERT_FALSE(osprey.Owned());
    const Ref<ArsenalWeaponToggle> ospreys = arsenal.GetWeaponToggle(&osprey);
    ASSERT_TRUE(ospreys);
    // Looks inside the Osprey's own entry, so a badge on another weapon's entry cannot answer for
    // it.
    const auto badge = [&](const std::string& name) {
        return ospreys->GetTransform().Find(name)->GetSceneObject().ActiveSelf();
    };
    EXPECT_FALSE(badge("Discount"));
    EXPECT_FALSE(badge("BadgeBackground"));
    osprey.SetDiscount(0.2F, "StripTest");
    EXPECT_TRUE(badge("Discount"));
    EXPECT_TRUE(badge("BadgeBackground"));
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/arsenal_strip_discount.png");
    // Taking the discount back removes the badge and its background at once, without a redraw
    // being asked for.
    osprey.ClearDiscount();
    EXPECT_FALSE(badge("Discount"));
    EXPECT_FALSE(badge("BadgeBackground"));

    // With nothing chosen there is no frame.
    arsenal.ClearArsenal();
    Game().Frames(2);
    EXPECT_FALSE(arsenal.SelectedWeapon());
    EXPECT_FALSE(shown("SelectedFrame"));
}

TEST_F(WeaponScreens, AListedWeaponComesWithItsCampaignUpgradesOnlyWhenTheServerRaisesIt) {
    // The stand-in lists the tournament's rifle; the cases list weapons of their own.
    EXPECT_TRUE(FullyUpgradedWeaponsConfig::Get().QualifiesToUpgrade("Lanner"));
    EXPECT_FALSE(FullyUpgradedWeaponsConfig::Get().QualifiesToUpgrade("lanner"));
    // Raised on the client and the server together: three weapons are bought in this test, and the
    // 200 gems of the fixture are replaced on both sides alike.
    App::User().SetHardCurrency(1000);
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 1000; });
    struct Case {
        const char* weapon;
        bool listed;
        bool refused;
        bool maxed;
    };
    // The Osprey is listed and raised. The Condor is listed, but the server refuses. The Gyrfalcon
    // is not on the game's list although the server's section names it, so it is not raised: the
    // game's own list decides whether it asks.
    for (const Case c : {Case{"Osprey", true, false, true}, Case{"Condor", true, true, false},
                         Case{"Gyrfalcon", false, false, false}}) {
        SCOPED_TRACE(c.weapon);
        FullyUpgradedWeaponsConfig config;
        if (c.listed) config.Weapons = {c.weapon};
        FullyUpgradedWeaponsConfig::DefaultFactory().Override = config;
        // The server raises only the weapons that its own section lists, as it sends the game.
        Game().Server().WithWorld([&](backend::World& world) {
            world.backendConfig.Set("fullyUpgradedWeapons",
                                    JsonValue::Object({{"weapons", JsonValue::Array({c.weapon})}}));
        });
        if (c.refused) {
            // Refuses just one call; a later one would be answered as usual.
            Game().Server().Script("metagame.itemHandler.fullyUpgradeWeapon",
                                   backend::Reply::Refuse("KVX-500").Times(1));
        }
        const int levelBefore = Named(c.weapon).GetPartUpgrade("Muzzle")->Level();
        bool bought = false;
        App::Store().Buy(
            &Named(c.weapon), [&bought](store::BuyResult result) { bought = store::IsSuccess(result); },
            store::Currency::Hard);
        ASSERT_TRUE(Game().RunUntil([&] { return bought; }, 10));
        // The raising is a request of its own that follows the purchase, so it gets a second to be
        // answered before the levels are read.
        Game().Seconds(1);
        EXPECT_TRUE(Named(c.weapon).Owned());
        EXPECT_EQ(Named(c.weapon).IsSinglePlayerUpgradesMaxedOut(), c.maxed);
        if (!c.maxed) EXPECT_EQ(Named(c.weapon).GetPartUpgrade("Muzzle")->Level(), levelBefore);
        // A refusal is silent.
        EXPECT_FALSE(Game().Find("DialogPopup"));
        // Stays at -1 if the server has no such weapon, so a purchase that did not arrive cannot
        // pass for a part at its starting level. A part without a record gives the default level.
        int serverLevel = -1;
        Game().Server().WithWorld([&](backend::World& world) {
            if (const backend::Weapon* weapon = world.players.begin()->second.FindWeapon(c.weapon))
                serverLevel = weapon->upgrades.ValueOr("Muzzle").level;
        });
        EXPECT_EQ(serverLevel, c.maxed ? WeaponData::MaxUpgradesSinglePlayer : levelBefore);
    }
    // The last case's list would otherwise remain in force after this test.
    FullyUpgradedWeaponsConfig::DefaultFactory().Override.reset();
}

TEST_F(WeaponScreens, PremiumsRifleLeadsTheRiflesAndIsSoldOnlyToASubscriber) {
    OpenWithViewer<Arsenal>();
    const std::vector<Ref<ArsenalWeaponToggle>> toggles = Window<Arsenal>().GetWeaponToogles();
    ASSERT_FALSE(toggles.empty());
    EXPECT_EQ(toggles.front()->Data(), Ref(&Named("Merlin")));
    Press("MerlinToggle");
    // A player without Premium is offered the subscription instead of the rifle.
    EXPECT_TRUE(Game().Find("Subscribe"));
    EXPECT_FALSE(Game().Find("BuyArea/Prices"));
    Game().ExpectText("Merlin");
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/arsenal_prize_rifle.png");

    bool bought = false;
    // Buys the weekly subscription through the store, as the button would. The arsenal is then
    // redrawn and must offer the rifle itself in place of the subscription.
    App::Store().Buy(
        Resources::Load<subscriptions::SubscriptionStoreItemPackData>("packs/subscriptions/PremiumWeekly").Get(),
        [&bought](store::BuyResult result) { bought = store::IsSuccess(result); }, store::Currency::Iap);
    Game().RunUntil([&] { return bought; });
    Window<Arsenal>().UpdateUI();
    Game().Seconds(0.5);
    EXPECT_FALSE(Game().Find("Subscribe"));
    // Above the player's tier, it is sold for diamonds.
    Press("BuyHard", "ConfirmHard");
    EXPECT_TRUE(Named("Merlin").Owned());
    // Ownership is checked on the server too, so the purchase has to be known there and not only
    // on this device.
    bool owned = false;
    Game().Server().WithWorld(
        [&](backend::World& world) { owned = world.players.begin()->second.FindWeapon("Merlin"); });
    EXPECT_TRUE(owned);
}

TEST_F(WeaponScreens, TheArsenalKeepsToItsCategoryAndListsPremiumsRifleAmongTheSpecialOnes) {
    OpenWithViewer<Arsenal>();
    Arsenal& arsenal = Window<Arsenal>();
    Press("MerlinToggle");
    ASSERT_EQ(arsenal.SelectedWeapon(), Ref(&Named("Merlin")));
    // The prize weapon leading the rifles is given to subscribers, so it comes in their kind of toggle.
    EXPECT_TRUE(arsenal.GetWeaponToggle(&Named("Merlin"))->GetTransform().Find("Crown"));

    // Another category keeps the prize weapon selected, wherever it was chosen.
    struct Listener : Tracked {
        int announced = 0;
    } listener;
    // Counts the announcements of a new choice. The count is read after the Kestrel has been
    // pressed and again at the end, to show that changes of category alone announce nothing.
    arsenal.SelectedWeaponChanged.Subscribe(&listener, [&](const Ref<WeaponData>&) { ++listener.announced; });
    arsenal.SetSelectedCategory(Category::AssaultRifle);
    EXPECT_EQ(arsenal.SelectedWeapon(), Ref(&Named("Merlin")));
    // Any other weapon of another category is replaced by that category's first weapon, quietly.
    arsenal.SetSelectedCategory(Category::DeziveRifle);
    Press("KestrelToggle");
    ASSERT_EQ(arsenal.SelectedWeapon(), Ref(&Named("Kestrel")));
    const int announcedBefore = listener.announced;
    arsenal.SetSelectedCategory(Category::AssaultRifle);
    // Called with false, the function leaves out the prize rifle: further down it gives another
    // weapon for the rifles, although the Merlin stands first in their list.
    EXPECT_EQ(arsenal.SelectedWeapon(), Arsenal::FirstWeaponOfCategory(Category::AssaultRifle, false));
    EXPECT_EQ(arsenal.SelectedWeapon()->WeaponCategory(), Category::AssaultRifle);
    // Back among the rifles it is the first rifle of the player's, not the prize weapon in front of them.
    arsenal.SetSelectedCategory(Category::DeziveRifle);
    EXPECT_EQ(arsenal.SelectedWeapon(), Arsenal::FirstWeaponOfCategory(Category::DeziveRifle, false));
    EXPECT_NE(arsenal.SelectedWeapon(), Ref(&Named("Merlin")));
    EXPECT_EQ(listener.announced, announcedBefore);

    // The subscription lists its prize weapon among the special ones too, where it stays selected.
    EXPECT_TRUE(Arsenal::CanShowSpecialWeapon(Named("Merlin")));
    EXPECT_FALSE(Arsenal::CanShowSpecialWeapon(Named("Kestrel")));
    EXPECT_FALSE(arsenal.ShowSpecial());
    // From here the list shows the special weapons. The comparison below fixes their order too,
    // with the prize rifle in front.
    arsenal.SetShowSpecial(true);
    arsenal.SelectAndCenterToWeapon(Named("Merlin"));
    Game().Seconds(0.5);
    std::vector<Ref<WeaponData>> listed;
    for (const Ref<ArsenalWeaponToggle>& toggle : arsenal.WeaponToggles()) listed.push_back(toggle->Data());
    EXPECT_EQ(listed, (std::vector{Ref(&Named("Merlin")), Ref(&Named("Kite")), Ref(&Named("Shrike"))}));
    EXPECT_EQ(arsenal.SelectedWeapon(), Ref(&Named("Merlin")));
    EXPECT_TRUE(Game().Find("Subscribe"));
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/arsenal_special_prize.png");
}

/// An offered rifle says up to which city it does, below the city the player is in, while the city is an earlier one.
TEST_F(WeaponScreens, AnOfferedRifleTellsUpToWhichCityItDoesWhileThePlayerIsInAnEarlierOne) {
    WeaponData& condor = Named("Condor");
    const Ref<campaign::LevelData> last = condor.LastUsableSpecOps();
    ASSERT_TRUE(last);
    // The note has to appear because the player's city comes before the last one the rifle serves.
    // Without this gap the test would have nothing to look for.
    ASSERT_LT(PlayersTier(), last->Region()->Tier());
    Arsenal& arsenal = Window<Arsenal>();
    arsenal.SetOffer(condor);
    OpenWithViewer<Arsenal>();
    const Ref<SceneObject> note = Game().Find("OfferNote");
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->ActiveInHierarchy());
    // Missions are numbered from 0 and shown from 1, so a spec op with the number 4 reads as 5.
    EXPECT_EQ(note->GetComponent<Label>()->Text(),
              Format("Strong enough up to city {0}, spec ops {1}\nYou are in city {2}", last->Region()->Tier(),
                     last->Number() + 1, PlayersTier()));

    // Without the offer the same rifle says nothing of it.
    arsenal.ClearOffer();
    // The same rifle is chosen again without the offer, so the note's absence is due to the offer
    // and not to the weapon.
    arsenal.SelectAndCenterToWeapon(condor);
    Game().Seconds(0.5);
    EXPECT_FALSE(note->ActiveInHierarchy());
}

/// The note under a weapon that is not the player's: the subscription that it is kept for, or the time left of the
/// event that gives it, in whole days, hours and minutes, each number grouped as the language groups it.
TEST_F(WeaponScreens, TheArsenalsNoteTellsOfTheSubscriptionOrTheTimeLeftOfTheEventThatGivesTheWeapon) {
    using Events = challenges::TimeLimitedEventInteractor;
    // The time left needs a clock that has been validated, which may take a moment after the
    // start; the test waits for it and fails here if it does not come within 10 s.
    ASSERT_TRUE(Game().RunUntil([] { return core::TrustedClock::Get().Validated(); }, 10));
    const DateTime now = core::TrustedClock::UtcNow();
    const auto text = [](DateTime date) { return date.ToString("yyyy-MM-dd HH:mm:ss"); };
    Events::Config config;
    config.Enabled = true;
    // The odd 30 s are a reserve: the note rounds down to whole minutes, so it still reads 17m
    // after the seconds that pass while the arsenal opens.
    const TimeSpan left =
        TimeSpan::FromDays(1200) + TimeSpan::FromHours(5) + TimeSpan::FromMinutes(17) + TimeSpan::FromSeconds(30);
    // The note counts to the later of the two dates, now + left, and not to the one a day ahead,
    // which would read as less than a day.
    config.Events = {{.Type = "SaltMarsh", .SubEvents = {{text(now.AddDays(1))}, {text(now + left)}}}};
    Events::Config::DefaultFactory().Override = config;
    // Raises the event that tells the readers of remote configuration to look again; setting the
    // override alone does not announce it.
    remoteconfig::RemoteConfig::Changed()();
    WeaponData& saker = Named("Saker");
    ASSERT_TRUE(saker.IsCurrentLimitedTimeEventWeapon());
    ASSERT_FALSE(saker.Owned());
    // Listed in the strip, as the event lends it while its stage runs.
    saker.SetForceAvailable(true);

    OpenWithViewer<Arsenal>();
    Arsenal& arsenal = Window<Arsenal>();
    // Selects a weapon and gives its note, or "(hidden)" if the label is not in view, so a hidden
    // note is told apart from an empty one.
    const auto note = [&](WeaponData& weapon) {
        arsenal.SelectAndCenterToWeapon(weapon);
        Game().Seconds(0.5);
        const Ref<SceneObject> label = Game().Find("WeaponNote");
        return label && label->ActiveInHierarchy() ? label->GetComponent<Label>()->Text() : std::string("(hidden)");
    };
    EXPECT_EQ(note(Named("Merlin")), "For subscribers only");
    EXPECT_EQ(note(saker), "Time left:\n 1,200d 5h 17m");
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/arsenal_event_weapon_note.png");
    EXPECT_EQ(note(Named("Kestrel")), "(hidden)") << "an owned weapon has no note";
    Events::Config::DefaultFactory().Override.reset();
}

TEST_F(WeaponScreens, EveryWeaponIsShownInTheViewer) {
    OpenWithViewer<Arsenal>();
    for (const Ref<WeaponData>& weapon : App::User().AllWeapons()) {
        // An event's prize is listed only while its event runs.
        if (!weapon->Available()) continue;
        // The special weapons are listed apart.
        Window<Arsenal>().SetShowSpecial(weapon->IsSpecial());
        Window<Arsenal>().SelectAndCenterToWeapon(*weapon);
        // Waits for the model's object, named after the weapon: KestrelStore for the Kestrel.
        // Choosing the weapon only starts the loading, so the loop goes on once the model is
        // there.
        Game().Wait(weapon->Name() + "Store");
    }
}

// Shader variants compiled at first use make a model late or the picture stall. The viewer has to
// compile them as it opens, and the count may not grow afterwards, whichever weapon is looked at.
TEST_F(WeaponScreens, TheViewerCompilesWhatItsModelsDrawWithBeforeAnyShows) {
    Graphics::OpenOffscreen();
    // Draws the menus once before counting, so the variants that they need themselves are not put
    // down to the viewer.
    Graphics::DrawFrame();
    const Shader& lit = Shader::Lit();
    const Shader& lens = Shader::Find("ScopeLens");
    const int before = Graphics::CompiledShaderVariants(lit);
    Window<RifleViewWindow>().Show();
    // No frame has been drawn since the window was shown, so the growth comes from the compiling
    // ahead and not from drawing a model.
    const int warmed = Graphics::CompiledShaderVariants(lit);
    EXPECT_GT(warmed, before);
    EXPECT_EQ(Graphics::CompiledShaderVariants(lens), 1);

    // No model draws with a variant that it had to wait for, whichever the player looks at first.
    Window<WeaponInfo>().Show();
    Window<Arsenal>().Show();
    for (const Ref<WeaponData>& weapon : App::User().AllWeapons()) {
        if (!weapon->Available()) continue;
        // The special weapons are listed apart.
        Window<Arsenal>().SetShowSpecial(weapon->IsSpecial());
        Window<Arsenal>().SelectAndCenterToWeapon(*weapon);
        Game().Wait(weapon->Name() + "Store");
        Game().Seconds(0.5);
        // A variant would be compiled only when something is drawn with it, so a frame is drawn
        // for each weapon before the counts are compared.
        Graphics::DrawFrame();
        EXPECT_EQ(Graphics::CompiledShaderVariants(lit), warmed) << weapon->Name();
        EXPECT_EQ(Graphics::CompiledShaderVariants(lens), 1) << weapon->Name();
    }
}

TEST_F(WeaponScreens, TheViewerFirstShowsThroughItsMainCameraAlone) {
    RifleView& viewer = RifleView::OfScene();
    const std::vector<Ref<Camera>> cameras = viewer.GetComponentsInChildren<Camera>(true);
    ASSERT_GE(cameras.size(), 2U);
    // Switches all the cameras on first, so the viewer has to switch the others off. Had they been
    // off from the start, the check would pass without it doing anything.
    for (const Ref<Camera>& camera : cameras) camera->GetSceneObject().SetActive(true);

    Window<RifleViewWindow>().Show();
    Game().Seconds(0.1);
    for (const Ref<Camera>& camera : cameras) {
        EXPECT_EQ(camera->GetSceneObject().ActiveSelf(), camera == &viewer.MainCamera()) << camera->Name();
    }
}

// A screen that closes while the menus are torn down switches back to the main camera after some of the viewer's
// cameras have gone: the ones that are left are switched, and the stand is let go.
TEST_F(WeaponScreens, SwitchingBackToTheMainCameraPassesOverCamerasThatHaveGone) {
    OpenWithViewer<Arsenal>();
    RifleView& viewer = RifleView::OfScene();
    // Leaves the main camera for the close view and locks the stand, which the assertion confirms.
    // Both have to be undone by the switch back below.
    viewer.SwitchToCamera(nullptr, 30);
    Game().Seconds(0.1);
    ASSERT_TRUE(viewer.GetTurnTable().Lock());
    std::vector<Ref<Camera>> cameras = viewer.GetComponentsInChildren<Camera>(true);
    // Picks a camera that the viewer is using at the moment, one it would have to touch on the way
    // back, and not the main one.
    const auto gone = std::ranges::find_if(cameras, [&](const Ref<Camera>& camera) {
        return camera != &viewer.MainCamera() && camera->GetSceneObject().ActiveSelf();
    });
    ASSERT_NE(gone, cameras.end());
    Destroy((*gone)->GetSceneObject());
    // The object goes by the end of the frame. After that the reference reads as empty, while the
    // viewer may still hold its own reference to the camera.
    Game().Frames(1);
    ASSERT_FALSE(*gone);

    viewer.SwitchToMainCamera();
    EXPECT_TRUE(viewer.MainCamera().GetSceneObject().ActiveSelf());
    EXPECT_FALSE(viewer.GetTurnTable().Lock());
}

TEST_F(WeaponScreens, AViewerThatClosesUnderAFingerLetsItsStandGo) {
    OpenWithViewer<Arsenal>();
    RifleView& viewer = RifleView::OfScene();
    // A press that another object passes on, as a press dispatcher does.
    ui::IColliderPressDispatcherTarget& stand = viewer.GetTurnTable();
    // No release follows: the finger is still down when the window closes. The viewer therefore
    // has to give up its focus by itself, as no later event will tell it to.
    stand.OnPressed(true);
    EXPECT_TRUE(viewer.HasFocus());

    Window<RifleViewWindow>().Dismiss();
    Game().Seconds(1);
    EXPECT_FALSE(viewer.HasFocus());

    // Shown again, the stand spins by itself rather than following a finger that has gone.
    Window<RifleViewWindow>().Show();
    Game().Seconds(1);
    EXPECT_FALSE(viewer.HasFocus());
    // With nobody touching it, the stand turns on its own, so its angle must differ a second
    // later. A stand still held would keep its angle.
    const float angle = viewer.GetTurnTable().CurrentAngle();
    Game().Seconds(1);
    EXPECT_NE(viewer.GetTurnTable().CurrentAngle(), angle);
}

TEST_F(WeaponScreens, AModelShownAgainSitsUnmovedAtTheStandsCentre) {
    Window<RifleViewWindow>().Show();
    RifleView& viewer = RifleView::OfScene();
    // Waits until a model is on the stand and no other is pending, so the caller does not mistake
    // the model before it for the one asked for.
    const auto show = [&](WeaponData& weapon) {
        viewer.ShowWeapon(&weapon);
        return Game().RunUntil([&] { return viewer.StoreWeapon() && viewer.PendingWeapon() == nullptr; }, 30);
    };
    ASSERT_TRUE(show(Named("Kestrel")));
    const Ref<WeaponStore> first = viewer.StoreWeapon();
    Transform& model = first->GetTransform();
    // Knocked out of place while it was shown, as a screen that borrows the model may leave it.
    model.SetLocalPosition({0.3F, -0.2F, 1});
    model.SetLocalEulerAngles({0, 45, 0});
    model.SetLocalScale(Vector3::One * 2);
    ASSERT_TRUE(show(Named("Osprey")));
    ASSERT_NE(viewer.StoreWeapon(), first);
    ASSERT_TRUE(show(Named("Kestrel")));
    // The viewer brings back the object it made before and does not load a second one. That is why
    // changes to its transform would survive and have to be reset on each showing.
    ASSERT_EQ(viewer.StoreWeapon(), first);
    EXPECT_EQ(model.LocalPosition(), Vector3::Zero);
    EXPECT_EQ(model.LocalScale(), Vector3::One);
    EXPECT_NEAR(Quaternion::Angle(model.LocalRotation(), Quaternion::Identity), 0, 1e-3);
}

// The same weak weapon meets two kinds of mission. An ordinary one offers a start anyway, and a
// spec op demands the upgrades and has no such button.
TEST_F(WeaponScreens, AWeakWeaponWarnsOnAPrimaryMissionAndBlocksASpecOp) {
    ShowShortfall(City().NormalLevels()[5]);
    Game().Seconds(1);
    Game().ExpectText("232");
    Press("StartAnyway");
    EXPECT_EQ(missions.starts, 1);
    Press("WeaponInfoRecommendedPopup/Frame/Header/Close");

    ShowShortfall(City().SpecialLevels()[0]);
    Game().Seconds(1);
    Game().ExpectText("Required");
    EXPECT_FALSE(Game().Find("StartAnyway"));
    EXPECT_TRUE(App::User().IsUpgradeRequired());
    EXPECT_GT(App::User().UpgradesCountForlevel(City().SpecialLevels()[0]), 0);
    // Those upgrades cost cash, which a player without any lacks.
    const std::int64_t cash = App::User().SoftCurrency();
    App::User().SetSoftCurrency(0);
    EXPECT_FALSE(App::User().HasMoneyForSelectedLevel());
    // More than the upgrades can cost, to show that money is what was lacking. The player's own
    // amount is put back afterwards.
    App::User().SetSoftCurrency(10'000'000);
    EXPECT_TRUE(App::User().HasMoneyForSelectedLevel());
    App::User().SetSoftCurrency(cash);

    // Upgraded far enough, the spec op starts like any mission.
    WeaponData& weapon = Named("Kestrel");
    const Params& asked = City().SpecialLevels()[0].WeaponRequirements();
    // Applies the part that helps this mission most, one level at a time and without the store.
    // The check comes before the applying, so the loop stops as soon as the weapon is enough; a
    // part at its maximum ends it too, since the loop could otherwise go round without getting
    // further.
    while (const Ref<UpgradablePart> part = weapon.GetBestPartUpgrade(&asked)) {
        if (City().SpecialLevels()[0].IsWeaponEnough(weapon.UpgradedParams()) || part->IsMaxedOut()) break;
        part->BuyApply(1);
    }
    ASSERT_TRUE(City().SpecialLevels()[0].IsWeaponEnough(weapon.UpgradedParams()));
    EXPECT_FALSE(App::User().IsUpgradeRequired());
    EXPECT_FALSE(App::User().IsUpgradeRecommended());
    EXPECT_EQ(App::User().UpgradesCountForlevel(City().SpecialLevels()[0]), 0);
}

/// The first city's missions take rifles up to its tier: one bought for a later city is thanked for as any other, and
/// once equipped it is not advised against for what it lacks.
TEST_F(WeaponScreens, ARifleForALaterCityIsThankedForAsAnyAndNotAdvisedAgainstForWhatItLacks) {
    ASSERT_TRUE(App::BlockUseWeaponTiers());
    WeaponData& condor = Named("Condor");
    // Both assertions fix the ground of the test: tiers are enforced, and this rifle's tier is
    // beyond the player's city.
    ASSERT_FALSE(condor.IsTierUsable());
    OpenWithViewer<Arsenal>();
    Window<Arsenal>().SelectAndCenterToWeapon(condor);
    Game().Seconds(1);
    Press("BuyHard", "ConfirmHard");
    ASSERT_TRUE(condor.Owned());
    Game().Wait("BuyWeaponThanks(Clone)/Buttons/Later");
    EXPECT_TRUE(Game().Find("BuyWeaponThanks(Clone)/Buttons/Equip"));
    Press("BuyWeaponThanks(Clone)/Buttons/Later");
    // Choosing Later must leave the weapon that was equipped before; the new rifle is owned and
    // nothing more.
    EXPECT_EQ(App::User().SelectedWeapon().Get(), &Named("Kestrel"));

    // Equipped from the arsenal all the same, it is not called weak, and the way on is the arsenal.
    App::User().SetSelectedWeapon(&condor);
    App::User().SetBetterWeaponNeededNotify(false);
    ShowShortfall(City().NormalLevels()[5]);
    // The popup's body makes way for the explanation from the popup's first frame on.
    const Ref<SceneObject> popup = Game().Find("WeaponInfoRecommendedPopup(Clone)");
    // Looked up right after ShowShortfall, before a single frame has run, so the check on its body
    // is one of its first state.
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->GetTransform().Find("Frame")->GetSceneObject().ActiveSelf());
    Game().Seconds(1);
    Game().ExpectText("Each city's missions take rifles up to its own tier");
    // Dismissed directly, as the texts that follow belong to the popup behind the explanation.
    Game().Find("DialogPopup")->GetComponent<ui::PopupView>()->Dismiss();
    Game().Seconds(1);
    Game().ExpectText("Not for this city");
    Game().ExpectText("The Condor is made for a later city. Missions here take rifles up to tier 1");
    Game().ExpectText("Highest tier here");
    EXPECT_TRUE(Game().Find("WeaponInfoRecommendedPopup(Clone)/Buttons/Arsenal"));
}

/// A rifle of a later city's tier is kept out only of the missions of a city.
TEST_F(WeaponScreens, ATierKeepsARifleOutOnlyOfACitysOwnMissions) {
    ASSERT_TRUE(App::BlockUseWeaponTiers());
    WeaponData& condor = Named("Condor");
    ASSERT_FALSE(condor.IsTierUsable());
    campaign::LevelData& level = City().NormalLevels()[5];
    App::SetSelectedLevel(&level);
    EXPECT_TRUE(condor.BlockedUseByTier());
    // Takes the mission's city away and keeps it in one step. The mission is shared data, so the
    // provider is put back at the end, and the rifle's answer must depend on it alone.
    const auto region = std::exchange(level.RegionProvider, nullptr);
    EXPECT_FALSE(condor.BlockedUseByTier()) << "a mission of no city takes any tier";
    level.RegionProvider = region;
}

/// The new rifle's popup offers "Later" and "Equip" side by side, each over half the row; for the player's first rifle,
/// which is equipped or nothing, the equip button alone covers the whole row.
TEST_F(WeaponScreens, TheNewRiflesEquipButtonSharesTheRowWithLaterAndTakesAllOfItForTheFirstRifle) {
    OpenWithViewer<Arsenal>();
    WeaponData& harrier = Named("Harrier");
    Window<Arsenal>().SelectAndCenterToWeapon(harrier);
    Game().Seconds(1);
    Press("BuySoft", "ConfirmSoft");
    ASSERT_TRUE(harrier.Owned());
    Game().Wait("BuyWeaponThanks(Clone)/Buttons/Later");
    Game().Wait("BuyWeaponThanks(Clone)/Buttons/Equip");
    // Looks the element up anew on each call, since the popup is closed and shown again in between
    // and its buttons are laid out afresh.
    const auto rect = [this](const char* name) {
        return Game()
            .Find(std::string("BuyWeaponThanks(Clone)/Buttons/") + name)
            ->GetComponent<RectTransform>()
            ->ScreenRect();
    };
    const Rect lane = rect("Lane");
    const Rect later = rect("Later");
    const Rect equip = rect("Equip");
    EXPECT_NEAR(later.Left(), lane.Left(), 1);
    // In a row from 100 to 500, Equip would have to run from 300 to 500, and Later to start at 100
    // and end before 300.
    EXPECT_NEAR(equip.Left(), lane.Center().x, 1) << "the equip button starts at the row's middle";
    EXPECT_NEAR(equip.Right(), lane.Right(), 1);
    EXPECT_LT(later.Right(), equip.Left());

    const Ref<store::BuyWeaponThanks> thanks =
        Game().Find("BuyWeaponThanks(Clone)")->GetComponent<store::BuyWeaponThanks>();
    thanks->Dismiss();
    Game().Seconds(1);
    thanks->Show(App::User().FirstWeapon(), "First");
    Game().Wait("BuyWeaponThanks(Clone)/Buttons/Equip");
    EXPECT_FALSE(Game().Find("BuyWeaponThanks(Clone)/Buttons/Later")) << "no close button for the first rifle";
    // Compared with the row as it was measured at the first showing, so the row itself has to be
    // in the same place the second time.
    EXPECT_NEAR(rect("Equip").Left(), lane.Left(), 1) << "alone, it covers the whole row";
    EXPECT_NEAR(rect("Equip").Right(), lane.Right(), 1);
}

/// At the lowest quality the home screen's booth leaves the default layer out of its picture; the world that it gives
/// back is the one that the new rifle's popup films the rifle in, and the rifle lies on that layer.
TEST_F(WeaponScreens, TheNewRiflesPopupShowsItsModelInTheWorldThatALowQualityBoothGaveBack) {
    App::Quality().SetQuality(graphics::KarvexBaseQuality::Low, true);
    {
        // The booth lives only within these braces. Its end, before the arsenal opens, is what
        // gives the world back, and the picture taken inside makes sure that it has drawn with its
        // reduced layers first.
        home::DeziveModelProvider booth(std::make_unique<home::HomeScreenDeziveBoothAssetLoader>());
        booth.ShowDeziveModel(home::BoothSetupType::NewHomeScreenCharacterPreview, 1, true,
                              home::CharacterPreviewSlotView::LowQualityCullingMask);
        Game().Screenshot("booth_low.png");
    }
    OpenWithViewer<Arsenal>();
    WeaponData& harrier = Named("Harrier");
    Window<Arsenal>().SelectAndCenterToWeapon(harrier);
    Game().Seconds(1);
    Press("BuySoft", "ConfirmSoft");
    ASSERT_TRUE(harrier.Owned());
    Game().Wait("BuyWeaponThanks(Clone)/Buttons/Later");
    Game().Seconds(1);
    Game().Screenshot("new_rifle_low.png");

    const Ref<Texture> picture =
        Game().Find("BuyWeaponThanks(Clone)/Showcase/Model")->GetComponent<Image>()->GetTexture();
    ASSERT_TRUE(picture);
    // Reads the picture back from the graphics memory. A pixel with an alpha above 0 was covered
    // by the model, so a picture that filmed nothing would have none.
    const Bitmap filmed = picture.As<RenderTexture>()->ReadPixels();
    const auto drawn = std::ranges::count_if(filmed.pixels, [](const Color32& pixel) { return pixel.a > 0; });
    // In a picture of 256 by 256, which has 65,536 pixels, more than 1,310 would have to be
    // covered. The low threshold shows that the rifle is there without fixing its pose or its
    // size.
    EXPECT_GT(static_cast<double>(drawn) / static_cast<double>(filmed.pixels.size()), 0.02)
        << "the rifle covers a good part of its picture";
}

TEST_F(WeaponScreens, TheOffersTwoPicturesShowOnceTheirTexturesAreHereAndTheirDownloadWidgetsGoWithThePopup) {
    AllowUpgradedWeaponOffer();
    ShowShortfall(City().NormalLevels()[5]);
    const Ref<RecommendedUpgradesView> view =
        Game().Find("RecommendedUpgradesPopup")->GetComponent<RecommendedUpgradesView>();
    ASSERT_TRUE(view);
    const auto picture = [&](const char* side) {
        return Game().Find(std::string("RecommendedUpgradesPopup/Frame/Body/") + side + "/Picture/Image");
    };
    // The list of download widgets runs empty once both textures have arrived; until then the
    // pictures may rightly be hidden.
    ASSERT_TRUE(Game().RunUntil([&] { return view->DownloadWidgets().empty(); }, 10));
    for (const char* side : {"Current", "Offered"}) {
        ASSERT_TRUE(picture(side)) << side;
        EXPECT_TRUE(picture(side)->ActiveInHierarchy()) << side;
        EXPECT_TRUE(picture(side)->GetComponent<Image>()->GetTexture()) << side;
    }
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/recommended_offer.png");
    view->Dismiss();
    Game().Seconds(1);
    // Searches the text of the whole scene tree, so a widget left under another parent would be
    // found too.
    EXPECT_EQ(Game().Tree().find("DownloadUtilView"), std::string::npos);
}

TEST_F(WeaponScreens, APriceThatComesAfterTheOfferHasClosedIsIgnored) {
    AllowUpgradedWeaponOffer();
    ShowShortfall(City().NormalLevels()[5]);
    const Ref<ui::PopupView> popup = Game().Find("RecommendedUpgradesPopup")->GetComponent<ui::PopupView>();
    const SceneObject& cost = Game().Find("BuyWeapon")->GetTransform().Find("DiscountedArea")->GetSceneObject();
    // Closed in the same frame in which it was shown, so the answer with the price can only come
    // afterwards. It must neither light the price area nor be reported as an opening.
    popup->Dismiss();
    Game().Seconds(1);
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_FALSE(cost.ActiveSelf());
    EXPECT_TRUE(analytics::LoggedEvents("RecommendedUpgradesOpened").empty());

    // The next showing has its own price, and its buttons work.
    ShowShortfall(City().NormalLevels()[5]);
    Game().Seconds(1);
    EXPECT_TRUE(cost.ActiveSelf());
    // One report for two showings: the second is counted, and the first, closed before its price,
    // is not.
    EXPECT_EQ(analytics::LoggedEvents("RecommendedUpgradesOpened").size(), 1);
    Press("RecommendedUpgradesPopup/Frame/Header/Close");
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(WeaponScreens, TheOffersPriceShowsInTheAreaOfItsDiscountAndInDisplayUnits) {
    AllowUpgradedWeaponOffer();
    struct Case {
        double discount;
        bool discounted;
        std::string fullCost;
        std::string discountedCost;
    };
    // The server asks 50 gems, displayed tenfold as 500. With a discount of 0.2 it is 50 x 0.8 =
    // 40, displayed as 400 beside the full price struck through. With no discount the other area
    // shows 500 alone.
    for (const Case& c : {Case{0.2, true, "500", "400"}, Case{0, false, "500", "500"}}) {
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue terms = world.Content("backend/upgraded_weapons.json");
            // The prices are taken out as a value of their own, so the changed table has to be set
            // back into the terms, and the terms back into the server's content.
            JsonValue gems = terms["gems"];
            gems.Set("Goshawk", 50);
            terms.Set("discount", c.discount);
            terms.Set("gems", gems);
            world.SetContent("backend/upgraded_weapons.json", terms);
        });
        ShowShortfall(City().NormalLevels()[5]);
        Game().Seconds(1);
        const Transform& button = Game().Find("BuyWeapon")->GetTransform();
        const auto text = [&](std::string_view path) { return button.Find(path)->GetComponent<Label>()->Text(); };
        EXPECT_EQ(button.Find("DiscountedArea")->GetSceneObject().ActiveSelf(), c.discounted) << c.discount;
        EXPECT_EQ(button.Find("FullPricedArea")->GetSceneObject().ActiveSelf(), !c.discounted) << c.discount;
        EXPECT_FALSE(button.Find("Offline")->GetSceneObject().ActiveSelf());
        if (c.discounted) {
            EXPECT_EQ(text("DiscountedArea/FullCost"), "[s]" + c.fullCost + "[/s]");
            EXPECT_EQ(text("DiscountedArea/DiscountedCost"), c.discountedCost);
            if (const char* shots = std::getenv("KARVEX_SHOTS"))
                Game().Screenshot(std::string(shots) + "/recommended_offer_discounted.png");
        } else {
            EXPECT_EQ(text("FullPricedArea/Cost"), c.fullCost);
        }
        Press("RecommendedUpgradesPopup/Frame/Header/Close");
    }

    // Without the server's answer neither price shows, and buying leads to the connection error.
    Game().Server().Script("metagame.itemHandler.retrieveFullUpgradedWeaponCost",
                           backend::Reply::Refuse("KVX-500").Times(1));
    ShowShortfall(City().NormalLevels()[5]);
    Game().Seconds(1);
    const Transform& button = Game().Find("BuyWeapon")->GetTransform();
    EXPECT_TRUE(button.Find("Offline")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(button.Find("DiscountedArea")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(button.Find("FullPricedArea")->GetSceneObject().ActiveSelf());
    // Tapped and not pressed through the helper, which would dismiss the very dialog that is
    // looked for next.
    Game().Tap("BuyWeapon");
    Game().Seconds(1);
    EXPECT_TRUE(Game().Find("DialogPopup"));
    EXPECT_EQ(App::User().HardCurrency(), 200);
}

TEST_F(WeaponScreens, TheOffersReportsGoFromItsOpeningToTheFirstEventThatClosesIt) {
    RecommendedUpgradesAnalytics& reports = analytics::Analytics::RecommendedUpgradesAnalytics();
    // The reports belong to the app-wide analytics, so an interaction that may still be open is
    // closed first and the test starts from nothing.
    reports.Close();
    const auto count = [](const char* event) { return analytics::LoggedEvents(event).size(); };
    // Before its values are given, nothing is sent.
    reports.Opened(200);
    reports.PressedBuyWeapon(200);
    EXPECT_EQ(count("RecommendedUpgradesOpened"), 0);
    EXPECT_EQ(count("RecommendedUpgradesPressedBuyWeapon"), 0);

    // Gives the values that go with each later report: weapon, price, discount, city and mission.
    // Only with these does an opening lead to events.
    reports.Init(false, "Goshawk", 50, 0.2F, 1, "c1-5");
    reports.Opened(200);
    reports.PressedBuyWeapon(190);
    reports.PressedCancelButton(190);
    reports.PressedEquipWeapon();
    ASSERT_EQ(count("RecommendedUpgradesOpened"), 1);
    const JsonValue opened = analytics::LoggedEvents("RecommendedUpgradesOpened").back();
    // The delivery writes every value as text.
    const JsonValue& parameters = opened["parameters"];
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{{"weaponId", "Goshawk"},
                                                                                      {"playerHardCurrency", "200"},
                                                                                      {"fullWeaponCost", "50"},
                                                                                      {"discount", "0.2"},
                                                                                      {"hasWeapon", "False"},
                                                                                      {"regionTier", "1"},
                                                                                      {"selectedLevel", "c1-5"}})
        EXPECT_EQ(parameters[name].AsString(), value) << name;
    // The identifier is not known in advance, so just its presence is checked.
    EXPECT_TRUE(parameters.Contains("interactionId"));
    // Buying leaves it open; cancelling closes it, and what comes after is not sent.
    EXPECT_EQ(count("RecommendedUpgradesPressedBuyWeapon"), 1);
    EXPECT_EQ(count("RecommendedUpgradesPressedCancel"), 1);
    EXPECT_EQ(count("RecommendedUpgradesPressedEquipWeapon"), 0);
}

// A screen that shows the offer on its way to its own start (the tournament) takes the start over through the
// panel's check: the offer's start anyway goes through it, not straight to the campaign's start.
TEST_F(WeaponScreens, TheOffersStartAnywayLeavesTheStartToTheScreenThatMayTakeItOver) {
    AllowUpgradedWeaponOffer();
    ShowShortfall(City().NormalLevels()[5]);
    Game().Seconds(1);
    const Ref<ui::PopupView> popup = Game().Find("RecommendedUpgradesPopup")->GetComponent<ui::PopupView>();
    ASSERT_TRUE(popup->IsShowing());
    Press("RecommendedUpgradesPopup/Frame/Body/Current/Actions/StartAnyway");
    // One checked start and one start: the press went through the check, and the check led to the
    // start. A press that went to the start directly would leave the first count at 0.
    EXPECT_EQ(missions.checkedStarts, 1);
    EXPECT_EQ(missions.starts, 1);
    EXPECT_EQ(analytics::LoggedEvents("RecommendedUpgradesPressedStartAnyway").size(), 1);
    EXPECT_FALSE(popup->IsShowing());
}

TEST_F(WeaponScreens, TheOfferedWeaponIsBoughtFullyUpgradedAtTheServersPrice) {
    AllowUpgradedWeaponOffer();
    ShowShortfall(City().NormalLevels()[5]);
    Game().Seconds(1);
    // What it promises is what comes: the campaign's upgrades, and no silencer.
    Game().ExpectText("520");
    EXPECT_EQ(Game().Tree().find("Fitted"), std::string::npos);
    Press("BuyWeapon", "ConfirmHard");
    // 200 gems less the server's price of 90.
    EXPECT_EQ(App::User().HardCurrency(), 110);
    EXPECT_TRUE(Named("Goshawk").Owned());
    EXPECT_TRUE(Named("Goshawk").IsSinglePlayerUpgradesMaxedOut());
    EXPECT_FALSE(Named("Goshawk").UpgradedParams().Silenced());
    EXPECT_EQ(analytics::LoggedEvents("RecommendedUpgradesWeaponBought").size(), 1);

    // The weapon comes through the rewards popup, the offer staying up behind it until that is closed.
    Game().Wait("CollectRewardsPopup", 10);
    Game().ExpectText("GOSHAWK");
    EXPECT_TRUE(Game().Find("RecommendedUpgradesPopup")->GetComponent<ui::PopupView>()->IsShowing());
    // Buying the weapon is not a start: the mission waits until the player has taken the reward
    // and decided.
    EXPECT_EQ(missions.starts, 0);
}

TEST_F(WeaponScreens, RequirementRowsTellWhatIsMetNowWhatTheUpgradeMeetsAndWhatIsMissingMostUrgentFirst) {
    SceneObject& list = *Instantiate(Resources::Load<SceneObject>("weapons/screens/WeaponRequirements"));
    // Asked for are 300 damage, a reload of 2 s and a clip of 10. The weapon has 320, 2.5 s and 8,
    // and the upgrade brings the reload to 1.8 s. So damage is met now, the reload by the upgrade,
    // and the clip by neither.
    Params requirements;
    requirements.SetDamage(300);
    requirements.SetReloadTime(2);
    requirements.SetClipSize(10);
    Params current;
    current.SetDamage(320);
    current.SetReloadTime(2.5F);
    current.SetClipSize(8);
    current.SetSilenced(true);
    Params upgraded = current;
    upgraded.SetReloadTime(1.8F);
    // Gives each row the values its kind understands and then sorts. The sorting has to come last,
    // because the rows are ordered by the status that these calls set.
    const auto fill = [&](bool required) {
        for (const Ref<Transform>& child : list.GetTransform().Children()) {
            if (const auto row = child->GetComponent<WeaponInfoParamComparer>())
                row->SetParams(&current, &requirements, required, &upgraded, true);
            if (const auto row = child->GetComponent<WeaponInfoComparer>())
                row->SetParams(Category::DeziveRifle, {Category::AssaultRifle, Category::DeziveRifle}, required);
            if (const auto row = child->GetComponent<WeaponTierComparer>()) row->Setup(false, 1);
        }
        list.GetComponent<Grid>()->Sort(&WeaponInfoRecommended::SortGrid);
    };
    const auto row = [&](const char* name) {
        return list.GetTransform().Find(name)->GetComponent<AbstractWeaponComparer>();
    };
    // Joins the names of the active rows in the order in which the list holds them, so one
    // comparison covers both what is shown and how it is sorted.
    const auto shown = [&] {
        std::string names;
        for (const Ref<Transform>& child : list.GetTransform().Children())
            if (child->GetSceneObject().ActiveSelf())
                names += (names.empty() ? "" : " ") + child->GetSceneObject().Name();
        return names;
    };
    const auto colour = [&](const char* name) {
        return list.GetTransform().Find(std::string(name) + "/Value")->GetComponent<Label>()->GetColor();
    };

    fill(false);
    // The unasked stability and silencer have no row; a shorter reload is the better one.
    EXPECT_EQ(shown(), "NeedsTier NeedsClipSize NeedsDeziveRifle NeedsAssaultRifle NeedsDamage NeedsReload");
    EXPECT_EQ(row("NeedsDamage")->Status(), WeaponParamStatus::Ok);
    EXPECT_EQ(row("NeedsReload")->Status(), WeaponParamStatus::Ok);
    EXPECT_EQ(row("NeedsClipSize")->Status(), WeaponParamStatus::Recommended);
    // The tier row is set up as not met and bars the rifle even when the rest is merely
    // recommended, so it stands first.
    EXPECT_EQ(row("NeedsTier")->Status(), WeaponParamStatus::Required);
    EXPECT_NE(colour("NeedsDamage"), colour("NeedsReload")) << "met now, and met by the upgrade";
    EXPECT_NE(colour("NeedsClipSize"), colour("NeedsDamage"));
    EXPECT_TRUE(list.GetTransform().Find("NeedsClipSize/Short")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(list.GetTransform().Find("NeedsTier/Short")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(list.GetTransform().Find("NeedsTier/Barred")->GetSceneObject().ActiveSelf());

    // When the mission requires them, what is missing bars it, and the category row that is met stays below.
    fill(true);
    // The same shortfall as before: only the strictness of the mission turns it from recommended
    // into required, and its icon from Short into Barred.
    EXPECT_EQ(row("NeedsClipSize")->Status(), WeaponParamStatus::Required);
    EXPECT_TRUE(list.GetTransform().Find("NeedsClipSize/Barred")->GetSceneObject().ActiveSelf());
    EXPECT_EQ(shown(), "NeedsTier NeedsClipSize NeedsDeziveRifle NeedsAssaultRifle NeedsDamage NeedsReload");

    // A row may go without its text and tell its state by its icons alone.
    DestroyImmediate(list.GetTransform().Find("NeedsClipSize/Value")->GetSceneObject());
    fill(false);
    EXPECT_EQ(row("NeedsClipSize")->Status(), WeaponParamStatus::Recommended);
    EXPECT_TRUE(list.GetTransform().Find("NeedsClipSize/Short")->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(list.GetTransform().Find("NeedsClipSize")->GetSceneObject().ActiveSelf());
}

TEST_F(WeaponScreens, APurchaseAnswerThatSaysNothingOfItsCostChargesThePriceThatWasShown) {
    AllowUpgradedWeaponOffer();
    ShowShortfall(City().NormalLevels()[5]);
    Game().Seconds(1);
    // The answer names the weapon but gives no cost. It is used for one call only.
    Game().Server().Script("metagame.itemHandler.purchaseFullUpgradedWeapon",
                           backend::Reply::Answer(JsonValue::Object({{"weaponId", "Goshawk"}})).Times(1));
    Press("BuyWeapon", "ConfirmHard");
    // 200 less the 90 that was shown before the purchase; without a cost in the answer, the charge
    // must be neither nothing nor unknown.
    EXPECT_EQ(App::User().HardCurrency(), 110);
    EXPECT_TRUE(Named("Goshawk").IsSinglePlayerUpgradesMaxedOut());
}

// A second press while the first purchase is on its way is neither sent nor charged again; and a rifle that is owned
// already (the offer may recommend one once it is maxed) is counted once when its upgrades are bought.
TEST_F(WeaponScreens, TheOfferedRifleIsBoughtOnceForTwoQuickPressesAndCountedOnceWhenOwnedAlready) {
    AllowUpgradedWeaponOffer();
    const auto controller = std::make_shared<RecommendedUpgradesController>();
    ASSERT_EQ(controller->RecommendedWeapon(), &Named("Goshawk"));
    bool priced = false;
    controller->GetUpgradedWeaponCost([&](WeaponData&, const RecommendedUpgradeCost&) { priced = true; });
    // The price has to have arrived before the purchase, as it is what the player is charged.
    ASSERT_TRUE(Game().RunUntil([&] { return priced; }, 10));
    ASSERT_TRUE(controller->IsSynced());
    const int before = App::User().HardCurrency();
    int bought = 0;
    controller->WeaponBought.Subscribe([&](store::BuyResult) { ++bought; });
    controller->BuyUpgradedWeapon();
    // Follows directly on the first call, before a frame or an answer, so it meets a purchase that
    // is still on its way.
    controller->BuyUpgradedWeapon();
    ASSERT_TRUE(Game().RunUntil([&] { return bought > 0; }, 10));
    // Waits on after the first success, so that the answer to a second purchase, had one been
    // sent, would be counted too.
    Game().Seconds(1);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(App::User().HardCurrency(), before - controller->GetCost());
    EXPECT_EQ(Named("Goshawk").Amount(), 1);

    // Applied directly to a rifle that is owned already: its amount stays at 1 while its upgrades
    // are at their maximum.
    UpgradedWeaponBuyable(Named("Goshawk"), 0).BuyApply(1);
    EXPECT_EQ(Named("Goshawk").Amount(), 1);
    EXPECT_TRUE(Named("Goshawk").IsSinglePlayerUpgradesMaxedOut());

    // The price it was made with is its hard-currency cost, and one named by its id alone grants nothing.
    const UpgradedWeaponBuyable atItsPrice(Named("Goshawk"), 37);
    EXPECT_EQ(atItsPrice.HardCurrencyCost(), 37);
    EXPECT_EQ(atItsPrice.SoftCurrencyCost(), std::nullopt);
    UpgradedWeaponBuyable byId("Goshawk");
    EXPECT_EQ(byId.UniqueId(), "Goshawk");
    EXPECT_NO_THROW(byId.BuyApply(1));
}

TEST_F(WeaponScreens, TheOfferIsAllowedPastTheConfiguredCityAndInItFromTheConfiguredMission) {
    const int city = City().Number();
    const int mission = City().NormalLevels().Top()->Number();
    struct Case {
        bool enabled;
        int minRegion;
        int minPrimaryMission;
        bool allowed;
    };
    // In order: switched off; past the city, where the mission no longer counts; before the city;
    // in the city at exactly the mission; and in the city one mission too early. Both minimums are
    // therefore inclusive, and the mission matters only in the city itself.
    for (const Case& c :
         {Case{false, city - 1, 0, false}, Case{true, city - 1, mission + 5, true}, Case{true, city + 1, 0, false},
          Case{true, city, mission, true}, Case{true, city, mission + 1, false}}) {
        RecommendedUpgradesConfig config;
        config.Enabled = c.enabled;
        config.MinRegion = c.minRegion;
        config.MinPrimaryMission = c.minPrimaryMission;
        RecommendedUpgradesConfig::DefaultFactory().Override = config;
        EXPECT_EQ(RecommendedUpgradesFactory::IsNewPopupAllowed(), c.allowed)
            << c.enabled << " " << c.minRegion << " " << c.minPrimaryMission;
    }
    // Removes the last case's configuration, which forbids the offer.
    RecommendedUpgradesConfig::DefaultFactory().Override.reset();
}

TEST_F(WeaponScreens, TheServersSectionIsReadIntoTheOffersConfiguration) {
    const RecommendedUpgradesConfig config =
        FromJson<RecommendedUpgradesConfigPayload>(
            JsonValue::Parse(R"({"enabled": true, "minRegion": 3, "minPrimaryMission": 4})"))
            .Convert();
    EXPECT_TRUE(config.Enabled);
    EXPECT_EQ(config.MinRegion, 3);
    EXPECT_EQ(config.MinPrimaryMission, 4);
    // A section without members gives the offer switched off, from city 1 and mission 0 on.
    const RecommendedUpgradesConfig defaults =
        FromJson<RecommendedUpgradesConfigPayload>(JsonValue::Object()).Convert();
    EXPECT_FALSE(defaults.Enabled);
    EXPECT_EQ(defaults.MinRegion, 1);
    EXPECT_EQ(defaults.MinPrimaryMission, 0);
}

}  // namespace
}  // namespace karvex::weapons

namespace karvex::weapons {
namespace {

/// The offer as the map brings it up in the second city, where the stand-in's configuration lets it appear.
class UpgradedWeaponOffer : public menus::MenusTest {
protected:
    // Waits up to 30 s for the element, as the map may still be loading, and then a second for it
    // to settle. Unlike the other fixture's helper, it dismisses no dialogs; the test clears those
    // itself.
    void Press(std::string_view name) {
        Game().Wait(name, 30);
        Game().Seconds(1);
        Game().Tap(name);
        Game().Seconds(1.5);
    }
};

TEST_F(UpgradedWeaponOffer, TheSecondCitysMapOffersAFullyUpgradedRifleWhichLeadsToTheArsenalOnceBought) {
    Boot({.region = 1, .primaryMissions = 1});
    menus::SkipMenuTutorials();
    App::User().SetHardCurrency(300);
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 300; });
    GotoMenus(menus::MenusScreen::Missions);
    Game().Seconds(2);
    // Clears the popups that greet the player on the map, declining an offer before confirming a
    // notice. The loop ends with the first round that finds none, and after five at the latest, so
    // a popup that keeps returning cannot hold the test up.
    for (int popups = 0; popups < 5; ++popups) {
        const Ref<SceneObject> later = Game().Find("ButtonDialogPopup/Cancel");
        const Ref<SceneObject> ok = Game().Find("DialogPopup/Frame/Buttons/Ok");
        if (later && later->ActiveInHierarchy()) {
            Press("ButtonDialogPopup/Cancel");
        } else if (ok && ok->ActiveInHierarchy()) {
            Press("DialogPopup/Frame/Buttons/Ok");
        } else {
            break;
        }
    }
    Press("City2/Pins/PrimaryPin");
    Press("StartMission");
    Game().Wait("RecommendedUpgradesPopup", 10);
    Game().Seconds(2);
    Game().ExpectText("PEREGRINE");
    // The price in display units: 270 gems, which leaves 30 of the 300 at the end.
    Game().ExpectText("2,700");
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/recommended_offer_played.png");

    Press("BuyWeapon");
    Press("ConfirmHard");
    Press("Continue");
    Game().ExpectGone("CollectRewardsPopup", 10);
    const Ref<Arsenal> arsenal = FindObjectOfType<Arsenal>();
    ASSERT_TRUE(arsenal);
    // Once the rewards are closed, the offer leads to the arsenal instead of the mission, with the
    // new rifle chosen.
    EXPECT_TRUE(Game().RunUntil([&] { return arsenal->IsShowing(); }, 10));
    EXPECT_EQ(arsenal->SelectedWeapon()->UniqueId(), "Peregrine");
    EXPECT_TRUE(arsenal->SelectedWeapon()->IsSinglePlayerUpgradesMaxedOut());
    EXPECT_EQ(App::User().HardCurrency(), 30);
    if (const char* shots = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(shots) + "/recommended_offer_arsenal.png");
}

TEST(RecommendedUpgradesSettings, ADeliveryWithTheSameValuesIsNoChange) {
    const RecommendedUpgradesConfig held;
    RecommendedUpgradesConfig delivered;
    EXPECT_FALSE(held.IsDifferent(&delivered));
    EXPECT_TRUE(held.IsDifferent(nullptr));
    // Changes one field at a time, starting from a fresh default. A field that the comparison left
    // out would therefore fail on its own. The lambdas capture nothing, so they convert to the one
    // function pointer type of the list.
    for (const auto change : std::initializer_list<void (*)(RecommendedUpgradesConfig&)>{
             [](RecommendedUpgradesConfig& config) { config.Enabled = true; },
             [](RecommendedUpgradesConfig& config) { config.MinRegion = 3; },
             [](RecommendedUpgradesConfig& config) { config.MinPrimaryMission = 4; }}) {
        RecommendedUpgradesConfig other;
        change(other);
        EXPECT_TRUE(held.IsDifferent(&other));
    }
}

}  // namespace
}  // namespace karvex::weapons
