#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backend/backend.h"
#include "base/fields.h"
#include "base/strings.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/presets/view_preset_switchers.h"
#include "game/pvp/leagues/gears/gears_tab.h"
#include "game/pvp/leagues/loadout/pvp_loadout_view.h"
#include "game/pvp/leagues/loadout/special_bullets_inventory_view.h"
#include "game/pvp/leagues/ui/damage_defense_widgets.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/special_bullets_config.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

/// Past the spec-ops missions that open the arena.
constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

/// A clock that the test sets, validated or not.
struct SetClock : core::NaiveAppDateTime {
    DateTime now = core::DeviceUtcNow();
    bool validated = true;

    SetClock() { core::TrustedClock::Set(this); }
    DateTime UtcNow() const override { return now; }
    bool Validated() const override { return validated; }
};

class PvpLoadout : public GameTest {
protected:
    static mods::SpecialBulletManager& Bullets() { return App::SpecialBulletManager(); }
    static mods::SpecialBulletLoadout& Loadout() { return Bullets().Loadout(); }

    void TearDown() override {
        weapons::SpecialBulletsConfig::DefaultFactory().Override.reset();
        GameTest::TearDown();
    }
    /// Special bullets on, with or without the drawer.
    static void SpecialBullets(bool inventory) {
        weapons::SpecialBulletsConfig config = weapons::SpecialBulletsConfig::Get();
        config.enabled = true;
        config.inventoryEnabled = inventory;
        weapons::SpecialBulletsConfig::DefaultFactory().Override = config;
    }
    /// Switches the panel on as the server does, and opens the hub.
    void OpenHub() {
        Game().Server().WithWorld([](backend::World& world) {
            world.backendConfig.Set("pvpLoadout", JsonValue::Object({{"enabled", true}}));
        });
        App::BackendRemoteConfig().FetchConfig();
        ASSERT_TRUE(Game().RunUntil([] { return PvpLoadoutConfig::Get().Enabled; }, 30));
        GotoMenusOnTheHub();
        Game().Wait("PvpView/Body/Status/LeagueBar", 30);
        Game().Seconds(1);
    }
    Ref<PvpLoadoutWithSpecialBulletsView> Panel() {
        const Ref<SceneObject> object = Game().Find("PvpView/Body/Content/LoadoutWithSpecialBullets");
        return object ? object->GetComponent<PvpLoadoutWithSpecialBulletsView>() : nullptr;
    }
    Ref<PvpLoadoutSpecialBulletsInventoryView> Drawer() {
        const Ref<SceneObject> object = Game().Find("PvpView/Body/Content/SpecialBulletsInventory");
        return object ? object->GetComponent<PvpLoadoutSpecialBulletsInventoryView>() : nullptr;
    }
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/pvp_loadout_" + name + ".png");
    }
};

