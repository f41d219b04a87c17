#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "account_fixture.h"
#include "framework/platform/account/account_manager.h"
#include "framework/platform/account/login_controller.h"
#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/cloud_save_client.h"
#include "framework/platform/consent/player_consent.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/metagame/metagame_connection.h"
#include "framework/platform/orlenta_platform.h"
#include "framework/platform/sdk/notification_center.h"
#include "support/framework/stand_in.h"

namespace karvex::platform {
namespace {

constexpr const char* UserId = "3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b";

/// Keeps what the platform sends, in order.
class RecordingAnalytics : public IAnalytics {
public:
    // Owns its text, because the id reaches SendEvent as a string_view that may not outlive the
    // call.
    struct Event {
        std::string id;
        analytics::TextParameters parameters;
    };

    bool IsInitialized() const override { return true; }
    void AddTrackingConsentListener(const std::function<void(bool)>&) override {}
    // The only override that records an event. Catalog messages and identifiers are dropped, so
    // the size of events counts text events alone.
    void SendEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool) override {
        events.push_back({std::string(eventId), parameters});
    }
    void SendEvent(const analytics::CatalogMessage&, bool) override {}
    void SetIdentifier(std::string_view, const analytics::Value&) override {}
    void AddLogger(std::shared_ptr<IAnalyticsLogger>) override {}
    void RemoveLogger(const IAnalyticsLogger&) override {}
    void TriggerAllEventsUpload() override {}
    // A count and not a flag, so that a second disposal would be seen.
    void Dispose() override { ++disposed; }

    std::vector<Event> events;
    int disposed = 0;
};

struct PlatformBuilderTest : EngineTest {
    // Returns a builder with the player set and no services, so each test names the ones it wants.
    OrlentaPlatformBuilder Builder() {
        OrlentaPlatformBuilder builder(OrlentaPlatformOptions("karvex"));
        builder.WithPlayer(UserId);
        return builder;
    }

    // Takes the builder by reference, so it stays with the caller and is still alive while the
    // authentication is stepped to its end.
    std::unique_ptr<OrlentaPlatform> Authenticated(OrlentaPlatformBuilder& builder) {
        auto platform = builder.Build();
        EXPECT_TRUE(StepUntil([&] { return platform->IsAuthenticated(); }, 10));
        return platform;
    }

    StandIn server{*this};
};

// The platform's networking client marks every request as JSON, a fetch too, and reports a missing document by its
// status.
TEST_F(PlatformBuilderTest, ThePlatformsCloudSaveSendsThroughItsNetworkingClient) {
    const std::unique_ptr<OrlentaPlatform> platform = Builder().Build();
    std::optional<CloudSaveError> failed;
    platform->Experimental().CloudSave().FetchDocument("progress", {},
                                                       [&](const CloudSaveError& error) { failed = error; });
    ASSERT_TRUE(StepUntil([&] { return failed.has_value(); }, 10));
    const auto requests = server.Requests("/documents/progress");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].headers["content-type"].AsString(), "application/json; charset=UTF-8");
    EXPECT_EQ(requests[0].query["account_id"].AsString(), UserId);
    EXPECT_EQ(failed->ErrorCode(), 404);
}

TEST_F(PlatformBuilderTest, AnalyticsBringsConsentAndAttributionFollowsAnalytics) {
    struct Case {
        // The first line of fields holds what the builder is asked for, the second what the
        // platform must then have.
        bool analytics, consent, adjust;
        bool hasConsent, hasAnalytics, hasAttribution;
    };
    // The first case has consent without asking for it, as analytics brings it along. The second
    // and third ask for attribution without analytics and get none; the fourth has analytics but
    // does not ask for attribution.
    for (const Case& c : {Case{true, false, true, true, true, true}, Case{false, false, true, false, false, false},
                          Case{false, true, true, true, false, false}, Case{true, false, false, true, true, false}}) {
        OrlentaPlatformBuilder builder = Builder();
        if (c.analytics) builder.WithAnalytics("game");
        if (c.consent) builder.WithPlayerConsent();
        if (c.adjust) builder.WithAdjust("n4vq8zr2kd7w");
        auto platform = builder.Build();
        EXPECT_EQ(platform->PlayerConsent() != nullptr, c.hasConsent);
        EXPECT_EQ(platform->Analytics() != nullptr, c.hasAnalytics);
        EXPECT_EQ(platform->Adjust() != nullptr, c.hasAttribution);
        if (c.hasConsent) {
            EXPECT_TRUE(platform->PlayerConsent()->IsInitialized());
            EXPECT_EQ(platform->PlayerConsent()->Instance(), platform->PlayerConsent());
        }
        // The platform has to be gone before the next round, or its Build() would be refused as a
        // second one.
        platform.reset();
        EXPECT_FALSE(OrlentaPlatformBuilder::IsAlreadyBuilt());
    }
}

