#include "game/mods/views/mod_store.h"

#include <cmath>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/localization/localization.h"
#include "game/gear/gear_manager.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/mods/views/mod_3d_view.h"
#include "game/mods/views/mod_box_opening.h"
#include "game/mods/views/mod_buy_thanks.h"
#include "game/mods/views/mod_hints.h"
#include "game/mods/views/mod_info_popup.h"
#include "game/mods/views/mod_tiles.h"
#include "game/mods/views/mod_top_bar.h"
#include "game/offers/vault/dezives_vault_popup.h"
#include "game/offers/vault/mini_card_hider.h"
#include "game/store/panel/buy_item.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/menus_test.h"

namespace karvex::mods {
namespace {

class ModStoreScreen : public menus::MenusTest {
protected:
    void SetUp() override {
        // Gear, and with it the mod boxes, comes with PvP.
        Boot({.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
        App::User().SetHardCurrency(Gems());
        App::User().SetHasSeenModsTutorial(!TakesTheTour());
        Game().Server().WithWorld([this](backend::World& world) { world.players.begin()->second.info.gems = Gems(); });
    }

    virtual bool TakesTheTour() const { return false; }
    /// The player's gems at the start, on the device and on the server.
    virtual int Gems() const { return 200; }
    static ModManager& Manager() { return App::ModManager(); }
    bool IsShown(std::string_view name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
    static Ref<Mod3DModelView> View() { return FindObjectOfType<Mod3DModelView>(true); }
    /// Buys the mod store's box, whose opening plays; answers the mods it gave.
    void BuyTheBox() {
        Tap("Banner/Prices/BuyHard");
        // The confirmation may come a frame after the tap settles.
        Game().Wait("ConfirmHard");
        Tap("ConfirmHard");
        Game().Wait("ModStoreBuyThanks");
    }
};

TEST_F(ModStoreScreen, ABoxBoughtOpensShowsItsModAndTheGridAndTheGemsFollow) {
    Tap("TopBarView/Left/Mods");
    EXPECT_EQ(Stack(), "Home ModStore");
    Game().Seconds(1);
    Shot("mod_store_empty");
    Game().ExpectText("Mod box");

    BuyTheBox();
    Game().Seconds(0.3);
    Shot("mod_box_opening");
    // The grid takes the new mod in as soon as the manager has it, behind the opening, so that the reveal finds its
    // tile to fly onto.
    EXPECT_EQ(Manager().OwnedMods().size(), 1U);
    EXPECT_EQ(FindObjectOfType<ModStore>()->OwnedModUiList().size(), 1U);
    const Ref<Mod3DModelView> view = View();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->GatchaBoxAnimator()->GetSceneObject().ActiveInHierarchy());
    // The mod rides in the box, on its joint, and does not spin there.
    EXPECT_TRUE(view->SingleMod()->GetTransform().IsChildOf(view->GetTransform().Find("Box")->GetTransform()));
    EXPECT_FALSE(view->SingleMod()->MustRotate());
    Game().Wait("Reveal/Content", 10);
    Game().Seconds(0.5);
    Shot("mod_reveal");
    EXPECT_EQ(App::User().HardCurrency(), 160);
    // Delivered: back in its holder where the box left it, spinning, and the box is put away after the hold.
    EXPECT_TRUE(view->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(view->GatchaBoxAnimator()->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(view->SingleMod()->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(view->SingleMod()->MustRotate());
    EXPECT_LT(Vector3::Distance(view->SingleMod()->GetTransform().Position(), view->ModStorePopupPos()), 0.3F);

    ASSERT_EQ(Manager().OwnedMods().size(), 1U);
    const ModItemPtr mod = Manager().OwnedMods().front();
    EXPECT_EQ(view->SingleMod()->ModObj()->ModInfo(), mod->ModInfo());
    Game().ExpectText(mod->ModInfo()->Title());
    Game().Tap("Reveal/Content/Buttons/Confirm");
    // The model flies onto the new tile and vanishes there, then the popup closes.
    Vector2 lastSeen;
    Game().RunUntil(
        [&] {
            if (view->GetSceneObject().ActiveInHierarchy() && view->SingleMod()->ModMeshGO()->ActiveInHierarchy()) {
                const Vector3 at = view->ModCamera()->WorldToScreenPoint(view->SingleMod()->GetTransform().Position());
                lastSeen = {at.x, at.y};
            }
            return !IsShown("ModStoreBuyThanks");
        },
        10);
    const Ref<Transform> tile = FindObjectOfType<ModStore>()->GetOwnedModUiTransform(*mod);
    ASSERT_TRUE(tile);
    EXPECT_LT(Vector2::Distance(lastSeen, tile->Position().XY()), 3.0F);
    Settle();
    // With no popup up (the full vault's own popup may follow the thanks), the vault's card slid in: in its place
    // beside the box, it leaves the box's name and what it holds in view.
    while (const Ref<ui::PopupView> popup = Shell().PopupStack().GetTopPopup()) popup->Dismiss(true);
    const Ref<offers::MiniCardHider> vaultCard = FindObjectOfType<offers::MiniCardHider>();
    ASSERT_TRUE(vaultCard);
    vaultCard->Show({});
    Game().Seconds(0.6);
    const Rect card = Game().Find("DezivesVaultMiniCard/Card")->GetComponent<RectTransform>()->ScreenRect();
    for (const char* text : {"Banner/Name", "Banner/Description"})
        EXPECT_FALSE(card.Overlaps(Game().Find(text)->GetComponent<RectTransform>()->ScreenRect())) << text;
    Shot("mod_store_one_mod");
    EXPECT_FALSE(view->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(IsShown("ModOwnedTile(Clone)"));
    Game().ExpectText(mod->IsTemporary() ? "x1" : "Lv " + std::to_string(mod->CurrentLevel()));
    int gems = 0;
    Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
    EXPECT_EQ(gems, 160);
}

/// Only a purchase that has delivered its mods thanks for them; one still waiting on its delivery shows nothing, and
/// both are reported to the buyer, the thanked one when its popup closes.
TEST_F(ModStoreScreen, ABoxsModsAreThankedOnlyOnceDeliveredAndEveryResultIsReported) {
    Tap("TopBarView/Left/Mods");
    BuyTheBox();
    const Ref<StoreModPackData> box = FindObjectOfType<ModStore>()->SelectedModPack();
    ASSERT_TRUE(box);
    ASSERT_FALSE(box->AwardedMods().empty());
    FindObjectOfType<ModStoreBuyThanks>()->SkipAnimation();
    Game().Wait("Reveal/Content", 10);
    Game().Tap("Reveal/Content/Buttons/Confirm");
    ASSERT_TRUE(Game().RunUntil([&] { return !IsShown("ModStoreBuyThanks"); }, 10));
    Settle();
    while (const Ref<ui::PopupView> popup = Shell().PopupStack().GetTopPopup()) popup->Dismiss(true);
    Game().Frames(2);

    store::BuyItemHardCurrency& seller = SceneObject::Create("Seller").AddComponent<store::BuyItemHardCurrency>();
    std::vector<store::BuyResult> heard;
    const auto record = [&](store::BuyResult result) { heard.push_back(result); };
    seller.CheckBuyThanks({box, 1}, store::BuyResult::SucceededDeliveryPending, store::BuyItem::Options::Hard, record);
    Game().Seconds(0.5);
    EXPECT_FALSE(IsShown("ModStoreBuyThanks")) << "nothing has come to show yet";
    EXPECT_EQ(heard, std::vector{store::BuyResult::SucceededDeliveryPending});

    heard.clear();
    seller.CheckBuyThanks({box, 1}, store::BuyResult::Succeeded, store::BuyItem::Options::Hard, record);
    Game().Wait("ModStoreBuyThanks", 5);
    EXPECT_TRUE(heard.empty()) << "told once the thanks close";
    FindObjectOfType<ModStoreBuyThanks>()->SkipAnimation();
    Game().Wait("Reveal/Content", 10);
    Game().Tap("Reveal/Content/Buttons/Confirm");
    ASSERT_TRUE(Game().RunUntil([&] { return !heard.empty(); }, 10));
    EXPECT_EQ(heard, std::vector{store::BuyResult::Succeeded});
}

TEST_F(ModStoreScreen, AModThatComesWhileABoxIsBeingBoughtGetsItsTileAtOnce) {
    Open(menus::MenusScreen::ModStore);
    const Ref<ModStore> store = FindObjectOfType<ModStore>();
    const auto addAMod = [&](const char* id) {
        Manager().AddOwnedMod(*Manager().GetModFromId(id), 1, 0);
        Game().Frames(2);
        return store->OwnedModUiList().size();
    };

    // Cancelled at the confirmation.
    Tap("Banner/Prices/BuyHard");
    Game().Wait("ConfirmHard");
    EXPECT_EQ(addAMod("mod_morebullets"), 1U);
    Back();
    Game().Frames(2);
    EXPECT_EQ(store->OwnedModUiList().size(), 1U);

    // Refused by the server, which knows of fewer gems than the device.
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 10; });
    Tap("Banner/Prices/BuyHard");
    Game().Wait("ConfirmHard");
    Game().Tap("ConfirmHard");
    ASSERT_TRUE(Game().RunUntil(
        [] {
            const Ref<menus::DialogPopup> dialog = FindObjectOfType<menus::DialogPopup>();
            return dialog && dialog->GetSceneObject().ActiveInHierarchy();
        },
        10));
    Game().ExpectText(localization::Localization::Get("ErrorConnectionTitle"));
    ASSERT_TRUE(store->IsOpen());
    EXPECT_EQ(addAMod("mod_increasezoom"), 2U);
}

/// Fewer gems than the box costs from the start, so that none are spent into the vault, whose popup would come first.
class ModStoreShortOfGems : public ModStoreScreen {
protected:
    int Gems() const override { return 30; }
};

TEST_F(ModStoreShortOfGems, AShortfallLeftChangesNothingAndABoxBoughtWithTheGemsMadeUpStillOpens) {
    Open(menus::MenusScreen::ModStore);
    const Ref<ModStore> store = FindObjectOfType<ModStore>();
    ASSERT_TRUE(store);
    ASSERT_LT(App::User().HardCurrency(), *store->SelectedModPack()->HardCurrencyCost());
    const auto addAMod = [&](const char* id) {
        Manager().AddOwnedMod(*Manager().GetModFromId(id), 1, 0);
        Game().Frames(2);
        return store->OwnedModUiList().size();
    };

    // The shortfall's offers come in place of the box; left, a mod that comes afterwards, such as the free mod of the
    // tour skipped by the same back, shows at once.
    Tap("Banner/Prices/BuyHard");
    Game().Wait("NotEnoughCurrencyPopup/Frame", 5);
    Game().Seconds(0.5);
    Shot("mod_store_shortfall");
    Back();
    Game().Frames(2);
    EXPECT_FALSE(IsShown("NotEnoughCurrencyPopup/Frame"));
    EXPECT_EQ(addAMod("mod_bodyblow"), 1U);

    // Made up by a pack of the shortfall's offers, the box opens after all, and the opening shows its mod.
    Tap("Banner/Prices/BuyHard");
    Game().Wait("NotEnoughCurrencyPopup/Frame", 5);
    Tap("NotEnoughCurrencyPopup/Left/Buy");
    Game().Wait("CollectRewardsPopup/GetIt", 5);
    Tap("CollectRewardsPopup/GetIt");
    // The purchase goes on from its confirmation.
    Game().Wait("ConfirmHard", 5);
    Tap("ConfirmHard");
    Game().Wait("ModStoreBuyThanks", 10);
    EXPECT_EQ(Manager().OwnedMods().size(), 2U);
    FindObjectOfType<ModStoreBuyThanks>()->SkipAnimation();
    Game().Wait("Reveal/Content", 5);
    EXPECT_EQ(store->OwnedModUiList().size(), 2U);
    EXPECT_EQ(App::User().HardCurrency(), 10);
}

TEST_F(ModStoreScreen, ATapSkipsTheOpeningToTheModSpinningInItsPlace) {
    Open(menus::MenusScreen::ModStore);
    BuyTheBox();
    Game().Seconds(0.2);
    Tap("Opening/Skip");
    Game().Frames(2);
    EXPECT_TRUE(IsShown("Reveal/Content"));
    const Ref<Mod3DModelView> view = View();
    EXPECT_FALSE(view->GatchaBoxAnimator()->GetSceneObject().ActiveInHierarchy());
    EXPECT_TRUE(view->SingleMod()->MustRotate());
    EXPECT_LT(Vector3::Distance(view->SingleMod()->GetTransform().Position(), view->ModStorePopupPos()), 0.001F);
    // A later key frame of the stopped box changes nothing.
    view->GatchaBoxEvents()->TriggerGatchaAnimEnd();
    Game().Seconds(2);
    EXPECT_TRUE(IsShown("Reveal/Content"));
}

TEST_F(ModStoreScreen, TheGridShowsLevelledModsFirstThenByIdAndLevelAndTheRowFilledSlotsThenEmptyThenLocked) {
    // Added in another order than shown: the timed mods first, the higher level of one kind before the lower.
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_rapidfire"), 3, 0);
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_morebullets"), 2, 0);
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_frenzy"), 1, 0);
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_rapidfire"), 1, 0);
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_increasezoom"), 1, 0);
    ModSlotInfoList& slots = Manager().ModSlotListContainer();
    ASSERT_GE(slots.MaxModSlots(), 2);
    ASSERT_EQ(slots.GetSlot(1).SlotStatus(), ModSlotStatus::Empty);
    const auto owned = [](const char* id) {
        for (const ModItemPtr& mod : App::ModManager().OwnedMods()) {
            if (mod->ModInfo()->UniqueId() == id) return mod;
        }
        return ModItemPtr();
    };
    Manager().EquipMod(owned("mod_morebullets"), 1, true, true, false);
    Open(menus::MenusScreen::ModStore);
    const Ref<ModStore> store = FindObjectOfType<ModStore>();
    ASSERT_TRUE(store);
    Game().Frames(12);

    // Where a tile is shown: row by row from the top, each row from the left.
    const auto place = [](const Transform& tile) {
        return std::pair{-static_cast<int>(std::lround(tile.Position().y)),
                         static_cast<int>(std::lround(tile.Position().x))};
    };
    std::vector<std::pair<std::pair<int, int>, std::string>> grid;
    for (const Ref<ModOwnedUI>& tile : store->OwnedModUiList()) {
        grid.emplace_back(place(tile->GetTransform()),
                          tile->ModObj()->ModInfo()->UniqueId() + " " + std::to_string(tile->ModObj()->CurrentLevel()));
    }
    std::ranges::sort(grid);
    std::vector<std::string> shown;
    for (const auto& [index, mod] : grid) shown.push_back(mod);
    EXPECT_EQ(shown, std::vector<std::string>({"mod_increasezoom 1", "mod_morebullets 2", "mod_frenzy 1",
                                               "mod_rapidfire 1", "mod_rapidfire 3"}));

    std::vector<std::pair<std::pair<int, int>, std::string>> row;
    for (const Ref<ModEquippedUI>& tile : store->EquippedModUiList()) {
        row.emplace_back(place(tile->GetTransform()), std::string(EnumName(tile->ModSlot()->SlotStatus())) + " " +
                                                          std::to_string(slots.GetSlotIndex(*tile->ModSlot())));
    }
    std::ranges::sort(row);
    std::vector<std::string> expected = {"Equipped 1"};
    for (const ModSlotStatus status : {ModSlotStatus::Empty, ModSlotStatus::Locked}) {
        for (int i = 0; i < slots.MaxModSlots(); ++i) {
            if (slots.GetSlot(i).SlotStatus() == status)
                expected.push_back(std::string(EnumName(status)) + " " + std::to_string(i));
        }
    }
    std::vector<std::string> rowShown;
    for (const auto& [index, slot] : row) rowShown.push_back(slot);
    EXPECT_EQ(rowShown, expected);
    Shot("mod_store_sorted");

    // Ids go in the order of the player's language, where a capital does not come before every small letter.
    const auto Rename = [](ModData& mod, const char* id) { ReadJson(JsonValue::Object({{"_uniqueId", id}}), mod); };
    const Ref<ModData> frenzy = Manager().GetModFromId("mod_frenzy");
    const Ref<ModData> rapidFire = Manager().GetModFromId("mod_rapidfire");
    Rename(*frenzy, "Mod_b");
    Rename(*rapidFire, "mod_a");
    store->MustUpdateOwnedModsUi();
    Game().Frames(12);
    grid.clear();
    for (const Ref<ModOwnedUI>& tile : store->OwnedModUiList()) {
        grid.emplace_back(place(tile->GetTransform()),
                          tile->ModObj()->ModInfo()->UniqueId() + " " + std::to_string(tile->ModObj()->CurrentLevel()));
    }
    Rename(*frenzy, "mod_frenzy");
    Rename(*rapidFire, "mod_rapidfire");
    std::ranges::sort(grid);
    shown.clear();
    for (const auto& [index, mod] : grid) shown.push_back(mod);
    EXPECT_EQ(shown,
              std::vector<std::string>({"mod_increasezoom 1", "mod_morebullets 2", "mod_a 1", "mod_a 3", "Mod_b 1"}));
}

TEST_F(ModStoreScreen, AModUsedUpLeavesTheGridAtOnce) {
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_morebullets"), 1, 0);
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_increasezoom"), 1, 0);
    Open(menus::MenusScreen::ModStore);
    const Ref<ModStore> store = FindObjectOfType<ModStore>();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->OwnedModUiList().size(), 2U);
    const Ref<SceneObject> grid = Game().Find("Owned/Grid/Content");
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->GetTransform().ChildCount(), 2);

    // Its tile goes out of the grid in the same frame, not with the end of the frame, so that the grid lays out only
    // the tiles that stay.
    Manager().RemoveOwnedMod(*Manager().OwnedMods().front(), true);
    EXPECT_EQ(store->OwnedModUiList().size(), 1U);
    EXPECT_EQ(grid->GetTransform().ChildCount(), 1);
    Game().Frames(1);
    EXPECT_EQ(grid->GetTransform().ChildCount(), 1);
}

TEST_F(ModStoreScreen, TheOwnedGridHasTheColumnsItsAreaHoldsAndSpringsBackInsideItAfterADrag) {
    for (const char* id : {"mod_rapidfire", "mod_morebullets", "mod_frenzy", "mod_increasezoom", "mod_extradamage",
                           "mod_freezeshot", "mod_splitshot", "mod_slowmotion", "mod_bodyblow", "mod_goldheadshot"})
        Manager().AddOwnedMod(*Manager().GetModFromId(id), 1, 0);
    Open(menus::MenusScreen::ModStore);
    const Ref<ModStore> store = FindObjectOfType<ModStore>();
    ASSERT_TRUE(store);
    Game().Seconds(1);
    const Ref<SceneObject> area = Game().Find("ModStore/Owned/Grid");
    const Ref<Grid> grid = Game().Find("ModStore/Owned/Grid/Content")->GetComponent<Grid>();
    ASSERT_TRUE(area && grid);
    const float width = area->GetComponent<RectTransform>()->Width();
    EXPECT_EQ(grid->Columns(), static_cast<int>(std::floor(width / (grid->CellSize().x + grid->Gap().x))));

    // Pushed up past its top and let go: it springs back, unless it is left only a little outside.
    const Ref<ScrollView> view = area->GetComponent<ScrollView>();
    ASSERT_EQ(view->Position(), Vector2::Zero);
    const Rect inside = view->ContentBounds();
    EXPECT_EQ(store->CalculateConstrain(inside.Min(), inside.Max()), Vector3::Zero);
    const Vector3 pushed = store->CalculateConstrain(inside.Min() + Vector2{0, 60}, inside.Max() + Vector2{0, 60});
    EXPECT_FLOAT_EQ(pushed.y, -60);
    EXPECT_FLOAT_EQ(pushed.x, 0);
    view->Content().SetShift({0, 0.3F});
    store->ResetOwnedModsPosition();
    EXPECT_FALSE(view->IsMoving());
    view->Content().SetShift({0, 60});
    store->ResetOwnedModsPosition();
    EXPECT_TRUE(view->IsMoving());
    Game().Seconds(1);
    EXPECT_NEAR(view->Position().y, 0, 0.5F);
    EXPECT_FALSE(view->IsMoving());
}

TEST_F(ModStoreScreen, TheInfoPopupEquipsReplacesAndTakesOutAndAsksBeforeUsingUpATimedMod) {
    // The server refuses to equip what it does not know of, so both sides hold them.
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.mods = JsonValue::Parse(R"([
            {"modId": "mod_morebullets", "level": 2, "xp": 0, "equippedSlot": -1, "expireDateUnix": 0, "quantity": 1},
            {"modId": "mod_increasezoom", "level": 1, "xp": 0, "equippedSlot": -1, "expireDateUnix": 0, "quantity": 1},
            {"modId": "mod_rapidfire", "level": 1, "xp": 0, "equippedSlot": -1, "expireDateUnix": 0, "quantity": 2}])");
    });
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_morebullets"), 2, 0);
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_increasezoom"), 1, 0);
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_rapidfire"), 1, 0);
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_rapidfire"), 1, 0);
    Open(menus::MenusScreen::ModStore);
    const auto tileOf = [](const char* id) {
        const Ref<ModStore> store = FindObjectOfType<ModStore>();
        EXPECT_TRUE(store) << id;
        if (!store) return Ref<ModOwnedUI>();
        for (const Ref<ModOwnedUI>& tile : store->OwnedModUiList()) {
            if (tile->ModObj()->ModInfo()->UniqueId() == id) return tile;
        }
        return Ref<ModOwnedUI>();
    };
    const auto open = [&](const char* id) {
        const Ref<ModOwnedUI> tile = tileOf(id);
        ASSERT_TRUE(tile) << id;
        tile->OnClickedModOwnedUI();
        Settle();
    };
    const auto slot = [](int index) { return App::ModManager().ModSlotListContainer().GetSlot(index).ModItem(); };

