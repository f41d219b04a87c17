#include <gtest/gtest.h>

#include <string>

#include "backend/backend.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/leaderboards/power/power_leaderboards_screen.h"
#include "game/leaderboards/power/power_score_page.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/profile/player_holder.h"
#include "game/pvp/multiplayer_player_data.h"
#include "support/game/game_test.h"

namespace karvex::leaderboards {
namespace {

using power::LeaderboardKind;

class LeaderboardScreens : public GameTest {
protected:
    /// Four other players in two countries, and the player's own score of the best weapon.
    void SeedWorld(int ownScore) {
        Game().Server().RunScript(JsonValue::Parse(R"([
            {"addPlayer": {"name": "Anna [ff0000]Red[-]", "countryCode": "DE", "scores": {"bestWeaponPower": 1200000, "arena": 700}}},
            {"addPlayer": {"name": "<size=90>Bruno", "countryCode": "FR", "scores": {"bestWeaponPower": 800000}}},
            {"addPlayer": {"name": "Carla", "countryCode": "DE", "scores": {"bestWeaponPower": 1000}}},
            {"addPlayer": {"name": "Dario", "countryCode": "IT", "scores": {"bestWeaponPower": 500}}},
            {"addClan": {"name": "Owls", "owner": "Anna [ff0000]Red[-]", "members": ["Carla"], "emblem": "Emblem4"}}
        ])"));
        const std::string userId = App::MetagamePlayerHolder().Player().userId;
        Game().Server().WithWorld([&](backend::World& world) {
            world.players.at(userId).info.countryCode = "DE";
            world.rankings.SetScore(userId, "bestWeaponPower", ownScore);
        });
    }

    /// As the arsenal's and the upgrades' power labels do.
    void OpenPage() {
        GotoMenus(menus::MenusScreen::Home);
        FindObjectOfType<ui::ScreenViewPresenter>()->PresentScreenViewController(
            menus::MenusScreen::PowerScoreLeaderboardPageView);
    }

    static ScopedLeaderboardsView& View() { return *FindObjectOfType<power::PowerLeaderboardsView>(true); }
};

TEST_F(LeaderboardScreens, ATileOpensItsLeaderboardWithTheOwnRowAndTheLocalTabOfTheCountry) {
    Boot(Veteran);
    SeedWorld(5000);
    OpenPage();
    Game().Wait("PowerScoreLeaderboardPageView/Body/Grid/BestWeapon");
    Game().Seconds(1);
    Game().Screenshot("/tmp/leaderboards_page.png");
    const auto& page = *FindObjectOfType<power::PowerScoreLeaderboardPageView>(true);
    for (const LeaderboardKind kind : EnumValues<LeaderboardKind>())
        EXPECT_TRUE(page.Tile(kind).IsLeaderboardButtonEnabled()) << EnumName(kind);

    Game().Tap("BestWeapon");
    Game().Wait("PowerLeaderboardsView/Body/Lists/Global");
    ASSERT_TRUE(Game().RunUntil([] { return !View().IsLoadingShown(); }, 30));
    EXPECT_EQ(App::CurrentScreenName(), "PowerLeaderboards");
    EXPECT_EQ(View().TitleText(), "BEST WEAPON POWER");
    EXPECT_TRUE(Game().ShowsText("1,200,000"));
    EXPECT_TRUE(Game().ShowsText("5,000"));
    // Another player's markup: the toolkit's colour becomes a tag, a tag of the name's own is shown as text.
    EXPECT_TRUE(Game().ShowsText("Anna Red"));
    EXPECT_TRUE(
        Game().ShowsText("\xE2\x80\xB9size=90\xE2\x80\xBA"
                         "Bruno"));
    EXPECT_TRUE(View().IsPlayerBarShown());
    int highlighted = 0;
    for (const auto& row : View().Scroll(LeaderboardScope::Global).GetComponentsInChildren<LeaderboardElementView>()) {
        if (row->IsHighlighted()) {
            ++highlighted;
            EXPECT_EQ(row->PlayerId(), App::MetagamePlayerHolder().Player().publicId);
        }
    }
    EXPECT_EQ(highlighted, 1);
    // Without a clan there is no squad tab.
    EXPECT_FALSE(FindObjectOfType<power::PowerLeaderboardsTabsView>(true)->IsSquadTabShown());
    Game().Screenshot("/tmp/leaderboards_global.png");

    Game().Tap("Tabs/Local");
    ASSERT_TRUE(Game().RunUntil([] { return View().VisibleScope() == LeaderboardScope::Local; }, 5));
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().ShowsText("Carla"));
    EXPECT_FALSE(Game().ShowsText("Dario"));
    Game().Screenshot("/tmp/leaderboards_local.png");
}

TEST_F(LeaderboardScreens, ARefusedScopeShowsItsCodeOnItsTabAlone) {
    Boot(Veteran);
    SeedWorld(5000);
    OpenPage();
    Game().Wait("PowerScoreLeaderboardPageView/Body/Grid/BestWeapon");
    // The first request is the global one.
    Game().Server().Script("metagame.powerLeaderboardsHandler.getLeaderboard",
                           backend::Reply::Refuse("KVX-500").Times(1));
    Game().Tap("BestWeapon");
    ASSERT_TRUE(Game().RunUntil([] { return View().IsErrorShown(); }, 30));
    EXPECT_EQ(View().ErrorText(), "KVX-PWL-021");
    EXPECT_FALSE(View().IsLoadingShown());
    Game().Screenshot("/tmp/leaderboards_error.png");
    Game().Tap("Tabs/Local");
    ASSERT_TRUE(Game().RunUntil([] { return View().VisibleScope() == LeaderboardScope::Local; }, 5));
    EXPECT_FALSE(View().IsErrorShown());
    EXPECT_TRUE(Game().ShowsText("Carla"));
    Game().Tap("Tabs/Global");
    EXPECT_TRUE(View().IsErrorShown());
}

}  // namespace
}  // namespace karvex::leaderboards
