#include "game/metagame/clock/pelorn_clock.h"
#include "support/game/connection_fixture.h"

namespace karvex::metagame {
namespace {

constexpr const char* TimeRoute = "metagame.pelornTimeHandler.time";

class ServerClock : public ConnectionTest {
protected:
    ServerClock() {
        server.WithWorld([](backend::World& world) { world.clockSkew = TimeSpan::FromHours(1); });
        MakeClock();
    }

    void MakeClock() {
        handler.emplace(*socket);
        clock.emplace(*handler);
    }

    double SecondsAhead() const { return (clock->UtcNow() - core::DeviceUtcNow()).TotalSeconds(); }

    std::optional<PelornTimeHandler> handler;
    std::optional<PelornClock> clock;
};

TEST(TimeMeasurement, SplitsTheExchangeIntoOffsetAndDelay) {
    const auto measurement = PelornTimeDeltaResponse::FromTimestamps(1000, 1600, 1610, 1100);
    EXPECT_EQ(measurement.Theta, 555);
    EXPECT_EQ(measurement.Delta, 90);
}

TEST_F(ServerClock, FollowsTheServerAndStaysValidOfflineInTheSameBoot) {
    EXPECT_FALSE(clock->Validated());
    EXPECT_TRUE(clock->IsOffline());
    Connect();
    EXPECT_TRUE(clock->Validated());
    EXPECT_FALSE(clock->IsOffline());
    EXPECT_NEAR(SecondsAhead(), 3600, 0.1);

    server.SetReachable(false);
    LaunchAgain();
    MakeClock();
    client->Connect();
    server.Run(1);
    EXPECT_TRUE(clock->Validated());
    EXPECT_NEAR(SecondsAhead(), 3600, 0.1);
}

TEST_F(ServerClock, SettingTheDevicesDateInvalidatesItUntilTheServerAnswers) {
    Connect();
    Clock().SetUtcTicks(Clock().UtcTicks() + 3 * TimeSpan::TicksPerHour);
    clock->OnApplicationResumed();
    EXPECT_FALSE(clock->Validated());
    server.Run(0.2F);
    EXPECT_TRUE(clock->Validated());
    EXPECT_NEAR(SecondsAhead(), -7200, 0.1);
}

TEST_F(ServerClock, AnswersWithoutATimeAreRetriedAndNeverTrusted) {
    server.Script(TimeRoute, backend::Reply::Answer({}).Times(3));
    Connect();
    server.Run(13);  // the tries come after 0, 2, 6 and 14 s
    EXPECT_FALSE(clock->Validated());
    server.Run(2);
    EXPECT_TRUE(clock->Validated());
    EXPECT_EQ(server.Requests(TimeRoute).size(), 4U);
}

}  // namespace
}  // namespace karvex::metagame