    open("mod_morebullets");
    Shot("mod_info_popup");
    {
        // The model spins where the popup leaves room for it.
        const Ref<Mod3DModelView> view = View();
        ASSERT_TRUE(view && view->GetSceneObject().ActiveInHierarchy());
        EXPECT_EQ(view->SingleMod()->ModObj()->ModInfo()->UniqueId(), "mod_morebullets");
        EXPECT_TRUE(view->SingleMod()->MustRotate());
        const Vector3 shown = view->ModCamera()->WorldToScreenPoint(view->SingleMod()->GetTransform().Position());
        const Vector2 spot =
            Game().Find("ModInfoPopup/Frame/Body/Top/Model")->GetComponent<RectTransform>()->ScreenRect().Center();
        EXPECT_LT(Vector2::Distance(Vector2{shown.x, shown.y}, spot), 2.0F);
    }
    Tap("Buttons/Equip");
    Settle();
    EXPECT_EQ(Stack(), "Home ModStore");
    ASSERT_NE(slot(0), nullptr);
    open("mod_rapidfire");
    Tap("Buttons/Equip");
    Settle();
    ASSERT_NE(slot(1), nullptr);
    EXPECT_EQ(slot(1)->ModInfo()->UniqueId(), "mod_rapidfire");
    Shot("mod_store_two_equipped");