TEST_F(PvpLoadout, TheHubShowsThePanelBesideItAndTheDrawerEquipsTheChosenBulletInTheNextFreeSlot) {
    Boot(ArenaOpen);
    SpecialBullets(true);
    OpenHub();
    Shot("hub");
    const Ref<PvpLoadoutWithSpecialBulletsView> panel = Panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->GetSceneObject().ActiveInHierarchy());
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    ASSERT_TRUE(weapon);
    EXPECT_TRUE(Game().ShowsText(ToUpper(weapon->Title())));
    EXPECT_TRUE(Game().ShowsText("Tier " + weapon->Tier()));

    // The slots mirror the loadout: the unlocked ones empty, the rest locked.
    const std::vector<Ref<PvpLoadoutBulletSlot>>& slots = panel->SpecialBulletSlots();
    ASSERT_EQ(slots.size(), 3u);
    for (int slot = 0; slot < 3; ++slot) {
        for (const Ref<mods::SpecialBulletData>& bullet : Loadout().GetEquippedSpecialBullets())
            Loadout().UnequipBulletAtSlot(bullet->LoadoutSlotIndex());
    }
    Loadout().Slots()[0].SetUnlocked(true);
    Loadout().Slots()[1].SetUnlocked(true);
    Loadout().Slots()[2].SetUnlocked(false);
    EXPECT_TRUE(slots[0]->ShowsEmpty());
    EXPECT_TRUE(slots[1]->ShowsEmpty());
    EXPECT_TRUE(slots[2]->ShowsLocked());

    // A tap on the row opens the drawer and dims every other area of the panel.
    Game().Tap("LoadoutWithSpecialBullets/Bullets/ClickableArea");
    Game().Seconds(1);
    const Ref<PvpLoadoutSpecialBulletsInventoryView> drawer = Drawer();
    ASSERT_TRUE(drawer->IsOpen());
    Shot("drawer");
    EXPECT_TRUE(Game().Find("LoadoutWithSpecialBullets/Weapon/Overlay")->ActiveSelf());
    EXPECT_FALSE(Game().Find("LoadoutWithSpecialBullets/Bullets/Overlay") &&
                 Game().Find("LoadoutWithSpecialBullets/Bullets/Overlay")->ActiveSelf());
    const std::vector<Ref<PvpLoadoutSpecialBulletsInventoryItemView>> items = drawer->Items();
    ASSERT_EQ(items.size(), Bullets().AllUnhiddenSpecialBullets().size());
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(Game().ShowsText(ToUpper(items[1]->Data()->Title())));
    // A change of language writes the entries' texts again while the drawer is open.
    const auto getMore = [&] {
        return items[1]->GetTransform().Find("Buttons/GetMore/Label")->GetComponent<Label>()->Text();
    };
    const std::string english = getMore();
    localization::Localization::SetLanguage(localization::Localization::French);
    EXPECT_TRUE(Game().RunUntil([&] { return getMore() != english; }, 10)) << getMore();
    localization::Localization::SetLanguage(localization::Localization::English);
    EXPECT_TRUE(Game().RunUntil([&] { return getMore() == english; }, 10)) << getMore();

    // Equip, then a tap on the second empty slot: the bullet goes to the first free one.
    const Ref<mods::SpecialBulletData> chosen = items[0]->Data();
    Game().Tap("PvpLoadoutSpecialBulletsInventoryItemView/Buttons/Equip");
    EXPECT_TRUE(slots[0]->IsShaking());
    EXPECT_TRUE(slots[1]->IsShaking());
    EXPECT_FALSE(slots[2]->IsShaking()) << "a locked slot does not shake";
    Game().Tap("LoadoutWithSpecialBullets/Bullets/Slots/Slot1");
    EXPECT_EQ(Loadout().Slots()[0].EquippedBullet(), chosen);
    EXPECT_FALSE(Loadout().Slots()[1].EquippedBullet());
    EXPECT_FALSE(slots[0]->IsShaking());
    EXPECT_TRUE(slots[0]->ShowsBullet());
    EXPECT_TRUE(items[0]->ShowsEquipped()) << "the entry follows the loadout at once";
    Game().Seconds(1);
    Shot("equipped");

    // Unequipped from the drawer, the slot is empty again; the handle closes the drawer and undims the panel.
    Game().Tap("PvpLoadoutSpecialBulletsInventoryItemView/Buttons/Equipped");
    EXPECT_TRUE(slots[0]->ShowsEmpty());
    EXPECT_FALSE(items[0]->ShowsEquipped());
    std::vector<std::string> events;
    Tracked listener;
    drawer->OnClosing.Subscribe(&listener, [&] { events.push_back("closing"); });
    drawer->OnClosed.Subscribe(&listener, [&] { events.push_back("closed"); });
    drawer->OnOpenWithDrawerButtonClicked.Subscribe(&listener, [&] { events.push_back("open"); });
    Game().Tap("SpecialBulletsInventory/Window/Handle");
    EXPECT_EQ(events, (std::vector<std::string>{"closing", "closed"}));
    EXPECT_FALSE(drawer->IsOpen());
    Game().Seconds(1);
    // Undimmed, the overlay shows nothing and takes no tap: the area under it answers its own.
    const Ref<SceneObject> overlay = Game().Find("LoadoutWithSpecialBullets/Weapon/Overlay");
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->GetComponent<Image>()->Alpha(), 0);
    EXPECT_FALSE(overlay->GetComponent<Image>()->IsRaycastTarget());
    EXPECT_FALSE(overlay->GetComponent<Button>()->Enabled());
    Shot("closed");
    // Closed, the handle only asks to open; the hub opens it as a tap on the first slot.
    events.clear();
    Game().Tap("SpecialBulletsInventory/Window/Handle");
    EXPECT_EQ(events, (std::vector<std::string>{"open"}));
    EXPECT_TRUE(drawer->IsOpen());
    drawer->OnClosing.UnsubscribeAll(&listener);
    drawer->OnClosed.UnsubscribeAll(&listener);
    drawer->OnOpenWithDrawerButtonClicked.UnsubscribeAll(&listener);
}

