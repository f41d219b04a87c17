/*
 * Tests how a clock learns the server's time, measures it again and carries it over a restart. The
 * fixture's server runs one hour ahead of the device, so a good measurement reads about 3600
 * seconds ahead. The fixture's tests connect, advance time with Run, then count requests on the
 * time route or look at the clock's state. Scripted replies have to be in place before Connect,
 * because connecting already leads to the first request.
 */
#include "engine/device/preferences.h"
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

    // The clock is built on the handler, so the handler comes first. After LaunchAgain this stands
    // for a restarted game: both objects are new and know only what was saved.
    void MakeClock() {
        handler.emplace(*socket);
        clock.emplace(*handler);
    }

    double SecondsAhead() const { return (clock->UtcNow() - core::DeviceUtcNow()).TotalSeconds(); }

    std::optional<PelornTimeHandler> handler;
    std::optional<PelornClock> clock;
};

TEST(TimeMeasurement, SplitsTheExchangeIntoOffsetAndDelay) {
    // The offset is the mean of both one-way differences: ((1600 - 1000) + (1610 - 1100)) / 2 =
    // 555. The delay is the round trip less the server's own time: (1100 - 1000) - (1610 - 1600) =
    // 90.
    const auto measurement = PelornTimeDeltaResponse::FromTimestamps(1000, 1600, 1610, 1100);
    EXPECT_EQ(measurement.Theta, 555);
    EXPECT_EQ(measurement.Delta, 90);
    // Half a millisecond of offset rounds toward zero, either way.
    const auto tiny = PelornTimeDeltaResponse::FromTimestamps(1000, 1000, 1001, 1000);
    EXPECT_EQ(tiny.Theta, 0);
    EXPECT_EQ(tiny.Delta, -1);
    EXPECT_EQ(PelornTimeDeltaResponse::FromTimestamps(1001, 1000, 1000, 1000).Theta, 0);
}

TEST_F(ServerClock, FollowsTheServerAndStaysValidOfflineInTheSameBoot) {
    EXPECT_FALSE(clock->Validated());
    EXPECT_TRUE(clock->IsOffline());
    Connect();
    EXPECT_TRUE(clock->Validated());
    EXPECT_FALSE(clock->IsOffline());
    EXPECT_NEAR(SecondsAhead(), 3600, 0.1);

    // With the server out of reach, the new clock can only get its hour from saved values.
    server.SetReachable(false);
    LaunchAgain();
    MakeClock();
    client->Connect();
    server.Run(1);
    EXPECT_TRUE(clock->Validated());
    EXPECT_NEAR(SecondsAhead(), 3600, 0.1);
}

TEST_F(ServerClock, AMeasurementThatNoOneHearsStillAsksTheServer) {
    Connect();
    const std::size_t asked = server.Requests(TimeRoute).size();
    handler->FetchTime();
    server.Run(1);
    EXPECT_EQ(server.Requests(TimeRoute).size(), asked + 1);
}

TEST_F(ServerClock, SettingTheDevicesDateInvalidatesItUntilTheServerAnswers) {
    Connect();
    // The device jumps three hours while the server stays one hour ahead of the old time: 3600 -
    // 10800 = -7200 seconds.
    Clock().SetUtcTicks(Clock().UtcTicks() + 3 * TimeSpan::TicksPerHour);
    clock->OnApplicationResumed();
    EXPECT_FALSE(clock->Validated());
    // Shorter than the first retry wait of 2 s, so the answer must come from a request made on
    // resuming.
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

TEST_F(ServerClock, RetriesWaitTwiceAsLongEachTimeUpToHalfAMinute) {
    server.Script(TimeRoute, backend::Reply::Answer({}).Times(6));
    Connect();
    // Tries after 0, 2, 6, 14, 30 and 60 s; the next waits 30 s again rather than 64.
    server.Run(59);
    // The waits so far are 2, 4, 8 and 16 s; doubling again would give 32, which the limit cuts to
    // 30.
    EXPECT_EQ(server.Requests(TimeRoute).size(), 5U);
    server.Run(2);
    EXPECT_EQ(server.Requests(TimeRoute).size(), 6U);
    server.Run(28);
    EXPECT_FALSE(clock->Validated());
    server.Run(2);
    EXPECT_EQ(server.Requests(TimeRoute).size(), 7U);
    EXPECT_TRUE(clock->Validated());
}

TEST_F(ServerClock, ASlowAnswerIsTrustedAndMeasuredAgainUntilOneIsFast) {
    server.Script(TimeRoute, backend::Reply::Delay(0.5).Times(3));
    std::vector<bool> validations;
    clock->OnValidationChanged().Subscribe(&*clock, [&](bool validated) { validations.push_back(validated); });
    Connect();
    // Answers after 0.5 s each: tries at 0, 2.5 and 7, then after a wait of 8 s a fast one at 15.5 ends the series.
    server.Run(1);
    EXPECT_TRUE(clock->Validated()) << "half a second is within the limit";
    EXPECT_NEAR(SecondsAhead(), 3600, 1);
    server.Run(14);
    EXPECT_EQ(server.Requests(TimeRoute).size(), 3U);
    server.Run(1);
    EXPECT_EQ(server.Requests(TimeRoute).size(), 4U);
    server.Run(120);
    EXPECT_EQ(server.Requests(TimeRoute).size(), 4U) << "a fast answer needs no more";
    // Each of the four answers raises the event, even though the clock was already valid after the
    // first.
    EXPECT_EQ(validations, std::vector<bool>(4, true));
    EXPECT_NEAR(SecondsAhead(), 3600, 0.1);
}

TEST_F(ServerClock, ARestartInTheSameBootMeasuresAgainOnlyWhenTheSavedDelayIsLarge) {
    Connect();
    const std::size_t measured = server.Requests(TimeRoute).size();
    LaunchAgain();
    MakeClock();
    client->Connect();
    server.Run(1);
    EXPECT_EQ(server.Requests(TimeRoute).size(), measured) << "a small saved delay is enough";
    EXPECT_TRUE(clock->Validated());

    // The saved delay has to change before the relaunch, since the new clock decides from it
    // whether to ask.
    Preferences::SetInt("PelornClock_ServerDelta", 900);
    LaunchAgain();
    MakeClock();
    client->Connect();
    server.Run(1);
    EXPECT_EQ(server.Requests(TimeRoute).size(), measured + 1);
    EXPECT_NEAR(SecondsAhead(), 3600, 0.1);
}

}  // namespace
}  // namespace karvex::metagame