    // Both open slots are full: the slot choice, and replacing the timed mod asks first.
    open("mod_increasezoom");
    Tap("Buttons/Equip");
    Settle();
    EXPECT_TRUE(IsShown("SlotChoice"));
    Shot("mod_slot_choice");
    FindObjectOfType<ModInfoPopup>()->OnPressedSlotButton(1);
    Settle();
    EXPECT_TRUE(IsShown("ModInfoPopup/Frame/Body/Confirm"));
    EXPECT_FALSE(View()->GetSceneObject().ActiveInHierarchy());
    Shot("mod_destroy_confirmation");
    Tap("Confirm/Choices/Yes");
    Settle();
    {
        // The slot choice waits at its tween's start, so that it slides in again next time.
        const Ref<TweenSlide> slide =
            Popup<ModInfoPopup>()->GetComponentInChildren<ModSlotBtnList>(true)->GetComponent<TweenSlide>();
        ASSERT_TRUE(slide);
        EXPECT_EQ(slide->Value(), slide->From());
    }
    EXPECT_EQ(slot(1)->ModInfo()->UniqueId(), "mod_increasezoom");
    EXPECT_EQ(tileOf("mod_rapidfire")->ModObj()->Amount(), 1);

    // A second mod of a kind already equipped is refused.
    open("mod_morebullets");
    Tap("Buttons/Equip");
    Settle();
    EXPECT_EQ(slot(0), nullptr);

