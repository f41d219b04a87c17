#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "backend/backend.h"
#include "backend/world.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/geared_character_builder.h"
#include "game/gear/store/gear_store_equip.h"
#include "game/gear/store/gear_store_main.h"
#include "game/gear/store/gear_view.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/profile/profile.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::gear {
namespace {

/// Past the spec-ops missions that open the arena, and so gear.
constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class GearStore : public menus::MenusTest {
protected:
    void SetUp() override {
        Boot(ArenaOpen);
        menus::SkipMenuTutorials();
        App::GearManager().SetCurrentTutorialStep(GearTutorialSteps::finished);
    }
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
    static Ref<GearStoreEquipScreen> Equip() { return FindObjectOfType<GearStoreEquipScreen>(true); }
};

TEST_F(GearStore, TheHomeScreensButtonOpensTheStoreAndASlotOpensItsItemsInOrder) {
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("Buttons/Gear", 30);
    Shot("gear_home");
    Game().Tap("Buttons/Gear");
    Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
    Game().Seconds(1);
    Shot("gear_main");

    Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    Game().Seconds(1);
    Shot("gear_equip");
    ASSERT_TRUE(Equip()->SelectedGearData());
    // The camera has moved to the head.
    EXPECT_EQ(GearView::OfScene().LastViewedSlot(), GearSlot::HeadTop);
    const std::vector<Ref<GearItemUi>> cards = Equip()->Cards();
    ASSERT_GE(cards.size(), 2U);
    for (std::size_t i = 1; i < cards.size(); ++i) {
        const GearData& before = *cards[i - 1]->Data();
        const GearData& after = *cards[i]->Data();
        EXPECT_LE(before.BaseRating(), after.BaseRating());
        if (before.BaseRating() == after.BaseRating()) {
            EXPECT_LE(before.Tier(), after.Tier());
        }
    }
}

TEST_F(GearStore, BuyingAnItemPutsItOnAtOnceOnTheStageAndAtHome) {
    App::User().SetPVPCurrency(5000);
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.tokens = 5000; });
    const Ref<GearData> cap = App::GearManager().GetGearFromId("6ea20010");
    ASSERT_TRUE(cap);
    GotoMenus(menus::MenusScreen::GearStoreMain);
    Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
    Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    Game().Seconds(1);
    // The card of the cap, then its price in tokens.
    for (const Ref<GearItemUi>& card : Equip()->Cards()) {
        if (card->Data() == cap) Game().Tap(card->GetSceneObject().Name());
    }
    Game().Seconds(0.5);
    ASSERT_EQ(Equip()->SelectedGearData(), cap);
    Game().Tap("Prices/BuyPvp");
    Game().Seconds(0.5);
    if (const Ref<SceneObject> confirm = Game().Find("ConfirmPvp"); confirm && confirm->ActiveInHierarchy())
        Game().Tap("ConfirmPvp");
    ASSERT_TRUE(Game().RunUntil([&] { return cap->IsOwned(); }, 10));
    EXPECT_TRUE(App::GearManager().IsEquipped(*cap));
    EXPECT_EQ(App::User().PVPCurrency(), 5000 - 600);
    Game().Seconds(1.5);
    Shot("gear_bought");
    // The stage wears it, and so does the figure at home.
    EXPECT_EQ(GearView::OfScene().PreviewSet().ValueOr(GearSlot::HeadTop), cap);
    EXPECT_TRUE(GearView::OfScene().Builder().GearBySlot().contains(GearSlot::HeadTop));
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("Buttons/Gear", 30);
    Game().Seconds(2);
    Shot("gear_home_after");
    bool homeWearsIt = false;
    for (const Ref<GearedCharacterBuilder>& builder : FindObjectsOfType<GearedCharacterBuilder>(true)) {
        if (&builder->GetSceneObject() == &GearView::OfScene().Builder().GetSceneObject()) continue;
        const auto model = builder->GearBySlot().find(GearSlot::HeadTop);
        homeWearsIt = homeWearsIt || (model != builder->GearBySlot().end() && model->second);
    }
    EXPECT_TRUE(homeWearsIt);
}

}  // namespace
}  // namespace karvex::gear
