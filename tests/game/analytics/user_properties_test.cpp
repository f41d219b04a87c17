/*
 * Checks which user properties ride in an event's headers, before and after the wait for the
 * league progress. Each test drives a simulated app through connection, then logs probe events and
 * reads the headers they carried. One test lets the league fetch finish, the other has its request
 * dropped so that the wait runs out.
 */
#include <gtest/gtest.h>

#include "backend/backend.h"
#include "backend/script.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::analytics {
namespace {

class UserProperties : public GameTest {
protected:
    /// The headers that an event sent now carries.
    static JsonValue Headers() {
        // Each call logs a real event, and the entry read back is the newest one, so nothing may
        // run between the two lines.
        Analytics::ToolsAnalytics().LogEvent("Probe");
        return LoggedEvents().back()["headers"];
    }
};

TEST_F(UserProperties, AreSentOnceConnectedWithTheLeagueKeysOfAFetchThatEndsWithinTheWait) {
    CreateApp();
    Game().Seconds(1);
    EXPECT_FALSE(Headers().Contains("player_level")) << "nothing is sent before the connection";
    Connect();
    Game().Seconds(1);
    EXPECT_FALSE(Headers().Contains("player_level")) << "the properties wait for the league progress";

    pvp::ILeagueProgressAsyncData& fetcher = App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher();
    fetcher.Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return fetcher.IsDataFetched(); }));
    Game().Seconds(0.5);
    const JsonValue headers = Headers();
    EXPECT_TRUE(headers.Contains("player_level"));
    EXPECT_TRUE(headers.Contains("max_weapon_tier"));
    EXPECT_TRUE(headers.Contains("pvp_trophies"));
    EXPECT_TRUE(headers.Contains("pvp_highest_league"));
}

TEST_F(UserProperties, AWaitThatEndsByTimeOutSendsThemWithoutTheLeagueKeys) {
    CreateApp();
    // The league progress is asked for as the connection comes up, and never answered.
    Game().Server().Script("metagame.arenaProgressRewardsHandler.getMetadata", backend::Reply::Drop());
    // The dropped reply must be scripted before this, or the request could be answered.
    Connect();
    // The checks at 4 and 6 seconds after connecting bracket the time-out.
    Game().Seconds(4);
    EXPECT_FALSE(Headers().Contains("player_level"));
    Game().Seconds(2);
    const JsonValue headers = Headers();
    EXPECT_TRUE(headers.Contains("player_level"));
    EXPECT_TRUE(headers.Contains("current_city"));
    // The league keys must be absent altogether, not sent with empty values.
    EXPECT_FALSE(headers.Contains("pvp_trophies"));
    EXPECT_FALSE(headers.Contains("pvp_highest_trophies"));
    EXPECT_FALSE(headers.Contains("pvp_highest_league"));
}

}  // namespace
}  // namespace karvex::analytics