    open("mod_increasezoom");
    Tap("Buttons/Equip");
    Settle();
    EXPECT_EQ(slot(1), nullptr);
    EXPECT_FALSE(IsShown("ModInfoPopup"));
    EXPECT_FALSE(View()->GetSceneObject().ActiveInHierarchy());

    // Closed by the back key, the popup takes its model with it.
    open("mod_morebullets");
    EXPECT_TRUE(View()->GetSceneObject().ActiveInHierarchy());
    Back();
    Settle();
    EXPECT_FALSE(IsShown("ModInfoPopup"));
    EXPECT_FALSE(View()->GetSceneObject().ActiveInHierarchy());
}

TEST_F(ModStoreScreen, APackRevealAndATutorialInfoPopupHoldTheBackKeyUntilTheyClose) {
    for (const char* id : {"mod_morebullets", "mod_increasezoom", "mod_rapidfire"}) {
        Manager().AddOwnedMod(*Manager().GetModFromId(id), 1, 0);
    }
    Open(menus::MenusScreen::ModStore);
    const std::vector<ModItemPtr> mods = Manager().OwnedMods();

    const Ref<ModPackStoreBuyThanks> pack = Popup<ModPackStoreBuyThanks>();
    int dismissed = 0;
    pack->Init(mods);
    pack->ShowModBuyThanks([&] { ++dismissed; });
    Game().Seconds(0.3);
    Back();
    EXPECT_TRUE(pack->IsShowing());
    pack->SkipAnimation();
    Game().Wait("Reveal/Content", 5);
    Back();
    EXPECT_TRUE(pack->IsShowing());
    EXPECT_EQ(Stack(), "Home ModStore");
    EXPECT_EQ(dismissed, 0);
    pack->Dismiss();
    Settle();
    EXPECT_FALSE(pack->IsShowing());
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(View()->GetSceneObject().ActiveInHierarchy());

    // A smaller box after it names only its own mods, none of the last one's.
    pack->Init({mods[0], mods[1]});
    pack->ShowModBuyThanks({});
    Game().Seconds(0.3);
    pack->SkipAnimation();
    Game().Wait("Reveal/Content", 5);
    EXPECT_TRUE(IsShown("Reveal/Content/Mods/Mod2/Name"));
    EXPECT_FALSE(IsShown("Reveal/Content/Mods/Mod3/Name"));
    EXPECT_FALSE(IsShown("Reveal/Content/Mods/Mod3/Level"));
    Shot("mod_pack_reveal_two");
    pack->Dismiss();
    Settle();

    // The tour's copy of the first owned mod opens it in the tour's mode, which holds back too, and lets it go
    // however the popup closes.
    const Ref<ModStore> store = FindObjectOfType<ModStore>();
    const Ref<HintModForceEquip> hint = FindObjectOfType<HintModForceEquip>(true);
    ASSERT_TRUE(hint);
    hint->ShowHint();
    Settle();
    ASSERT_EQ(hint->HintModList().size(), 1U);
    hint->HintModList().front()->GetComponent<ModOwnedTutorialUI>()->OnClickedModOwnedUI();
    Settle();
    const Ref<ModInfoPopup> info = Popup<ModInfoPopup>();
    ASSERT_TRUE(info->IsShowing());
    EXPECT_TRUE(IsShown("ModInfoPopup/Frame/Body/Tutorial"));
    Back();
    EXPECT_TRUE(info->IsShowing());
    info->Dismiss(true);
    Settle();
    EXPECT_TRUE(Shell().CanGoBack.Empty());
    // A tile of the grid itself opens its mod as usual.
    store->OwnedModUiList().front()->OnClickedModOwnedUI();
    Settle();
    EXPECT_FALSE(IsShown("ModInfoPopup/Frame/Body/Tutorial"));
    Back();
    EXPECT_FALSE(info->IsShowing());
    Back();
    EXPECT_EQ(Stack(), "Home");
}

TEST_F(ModStoreScreen, TheThanksBackgroundFadesInFromItsStartOnEveryOpening) {
    const Ref<ModStoreBuyThanks> thanks = Popup<ModStoreBuyThanks>();
    const Ref<Tweener> dim = thanks->GetTransform().Find("Dim")->GetComponent<Tweener>();
    ASSERT_TRUE(dim);
    // Left halfway out, as the reveal's flight leaves it.
    dim->SetFactor(0.6F);
    dim->PlayReverse();
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_morebullets"), 1, 0);
    thanks->Init(Manager().OwnedMods());
    thanks->UpdateState(GatchaBoxAnim::StartBoxAnim);
    EXPECT_TRUE(dim->IsForward());
    EXPECT_LT(dim->Factor(), 0.05F);
}

TEST_F(ModStoreScreen, TheTopBarStripShowsTheOpenSlotsEndsWithItsItemsAndOpensTheStoreFromElsewhere) {
    Manager().AddOwnedMod(*Manager().GetModFromId("mod_morebullets"), 1, 0);
    Manager().EquipMod(Manager().OwnedMods().front(), true, true);
    Settle();
    const int open = Manager().AvailableModSlotCount();
    ASSERT_GE(open, 2);
    const Ref<SceneObject> strip = Game().Find("TopBarView/Left/Mods");
    ASSERT_TRUE(strip);
    std::vector<Ref<ModTopBarUIItem>> items;
    for (const Ref<ModTopBarUIItem>& item : strip->GetComponentsInChildren<ModTopBarUIItem>()) items.push_back(item);
    ASSERT_EQ(static_cast<int>(items.size()), open);
    const auto icon = [](const Ref<ModTopBarUIItem>& item) {
        return item->GetTransform().Find("Icon")->GetComponent<Image>();
    };
    EXPECT_FLOAT_EQ(icon(items[0])->Alpha(), 1);
    for (int i = 1; i < open; ++i) {
        EXPECT_FLOAT_EQ(icon(items[i])->Alpha(), 0.15F);
        EXPECT_EQ(icon(items[i])->GetSprite().Name(), "plus");
        EXPECT_TRUE(icon(items[i])->GetSceneObject().ActiveInHierarchy());
    }
    // A timed mod fills its item's clock as its time runs out.
    const ModItemPtr timed = [&] {
        Manager().AddOwnedMod(*Manager().GetModFromId("mod_rapidfire"), 1, 0);
        for (const ModItemPtr& mod : Manager().OwnedMods()) {
            if (mod->IsTemporary()) return mod;
        }
        return ModItemPtr();
    }();
    ASSERT_TRUE(timed);
    Manager().EquipMod(timed, 1, true, true, false);
    Game().Frames(2);
    const Ref<Image> clock = items[1]->GetTransform().Find("Cooldown")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(icon(items[1])->Alpha(), 1);
    EXPECT_TRUE(clock->GetSceneObject().ActiveInHierarchy());
    EXPECT_NEAR(clock->FillAmount(), 0, 0.02F);
    Game().Clock().Advance(timed->TotalDuration().TotalSeconds() / 2);
    Game().Frames(2);
    EXPECT_NEAR(clock->FillAmount(), 0.5F, 0.02F);
    Manager().UnequipMod(timed, true);
    Game().Frames(2);
    EXPECT_FALSE(clock->GetSceneObject().ActiveInHierarchy());
    EXPECT_FLOAT_EQ(icon(items[1])->Alpha(), 0.15F);

    // The background and the highlight end 14 units past the last item.
    const auto right = [&](const char* name) {
        return Game()
            .Find(std::string("TopBarView/Left/Mods/") + name)
            ->GetComponent<RectTransform>()
            ->ScreenRect()
            .Max()
            .x;
    };
    EXPECT_NEAR(right("Bg") - right("Items"), 14, 1.5F);
    strip->GetComponent<ModTopBarUI>()->SetShowHighlight(true);
    Game().Frames(2);
    EXPECT_NEAR(right("Highlight") - right("Items"), 14, 1.5F);
    strip->GetComponent<ModTopBarUI>()->SetShowHighlight(false);

    // A tap opens the mod store, once.
    Tap("TopBarView/Left/Mods");
    EXPECT_EQ(Stack(), "Home ModStore");
    strip->GetComponent<ModTopBarUI>()->OnPressedModList();
    Settle();
    EXPECT_EQ(Stack(), "Home ModStore");

    // Switched off elsewhere, the strip comes back with the mod store.
    Back();
    strip->SetActive(false);
    Open(menus::MenusScreen::ModStore);
    EXPECT_TRUE(strip->ActiveInHierarchy());
}

TEST_F(ModStoreScreen, ASlotTileSoundsOnlyWithAModAndOffersAPremiumLook) {
    Open(menus::MenusScreen::ModStore);
    const Ref<ModEquippedUI> tile = FindObjectOfType<ModStore>()->EquippedModUiList().front();
    const auto text = [&](const char* child) {
        return tile->GetTransform().Find(child)->GetComponent<Label>()->Text();
    };
    const Ref<Button> button = tile->GetComponent<Button>();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->IsSilent()) << "an empty slot";

