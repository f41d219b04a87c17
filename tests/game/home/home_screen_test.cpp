#include <cstdlib>

#include "game/home/home_screen.h"
#include "game/home/slots/home_screen_slot_container.h"
#include "support/game/menus_test.h"

namespace karvex::home {
namespace {

using menus::MenusScreen;

class HomeScreen : public menus::MenusTest {
protected:
    /// The home screen's controller, once the menus are up.
    static std::shared_ptr<NewHomeScreenViewController> Home() {
        for (const auto& screen : Shell().AllOpenScreens()) {
            if (auto home = std::dynamic_pointer_cast<NewHomeScreenViewController>(screen)) return home;
        }
        return nullptr;
    }

    /// Writes a picture of the screen when KARVEX_SHOTS names a folder.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
};

TEST_F(HomeScreen, ShowsTheCampaignCardOfTheCurrentCity) {
    Boot(Veteran);
    menus::SkipMenuTutorials();
    GotoMenus(MenusScreen::Home);
    Game().Seconds(2);
    Shot("home");
    ASSERT_TRUE(Home());
    Game().ExpectText("Greywater");
}

}  // namespace
}  // namespace karvex::home