// The rifles' button leaves the hub, which disposes of the button's own handler while it runs.
TEST_F(PvpLoadout, TheArsenalButtonOpensTheRiflesAndTheHubComesBackOnItsFirstTab) {
    Boot(ArenaOpen);
    OpenHub();
    Game().Tap("PvpView/Body/BattleArea/Arsenal");
    Game().Seconds(1);
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::WeaponMaterials);
    Game().PressKey(Key::Escape);
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
}

// The arena status is a view of its own among the hub's tab views, laid out by its own presets: with the loadout panel
// on it leaves the panel the left of the hub, and the two do not overlap.
TEST_F(PvpLoadout, TheArenaStatusTabTakesItsLayoutBesideThePanel) {
    Boot(ArenaOpen);
    OpenHub();
    const Ref<SceneObject> status = Game().Find("Tabs/PvpArenaStatusView/Status");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->GetComponent<RectTransform>()->OffsetMin(), Vector2(340, -338));
    Ref<SceneObject> panel = Game().Find("PvpView/Body/Content/Loadout");
    if (!panel) panel = Game().Find("PvpView/Body/Content/LoadoutWithSpecialBullets");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(status->GetComponent<RectTransform>()->ScreenRect().Overlaps(
        panel->GetComponent<RectTransform>()->ScreenRect()));
}

// The panel's own rifle and gear buttons, each where the player finds it: the rifles' screen, then the gear store.
TEST_F(PvpLoadout, ThePanelsRifleAndGearButtonsOpenTheRiflesAndTheGearStore) {
    Boot(ArenaOpen);
    OpenHub();
    ASSERT_TRUE(Panel());
    const auto tap = [&](const Ref<Button>& button) {
        ASSERT_TRUE(button);
        Game().Tap("LoadoutWithSpecialBullets/" + button->GetSceneObject().Name());
        Game().Seconds(1);
    };
    tap(Panel()->WeaponButton());
    // The arsenal, also with materials on, over the available rifles only, the weakest first and plain ones before
    // special ones of the same damage; equipping one there comes back to the hub.
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::Arsenal);
    const Ref<ui::ScreenViewPresenter> presenter = FindObjectOfType<ui::ScreenViewPresenter>();
    ASSERT_TRUE(presenter);
    const auto& shown = presenter->WindowFactory().Get<weapons::Arsenal>()->WeaponShowList();
    ASSERT_FALSE(shown.empty());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->WeaponCategory(), weapons::Category::DeziveRifle);
        EXPECT_TRUE(shown[i]->Available());
        if (i == 0) continue;
        const float before = shown[i - 1]->BaseParams().Damage();
        const float here = shown[i]->BaseParams().Damage();
        EXPECT_TRUE(before < here || (before == here && !(shown[i - 1]->IsSpecial() && !shown[i]->IsSpecial())))
            << shown[i]->UniqueId();
    }
    Game().PressKey(Key::Escape);
    Game().Wait("PvpView/Body/Status/LeagueBar", 30);
    Game().Seconds(1);
    tap(Panel()->ChangeGearButton());
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::GearStoreMain);
}

