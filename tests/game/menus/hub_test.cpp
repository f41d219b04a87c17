/*
 * Opens the hub in booted menus and checks where its buttons lead, what the player's card shows
 * and which button is marked when a weapon upgrade is ready. Screens are compared by the stack of
 * their names, lowest first. The upgrade tests order through the store, move the game's clock and
 * open the hub again, sharing the store's list of pending orders.
 */
#include <utility>

#include "engine/widgets/label.h"
#include "game/profile/profile.h"
#include "game/profilehub/nest/profile_player_info_view.h"
#include "game/store/order.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/weapon_store.h"
#include "support/game/menus_test.h"

namespace karvex::menus {
namespace {

using HubWindow = MenusTest;

/// Upgrades the part until an upgrade has to be waited for.
void OrderAnUpgradeOf(weapons::WeaponData& weapon) {
    // Buys only the weapon's first part, again and again while purchases leave nothing pending,
    // and stops at the first that does. The list of pending orders must be empty beforehand, or
    // nothing is bought, and the player needs enough soft currency to reach an upgrade with a
    // wait.
    const Ref<weapons::UpgradablePart> part = weapon.PartsUpgrades().front();
    while (App::Store().PendingOrders().empty()) App::Store().Buy(&*part, {}, store::Currency::Soft);
}

// A badge that is not found counts as hidden, just as an inactive one does.
bool IsShown(std::string_view badge) {
    const Ref<SceneObject> object = SceneObject::Find(badge);
    return object && object->ActiveInHierarchy();
}

TEST_F(HubWindow, ItsButtonsLeadToThePacksTheUpgradesTheArsenalAndTheMap) {
    Boot(Veteran);
    SkipMenuTutorials();
    Open(MenusScreen::Hub);
    EXPECT_TRUE(Game().Find("Hub/Buttons/GoPackages"));
    for (const auto& [button, stack] :
         {std::pair{"GoPackages", "Home Hub PacksStore"}, std::pair{"GoUpgrades", "Home Hub Upgrades"},
          std::pair{"GoArsenal", "Home Hub ArsenalCategories"}, std::pair{"GoMissions", "Home Hub Missions"}}) {
        Tap(button);
        EXPECT_EQ(Stack(), stack);
        Back();
    }
}

// The hub shows the player's own card: his name, his squad or its absence, his level and his selected weapon's model,
// and a tap on the weapon opens the arsenal.
TEST_F(HubWindow, ShowsThePlayersCardWhoseWeaponOpensTheArsenal) {
    Boot(Veteran);
    SkipMenuTutorials();
    Open(MenusScreen::Hub);
    const Ref<profilehub::ProfilePlayerInfoView> card = FindObjectOfType<profilehub::ProfilePlayerInfoView>();
    ASSERT_TRUE(card);
    const profile::Profile& user = App::User();
    const auto text = [&](const char* path) {
        return card->GetTransform().Find(path)->GetSceneObject().GetComponent<Label>()->Text();
    };
    EXPECT_EQ(text("Info/Name"), user.PlayerName());
    EXPECT_EQ(text("Info/Squad"), "No squad");
    EXPECT_EQ(text("Info/Level"), "Level " + std::to_string(user.XPLevel()));
    // The model may come later than the card, so its data is read only once it is there.
    ASSERT_TRUE(Game().RunUntil([&] { return bool(card->WeaponModel()); }, 30));
    EXPECT_EQ(card->WeaponModel()->Data(), user.SelectedWeapon());
    Game().Seconds(0.5);
    Game().Screenshot(testing::TempDir() + "hub_player_card.png");
    Tap("Hub/PlayerInfo/Weapon");
    EXPECT_EQ(Stack(), "Home Hub ArsenalCategories");
}

TEST_F(HubWindow, MarksTheButtonOfTheWeaponWhoseUpgradeHasArrived) {
    Boot(Veteran);
    SkipMenuTutorials();
    App::User().SetSoftCurrency(10'000'000);
    profile::Profile& user = App::User();
    weapons::WeaponData& other = *user.AllWeapons().at(1);
    App::Store().Buy(&other, {}, store::Currency::Soft);

    for (weapons::WeaponData* weapon : {&user.FirstWeapon(), &other}) {
        OrderAnUpgradeOf(*weapon);
        Open(MenusScreen::Hub);
        EXPECT_FALSE(IsShown("GoUpgrades/Arrived") || IsShown("GoArsenal/Arrived"));

        // The hub is left before the clock moves, so that opening it again is a new showing that
        // sees the finished order.
        Open(MenusScreen::Home);
        Game().Clock().Advance(24 * 3600);
        Open(MenusScreen::Hub);
        // The first weapon's upgrade marks the upgrades button, and the other weapon's marks the
        // arsenal button instead.
        EXPECT_EQ(IsShown("GoUpgrades/Arrived"), weapon == &user.FirstWeapon());
        EXPECT_EQ(IsShown("GoArsenal/Arrived"), weapon == &other);
        // Delivery clears the pending order; with it still listed, the next pass would order
        // nothing for the other weapon.
        App::Store().DeliverAllPendingOrders();
        Open(MenusScreen::Home);
    }
}

// Only a delivery redraws the shown hub: an upgrade that becomes ready while the hub is up is marked when it is next
// shown.
TEST_F(HubWindow, AnUpgradeThatBecomesReadyWhileTheHubIsUpIsMarkedAtItsNextShowing) {
    Boot(Veteran);
    SkipMenuTutorials();
    App::User().SetSoftCurrency(10'000'000);
    OrderAnUpgradeOf(App::User().FirstWeapon());
    Open(MenusScreen::Hub);
    Game().Clock().Advance(24 * 3600);
    Game().Seconds(2);
    // The order is ready by now, so the absent mark comes from the hub not being redrawn, not from
    // an unfinished wait.
    ASSERT_TRUE(App::Store().PendingOrders().front()->IsReady());
    EXPECT_FALSE(IsShown("GoUpgrades/Arrived"));

    Open(MenusScreen::Home);
    Open(MenusScreen::Hub);
    EXPECT_TRUE(IsShown("GoUpgrades/Arrived"));
}

}  // namespace
}  // namespace karvex::menus