    tile->SetAsSubscriptionLocked();
    EXPECT_EQ(text("Name"), localization::Localization::Get("ModSlotLocked"));
    EXPECT_EQ(text("Time"), "Opens with Premium");
    EXPECT_EQ(text("Lock"), "Premium");
    EXPECT_TRUE(tile->GetTransform().Find("Lock")->GetSceneObject().ActiveSelf());

    Manager().AddOwnedMod(*Manager().GetModFromId("mod_morebullets"), 1, 0);
    Manager().EquipMod(Manager().OwnedMods().front(), true, true);
    tile->UpdateEquippedUiInfo(tile->ModSlot());
    EXPECT_FALSE(button->IsSilent());
    EXPECT_EQ(tile->ModItemObj(), Manager().OwnedMods().front());
    EXPECT_FALSE(tile->GetTransform().Find("Lock")->GetSceneObject().ActiveSelf());
}

class ModStoreTour : public ModStoreScreen {
protected:
    bool TakesTheTour() const override { return true; }
};

TEST_F(ModStoreTour, EachHintOfTheTourShowsInTurnAndGoesAwayWhenItsStepIsDone) {
    const auto closeDialog = [&](const char* text) {
        Game().RunUntil([&] { return Game().ShowsText(text); }, 5);
        Game().ExpectText(text);
        const Ref<menus::DialogPopup> dialog = FindObjectOfType<menus::DialogPopup>();
        ASSERT_TRUE(dialog) << text;
        Game().Tap(dialog->GetSceneObject().Name() + "/Buttons/Ok");
        Game().Frames(3);
    };
    const auto hint = [&](auto* kind) {
        using Hint = std::remove_pointer_t<decltype(kind)>;
        const Ref<Hint> found = FindObjectOfType<Hint>(true);
        EXPECT_TRUE(found);
        return found;
    };
    // The vault, which the gems spent fill, waits for a clear stack: the tour holds it back until its end.
    const auto vaultWaits = [&] {
        const Ref<offers::DezivesVaultPopup> vault = FindObjectOfType<offers::DezivesVaultPopup>(true);
        EXPECT_FALSE(vault && vault->IsShowing()) << "the vault's popup in the middle of the tour";
    };
    const auto up = [](const auto& hint) { return hint && hint->GetSceneObject().ActiveInHierarchy(); };
    const auto worldOf = [&](std::string_view name) { return Game().Find(name)->GetTransform().Position(); };
    Open(menus::MenusScreen::ModStore);
    const Ref<HintBuyModsButton> buy = hint(static_cast<HintBuyModsButton*>(nullptr));
    const Ref<HintOwnedMods> owned = hint(static_cast<HintOwnedMods*>(nullptr));
    const Ref<HintModForceEquip> equip = hint(static_cast<HintModForceEquip*>(nullptr));
    const Ref<HintEquippedMods> slots = hint(static_cast<HintEquippedMods*>(nullptr));
    ASSERT_TRUE(buy && owned && equip && slots);
    closeDialog("Mods make your rifle stronger");
    EXPECT_FALSE(up(buy)) << "not before the second dialog";
    closeDialog("Open a mod box to get your first mod");
    Settle();
    // The buy button's hint, its label glided from its start to its end beside the button.
    EXPECT_TRUE(up(buy));
    Game().ExpectText("OPEN A MOD BOX");
    EXPECT_LT(Vector3::Distance(worldOf("BuyModsHint/Label"), worldOf("BuyModsHint/End")), 1.0F);
    Shot("mod_tour_buy_hint");
    BuyTheBox();
    EXPECT_FALSE(up(buy));
    EXPECT_FALSE(up(owned)) << "not while the box opens";
    FindObjectOfType<ModStoreBuyThanks>()->SkipAnimation();
    Game().Wait("Reveal/Content", 5);
    Game().Tap("Reveal/Content/Buttons/Confirm");
    Game().RunUntil([&] { return !IsShown("ModStoreBuyThanks"); }, 10);
    Game().Frames(3);

    // The owned mods, for three seconds, arrows on every tile.
    const Ref<ModStore> store = FindObjectOfType<ModStore>();
    ASSERT_EQ(store->OwnedModUiList().size(), 1U);
    const Ref<ModOwnedUI> tile = store->OwnedModUiList().front();
    EXPECT_TRUE(up(owned));
    EXPECT_TRUE(tile->ArrowPointerState());
    EXPECT_TRUE(IsShown("OwnedModsHint/Outline"));
    Game().Seconds(1);
    vaultWaits();
    Shot("mod_tour_owned_hint");
    Game().Seconds(2.5);
    EXPECT_FALSE(up(owned));
    EXPECT_FALSE(tile->ArrowPointerState());

    closeDialog("An upgradable mod stays with you");
    closeDialog("A timed mod works for a while");
    closeDialog("Tap your new mod and equip it in a slot");
    Settle();
    vaultWaits();
    // The shade, and over it a still copy of the first tile exactly where the tile is.
    EXPECT_TRUE(up(equip));
    EXPECT_TRUE(IsShown("ForceEquipHint/Shade"));
    ASSERT_EQ(equip->HintModList().size(), 1U);
    const Ref<SceneObject> copy = equip->HintModList().front();
    EXPECT_EQ(copy->GetComponent<ModOwnedTutorialUI>()->ModObj(), tile->ModObj());
    EXPECT_LT(Vector3::Distance(copy->GetTransform().Position(), tile->GetTransform().Position()), 1.0F);
    Shot("mod_tour_force_equip");
    // The copy's arrow points at it from within the owned mods' panel, clear of the panel's heading and of the label.
    {
        const auto rectOf = [&](std::string_view name) {
            return Game().Find(name)->GetComponent<RectTransform>()->ScreenRect();
        };
        const Rect arrow = rectOf("ForceEquipHint/ModOwnedTutorialTile(Clone)/Arrow");
        const Rect panel = rectOf("Owned");
        EXPECT_FALSE(arrow.Overlaps(rectOf("Owned/Heading")));
        EXPECT_FALSE(arrow.Overlaps(rectOf("ForceEquipHint/Label")));
        EXPECT_FALSE(arrow.Overlaps(rectOf("ForceEquipHint/ModOwnedTutorialTile(Clone)")));
        EXPECT_TRUE(panel.Left() <= arrow.Left() && arrow.Right() <= panel.Right() &&
                    panel.Bottom() <= arrow.Bottom() && arrow.Top() <= panel.Top());
    }
    // A tap there lands on the copy, which opens the mod in the tour's mode; the shade and the copy go.
    Tap("ForceEquipHint/ModOwnedTutorialTile(Clone)");
    Settle();
    EXPECT_FALSE(up(equip));
    EXPECT_TRUE(equip->HintModList().empty());
    EXPECT_TRUE(IsShown("ModInfoPopup/Frame/Body/Tutorial"));
    EXPECT_FALSE(up(slots)) << "not while the info popup shows";
    Tap("Buttons/Equip");
    Game().Frames(3);
    ASSERT_NE(Manager().ModSlotListContainer().GetSlot(0).ModItem(), nullptr);

    // The slots, for three seconds, then the last dialog ends the tour.
    EXPECT_TRUE(up(slots));
    for (const Ref<ModEquippedUI>& slot : store->EquippedModUiList()) EXPECT_TRUE(slot->ArrowPointerState());
    Game().Seconds(1);
    vaultWaits();
    Shot("mod_tour_equipped_hint");
    Game().Seconds(2.5);
    EXPECT_FALSE(up(slots));
    for (const Ref<ModEquippedUI>& slot : store->EquippedModUiList()) EXPECT_FALSE(slot->ArrowPointerState());
    Game().ExpectText("Your equipped mods act in every tournament mission");
    EXPECT_TRUE(App::User().HasSeenModsTutorial());
    EXPECT_TRUE(Shell().CanGoBack.Empty());
    vaultWaits();
    // Once the tour's last word is read, the full vault says so.
    closeDialog("Your equipped mods act in every tournament mission");
    Game().RunUntil([&] { return Game().ShowsText("The vault is full"); }, 5);
    Game().ExpectText("The vault is full");
}