TEST_F(PvpLoadout, WithoutTheInventoryASlotShowsItsBulletsInformation) {
    Boot(ArenaOpen);
    SpecialBullets(false);
    OpenHub();
    ASSERT_TRUE(Panel());
    EXPECT_FALSE(Game().Find("SpecialBulletsInventory/Window") &&
                 Game().Find("SpecialBulletsInventory/Window")->ActiveInHierarchy());
    const Ref<mods::SpecialBulletData> first = Bullets().GetEquippedBullet(0);
    ASSERT_TRUE(first);
    Game().Tap("LoadoutWithSpecialBullets/Bullets/Slots/Slot0");
    Game().Wait("PvpLoadoutBulletInfoPopup", 10);
    EXPECT_TRUE(Game().ShowsText(ToUpper(first->Title())));
    Shot("info");
}

TEST_F(PvpLoadout, ABoostIsClearedOnlyOnceTheTrustedClockSaysItsTimeIsUp) {
    CreateApp({.offline = true});
    SetClock clock;
    gear::GearManager& gears = App::GearManager();
    ASSERT_GE(gears.AllPatterns().size(), 1u);
    ASSERT_GE(gears.AllDecals().size(), 1u);
    const Ref<gear::PatternData> pattern = gears.AllPatterns()[0];
    const Ref<gear::DecalData> decal = gears.AllDecals()[0];
    pattern->UpdateTime(clock.now - TimeSpan::FromMinutes(1));
    decal->UpdateTime(clock.now + TimeSpan::FromHours(2));
    gears.SetCurrentPatternSilent(pattern);
    gears.SetCurrentDecalSilent(decal);

    // Without the trusted time nothing is judged spent, whatever the device says.
    clock.validated = false;
    const Ref<PvpLoadoutView> panel = Game().Show("pvp/loadout/PvpLoadoutView")->GetComponent<PvpLoadoutView>();
    Game().Seconds(2);
    EXPECT_TRUE(panel->PatternShownEquipped());
    EXPECT_EQ(gears.CurrentAppliedPattern(), pattern);

    // Trusted, the spent pattern shows unequipped at once and is taken off; the decal tells its time left.
    clock.validated = true;
    gears.OnBoostChanged(gears.CurrentAppliedPattern(), gears.CurrentAppliedDecal());
    EXPECT_FALSE(panel->PatternShownEquipped());
    EXPECT_FALSE(gears.CurrentAppliedPattern());
    EXPECT_TRUE(panel->DecalShownEquipped());
    EXPECT_TRUE(Game().ShowsText(ToUpper(decal->Title())));
    EXPECT_TRUE(Game().ShowsText("2h")) << "the decal's two hours in the short form";
    Game().Screenshot("/tmp/pvp28/shots/pvp_loadout_boosts.png");

    // Its hours passed, the timer's next second takes the decal off too.
    clock.now = clock.now + TimeSpan::FromHours(3);
    Game().Seconds(1.5);
    EXPECT_FALSE(gears.CurrentAppliedDecal());
    EXPECT_FALSE(panel->DecalShownEquipped());
}