TEST_F(PlatformBuilderTest, ANotificationCenterNeedsAnalyticsAndEndsWithThePlatform) {
    const NotificationCenterOptions options(
        {NotificationChannel("offers", "Offers", "What the store has", NotificationImportance::High),
         NotificationChannel("events", "Events", "Live events", NotificationImportance::Default)});
    OrlentaPlatformBuilder alone = Builder();
    alone.WithNotificationCenter(options);
    auto platform = alone.Build();
    EXPECT_EQ(platform->NotificationCenter(), nullptr);
    EXPECT_EQ(NotificationCenter::Instance(), nullptr);
    platform.reset();

    OrlentaPlatformBuilder withAnalytics = Builder();
    withAnalytics.WithNotificationCenter(options).WithAnalytics("game");
    platform = withAnalytics.Build();
    INotificationCenter* center = platform->NotificationCenter();
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(NotificationCenter::Instance(), center);
    ASSERT_EQ(center->Channels().size(), 2u);
    EXPECT_EQ(center->Channels()[0].Id, "offers");
    EXPECT_EQ(center->Channels()[1].Id, "events");
    // Dispose() alone must end the center: the platform object still exists at the check, and the
    // old pointer is no longer read.
    platform->Dispose();
    EXPECT_EQ(NotificationCenter::Instance(), nullptr);
}

TEST_F(PlatformBuilderTest, TheGamesAnalyticsServesThePlatformAndIsDisposedWithIt) {
    // Shared with the platform, so the record can still be read after the platform has been
    // disposed.
    auto recording = std::make_shared<RecordingAnalytics>();
    const AnalyticsOptions options({}, recording);
    OrlentaPlatformBuilder builder = Builder();
    builder.WithAnalytics("com-brisvale-karvex", options);
    auto platform = builder.Build();
    EXPECT_EQ(platform->Analytics(), recording.get());
    auto* facebook = dynamic_cast<FacebookProvider*>(platform->Login().GetProviders()[ProviderType::Facebook].get());
    ASSERT_NE(facebook, nullptr);
    EXPECT_EQ(facebook->Analytics(), recording.get());
    platform->Dispose();
    // The second call must do nothing more to the analytics, hence the count of 1 below.
    platform->Dispose();
    EXPECT_EQ(recording->disposed, 1);
}

TEST_F(PlatformBuilderTest, LinkingAProviderReportsTheAccountChange) {
    auto recording = std::make_shared<RecordingAnalytics>();
    const AnalyticsOptions options({}, recording);
    OrlentaPlatformBuilder builder = Builder();
    builder.WithAnalytics("game", options);
    auto platform = Authenticated(builder);
    platform->Login().GetProviders()[ProviderType::Dummy] = std::make_unique<DummyProvider>(
        platform->Identification().FilePath().parent_path() / "platform_dummy_provider.json",
        [](const std::string&, const auto& answer) { answer(PlayerInfoFromProvider{"tester", "token"}); });

    // The first link finds no account for the tester and makes this one the provider's first; the second, with the
    // tester still logged in, finds it.
    for (const char* isNew : {"true", "false"}) {
        // A fresh flag for each link, or the second wait would end on the first one's success.
        bool linked = false;
        platform->Account().AssociateAccountWithProvider(
            ProviderType::Dummy, [&] { linked = true; },
            [](const IAccountAssociationError& error) { FAIL() << error.Message(); });
        ASSERT_TRUE(StepUntil([&] { return linked; }, 10));
        ASSERT_FALSE(recording->events.empty());
        RecordingAnalytics::Event event = recording->events.back();
        EXPECT_EQ(event.id, "ChangeAccountId");
        // Old and new id are equal here: linking keeps the account, yet the event is sent.
        EXPECT_EQ(event.parameters["oldAccountId"], UserId);
        EXPECT_EQ(event.parameters["newAccountId"], UserId);
        EXPECT_EQ(event.parameters["associatedLoginProvider"], "dummy");
        EXPECT_EQ(event.parameters["isNewAccountCreation"], isNew);
        EXPECT_EQ(event.parameters["isEphemeralAccountIdDiscard"], "false");
        // The length varies from run to run, so only its form is checked. The check for empty text
        // is needed, because find_first_not_of gives npos on it and would pass.
        const std::string seconds = event.parameters["sessionLengthInSeconds"];
        EXPECT_FALSE(seconds.empty());
        EXPECT_EQ(seconds.find_first_not_of("0123456789"), std::string::npos) << seconds;
    }
    EXPECT_EQ(recording->events.size(), 2U);

    // The lookups of a device signed in as the account leave its token as it was.
    bool authenticated = false;
    platform->Account().Authenticate([&](const auto&) { authenticated = true; },
                                     [](const auto& error) { FAIL() << error.Message(); });
    EXPECT_TRUE(StepUntil([&] { return authenticated; }, 10));
}

