/*
 * Follows a support gift from the server's player record to the player's balance. The compensation
 * is granted on the server first, then entering the menus brings it in by a sync, and both sides'
 * gold is compared with values read beforehand. A relaunch then shows that the gift stays and does
 * not come again.
 */
#include "game/support/compensation.h"

#include "backend/backend.h"
#include "backend/routes/compensations.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "support/game/game_test.h"

namespace karvex::support {
namespace {

using Compensations = GameTest;

TEST_F(Compensations, TheSupportDesksGiftComesOnceWhenTheMenusOpenAndIsThePlayersBeforeThePopupCloses) {
    Boot(Veteran);
    std::string userId;
    std::int64_t serverGold = 0;
    Game().Server().WithWorld([&](backend::World& world) {
        backend::Player& player = world.players.begin()->second;
        userId = player.info.userId;
        // Copied before the grant, since the later check expects exactly 5000 above it.
        serverGold = player.info.gold;
        GrantCompensation(player, JsonValue::Object({{"gold", 5000}, {"gems", 20}}));
    });
    // Read before the menus open, because arriving there already adds the 5000 gold and 20 gems.
    const std::int64_t gold = App::User().SoftCurrency();
    const int gems = App::User().HardCurrency();

    GotoMenus(menus::MenusScreen::Home);
    Game().WaitForText("A gift from our support team");
    EXPECT_EQ(App::User().SoftCurrency(), gold + 5000) << "granted on arrival, and saved";
    EXPECT_EQ(App::User().HardCurrency(), gems + 20);
    Game().Server().WithWorld([&](backend::World& world) {
        EXPECT_EQ(world.FindPlayer(userId)->info.gold, serverGold + 5000) << "the server granted it with the sync";
    });
    // The balances were checked before this tap, so collecting is not what grants the gift.
    Game().Tap("CompensationPopup/Collect");
    Game().ExpectGone("CompensationPopup");
    Game().ExpectShown("CollectRewardsPopup");

    // Synced once: the next visit of the menus, and a relaunch, bring nothing more.
    EXPECT_EQ(Game().Server().ActAs(userId, "metagame.compensationHandler.syncCompensations")["compensations"].Size(),
              0U);
    Relaunch();
    GotoMenus(menus::MenusScreen::Home);
    // Gives a second popup time to appear before its absence is checked.
    Game().Seconds(5);
    EXPECT_FALSE(Game().ShowsText("A gift from our support team"));
    EXPECT_EQ(App::User().SoftCurrency(), gold + 5000) << "kept through the relaunch, and not granted twice";
}

}  // namespace
}  // namespace karvex::support