TEST_F(PvpLoadout, WithoutTheInventoryASlotShowsTheVisibleBulletOfItsIndexAndAHiddenOneOnlyOnceOwned) {
    CreateApp({.offline = true});
    SpecialBullets(false);
    const Ref<SceneObject> shown = Game().Show("pvp/loadout/PvpLoadoutWithSpecialBulletsView");
    const Ref<PvpLoadoutWithSpecialBulletsView> panel = shown->GetComponent<PvpLoadoutWithSpecialBulletsView>();
    const std::vector<Ref<PvpLoadoutBulletSlot>>& slots = panel->SpecialBulletSlots();
    ASSERT_EQ(slots.size(), 3u);
    ASSERT_TRUE(slots[0]->ShowsBullet());
    const Ref<mods::SpecialBulletData> first = slots[0]->Bullet();
    EXPECT_EQ(first, Bullets().GetEquippedBullet(0));
    // None left: the number 0 on red; an amount that changes shows at once, on the bullet's own colour.
    const Ref<Image> amountBg =
        slots[0]->GetTransform().Find("Bullet/Circle/Amount")->GetSceneObject().GetComponent<Image>();
    const Ref<Label> amountText = amountBg->GetTransform().Find("Label")->GetSceneObject().GetComponent<Label>();
    first->SetAmount(0);
    EXPECT_EQ(amountText->Text(), "0");
    EXPECT_EQ(amountBg->GetColor(), Color(1, 0, 0, 1));
    first->SetAmount(3);
    EXPECT_EQ(amountText->Text(), "3");
    EXPECT_EQ(amountBg->GetColor(), first->AmountColor());

    // A hidden bullet that is not owned is no slot's: with too few others the last slot is locked, and owned it
    // shows again.
    // The shipped catalogue shows two bullets and hides the rest until they are owned.
    const mods::SpecialBullets visible = Bullets().AllUnhiddenSpecialBullets();
    ASSERT_EQ(visible.size(), 2u);
    Ref<mods::SpecialBulletData> hidden;
    for (const Ref<mods::SpecialBulletData>& bullet : Bullets().AllSpecialBullets()) {
        if (bullet->Hidden() && !bullet->Owned()) hidden = bullet;
    }
    ASSERT_TRUE(hidden);
    EXPECT_EQ(slots[1]->Bullet(), visible[1]);
    EXPECT_TRUE(slots[2]->ShowsLocked());
    hidden->SetAmount(4);
    shown->SetActive(false);
    shown->SetActive(true);
    ASSERT_TRUE(slots[2]->ShowsBullet());
    EXPECT_EQ(slots[2]->Bullet(), Bullets().AllUnhiddenSpecialBullets()[2]);
    EXPECT_TRUE(slots[0]->Bullet() == hidden || slots[1]->Bullet() == hidden || slots[2]->Bullet() == hidden);
}

TEST_F(PvpLoadout, TheDrawerKeepsItsEntriesForTheSameBulletsAndRebuildsThemForAnotherOrder) {
    CreateApp({.offline = true});
    SpecialBullets(true);
    const Ref<SceneObject> shown = Game().Show("pvp/loadout/PvpLoadoutSpecialBulletsInventoryView");
    const Ref<PvpLoadoutSpecialBulletsInventoryView> drawer =
        shown->GetComponent<PvpLoadoutSpecialBulletsInventoryView>();
    drawer->Setup();
    drawer->ShowDrawer();
    EXPECT_FALSE(drawer->HasAlreadyInstantiatedItems());
    drawer->Open();
    Game().Seconds(1);
    const std::vector<Ref<PvpLoadoutSpecialBulletsInventoryItemView>> first = drawer->Items();
    ASSERT_GE(first.size(), 2u);
    EXPECT_TRUE(drawer->HasAlreadyInstantiatedItems());
    drawer->Close();
    drawer->Open();
    Game().Frames(2);
    EXPECT_EQ(drawer->Items(), first) << "the same bullets keep their entries";

    mods::SpecialBullets reversed = Bullets().AllUnhiddenSpecialBullets();
    std::reverse(reversed.begin(), reversed.end());
    drawer->SetupItems(reversed);
    Game().Frames(2);
    const std::vector<Ref<PvpLoadoutSpecialBulletsInventoryItemView>> rebuilt = drawer->Items();
    ASSERT_EQ(rebuilt.size(), first.size());
    for (const auto& item : first) EXPECT_FALSE(item) << "the old entries are gone";
    EXPECT_EQ(rebuilt.front()->Data(), reversed.front());

    // An amount that changes elsewhere is shown at once.
    const Ref<mods::SpecialBulletData> bullet = rebuilt.front()->Data();
    bullet->SetAmount(9);
    EXPECT_TRUE(Game().ShowsText("9"));
}

template <class T>
Ref<T> Boost(const std::string& json, const SetClock& clock) {
    const Ref<T> boost = CreateAsset<T>();
    ReadJson(JsonValue::Parse(json), *boost);
    boost->UpdateTime(clock.now + TimeSpan::FromHours(1));
    return boost;
}

