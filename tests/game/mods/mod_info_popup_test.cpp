#include "game/mods/views/mod_info_popup.h"
#include "backend/backend.h"
#include "backend/world.h"
#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/gear/gear_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/views/mod_store.h"
#include "game/mods/views/mod_tiles.h"
#include "mods_fixture.h"
#include "support/framework/logged_events.h"

namespace karvex::mods {
namespace {

class ModInfo : public ModsMenusTest {
protected:
    /// Opens the store once, then the popup of that mod's tile.
    Ref<ModInfoPopup> OpenInfo(const ModItemPtr& mod) {
        if (!FindObjectOfType<ModStore>()) Open(menus::MenusScreen::ModStore);
        Game().Frames(12);
        for (const Ref<ModOwnedUI>& tile : FindObjectOfType<ModStore>()->OwnedModUiList()) {
            if (tile->ModObj() == mod) tile->OnClickedModOwnedUI();
        }
        Settle();
        return Popup<ModInfoPopup>();
    }
    std::string Text(std::string_view name) { return Game().Find(name)->GetComponent<Label>()->Text(); }
    bool IsShown(std::string_view name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }
    /// The slot buttons made so far, as "label" or "(label)" for one that is hidden.
    std::vector<std::string> SlotButtons(const ModInfoPopup& popup) {
        std::vector<std::string> shown;
        for (const Ref<ModSlotBtnItem>& item : popup.GetComponentInChildren<ModSlotBtnList>(true)->Buttons()) {
            const std::string label = item->GetComponentInChildren<Label>(true)->Text();
            shown.push_back(item->GetSceneObject().ActiveSelf() ? label : "(" + label + ")");
        }
        return shown;
    }
};

TEST_F(ModInfo, TheBarShowsAtLeastAHundredthAndAModAtItsTopReadsMaxWithAFullBar) {
    struct Case {
        const char* id;
        int level, xp;
        float bar;
        const char* label;
    };
    // Level 8 needs 128 to the next one, level 3 needs 4; 20 is the top. A levelled kind is owned once, so each row
    // takes another.
    for (const Case& row : {Case{"mod_morebullets", 8, 1, 0.01F, "1.00%"},
                            Case{"mod_increasezoom", 3, 3, 0.75F, "75.00%"}, Case{"mod_slowmotion", 20, 0, 1, "MAX"}}) {
        SCOPED_TRACE(row.id);
        const ModItemPtr mod = Own(row.id, row.level, row.xp);
        ASSERT_FALSE(mod->IsTemporary());
        const Ref<ModInfoPopup> popup = OpenInfo(mod);
        ASSERT_TRUE(IsShown("ModInfoPopup"));
        EXPECT_FLOAT_EQ(Game().Find("Facts/Xp/Bar")->GetComponent<ProgressBar>()->Value(), row.bar);
        EXPECT_EQ(Text("Facts/Xp/Percent"), row.label);
        EXPECT_EQ(Text("Facts/Level"), "LV " + std::to_string(row.level));
        if (row.xp == 1) {
            // The number is written as the language writes it, and the percent sign straight after it.
            localization::Localization::SetLanguage(localization::Localization::French);
            ASSERT_TRUE(Game().RunUntil([] { return localization::Localization::Get("Remaining") == "Restant"; }, 10));
            popup->SetUpInfo(mod, false);
            EXPECT_EQ(Text("Facts/Xp/Percent"), "1,00%");
            localization::Localization::SetLanguage(localization::Localization::English);
            ASSERT_TRUE(
                Game().RunUntil([] { return localization::Localization::Get("Remaining") == "Remaining"; }, 10));
        }
        popup->MustDismiss();
        Settle();
    }
}

TEST_F(ModInfo, TheSlotChoiceNumbersTheOpenSlotsFromOneAndKeepsTheButtonOfASlotThatLockedHidden) {
    // The third slot opens at a gear rating this player has not reached: open it, fill all three, then lock it again.
    ModSlot& third = Manager().ModSlotListContainer().GetSlot(2);
    ReadJson(JsonValue::Object({{"UnlockThreshold", 0}}), third);
    App::GearManager().TriggerGearRatingChanged();
    ASSERT_EQ(Manager().AvailableModSlotCount(), 3);
    for (const char* id : {"mod_rapidfire", "mod_increasezoom", "mod_extradamage"})
        Manager().EquipMod(Own(id, 1), true, true);
    const ModItemPtr fourth = Own("mod_morebullets", 2);

    Ref<ModInfoPopup> popup = OpenInfo(fourth);
    Tap("Buttons/Equip");
    Settle();
    EXPECT_TRUE(IsShown("SlotChoice"));
    EXPECT_EQ(SlotButtons(*popup), (std::vector<std::string>{"Slot 1", "Slot 2", "Slot 3"}));
    popup->MustDismiss();
    Settle();

    ReadJson(JsonValue::Object({{"UnlockThreshold", 8}}), third);
    App::GearManager().TriggerGearRatingChanged();
    ASSERT_EQ(Manager().AvailableModSlotCount(), 2);
    popup = OpenInfo(fourth);
    Tap("Buttons/Equip");
    Settle();
    EXPECT_EQ(SlotButtons(*popup), (std::vector<std::string>{"Slot 1", "Slot 2", "(Slot 3)"}));
}

TEST_F(ModInfo, ReplacingATimedModAsksThenTellsItsDestructionBeforeEquippingAndAnUpgradableOneGoesAtOnce) {
    // The server refuses to equip what it does not know of, so both sides hold them.
    Game().Server().WithWorld([](backend::World& world) {
        world.players.begin()->second.mods = JsonValue::Parse(R"([
            {"modId": "mod_rapidfire", "level": 1, "xp": 0, "equippedSlot": 0, "expireDateUnix": 0, "quantity": 1},
            {"modId": "mod_increasezoom", "level": 1, "xp": 0, "equippedSlot": 1, "expireDateUnix": 0, "quantity": 1},
            {"modId": "mod_morebullets", "level": 4, "xp": 0, "equippedSlot": -1, "expireDateUnix": 0, "quantity": 1},
            {"modId": "mod_extradamage", "level": 1, "xp": 0, "equippedSlot": -1, "expireDateUnix": 0, "quantity": 1}])");
    });
    const ModItemPtr timed = Own("mod_rapidfire", 1);
    const ModItemPtr levelled = Own("mod_increasezoom", 1);
    Manager().EquipMod(timed, 0, true, true, false);
    Manager().EquipMod(levelled, 1, true, true, false);
    ASSERT_TRUE(timed->IsTemporary());
    const ModItemPtr newcomer = Own("mod_morebullets", 4);

