#include <gtest/gtest.h>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/rect_transform.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/menus/menus_screen.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/hub/data/pvp_config_service.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class OlderArena : public GameTest {
protected:
    static PvpConfigService& Config() { return App::ServicesProvider().GetPvpInfoService().GetPvpConfigService(); }

    /// The server switches the newer hub off, and the game hears it.
    void SwitchTheHubOff() {
        Game().Server().WithWorld([](backend::World& world) {
            JsonValue config = world.Content("backend/pvp_config.json");
            JsonValue revamp = config["pvpRevamp"];
            revamp.Set("enabled", false);
            config.Set("pvpRevamp", revamp);
            world.backendConfig.Set("PvpConfig", config);
        });
        Config().Fetch();
        ASSERT_TRUE(Game().RunUntil([] { return Config().IsConfigFetched() && !Config().GetConfig().enabled; }, 10));
    }

    void OpenFromTheHomeCard() {
        GotoMenus(menus::MenusScreen::Home);
        Game().Seconds(2);
        Game().Drag("Cards/Scroll", Vector2(3000, 0));
        Game().Seconds(1.5);
        Game()
            .Find("Cards/Scroll")
            ->GetComponent<ScrollView>()
            ->CenterOn(*Game().Find("PvPSlot")->GetComponent<RectTransform>(), true);
        Game().Seconds(1.5);
        Game().Wait("PvPSlot", 30);
        Game().Tap("PvPSlot");
    }
};

TEST_F(OlderArena, TheHomeCardOpensTheOlderArenaWhileTheServerSwitchesTheHubOff) {
    Boot(ArenaOpen);
    SwitchTheHubOff();
    OpenFromTheHomeCard();
    Game().Wait("MultiplayerArenaWindow/Body/Battle/Start", 30);
    Game().Seconds(3);
    Game().Screenshot("/tmp/older_arena_league.png");
    EXPECT_TRUE(Game().ShowsText("Steel"));
    EXPECT_TRUE(Game().ShowsText("Division V"));

    Game().Tap("Tabs/Ranking");
    Game().Seconds(2);
    Game().Screenshot("/tmp/older_arena_ranking.png");
    EXPECT_TRUE(Game().ShowsText("The week's competition ends in"));

    Game().Tap("Tabs/Challenge");
    Game().Seconds(2);
    Game().Screenshot("/tmp/older_arena_challenge.png");
    EXPECT_TRUE(Game().ShowsText("Start challenge"));
}

}  // namespace
}  // namespace karvex::pvp