TEST_F(PvpLoadout, TheBonusOfThePatternAndDecalIsRoundedDownAndCountsOnlyAboveOne) {
    CreateApp({.offline = true});
    SetClock clock;
    gear::GearManager& gears = App::GearManager();
    struct Case {
        const char* pattern;
        const char* decal;
        int base;
        int damageBonus;
        int defenseBonus;
    } table[] = {
        {nullptr, nullptr, 99, 0, 0},
        {R"({"_skinParams": {"damageBonusMult": 1.25}})", nullptr, 99, 24, 0},
        {R"({"_skinParams": {"damageBonusMult": 1.0}})", nullptr, 99, 0, 0},
        {R"({"_skinParams": {"damageBonusMult": 1.25}})", R"({"_skinParams": {"damageBonusMult": 1.1}})", 99, 34, 0},
        {nullptr, R"({"_skinParams": {"gearRatingBonusMult": 1.15}})", 250, 0, 37},
    };
    const PlayerLoadoutProviders loadout(gears);
    for (const Case& row : table) {
        gears.SetCurrentPatternSilent(row.pattern ? Boost<gear::PatternData>(row.pattern, clock) : nullptr);
        gears.SetCurrentDecalSilent(row.decal ? Boost<gear::DecalData>(row.decal, clock) : nullptr);
        const PlayerTemporaryBoost pattern = loadout.Pattern.GetPlayerPattern();
        const PlayerTemporaryBoost decal = loadout.Decal.GetPlayerDecal();
        EXPECT_EQ(DamageBonus(pattern, decal, row.base), row.damageBonus) << (row.pattern ? row.pattern : "-");
        EXPECT_EQ(DefenseBonus(pattern, decal, row.base), row.defenseBonus) << (row.decal ? row.decal : "-");
    }
    // A spent boost adds nothing.
    const Ref<gear::PatternData> spent =
        Boost<gear::PatternData>(R"({"_skinParams": {"damageBonusMult": 1.25}})", clock);
    spent->UpdateTime(clock.now - TimeSpan::FromMinutes(1));
    gears.SetCurrentPatternSilent(spent);
    gears.SetCurrentDecalSilent(nullptr);
    EXPECT_EQ(DamageBonus(loadout.Pattern.GetPlayerPattern(), loadout.Decal.GetPlayerDecal(), 99), 0);
    // Until the gear manager takes it off, a spent boost is still the one applied, its remaining time negative.
    const PlayerTemporaryBoost applied = loadout.Pattern.GetPlayerPattern();
    EXPECT_TRUE(applied.HasTemporaryBoostEquipped);
    EXPECT_DOUBLE_EQ(applied.RemainingDuration.TotalSeconds(), -60);
    EXPECT_EQ(applied.TotalDuration, spent->Duration());
}

// The rifle's damage is its damage times its multiplier in the rifle's own precision, then rounded down: 100 x 1.3
// is 130, not the 129 a product in double falls to.
TEST(PlayerWeaponDamage, IsTheDamageTimesItsMultiplierRoundedDown) {
    const struct {
        float damage;
        float multiplier;
        int shown;
    } cases[] = {{100, 1.3F, 130}, {120.5F, 1.1F, 132}, {360, 1, 360}, {10, 0.25F, 2}, {0, 1.5F, 0}};
    for (const auto& row : cases) {
        weapons::Params params;
        params.SetDamage(row.damage);
        params.SetDamageMultiplier(row.multiplier);
        EXPECT_EQ(MultipliedDamage(params), row.shown) << row.damage << " x " << row.multiplier;
    }
}

