/*
 * Drives the zivaz-aru event from its screen's Go button through the start request, the tournament
 * level and the result report, with a test server on the other end. The fixture boots a player,
 * opens the event's screen and reads the server's world, so a case can compare what was sent with
 * what the server then stored. The level must have been started before its result is reported,
 * since the report closes the start that the server recorded. The choice of level by weapon tier
 * and the bare request handler are checked without opening the screen.
 */
#include "game/liveevents/seasonal/zivazaru/zivaz_aru_event.h"
#include "backend/backend.h"
#include "game/app/services/service_provider.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/service/live_events_service.h"
#include "support/game/held_communication.h"
#include "support/game/menus_test.h"

namespace karvex::liveevents::zivazaru {
namespace {

using menus::MenusScreen;

constexpr const char* EventId = "zivaz-aru-cup";
constexpr const char* StartRoute = "metagame.liveEventZivazAru.startLevel";
constexpr const char* ReportRoute = "metagame.liveEventZivazAru.reportResult";
constexpr Progress Unlocked{.primaryMissions = 5, .specOpsMissions = 1};

/// A player with the tournament open, on the zivaz-aru event's screen once it has begun.
class ZivazAruEvent : public menus::MenusTest {
protected:
    // The order matters: the tournament configuration has to be enabled before the status check,
    // and the event is moved nearer and set up before its screen opens. A failed ASSERT returns
    // from this helper alone, not from the test that called it.
    void OpenEvent() {
        Boot(Unlocked);
        menus::SkipMenuTutorials();
        ASSERT_TRUE(Game().RunUntil([] { return challenges::TournamentConfig::Get().Enabled; }, 20));
        App::TournamentManager().CheckTournamentStatus();
        GotoHomeWithLiveEvents();
        StartEventsSooner(61);
        LiveEventScreenViewController::Setup(EventId);
        Open(MenusScreen::LiveEvent);
        Game().Wait("Go", 30);
    }

    static LiveEventsService& Service() { return App::ServicesProvider().GetLiveEventsService(); }

    // Takes the first player of the server's world, so it fits a world with a single player and
    // needs one to exist already.
    JsonValue ServerState() {
        JsonValue state;
        Game().Server().WithWorld(
            [&](backend::World& world) { state = world.players.begin()->second.features["zivazAruEvent"][EventId]; });
        return state;
    }

    // The progress is kept under the general live events feature, apart from the event's own state
    // that ServerState reads.
    std::int64_t ServerProgress() {
        std::int64_t progress = 0;
        Game().Server().WithWorld([&](backend::World& world) {
            progress = world.players.begin()->second.features["liveEvents"]["events"][EventId]["progress"].AsInt64();
        });
        return progress;
    }
};

TEST_F(ZivazAruEvent, GoStartsATournamentLevelForThePressedEventAndItsResultCountsForThatEvent) {
    OpenEvent();
    // The hub's current event is another one, as after its card or a sister event's button.
    Service().SetCurrentEvent(Service().LiveEvents()->GetEvent("marksman-week"));
    // The request must name the event whose screen is open, although the service's current event
    // is now a different one.
    Game().Tap("Go");
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Server().Requests(StartRoute).size() == 1; }, 10));
    EXPECT_EQ(Game().Server().Requests(StartRoute).front().body["eventId"].AsString(), EventId);
    ASSERT_TRUE(Game().RunUntil([] { return bool(level::LevelController::Instance()); }, 60))
        << "the tournament's level loads";
    challenges::TournamentManager& manager = App::TournamentManager();
    EXPECT_TRUE(manager.IsLiveEvent());
    EXPECT_EQ(ServerState()["started"].AsInt(), 1);

    bool answered = false;
    // The first number is the headshots and the second the kills, as the checks of the report
    // below show.
    manager.ReportZivazAruLiveEventLevelResult(4, 9, true, "Hornet", [&](bool success, const std::string& message) {
        answered = success;
        EXPECT_EQ(message, "counted");
    });
    // The callback stores the success flag, so an unsuccessful answer lets this wait run out. The
    // wait also keeps the captured locals alive until the answer is in.
    ASSERT_TRUE(Game().RunUntil([&] { return answered; }, 10));
    const JsonValue report = Game().Server().Requests(ReportRoute).front().body;
    EXPECT_EQ(report["eventId"].AsString(), EventId);
    EXPECT_EQ(report["result"]["kills"].AsInt(), 9);
    EXPECT_EQ(report["result"]["headshots"].AsInt(), 4);
    // Difficulty counts from 0 and rounds from 1. The progress below depends on it: 90 + 20 + 50
    // is 160 points at difficulty 0 and 320 at difficulty 1.
    EXPECT_EQ(report["result"]["roundType"].AsInt(), manager.DifficultyLevel() + 1);
    EXPECT_TRUE(report["result"]["won"].AsBool());
    EXPECT_EQ(report["result"]["weaponId"].AsString(), "Hornet");
    EXPECT_TRUE(report["result"]["scoreDelta"].IsNumber());
    // 9 kills, 4 headshots and a win, times the round.
    EXPECT_EQ(ServerProgress(), (9 * 10 + 4 * 5 + 50) * (manager.DifficultyLevel() + 1));
    EXPECT_EQ(ServerState()["started"].AsInt(), 0);
    EXPECT_EQ(ServerState()["reported"].AsInt(), 1);
}