    // The slot of the levelled mod: replaced at once.
    Ref<ModInfoPopup> popup = OpenInfo(newcomer);
    Tap("Buttons/Equip");
    Settle();
    popup->OnPressedSlotButton(1);
    Settle();
    EXPECT_FALSE(IsShown("ModInfoPopup"));
    EXPECT_EQ(Manager().ModSlotListContainer().GetSlot(1).ModItem(), newcomer);
    EXPECT_TRUE(analytics::LoggedEvents("DestroyTournamentMod").empty());

    // The slot of the timed mod: asked first, and its destruction is told before the newcomer takes the slot.
    const ModItemPtr other = Own("mod_extradamage", 1);
    popup = OpenInfo(other);
    Tap("Buttons/Equip");
    Settle();
    popup->OnPressedSlotButton(0);
    Settle();
    EXPECT_TRUE(IsShown("ModInfoPopup/Frame/Body/Confirm"));
    EXPECT_EQ(Manager().ModSlotListContainer().GetSlot(0).ModItem(), timed);
    Tap("Confirm/Choices/Yes");
    Settle();
    EXPECT_EQ(Manager().ModSlotListContainer().GetSlot(0).ModItem(), other);
    const std::vector<JsonValue> destroyed = analytics::LoggedEvents("DestroyTournamentMod");
    ASSERT_EQ(destroyed.size(), 1U);
    EXPECT_EQ(destroyed.front()["parameters"]["ItemId"].AsString(), timed->ModInfo()->AnalyticsKey());
    EXPECT_EQ(destroyed.front()["parameters"]["Level"].AsString(), "1");

    // Taking out the levelled mod closes the popup at once.
    popup = OpenInfo(newcomer);
    Tap("Buttons/Equip");
    Settle();
    EXPECT_FALSE(IsShown("ModInfoPopup"));
    EXPECT_FALSE(Manager().IsEquipped(*newcomer));

    // A second of a kind already in, at another level, is refused with the notice.
    const ModItemPtr frenzy = Own("mod_frenzy", 1);
    Manager().EquipMod(frenzy, 1, true, true, false);
    popup = OpenInfo(Own("mod_frenzy", 2));
    Tap("Buttons/Equip");
    Settle();
    EXPECT_TRUE(IsShown("ModInfoPopup/Frame/Body/SameKind"));
    EXPECT_EQ(Manager().ModSlotListContainer().GetSlot(1).ModItem(), frenzy);
    // Left open by the back key, the notice does not come back with the next mod.
    Back();
    Settle();
    OpenInfo(other);
    EXPECT_FALSE(IsShown("ModInfoPopup/Frame/Body/SameKind"));
}

}  // namespace
}  // namespace karvex::mods