// The platform's own metagame connection exists only when asked for, and connects as the platform account.
TEST_F(PlatformBuilderTest, AMetagameConnectionConnectsAsThePlatformAccountOnItsStack) {
    // Builder() gives a temporary, which cannot bind to the reference that Authenticated() takes;
    // dereferencing the unique_ptr gives an object that can. The platform is destroyed at the end
    // of this statement, which makes room for the next.
    EXPECT_EQ(Authenticated(*std::make_unique<OrlentaPlatformBuilder>(Builder()))->MetagameConnection(), nullptr);

    const std::string address = server.SocketAddress();
    // Splits at the last colon: "host:8080" has it at 4, so the host is the first 4 characters and
    // the port is "8080", read from 5 on.
    const std::size_t colon = address.rfind(':');
    OrlentaPlatformBuilder builder = Builder();
    builder.WithMetagameConnection(address.substr(0, colon),
                                   static_cast<std::uint16_t>(std::stoi(address.substr(colon + 1))), "stack-3");
    auto platform = Authenticated(builder);
    metagame::MetagameConnection* connection = platform->MetagameConnection();
    ASSERT_NE(connection, nullptr);
    const auto connected = connection->Connect();
    ASSERT_TRUE(StepUntil([&] { return connected->IsFinished(); }, 10));
    // A finished attempt may still have failed, so both are asked.
    EXPECT_FALSE(connected->IsFaulted());
    EXPECT_TRUE(connection->IsConnected());
    const auto& handshake = connection->Client().HandshakeParameters();
    EXPECT_EQ(handshake.at("stack"), "stack-3");
    EXPECT_EQ(handshake.at("accountID"), UserId);
    EXPECT_EQ(handshake.at("securityToken"), platform->Account().Account()->SecurityToken());
    EXPECT_EQ(handshake.at("fiu"), platform->Identification().DeviceId());
}

// The connection tells of its connections through the platform's logger, so they reach the remote log.
TEST_F(PlatformBuilderTest, TheMetagameConnectionLogsThroughThePlatformsLogger) {
    const std::string address = server.SocketAddress();
    const std::size_t colon = address.rfind(':');
    const std::string host = address.substr(0, colon);
    // Kept as text, since the expected log line needs it so; only the builder wants a number.
    const std::string port = address.substr(colon + 1);
    OrlentaPlatformBuilder builder = Builder();
    builder
        .WithLoggerOptions(
            PlatformLoggerOptions(PlatformLogLevel::Info, std::make_shared<RemoteLoggerOptions>(true, 5)))
        .WithMetagameConnection(host, static_cast<std::uint16_t>(std::stoi(port)), "stack-3");
    auto platform = Authenticated(builder);
    const auto connected = platform->MetagameConnection()->Connect();
    ASSERT_TRUE(StepUntil([&] { return connected->IsFinished(); }, 10));
    // Log lines leave in batches to "/v1/flush", so the engine runs on for a while after the
    // connection before they are read.
    server.Run(6);

    std::vector<std::string> lines;
    for (const auto& batch : server.Requests("/v1/flush")) {
        for (const JsonValue& message : batch.body["messages"].Items()) lines.push_back(message["message"].AsString());
    }
    const std::string expected = "MetagameConnection connected to host '" + host + "' on port '" + port + "'.";
    // The search compares whole lines, so the wording, host, port and full stop must all match.
    EXPECT_NE(std::ranges::find(lines, expected), lines.end());
}

}  // namespace
}  // namespace karvex::platform