TEST_F(ZivazAruEvent, ARefusedStartShowsItsCodeAndLeavesTheTournamentToItself) {
    OpenEvent();
    // The refusal has to be scripted before the tap that sends the request.
    Game().Server().Script(StartRoute, backend::Reply::Refuse("KVX-503"));
    Game().Tap("Go");
    ASSERT_TRUE(Game().RunUntil([&] { return Game().ShowsText("KVX-503"); }, 10));
    EXPECT_FALSE(App::TournamentManager().IsLiveEvent());
    EXPECT_FALSE(level::LevelController::Instance());

    // A start sent with no one to hear its answer is answered all the same, and nothing is called.
    App::ServicesProvider().GetZivazAruLiveEventService().GetHandler().StartLevel(EventId, {});
    // The first request came from the tap and the second from the handler directly.
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Server().Requests(StartRoute).size() == 2; }, 10));
    Game().Frames(5);
}

// Text that is no number, and tiers below 6, give level 0. The cases sit on both sides of each
// step: 5 and 6, 7 and 8, 12 and 13, 18 and 19.
TEST_F(ZivazAruEvent, TheWeaponsTierChoosesTheLevel) {
    const struct {
        std::string_view tier;
        int difficulty;
    } cases[] = {{"", 0},  {"x", 0},  {"-2", 0}, {"5", 0},  {"6", 1},  {"7", 1},
                 {"8", 2}, {"12", 2}, {"13", 3}, {"18", 3}, {"19", 4}, {"40", 4}};
    for (const auto& each : cases) {
        EXPECT_EQ(ZivazAruLiveEventPresentation::SelectTheZivazAruLevelBasedOnEquippedWeapon(each.tier),
                  each.difficulty)
            << each.tier;
    }
}

/// A caller that wants no answer leaves the callback out: both requests still go, named for their event, and their
/// answers are taken in quietly.
TEST(ZivazAruHandler, RequestsMayLeaveTheirCallbackOut) {
    // Requests stay in the held list, in the order sent, until the test answers them by index.
    metagame::HeldCommunication server;
    ZivazAruLiveEventHandler handler(server);
    handler.StartLevel(EventId);
    // The round, 3, goes out unchanged as the round type; the handler adds nothing to it.
    handler.ReportLevelResult(EventId, 40, 2, 5, 3, true, "rifle-1");
    ASSERT_EQ(server.held.size(), 2U);
    EXPECT_EQ(server.held[0].route, StartRoute);
    EXPECT_EQ(server.held[1].route, ReportRoute);
    EXPECT_EQ(server.held[1].payload["eventId"].AsString(), EventId);
    EXPECT_EQ(server.held[1].payload["result"]["roundType"].AsInt(), 3);
    server.Answer(0, "KVX-503");
    server.Answer(1, "KVX-200");
}

}  // namespace
}  // namespace karvex::liveevents::zivazaru
