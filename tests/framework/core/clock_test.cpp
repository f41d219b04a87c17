#include <gmock/gmock.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/application.h"
#include "framework/core/services/player_prefs.h"
#include "framework/core/time/app_date_time.h"
#include "framework/core/time/safe_date_time.h"
#include "framework/core/time/synced_clock.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in.h"

#include "backend/world.h"

namespace karvex::core {
namespace {

constexpr TimeSpan FiveMinutes(0, 5, 0);

// Builds the 48 bytes of an NTP answer: 40 bytes that are zero except for the stratum in byte 1,
// then the transmit time as two big-endian words, seconds since 1900 and the fraction of a second.
// htonl gives the byte order, so the words can be appended as they lie in memory.
std::string NtpAnswer(std::uint32_t seconds, std::uint32_t fraction = 0, char stratum = 2) {
    const std::uint32_t transmitTime[] = {htonl(seconds), htonl(fraction)};
    std::string answer(40, '\0');
    answer[1] = stratum;
    return answer.append(reinterpret_cast<const char*>(transmitTime), sizeof(transmitTime));
}

/// A loopback NTP server that answers when the test says so.
class NtpServer {
public:
    NtpServer() {
        // No port is set, so bind lets the system pick a free one. getsockname then reads it back
        // into the same struct, from which the settings take it.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof(address);
        EXPECT_EQ(bind(_socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &size);
        // Without this limit a clock that sends no request would hang the test in recvfrom. With
        // it the call returns -1 after five seconds and the assertion in Answer fails.
        const timeval patience{.tv_sec = 5};
        setsockopt(_socket, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof(patience));
        Settings::Override("time", fmt::format(R"({{"ntpHosts": ["127.0.0.1"], "ntpPort": {}, "timeUrl": ""}})",
                                               ntohs(address.sin_port)));
    }
    ~NtpServer() { close(_socket); }

    // Blocks until a request arrives, so the clock must have been stepped far enough to send one
    // before this is called. A failed assertion returns from this method alone, before a reply is
    // sent.
    void Answer(const std::string& answer) const {
        // The buffer starts as 'x' so that the 47 zero bytes expected below must have come from
        // the client and not from the buffer.
        std::string request(48, 'x');
        sockaddr client{};
        socklen_t size = sizeof(client);
        ASSERT_EQ(recvfrom(_socket, request.data(), request.size(), 0, &client, &size), 48);
        EXPECT_EQ(request, "\x23" + std::string(47, '\0'));
        sendto(_socket, answer.data(), answer.size(), 0, &client, size);
    }

private:
    int _socket = socket(AF_INET, SOCK_DGRAM, 0);
};

/// A loopback time endpoint with a fixed answer.
class TimeEndpoint {
public:
    explicit TimeEndpoint(const std::string& body) {
        _server.Get("/", [body](const auto&, auto& response) { response.set_content(body, "text/plain"); });
        // One request for each connection, so that no idle keep-alive connection holds up the
        // server's shutdown.
        _server.set_keep_alive_max_count(1);
        const int port = _server.bind_to_any_port("127.0.0.1");
        // The port is bound before the thread starts, so it is already known here. The wait that
        // follows matters for the destructor: stop() has an effect only on a server that is
        // running, and without it the join of the thread would not end.
        _thread = std::jthread([this] { _server.listen_after_bind(); });
        while (!_server.is_running()) std::this_thread::yield();
        Settings::Override("time", fmt::format(R"({{"timeUrl": "http://127.0.0.1:{}/"}})", port));
    }
    ~TimeEndpoint() { _server.stop(); }

private:
    httplib::Server _server;
    // Declared after _server so that it is destroyed first: the destructor body stops the server,
    // this member joins the thread, and only then does the server go.
    std::jthread _thread;
};

class NetworkClock : public EngineTest {
protected:
    void SetUp() override { GoOffline(); }
    static void GoOffline() { Settings::Override("time", R"({"ntpHosts": [], "timeUrl": ""})"); }

    // Brings AppDateTime to a validated state five minutes ahead of the device. The time sent is
    // cut to whole seconds, which is why callers compare SecondsAhead with a tolerance of 1. The
    // server closes its socket on return, so the settings are taken offline first and later syncs
    // do not look for it.
    void ValidateFiveMinutesAhead() {
        const NtpServer server;
        AppDateTime::Initialize();
        Step(1);
        server.Answer(
            NtpAnswer((DeviceUtcNow() + FiveMinutes - DateTime(1900, 1, 1)).Ticks() / TimeSpan::TicksPerSecond));
        ASSERT_TRUE(StepUntil(AppDateTimeIsValidated, 1, 0.001F));
        GoOffline();
    }

    static constexpr auto AppDateTimeIsValidated = [] { return AppDateTime::Validated(); };
    static double SecondsAhead() { return (AppDateTime::UtcNow() - DeviceUtcNow()).TotalSeconds(); }
};

TEST_F(NetworkClock, StandsStillUntilItIsValidated) {
    const DateTime first = AppDateTime::UtcNow();
    Step(30);
    EXPECT_FALSE(AppDateTime::Validated());
    EXPECT_EQ(AppDateTime::UtcNow(), first);
}

TEST_F(NetworkClock, IsValidAtOnceAfterARelaunchInTheSameBootOnly) {
    ValidateFiveMinutesAhead();
    EXPECT_NEAR(SecondsAhead(), 300, 1);

    // A relaunch with the device clock an hour further on keeps both the validation and the 300
    // seconds of offset. In the second relaunch the time since boot has fallen to 20 seconds,
    // which can only mean another boot, and the stored state no longer counts.
    Relaunch();
    Clock().Advance(3600);
    EXPECT_TRUE(AppDateTime::Validated());
    EXPECT_NEAR(SecondsAhead(), 300, 1);

    Relaunch();
    Clock().SetSecondsSinceBoot(20);
    EXPECT_FALSE(AppDateTime::Validated());
}

TEST_F(NetworkClock, FreezesWhenTheDeviceClockIsMovedDuringAPause) {
    std::vector<bool> changes;
    AppDateTime::OnValidationChanged().Subscribe([&](bool validated) { changes.push_back(validated); });
    ValidateFiveMinutesAhead();
    Step(60);
    const DateTime pausedAt = AppDateTime::UtcNow();

    Application::SetPaused(true);
    // Moves the wall clock by an hour while the application is paused. On resuming, the clock
    // reports the loss of its validation once and stands at the time it showed before the pause,
    // so the hour does not leak into UtcNow.
    Clock().SetUtcTicks(DeviceUtcNow().AddHours(1).Ticks());
    Application::SetPaused(false);
    EXPECT_THAT(changes, testing::ElementsAre(true, false));
    EXPECT_EQ(AppDateTime::UtcNow(), pausedAt);
}

TEST_F(NetworkClock, RefreshesItsLastValidTimeEveryTenMinutes) {
    ValidateFiveMinutesAhead();
    const auto stored = [] { return Preferences::GetString("AppDateTime_LatestValidTime"); };
    std::vector<std::string> written{stored()};
    // The 25 advances of 60 seconds pass the ten and twenty minute marks. With the value stored at
    // validation, that makes three different strings.
    for (int minute = 0; minute < 25; ++minute) {
        Clock().Advance(60);
        Step(1);
        if (stored() != written.back()) written.push_back(stored());
    }
    EXPECT_EQ(written.size(), 3U);
}

TEST_F(NetworkClock, AsATrustedClockIsEnabledOnlyWhereTheConfigurationSays) {
    AppDateTimeKarvex::Config config;
    // The lambda hands out the current config at each call, so the change to Enabled below reaches
    // a clock that has already been built.
    AppDateTimeKarvex clock([&config] { return config; });
    EXPECT_TRUE(clock.IsEnabled());
    config.Enabled = false;
    EXPECT_FALSE(clock.IsEnabled());
    EXPECT_FALSE(clock.Validated());

    int ntpAnswers = 0;
    const Tracked follower;
    AppDateTimeKarvex::NtpClockReady().Subscribe(&follower, [&] { ++ntpAnswers; });
    const NtpServer server;
    Step(1);
    server.Answer(NtpAnswer((DeviceUtcNow() - DateTime(1900, 1, 1)).Ticks() / TimeSpan::TicksPerSecond));
    ASSERT_TRUE(StepUntil(AppDateTimeIsValidated, 1, 0.001F));
    EXPECT_EQ(ntpAnswers, 1);
    EXPECT_TRUE(clock.Validated());
}

TEST_F(NetworkClock, TakesTheTimeEndpointsAnswer) {
    // The space and the line break around the number check that the clock accepts an answer padded
    // with white space.
    const TimeEndpoint endpoint(fmt::format(" {}\n", (DeviceUtcNow() + FiveMinutes).ToUnixSeconds()));
    AppDateTime::Initialize();
    ASSERT_TRUE(StepUntil(AppDateTimeIsValidated, 1));
    EXPECT_NEAR(SecondsAhead(), 300, 1);
}

TEST_F(NetworkClock, WarnsOfAnEndpointAnswerThatIsNoTime) {
    // The number still fits a signed 64-bit integer, so reading the digits is not what fails: as
    // seconds it lies hundreds of billions of years away, beyond what a date can hold.
    const TimeEndpoint endpoint("9000000000000000000");
    AppDateTime::Initialize();
    EXPECT_TRUE(StepUntil([&] { return TakeLogged("remote clock: failed to parse text to date 9000") > 0; }, 1));
    EXPECT_FALSE(AppDateTime::Validated());
}

// The stand-in answers NTP with its own clock, skew included, so both clocks follow the server's time by NTP alone.
TEST_F(NetworkClock, TakeTheStandInsTimeByNtpAndNothingWhileItIsOutOfReach) {
    StandIn server(*this);
    server.WithWorld([](backend::World& world) { world.clockSkew = FiveMinutes; });
    Settings::OverrideWith("time", JsonValue::Object({{"timeUrl", ""}}));
    AppDateTime::Initialize();
    ASSERT_TRUE(StepUntil(AppDateTimeIsValidated, 1));
    EXPECT_NEAR(SecondsAhead(), 300, 0.5);

    server.SetReachable(false);
    // The read starts the platform clock while the server is out of reach, and its first attempt
    // comes to nothing. Making the server reachable is followed by a pause and a resume, which set
    // off a new attempt.
    SafeDateTime::UtcNow();
    Step(5);
    EXPECT_FALSE(SafeDateTime::Validated());
    server.SetReachable(true);
    Application::SetPaused(true);
    Application::SetPaused(false);
    ASSERT_TRUE(StepUntil([] { return SafeDateTime::Validated(); }, 1));
    EXPECT_NEAR((SafeDateTime::UtcNow() - DeviceUtcNow()).TotalSeconds(), 300, 0.5);
}

TEST_F(NetworkClock, OfThePlatformStartsOnceOnFirstReadAndReportsEndpointFailuresUnlogged) {
    const TimeEndpoint endpoint("abc");
    EXPECT_TRUE(FindObjectsOfType<SyncedClock>(true).empty());
    SafeDateTime::UtcNow();
    SafeDateTime::UtcNow();
    EXPECT_EQ(FindObjectsOfType<SyncedClock>(true).size(), 1U);
    EXPECT_TRUE(SceneObject::Find("SafeDateTimeEngineListener"));
    // A second Create logs a line and leaves the one existing SyncedClock alone.
    SafeDateTimeEngineListener::Create();
    EXPECT_EQ(TakeLogged("A SafeDateTime Listener has already been created"), 1);
    EXPECT_EQ(FindObjectsOfType<SyncedClock>(true).size(), 1U);

    std::string failure;
    // Subscribed before the next step, so that the failure cannot pass unheard. It arrives through
    // the event, and the log stays free of it.
    SafeDateTime::Instance()->Http().OnFinishSync.Subscribe(
        [&](const SafeDateTimeClockSyncData& sync) { failure = sync.Message; });
    ASSERT_TRUE(StepUntil([&] { return !failure.empty(); }, 1));
    EXPECT_EQ(failure, "[SafeDateTime] HttpClock - error while getting remote clock: failed to parse text to date abc");
    EXPECT_EQ(TakeLogged("remote clock"), 0);
}

TEST_F(NetworkClock, OfThePlatformReportsAnAllZeroAnswerAsAFailure) {
    const NtpServer server;
    std::string failure;
    SafeDateTime::Instance()->Ntp().OnFinishSync.Subscribe(
        [&](const SafeDateTimeClockSyncData& sync) { failure = sync.Message; });
    Step();
    server.Answer(std::string(48, '\0'));
    ASSERT_TRUE(StepUntil([&] { return !failure.empty(); }, 1));
    EXPECT_THAT(failure, testing::StartsWith("[SafeDateTime] NtpClock - error while getting remote clock: "));
    EXPECT_FALSE(SafeDateTime::Validated());
}

TEST(NtpClock, ReadsOnlySoundAnswers) {
    // 0xE6D30000 is 3,872,587,776 seconds. The largest fraction lies just under one second and
    // must be cut to 999 milliseconds, not rounded up to the next second.
    EXPECT_EQ(NtpClock::ReadAnswer(NtpAnswer(0xE6D30000, 0xFFFFFFFF)),
              DateTime(1900, 1, 1).AddMilliseconds(3'872'587'776'999));
    // An answer one byte short, one of stratum 0 and one whose transmit time is 0 are each
    // refused.
    for (const std::string& answer : {NtpAnswer(1).substr(0, 47), NtpAnswer(1, 0, 0), NtpAnswer(0)}) {
        EXPECT_FALSE(NtpClock::ReadAnswer(answer));
    }
}

using DeviceClock = EngineTest;

TEST_F(DeviceClock, IsTrustedAndEnabledAndNeverRaisesItsValidation) {
    NaiveAppDateTime clock;
    int raised = 0;
    clock.OnValidationChanged().Subscribe(&clock, [&raised](bool) { ++raised; });
    const DateTime before = clock.UtcNow();
    Clock().Advance(60);
    EXPECT_TRUE(clock.Validated());
    EXPECT_TRUE(clock.IsEnabled());
    EXPECT_EQ(clock.UtcNow() - before, TimeSpan(0, 1, 0));
    EXPECT_EQ(raised, 0);
}

using PeriodTracker = EngineTest;

TEST_F(PeriodTracker, RunsOnlyWhileTheApplicationHasAClock) {
    const PlayerPrefsPeriodTracker tracker("offer", 24);
    // With no clock set the update stores no period, so the tracker still reports it as expired.
    tracker.UpdatePeriodExpiration();
    EXPECT_TRUE(tracker.CheckPeriodExpired());

    NaiveAppDateTime clock;
    TrustedClock::Set(&clock);
    tracker.UpdatePeriodExpiration();
    EXPECT_EQ(Preferences::GetString("offer"), "2025-01-16T12:00:00.0000000Z");
    EXPECT_FALSE(tracker.CheckPeriodExpired());
    // The 24 given to the tracker counts hours, so one second more than 24 * 3600 seconds is past
    // the expiry.
    Clock().Advance(24 * 3600 + 1);
    EXPECT_TRUE(tracker.CheckPeriodExpired());
}

}  // namespace
}  // namespace karvex::core