TEST_F(PvpLoadout, TheArenaStatusShowsDamageAndDefenseWithTheirBonusAndTheBreakdownFadesInAndOut) {
    Boot(ArenaOpen);
    SetClock clock;
    gear::GearManager& gears = App::GearManager();
    gears.SetCurrentPatternSilent(Boost<gear::PatternData>(R"({"_skinParams": {"damageBonusMult": 1.25}})", clock));
    OpenHub();
    const int base = PlayerWeaponProvider(App::User()).GetEquippedWeapon().CurrentDamage;
    ASSERT_GT(base, 0);
    const int shown = base + static_cast<int>(base * 0.25F);
    EXPECT_TRUE(Game().ShowsText(std::to_string(shown)));
    const auto lit = [](const Ref<SceneObject>& marker) { return marker->GetComponent<Image>()->Enabled(); };
    EXPECT_TRUE(lit(Game().Find("Status/Record/Damage/Bonus")));
    EXPECT_TRUE(Game().ShowsText(std::to_string(gears.GearRating())));
    EXPECT_FALSE(lit(Game().Find("Status/Record/Defense/Bonus"))) << "no decal adds defence";

    // The breakdown: 0.3 s in, 2 s on show whatever the next press, then 0.3 s out.
    const Ref<DamageAndDefenseBreakdownPopover> popover =
        Game().Find("Status/Breakdown")->GetComponent<DamageAndDefenseBreakdownPopover>();
    EXPECT_FALSE(popover->IsVisible());
    Game().Tap("Status/Record/Breakdown");
    Game().Seconds(0.5);
    EXPECT_TRUE(popover->IsVisible());
    Shot("breakdown");
    EXPECT_TRUE(Game().ShowsText(std::to_string(base)));
    EXPECT_TRUE(Game().ShowsText(std::to_string(shown - base)));
    Game().Tap("Status/Record/Breakdown");
    Game().Seconds(1.5);
    EXPECT_TRUE(popover->IsVisible()) << "a second press keeps the first show";
    Game().Seconds(1);
    EXPECT_FALSE(popover->IsVisible());

    // A tap on the popover itself sends it away at once.
    Game().Tap("Status/Record/Breakdown");
    Game().Seconds(0.5);
    ASSERT_TRUE(popover->IsVisible());
    Game().Tap("Status/Breakdown/Card");
    Game().Seconds(0.4);
    EXPECT_FALSE(popover->IsVisible());

    // A show that begins while a fade-out still runs is not hidden when that fade-out would have ended.
    Game().Tap("Status/Record/Breakdown");
    Game().Seconds(0.5);
    popover->FadeOut();
    Game().Seconds(0.1);
    popover->FadeIn();
    Game().Seconds(0.5);
    EXPECT_TRUE(popover->IsVisible());
    popover->Hide();

    // Its four numbers are grouped as the language writes them, large ones too.
    popover->SetupData({.BaseDamage = 1500, .BonusDamage = 24, .BaseDefense = 12500, .BonusDefense = 0});
    const auto text = [&](const char* path) {
        return popover->GetTransform().Find(path)->GetSceneObject().GetComponent<Label>()->Text();
    };
    EXPECT_EQ(text("Card/Damage/Base"), "1,500");
    EXPECT_EQ(text("Card/Damage/Bonus"), "24");
    EXPECT_EQ(text("Card/Defense/Base"), "12,500");
    EXPECT_EQ(text("Card/Defense/Bonus"), "0");
}

class RecordedDefense final : public IDefensePointsView {
public:
    void SetupData(const ViewInfo& shown) override { info = shown; }
    ViewInfo info;
};

class FixedGears final : public IPlayerGearProvider, public IPlayerDecalProvider, public IPlayerPatternProvider {
public:
    PlayerGears GetPlayerGears() const override { return gears; }
    PlayerTemporaryBoost GetPlayerDecal() const override { return {}; }
    PlayerTemporaryBoost GetPlayerPattern() const override { return {}; }
    PlayerGears gears;
};

TEST_F(PvpLoadout, TheDefenseTotalIsWrittenAsTheLanguageWritesNumbers) {
    CreateApp({.offline = true});
    for (const int points : {0, 999, 1500, 123456}) {
        FixedGears loadout;
        loadout.gears.EquippedGears[GearSlotType::Head] = {.GearSlot = GearSlotType::Head, .DefensePoints = points};
        RecordedDefense view;
        DefensePointsPresenter(view, loadout, loadout, loadout).Present();
        EXPECT_EQ(view.info.DefensePoints, localization::Number(points));
        if (points == 1500) EXPECT_EQ(view.info.DefensePoints, "1,500");
    }
}

}  // namespace
}  // namespace karvex::pvp
