/*
 * Hands link addresses to a booted game and checks whether the menus are loaded again and on which
 * screen. The fixture subscribes a counter to the menus' load signal and reads the startup screen
 * from the control in the scene, so a test sees both how often and where the menus came up. Each
 * test boots first, starts counting if it needs the count, opens a link, and lets the game settle
 * before it judges the outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/sdk/deep_links.h"
#include "engine/sdk/sdk.h"
#include "game/app/holdings.h"
#include "game/app/scene_flow.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/menus/shell/menus_ui_control.h"
#include "support/game/game_test.h"

namespace karvex::app {
namespace {

using menus::MenusScreen;

constexpr std::string_view PromoLink = "kvx17958337://promo_return_store";

class OpenedLinks : public GameTest {
protected:
    static void Open(std::string_view link) { sdk::Get<sdk::DeepLinks>().Open(link); }

    /// Counts the menus' loads from now on.
    void CountMenusLoads() {
        App::MenusLoaded().Subscribe([this] { ++menusLoads; });
    }

    // An ASSERT here returns only from this helper; the test that called it runs on, marked as
    // failed.
    void Settle() {
        ASSERT_TRUE(Game().RunUntil([] { return !Holdings::Get<SceneFlow>().IsLoading(); }));
        // Long enough for a waiting link to have started another load.
        Game().Seconds(2);
        ASSERT_FALSE(Holdings::Get<SceneFlow>().IsLoading());
    }

    /// The screen that the menus were last loaded on.
    static MenusScreen MenusLoadedOn() {
        // With no control in the scene the answer is Home, so PacksStore can only come from a
        // control that was found.
        const Ref<menus::MenusUiControl> control = menus::MenusUiControl::Find();
        return control ? control->StartupScreen : MenusScreen::Home;
    }

    int menusLoads = 0;
};

TEST_F(OpenedLinks, OnlyThePromoLinkTakesThePlayerFromTheMenusToThePackStore) {
    Boot(Veteran, {.offline = true});
    ASSERT_EQ(App::State(), AppState::Menus);
    CountMenusLoads();

    // Near misses of the link: a trailing slash, other letter case, an extra tail, missing
    // slashes, no scheme, another scheme, and nothing at all.
    for (const std::string_view link :
         {"kvx17958337://promo_return_store/", "KVX17958337://promo_return_store", "kvx17958337://PROMO_RETURN_STORE",
          "kvx17958337://promo_return_store://again", "kvx17958337:promo_return_store", "promo_return_store",
          "other://promo_return_store", ""}) {
        Open(link);
        EXPECT_FALSE(App::IsChangingScene()) << link;
    }
    // The loop looks only at the moment of opening; settling and counting also catches a load that
    // starts some frames later.
    Settle();
    EXPECT_EQ(menusLoads, 0);

    Open(PromoLink);
    EXPECT_TRUE(App::IsChangingScene());
    Settle();
    EXPECT_EQ(menusLoads, 1);
    EXPECT_EQ(App::State(), AppState::Menus);
    EXPECT_EQ(MenusLoadedOn(), MenusScreen::PacksStore);
}

TEST_F(OpenedLinks, ThePromoLinkDuringAMissionLeavesThePlayerInIt) {
    Boot(Veteran, {.offline = true});
    campaign::LevelData& level = App::User().Regions()[0].NormalLevels()[0];
    Play(level);
    ASSERT_EQ(App::State(), AppState::Level);
    CountMenusLoads();

    Open(PromoLink);
    Settle();
    EXPECT_EQ(App::State(), AppState::Level);
    EXPECT_EQ(menusLoads, 0);
}

TEST_F(OpenedLinks, PromoLinksWhileTheMenusLoadOpenThePackStoreOnceTheyHaveLoaded) {
    Boot(Veteran, {.offline = true});
    CountMenusLoads();
    App::GotoMenus(MenusScreen::Missions);
    ASSERT_TRUE(App::IsChangingScene());

    Open(PromoLink);
    Game().Frames(5);
    Open(PromoLink);
    Settle();
    // One load for Missions and one for the store: the two links, five frames apart, share the
    // second load.
    EXPECT_EQ(menusLoads, 2);
    EXPECT_EQ(MenusLoadedOn(), MenusScreen::PacksStore);
}

TEST_F(OpenedLinks, ThePromoLinkStillOpensThePackStoreAfterARestart) {
    Boot(Veteran, {.offline = true});
    App::ForceSaveGame();
    App::Restart();
    WaitForBoot();
    ASSERT_EQ(App::State(), AppState::Menus);

    Open(PromoLink);
    Settle();
    EXPECT_EQ(MenusLoadedOn(), MenusScreen::PacksStore);
}

TEST_F(OpenedLinks, ThePromoLinkThatLaunchesTheGameOpensThePackStoreOnceTheMenusAreUp) {
    // The second launch is the one that the link starts.
    Boot(Veteran, {.offline = true, .prepare = [launches = std::make_shared<int>()] {
                       // The count is shared by copies of the lambda. The first launch sees 0 and
                       // opens nothing, the second sees 1.
                       if ((*launches)++ == 1) Open(PromoLink);
                   }});
    ASSERT_EQ(MenusLoadedOn(), MenusScreen::Home);

    Relaunch();
    Settle();
    EXPECT_EQ(App::State(), AppState::Menus);
    EXPECT_EQ(MenusLoadedOn(), MenusScreen::PacksStore);
}

}  // namespace
}  // namespace karvex::app