TEST_F(ModStoreTour, APlayerWhoLeavesTheStoreMeetsTheTourOnlyBackInTheStore) {
    const auto closeDialog = [&](const char* text) {
        Game().RunUntil([&] { return Game().ShowsText(text); }, 5);
        Game().ExpectText(text);
        Game().Tap(FindObjectOfType<menus::DialogPopup>()->GetSceneObject().Name() + "/Buttons/Ok");
        Game().Frames(3);
    };
    Open(menus::MenusScreen::ModStore);
    closeDialog("Mods make your rifle stronger");
    closeDialog("Open a mod box to get your first mod");
    Settle();
    BuyTheBox();
    FindObjectOfType<ModStoreBuyThanks>()->SkipAnimation();
    Game().Wait("Reveal/Content", 5);
    Game().Tap("Reveal/Content/Buttons/Confirm");
    Game().RunUntil([&] { return !IsShown("ModStoreBuyThanks"); }, 10);
    // Home during the owned mods' hint: its dialogs do not follow the player there.
    Game().Frames(3);
    Open(menus::MenusScreen::Home);
    Game().Seconds(5);
    EXPECT_FALSE(Game().ShowsText("An upgradable mod stays with you"));
    EXPECT_FALSE(App::User().HasSeenModsTutorial());
    // Away from the tour, what waited for it is no longer held back.
    Game().ExpectText("The vault is full");
    while (const Ref<ui::PopupView> popup = Shell().PopupStack().GetTopPopup()) popup->Dismiss(true);
    Game().Frames(2);
    // Back in the store, the tour goes on where it was.
    Open(menus::MenusScreen::ModStore);
    closeDialog("An upgradable mod stays with you");
    closeDialog("A timed mod works for a while");
    closeDialog("Tap your new mod and equip it in a slot");
    Settle();
    Tap("ForceEquipHint/ModOwnedTutorialTile(Clone)");
    Settle();
    Tap("Buttons/Equip");
    Game().Frames(3);
    // Home during the slots' hint: the tour ends there, and its last dialog does not come up over the home screen.
    Open(menus::MenusScreen::Home);
    Game().Seconds(5);
    EXPECT_TRUE(App::User().HasSeenModsTutorial());
    EXPECT_TRUE(Shell().CanGoBack.Empty());
    EXPECT_FALSE(Game().ShowsText("Your equipped mods act in every tournament mission"));
    EXPECT_FALSE(Shell().PopupStack().IsShowingPopup());
}

