#include "game/mods/views/mod_store.h"
#include "backend/backend.h"
#include "engine/scene/scene_object.h"
#include "game/gear/gear_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_info_popup.h"
#include "game/mods/views/mod_tiles.h"
#include "support/game/menus_test.h"

namespace karvex::mods {
namespace {

class ModStoreScreen : public menus::MenusTest {
protected:
    void SetUp() override {
        // Gear, and with it the mod boxes, comes with PvP.
        Boot({.primaryMissions = 5, .specOpsMissions = 3});
        menus::SkipMenuTutorials();
        App::User().SetHardCurrency(200);
        App::User().HasSeenModsTutorial = !TakesTheTour();
        Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 200; });
    }

    virtual bool TakesTheTour() const { return false; }
    static ModManager& Manager() { return App::ModManager(); }
    bool IsShown(std::string_view name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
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
    EXPECT_TRUE(IsShown("Opening/Stage/Box"));
    Game().Wait("Reveal/Content", 10);
    Game().Seconds(0.5);
    Shot("mod_reveal");
    EXPECT_EQ(App::User().HardCurrency(), 160);

    ASSERT_EQ(Manager().OwnedMods().size(), 1U);
    const ModItemPtr mod = Manager().OwnedMods().front();
    Game().ExpectText(mod->ModInfo()->Title());
    Tap("Reveal/Content/Buttons/Confirm");
    Game().RunUntil([&] { return !IsShown("ModStoreBuyThanks"); }, 10);
    Settle();
    Shot("mod_store_one_mod");
    EXPECT_TRUE(IsShown("ModOwnedTile(Clone)"));
    Game().ExpectText(mod->IsTemporary() ? "x1" : "Lv " + std::to_string(mod->CurrentLevel()));
    int gems = 0;
    Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
    EXPECT_EQ(gems, 160);
}

TEST_F(ModStoreScreen, ATapSkipsTheOpening) {
    Open(menus::MenusScreen::ModStore);
    BuyTheBox();
    Game().Seconds(0.2);
    Tap("Opening/Skip");
    Game().Frames(2);
    EXPECT_TRUE(IsShown("Reveal/Content"));
    EXPECT_FALSE(IsShown("Opening/Stage/Box"));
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
    Shot("mod_destroy_confirmation");
    Tap("Confirm/Choices/Yes");
    Settle();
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
}

class ModStoreTour : public ModStoreScreen {
protected:
    bool TakesTheTour() const override { return true; }
};

TEST_F(ModStoreTour, TheFirstVisitExplainsTheStoreAndBackSkipsItWithAFreeMod) {
    Open(menus::MenusScreen::ModStore);
    Game().ExpectText("Mods make your rifle stronger");
    Shot("mod_store_tour");
    Back();
    EXPECT_TRUE(App::User().HasSeenModsTutorial);
    ASSERT_EQ(Manager().OwnedMods().size(), 1U);
    EXPECT_EQ(Manager().OwnedMods().front()->ModInfo()->UniqueId(), "mod_bodyblow");
    EXPECT_EQ(Manager().OwnedMods().front()->CurrentLevel(), 1);
    Open(menus::MenusScreen::Hub);
    Open(menus::MenusScreen::ModStore);
    EXPECT_FALSE(Game().ShowsText("Mods make your rifle stronger"));
}

}  // namespace
}  // namespace karvex::mods
