#include <memory>

#include "framework/ui/screens/screen_view_controller.h"
#include "support/game/menus_test.h"

namespace karvex::menus {
namespace {

using MenuNavigation = MenusTest;

TEST_F(MenuNavigation, BackFromUpgradesReturnsToTheArsenalAndHomeStartsAnew) {
    Boot(Veteran);
    Open(MenusScreen::Arsenal);
    Open(MenusScreen::Upgrades);
    EXPECT_EQ(Stack(), "Home Arsenal Upgrades");

    Back();
    EXPECT_EQ(Stack(), "Home Arsenal");
    const auto current = Shell().ViewPresenter().GetCurrentScreenViewController();
    ASSERT_TRUE(current);
    for (const Ref<ui::WindowView>& window : current->Windows()) EXPECT_TRUE(window->IsShowing()) << window->Name();

    Open(MenusScreen::Upgrades);
    Open(MenusScreen::Home);
    EXPECT_EQ(Stack(), "Home");
}

}  // namespace
}  // namespace karvex::menus