TEST_F(ModStoreTour, AFirstBoxThatGivesTheWeaponLeavesTheTourToTheNextBoxThatGivesAMod) {
    // The box's weapon, which it gives only to a player without it, comes with the first box.
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue mods = world.Content("backend/mods.json");
        JsonValue boxes = mods["boxes"];
        JsonValue unit = boxes["unit"];
        unit.Set("weaponChance", 1);
        boxes.Set("unit", unit);
        mods.Set("boxes", boxes);
        world.SetContent("backend/mods.json", mods);
    });
    const auto closeDialog = [&](const char* text) {
        Game().RunUntil([&] { return Game().ShowsText(text); }, 5);
        Game().ExpectText(text);
        Game().Tap(FindObjectOfType<menus::DialogPopup>()->GetSceneObject().Name() + "/Buttons/Ok");
        Game().Frames(3);
    };
    const auto ownedHintUp = [] {
        const Ref<HintOwnedMods> hint = FindObjectOfType<HintOwnedMods>(true);
        return hint && hint->GetSceneObject().ActiveInHierarchy();
    };
    Open(menus::MenusScreen::ModStore);
    closeDialog("Mods make your rifle stronger");
    closeDialog("Open a mod box to get your first mod");
    Settle();
    Tap("Banner/Prices/BuyHard");
    Game().Wait("ConfirmHard");
    Tap("ConfirmHard");
    // The weapon's own thanks, not the mod store's: the tour is not moved by them.
    Game().Wait("BuyWeaponThanks/Later", 10);
    Shot("mod_tour_weapon_thanks");
    EXPECT_TRUE(Manager().OwnedMods().empty());
    // The weapon is the player's once, as the server has it.
    const Ref<weapons::WeaponData> weapon = Manager().ModPackLists().ModStorePackList().front()->GatchaWeapon();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->LongAmount(), 1);
    Tap("BuyWeaponThanks/Later");
    Game().Seconds(5);
    // It waits for a mod, showing nothing meanwhile, and back can still skip it.
    EXPECT_FALSE(App::User().HasSeenModsTutorial());
    EXPECT_FALSE(Shell().CanGoBack.Empty());
    EXPECT_FALSE(ownedHintUp());
    EXPECT_FALSE(Shell().PopupStack().IsShowingPopup());

    // The next box, the weapon owned, gives a mod, and the tour goes on from its thanks.
    BuyTheBox();
    FindObjectOfType<ModStoreBuyThanks>()->SkipAnimation();
    Game().Wait("Reveal/Content", 5);
    Game().Tap("Reveal/Content/Buttons/Confirm");
    Game().RunUntil([&] { return !IsShown("ModStoreBuyThanks"); }, 10);
    Game().Frames(3);
    EXPECT_EQ(Manager().OwnedMods().size(), 1U);
    EXPECT_TRUE(ownedHintUp());
    Game().Seconds(3.5);
    closeDialog("An upgradable mod stays with you");
}

TEST_F(ModStoreTour, TheFirstVisitExplainsTheStoreAndBackSkipsItWithAFreeMod) {
    Open(menus::MenusScreen::ModStore);
    Game().ExpectText("Mods make your rifle stronger");
    Shot("mod_store_tour");
    Back();
    EXPECT_TRUE(App::User().HasSeenModsTutorial());
    ASSERT_EQ(Manager().OwnedMods().size(), 1U);
    EXPECT_EQ(Manager().OwnedMods().front()->ModInfo()->UniqueId(), "mod_bodyblow");
    EXPECT_EQ(Manager().OwnedMods().front()->CurrentLevel(), 1);
    Open(menus::MenusScreen::Hub);
    Open(menus::MenusScreen::ModStore);
    EXPECT_FALSE(Game().ShowsText("Mods make your rifle stronger"));
}

}  // namespace
}  // namespace karvex::mods
