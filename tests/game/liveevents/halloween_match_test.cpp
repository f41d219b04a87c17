#include "backend/backend.h"
#include "game/app/services/service_provider.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/service/live_events_service.h"
#include "support/game/menus_test.h"

namespace karvex::liveevents::halloween {
namespace {

using menus::MenusScreen;

constexpr const char* EventId = "halloween-night";
constexpr const char* ReportRoute = "metagame.halloweenLiveEventHandler.reportGameplayData";
constexpr const char* ConfigRoute = "metagame.halloweenLiveEventHandler.fetchGameplayConfigData";

/// A veteran on the Halloween event's screen once the event has begun.
class HalloweenMatch : public menus::MenusTest {
protected:
    void OpenEvent() {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        ASSERT_TRUE(Game().RunUntil(
            [] { return App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher().IsDataFetched(); },
            10));
        // The stand-in begins the event a minute after the player first asked for the events.
        Game().Seconds(61);
        LiveEventScreenViewController::Setup(EventId);
        Open(MenusScreen::LiveEvent);
        Game().Wait("Go", 30);
    }

    static int Energy() {
        economy::IEnergy* energy = App::ServicesProvider().GetEnergyService().GetEnergy("halloween");
        return energy ? energy->Status().Energy() : -1;
    }

    JsonValue ServerState() {
        JsonValue state;
        Game().Server().WithWorld(
            [&](backend::World& world) { state = world.players.begin()->second.features["halloween"][EventId]; });
        return state;
    }

    std::int64_t ServerProgress() {
        std::int64_t progress = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            progress = world.players.begin()->second.features["liveEvents"]["events"][EventId]["progress"].AsInt64();
        });
        return progress;
    }

    /// Starts the match from the briefing and plays it until its end screen.
    void PlayToTheEnd() {
        Game().Wait("Briefing/Start", 60);
        Game().Tap("Briefing/Start");
        Game().Wait("Continue", 120);
    }
};

TEST_F(HalloweenMatch, GoSpendsTheEnergyOnceAndTheMatchIsReportedAndCountedByTheServer) {
    OpenEvent();
    const int energy = Energy();
    ASSERT_GT(energy, 0);
    Game().Tap("Go");
    PlayToTheEnd();
    EXPECT_EQ(Energy(), energy - 1);
    EXPECT_EQ(Game().Server().Requests(ConfigRoute).size(), 1U);
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Server().Requests(ReportRoute).size() == 1; }, 10));
    const JsonValue report = Game().Server().Requests(ReportRoute).front().body;
    EXPECT_EQ(report["eventId"].AsString(), EventId);
    EXPECT_TRUE(report["reportData"]["kills"].IsArray());
    EXPECT_TRUE(report["reportData"].Contains("damageTaken"));
    EXPECT_EQ(ServerState()["matchCount"].AsInt(), 1);
    EXPECT_TRUE(Game().ShowsText("Total"));
    Game().Screenshot("/tmp/halloween_end_test.png");

    Game().Tap("Continue");
    Game().Wait("Go", 60);
    EXPECT_TRUE(Game().ShowsText("Halloween night"));
}

TEST_F(HalloweenMatch, AConfigurationThatLacksAnObjectIsRefusedBeforeAnyEnergyIsSpent) {
    OpenEvent();
    const int energy = Energy();
    Game().Server().Script(ConfigRoute,
                           backend::Reply::Answer(JsonValue::Parse(R"({"data": {"matchTimerConfig": {}}})")));
    Game().Tap("Go");
    Game().Seconds(3);
    EXPECT_EQ(Energy(), energy);
    EXPECT_TRUE(Game().ShowsText("KVXC-LVEVT-005"));
    EXPECT_FALSE(HalloweenLiveEventLevelController::HalloweenInstance());
}

TEST_F(HalloweenMatch, AFailedReportShowsItsErrorAndKeepsTheFiguresShown) {
    OpenEvent();
    Game().Server().Script(ReportRoute, backend::Reply::Refuse("KVX-500"));
    Game().Tap("Go");
    PlayToTheEnd();
    ASSERT_TRUE(Game().RunUntil([&] { return Game().ShowsText("KVX-500"); }, 10));
    EXPECT_TRUE(Game().ShowsText("Total"));
    EXPECT_TRUE(Game().ShowsText("Zombies"));
    EXPECT_EQ(ServerState()["matchCount"].AsInt(), 0);
}

}  // namespace
}  // namespace karvex::liveevents::halloween
