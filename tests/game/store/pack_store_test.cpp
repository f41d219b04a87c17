#include <cstdlib>
#include <string>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/scene/scene_object.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/profile/profile.h"
#include "game/store/packstore/pack_store_module.h"
#include "game/store/packstore/views/pack_store_views.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

/// A connected veteran on the home screen.
class PackStore : public menus::MenusTest {
protected:
    void BootToHome(drive::DriverOptions options = {}) {
        Boot(Veteran, std::move(options));
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
        Game().Seconds(1);
    }

    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    bool Shows(const std::string& name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }

    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }
};

TEST_F(PackStore, TheDiamondsCounterOpensTheStoreOnItsCurrencies) {
    BootToHome();
    Tap("TopBarView/Right/Currencies/Hard");
    Settle();
    Game().Seconds(1);
    EXPECT_EQ(Stack(), "Home PacksStore");
    Shot("store_currencies.png");
    Game().ExpectText("Daily deals");
}

}  // namespace
}  // namespace karvex::store
