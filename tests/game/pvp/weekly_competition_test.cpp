#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/backend.h"
#include "game/app/app.h"
#include "game/menus/menus_screen.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "support/game/game_test.h"

namespace karvex::pvp {
namespace {

constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

class WeeklyCompetition : public GameTest {
protected:
    void Shot(const std::string& name) {
        const char* folder = std::getenv("KARVEX_SHOTS");
        Game().Screenshot(std::string(folder ? folder : "/tmp") + "/weekly_competition_" + name + ".png");
    }
    void OpenTab() {
        GotoMenus(menus::MenusScreen::PvpArena);
        Game().Wait("PvpHubView/Body/BattleArea/Arsenal", 30);
        Game().Tap("WeeklyCompetition");
    }
};

TEST_F(WeeklyCompetition, AnUnplacedPlayerSeesTheTopThreeWithPrizesTheTiersAndADash) {
    Boot(ArenaOpen, {.population = 60});
    OpenTab();
    ASSERT_TRUE(Game().RunUntil([this] { return bool(Game().Find("PvpWeeklyCompetitionIndividualRow")); }, 30));
    Game().Seconds(1);
    Shot("global");
    // Three top rows with medals, then a header for every prize group and the rows of the last tier.
    EXPECT_TRUE(Game().ShowsText("Places 4 to 10"));
    EXPECT_TRUE(Game().ShowsText("Top 10%"));
    EXPECT_TRUE(Game().ShowsText("5,000")) << "the first place's battle tokens";
    EXPECT_TRUE(Game().ShowsText("Your place"));
    EXPECT_TRUE(Game().ShowsText("-")) << "an unplaced player shows no position";
    EXPECT_FALSE(Game().ShowsText("-0:")) << "the countdown never goes negative";

    Game().Tap("PvpWeeklyCompetitionView/Content/Header/Tabs/Squad");
    Game().Seconds(0.5);
    Shot("squads");
    EXPECT_TRUE(Game().ShowsText("Per player"));
    EXPECT_TRUE(Game().ShowsText("Your squad"));
}

}  // namespace
}  // namespace karvex::pvp
