/*
 * Opens the mod store in the running menus and checks what its tiles show as their mods change.
 * The tests give the player mods before opening the store, let some frames pass, and then look a
 * tile up by the mod it stands for. A mod's events are raised by hand with chosen numbers. A rise
 * only marks the tile; the animation starts when the store is told to update its owned mods, and
 * game time is then stepped to fixed points of it.
 */
#include "game/mods/views/mod_tiles.h"
#include "base/errors.h"
#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget.h"
#include "framework/core/time/trusted_clock.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_store.h"
#include "mods_fixture.h"

namespace karvex::mods {
namespace {

class ModTiles : public ModsMenusTest {
protected:
    // The store is searched for in the scene once its screen is open. Callers then run 12 frames
    // before they look for tiles.
    Ref<ModStore> OpenStore() {
        Open(menus::MenusScreen::ModStore);
        return FindObjectOfType<ModStore>();
    }
    // Answers null when no tile stands for the mod, so callers assert the result before they use
    // it.
    static Ref<ModOwnedUI> TileOf(ModStore& store, const ModItemPtr& mod) {
        for (const Ref<ModOwnedUI>& tile : store.OwnedModUiList()) {
            if (tile->ModObj() == mod) return tile;
        }
        return nullptr;
    }
    // The fill is a share from 0 to 1: 20 of 100 experience reads as 0.2. It is separate from
    // BarShown, so a test can tell an empty bar from a hidden one.
    static float Bar(const ModOwnedUI& tile) {
        return tile.GetTransform().Find("Xp")->GetComponent<ProgressBar>()->Value();
    }
    static bool BarShown(const ModOwnedUI& tile) {
        return tile.GetTransform().Find("Xp")->GetSceneObject().ActiveSelf();
    }
    static std::string Text(const Component& tile, const char* child) {
        return tile.GetTransform().Find(child)->GetComponent<Label>()->Text();
    }
};

TEST_F(ModTiles, AGainFillsTheBarOverItsTimeThenFadesAndHidesItAndALevelUpRestartsItFromEmpty) {
    // Level 5: 16 to the next level, so that the 10 below stay below it.
    const ModItemPtr mod = Own("mod_morebullets", 5);
    mod->SetCurrentXp(10);
    const Ref<ModStore> store = OpenStore();
    Game().Frames(12);
    const Ref<ModOwnedUI> tile = TileOf(*store, mod);
    ASSERT_TRUE(tile);
    EXPECT_FALSE(BarShown(*tile));

    // With 100 to the next level the event's numbers turn straight into shares: 20 is 0.2 and 50
    // is 0.5.
    mod->SetXpToNextLvl(100);
    // Raising the event by hand leaves the mod's stored experience at 10, which the second half of
    // the test relies on.
    mod->ModCurrentXpChanged(*mod, 20, 50);
    EXPECT_TRUE(tile->MustUpdateUI());
    store->MustUpdateOwnedModsUi();
    // The bar starts at the old share, reaches the new one after the fill time of 0.6 s, and goes only after as long
    // again.
    EXPECT_TRUE(BarShown(*tile));
    EXPECT_NEAR(Bar(*tile), 0.2F, 0.01F);
    // Half of the 0.6 s fill: 0.2 plus half of the 0.3 gained is 0.35.
    Game().Seconds(0.3);
    EXPECT_NEAR(Bar(*tile), 0.35F, 0.01F);
    Game().Seconds(0.35);
    EXPECT_FLOAT_EQ(Bar(*tile), 0.5F);
    EXPECT_TRUE(BarShown(*tile));
    // 1.15 s after the start, just short of the 1.2 s at which the bar goes.
    Game().Seconds(0.5);
    EXPECT_TRUE(BarShown(*tile)) << "still fading";
    Game().Seconds(0.15);
    EXPECT_FALSE(BarShown(*tile));

    // A level-up, then experience that falls from 90 to 10: no gain is taken from the fall, and the next display runs
    // from empty to the mod's own 10 of 100.
    mod->ModLevelChanged(*mod, 4, 5);
    mod->ModCurrentXpChanged(*mod, 90, 10);
    store->MustUpdateOwnedModsUi();
    // Read before any time passes, so this is the start of the run and not a point along it.
    EXPECT_NEAR(Bar(*tile), 0.0F, 0.01F);
    Game().Seconds(0.7);
    EXPECT_FLOAT_EQ(Bar(*tile), 0.1F);
}

TEST_F(ModTiles, OnlyARiseMarksATileAndItsFlashPlaysOutAndClearsTheMark) {
    const ModItemPtr mod = Own("mod_frenzy", 1);
    ASSERT_TRUE(mod->IsTemporary());
    const Ref<ModStore> store = OpenStore();
    Game().Frames(12);
    const Ref<ModOwnedUI> tile = TileOf(*store, mod);
    ASSERT_TRUE(tile);
    // The flash of its arrival has played and gone.
    Game().Seconds(1);
    // The flash widget's alpha is the measure used below: 0 at rest, above 0 while it plays.
    const Ref<Widget> flash = tile->GetTransform().Find("Flash")->GetComponent<Widget>();
    EXPECT_FLOAT_EQ(flash->Alpha(), 0);
    EXPECT_FALSE(tile->MustUpdateUI());

    // The first word of what also picks the event: a row that begins with "amount" raises the
    // amount event, any other the level event.
    struct Change {
        const char* what;
        int from, to;
        bool marks;
    };
    // The falls come first, while the tile is still unmarked. Each rise has to lose its mark again
    // before the next row starts.
    for (const Change& change : {Change{"amount down", 3, 2, false}, Change{"level down", 3, 2, false},
                                 Change{"amount up", 2, 3, true}, Change{"level up", 2, 3, true}}) {
        SCOPED_TRACE(change.what);
        if (std::string_view(change.what).starts_with("amount")) {
            mod->ModAmountChanged(*mod, change.from, change.to);
        } else {
            mod->ModLevelChanged(*mod, change.from, change.to);
        }
        EXPECT_EQ(tile->MustUpdateUI(), change.marks);
        if (!change.marks) continue;
        store->MustUpdateOwnedModsUi();
        Game().Seconds(0.1);
        EXPECT_GT(flash->Alpha(), 0) << "flashing";
        // A picture is written only when the environment variable names a folder, so an ordinary
        // run leaves no files.
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/mod_tile_flash.png");
        EXPECT_TRUE(tile->MustUpdateUI()) << "until the flash has played";
        // 0.7 s after the update the flash is over, and the mark has gone with it.
        Game().Seconds(0.6);
        EXPECT_FALSE(tile->MustUpdateUI());
        EXPECT_FLOAT_EQ(flash->Alpha(), 0);
    }
}

TEST_F(ModTiles, AnotherModsChangeIsRefusedAndLeavesTheTileAsItWas) {
    const ModItemPtr mod = Own("mod_frenzy", 1);
    const ModItemPtr other = Own("mod_morebullets", 1);
    const Ref<ModStore> store = OpenStore();
    Game().Frames(12);
    const Ref<ModOwnedUI> tile = TileOf(*store, mod);
    ASSERT_TRUE(tile);
    try {
        // The event belongs to the tile's own mod but names another as its sender. The tile's
        // handler throws, and the exception comes out through the call that raised the event.
        mod->ModAmountChanged(*other, 1, 2);
        ADD_FAILURE() << "accepted";
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "ModItemUI: subscribed to an Event from another ModItem");
    }
    // 1 to 2 is a rise and would have marked the tile had it been accepted.
    EXPECT_FALSE(tile->MustUpdateUI());
}

TEST_F(ModTiles, ATapRaisesTheTilesEventBeforeItHidesTheArrow) {
    Own("mod_morebullets", 1);
    const Ref<ModStore> store = OpenStore();
    Game().Frames(12);
    const Ref<ModOwnedUI> owned = store->OwnedModUiList().front();
    const Ref<ModEquippedUI> slot = store->EquippedModUiList().front();
    // Takes the arrow's state at the moment each event runs. Were the arrow hidden before the
    // event, false would be stored here.
    std::vector<bool> arrowsAtTheEvent;
    owned->PressedModOwnedUI.Subscribe(owned.Get(),
                                       [&](ModOwnedUI& tile) { arrowsAtTheEvent.push_back(tile.ArrowPointerState()); });
    slot->PressedModEquippedUi.Subscribe(
        slot.Get(), [&](ModEquippedUI& tile) { arrowsAtTheEvent.push_back(tile.ArrowPointerState()); });
    owned->SetArrowPointerState(true);
    slot->SetArrowPointerState(true);
    owned->GetComponent<Button>()->Click();
    slot->GetComponent<Button>()->Click();
    // Two entries also show that each click raised its event exactly once.
    EXPECT_EQ(arrowsAtTheEvent, std::vector<bool>({true, true}));
    EXPECT_FALSE(owned->ArrowPointerState());
    EXPECT_FALSE(slot->ArrowPointerState());
}

TEST_F(ModTiles, ASlotTellsATimedModsTimeLeftInFourFormsAndALockedSlotItsThresholdTwice) {
    const ModItemPtr mod = Own("mod_frenzy", 1);
    // Equipped before the store opens, so that one of its slots already shows the mod.
    Manager().EquipMod(mod, true, true);
    const Ref<ModStore> store = OpenStore();
    Game().Frames(12);
    Ref<ModEquippedUI> filled;
    Ref<ModEquippedUI> locked;
    for (const Ref<ModEquippedUI>& tile : store->EquippedModUiList()) {
        if (tile->IsEquipped()) filled = tile;
        if (tile->ModSlot()->SlotStatus() == ModSlotStatus::Locked) locked = tile;
    }
    ASSERT_TRUE(filled);
    ASSERT_TRUE(locked);
    EXPECT_EQ(Text(*filled, "Name"), mod->ModInfo()->Title());
    EXPECT_TRUE(filled->GetTransform().Find("Time")->GetSceneObject().ActiveSelf());

    struct Left {
        TimeSpan span;
        const char* shown;
    };
    // The largest unit present picks the form. Days leave hours and minutes unpadded (1d 2:5),
    // hours pad what follows (2:05:07), minutes are padded themselves (04:09), and seconds alone
    // carry three digits of milliseconds, so 50 ms reads .050.
    for (const Left& left :
         {Left{TimeSpan(1, 2, 5, 0), "Remaining 1d 2:5"}, Left{TimeSpan(2, 5, 7), "Remaining 2:05:07"},
          Left{TimeSpan(0, 4, 9), "Remaining 04:09"}, Left{TimeSpan(0, 0, 0, 42, 50), "Remaining 42.050"}}) {
        mod->SetExpireTime(core::TrustedClock::UtcNow() + left.span);
        EXPECT_EQ(filled->GetTimeString(), left.shown);
        // The label follows each frame.
        Game().Frames(1);
        // Compared with a fresh string and not with the table's text, because time has moved on by
        // a frame.
        EXPECT_EQ(Text(*filled, "Time"), filled->GetTimeString());
    }

    // Sets the threshold on the slot's own data; the tile is then refreshed by hand to take it up.
    ReadJson(JsonValue::Object({{"UnlockThreshold", 250}}), *locked->ModSlot());
    locked->UpdateEquippedUiInfo(locked->ModSlot());
    EXPECT_EQ(Text(*locked, "Name"), "Locked");
    EXPECT_EQ(Text(*locked, "Time"), "Needs 250 gear rating");
    EXPECT_EQ(Text(*locked, "Lock"), "250");
    EXPECT_TRUE(locked->GetTransform().Find("Lock")->GetSceneObject().ActiveSelf());
    locked->SetAsEmpty();
    EXPECT_FALSE(locked->GetTransform().Find("Lock")->GetSceneObject().ActiveSelf()) << "the empty look has no badge";

    // Emptied, the slot that showed the mod keeps no icon of it.
    const auto icon = [&filled] { return filled->GetTransform().Find("Equipped/Icon")->GetComponent<Image>(); };
    // Waits for the icon's picture to arrive. Without it the null checks below would pass on a
    // slot that never had one.
    ASSERT_TRUE(Game().RunUntil([&] { return icon()->GetTexture() != nullptr; }, 5));
    filled->SetAsEmpty();
    EXPECT_EQ(icon()->GetTexture(), nullptr);
    EXPECT_EQ(Text(*filled, "Name"), "Empty slot");
    filled->SetAsLocked();
    EXPECT_EQ(icon()->GetTexture(), nullptr);
}

}  // namespace
}  // namespace karvex::mods
