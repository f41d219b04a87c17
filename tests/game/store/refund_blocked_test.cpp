#include <cstdlib>
#include <string>

#include "backend/backend.h"
#include "backend/script.h"
#include "engine/scene/scene_object.h"
#include "framework/core/services/service_locator.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/store/refund_service.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

/// A player whose purchase was refunded, as the server tells it at any moment.
class RefundBlock : public menus::MenusTest {
protected:
    void BootToHome() {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
    }

    void Script(const std::string& command) { backend::RunCommand(Game().Server(), JsonValue::Parse(command)); }

    bool PopupShows() {
        const Ref<SceneObject> popup = Game().Find("RefundPlayerBlockedPopupRevamped");
        return popup && popup->ActiveInHierarchy();
    }

    MenusScreen Current() { return Shell().ViewPresenter().GetCurrentScreenViewController()->Type(); }
};

TEST_F(RefundBlock, ABlockedPlayerIsToldOnTheHomeScreenUntilTheServerLiftsTheBlock) {
    BootToHome();
    EXPECT_FALSE(PopupShows());
    const Ref<IRefundService> refunds = core::ServiceLocator::GetService<IRefundService>();

    // The push arrives while the home screen is up: the player hears of it there and then.
    Script(R"({"blockPlayer": {"player": ")" + App::UserIdWithDashes() + R"(", "gems": 120}})");
    ASSERT_TRUE(Game().RunUntil([&] { return PopupShows(); }));
    Settle();
    EXPECT_EQ(refunds->GemsNecessaryToUnblock(), 120);
    Game().ExpectText(localization::Localization::Get("RefundBlockedTitle"));
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/refund_blocked.png");
    // The amount is shown as every diamond amount is, times the display multiplier.
    Game().ExpectText("1,200 diamonds");

    Tap("RefundPlayerBlockedPopupRevamped/Frame/Buttons/GetDiamonds");
    EXPECT_EQ(Current(), MenusScreen::PacksStore);
    EXPECT_FALSE(PopupShows());

    // Each return to the home screen reminds a blocked player.
    Back();
    EXPECT_EQ(Current(), MenusScreen::Home);
    EXPECT_TRUE(PopupShows());
    Tap("RefundPlayerBlockedPopupRevamped/Frame/Header/Close");
    EXPECT_FALSE(PopupShows());

    Script(R"({"unblockPlayer": ")" + App::UserIdWithDashes() + R"("})");
    ASSERT_TRUE(Game().RunUntil([&] { return !refunds->IsPlayerBlocked(); }));
    Open(MenusScreen::PacksStore);
    Back();
    EXPECT_EQ(Current(), MenusScreen::Home);
    EXPECT_FALSE(PopupShows());
    EXPECT_FALSE(refunds->ShowPlayerBlockedPopupIfPlayerIsBlocked(RefundPopupShowOrigin::PvpBattle));
}

}  // namespace
}  // namespace karvex::store
