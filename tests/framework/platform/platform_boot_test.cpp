#include <gtest/gtest.h>

#include <filesystem>

#include "account_fixture.h"
#include "base/files.h"
#include "base/strings.h"
#include "engine/device/settings.h"
#include "framework/platform/account/account_manager.h"
#include "framework/platform/account/login_controller.h"
#include "framework/platform/account/login_providers.h"
#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/cloud_save_client.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/platform_networking.h"
#include "framework/platform/networking/platform_services.h"
#include "framework/platform/orlenta_platform.h"
#include "framework/platform/platform_sdk.h"
#include "support/framework/logged_events.h"
#include "support/framework/stand_in.h"

namespace karvex::platform {
namespace {

// The account id that Boot() supplies and that the tests look for in bodies, headers and files. It
// has to stay a well-formed UUID, since the builder throws on a player id such as "abc".
constexpr const char* UserId = "3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b";

struct PlatformBoot : EngineTest {
    // Sets the id source before it asks for the instance, so that the authentication it waits for
    // runs under UserId. The wait uses EXPECT, as an ASSERT needs a function that returns void; on
    // a timeout the caller therefore still gets a platform, only not an authenticated one.
    OrlentaPlatform& Boot() {
        PlatformSDK::SetUserIdSource([] { return std::string(UserId); });
        auto& platform = dynamic_cast<OrlentaPlatform&>(PlatformSDK::Instance());
        EXPECT_TRUE(StepUntil([&] { return platform.IsAuthenticated(); }, 10));
        return platform;
    }

    // The server object outlives the relaunch and keeps its recorded requests; the game has to be
    // pointed at it again before the next boot sends anything.
    void Relaunch() {
        TestEngine::Relaunch();
        server.PointGameAtIt();
    }

    /// "POST /accounts" alone, without the authentications that start the same.
    std::vector<backend::Request> Creations() const {
        std::vector<backend::Request> creations;
        for (const auto& request : server.Requests("POST /accounts")) {
            // The colon tells the routes apart: "POST /accounts:authenticate" has one and is left
            // out, "POST /accounts" has none and is kept.
            if (request.route.find(':') == std::string::npos) creations.push_back(request);
        }
        return creations;
    }

    // Removing this folder makes the next start a new install, and writing into it before a boot
    // decides what the platform finds there.
    std::filesystem::path Storage() const { return DataPath() / "Production-Data"; }

    /// Every file that the platform wrote, and the log, must hide the token.
    void ExpectTokenNowhereInClear(const std::string& token) {
        // An empty token would be found at position 0 of every file and blame them all, so it is
        // ruled out first. ASSERT leaves only this helper; the calling test goes on.
        ASSERT_FALSE(token.empty());
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataPath())) {
            if (!entry.is_regular_file()) continue;
            EXPECT_EQ(ReadFile(entry.path()).find(token), std::string::npos) << entry.path();
        }
        EXPECT_EQ(TakeLogged(token), 0);
    }

    StandIn server{*this};
};

TEST_F(PlatformBoot, TheFirstBootCreatesTheAccountAndTheSecondAuthenticatesWithItsToken) {
    std::string token;
    {
        OrlentaPlatform& platform = Boot();
        ASSERT_EQ(Creations().size(), 1U);
        const backend::Request create = Creations().front();
        EXPECT_EQ(create.body["id"].AsString(), UserId);
        EXPECT_EQ(create.body["tenantId"].AsString(), "karvex:production");
        EXPECT_EQ(create.body["accountData"]["fiu"].AsString(), platform.Identification().DeviceId());
        token = platform.Account().Account()->SecurityToken();
        EXPECT_EQ(platform.Player().AuthenticationToken(), token);
        EXPECT_EQ(platform.NetworkClient().GetPlatformHeaders().size(), 3U);
    }
    ExpectTokenNowhereInClear(token);

    Relaunch();
    OrlentaPlatform& platform = Boot();
    // The count covers both launches, so its staying at 1 means that the second boot created
    // nothing.
    EXPECT_EQ(Creations().size(), 1U);
    const auto authentications = server.Requests("POST /accounts:authenticate");
    ASSERT_EQ(authentications.size(), 1U);
    EXPECT_EQ(authentications[0].body["accountId"].AsString(), UserId);
    EXPECT_EQ(authentications[0].body["securityToken"].AsString(), token);
    // At this point the token travels in the body alone; the header that carries it on later
    // requests still reads as empty.
    EXPECT_EQ(authentications[0].headers["orlenta-platform-player-token"].AsString(), "");
    EXPECT_EQ(platform.Identification().SessionCount(), 2);
    EXPECT_EQ(platform.Account().Status(), AuthenticationStatus::Authenticated);
    ExpectTokenNowhereInClear(token);
}

// Sends one request to the logs host and one to the metrics host: the first must bear the player's
// id and token, the second must bear no token.
TEST_F(PlatformBoot, LaterRequestsToPlatformHostsCarryTheAccount) {
    OrlentaPlatform& platform = Boot();
    int answered = 0;
    for (const auto& url :
         {PlatformServices::Addresses().logs + "/v1/flush", PlatformServices::Addresses().metrics + "/v1/metrics"}) {
        platform.NetworkClient().SendRequest(HTTPMethod::Post, url, {}, "{}", {}, {},
                                             [&](const IPlatformNetworkResponse<JsonValue>&) { ++answered; });
    }
    EXPECT_TRUE(StepUntil([&] { return answered == 2; }, 10));
    const auto logs = server.Requests("/v1/flush");
    EXPECT_EQ(logs[0].headers["orlenta-platform-player-id"].AsString(), UserId);
    EXPECT_EQ(logs[0].headers["orlenta-platform-player-token"].AsString(), platform.Player().AuthenticationToken());
    const auto metrics = server.Requests("/v1/metrics");
    ASSERT_FALSE(metrics.empty());
    // IsNull() asks for a header that is absent, which is stricter than one with empty text.
    for (const auto& request : metrics) EXPECT_TRUE(request.headers["orlenta-platform-player-token"].IsNull());
}

// The document client names the player by the platform's ids, and every device by the one text that its service takes.
TEST_F(PlatformBoot, TheDocumentClientPublishesWithThePlayersIdsAndTheServicesDeviceName) {
    OrlentaPlatform& platform = Boot();
    bool answered = false;
    // One generic lambda serves as both the success and the failure callback, so the wait ends
    // either way and the recorded request decides the test.
    const auto done = [&](const auto&) { answered = true; };
    platform.Experimental().CloudSave().PublishDocument("progress", JsonValue::Object({{"level", 4}}), done, done);
    EXPECT_TRUE(StepUntil([&] { return answered; }, 10));
    const auto published = server.Requests("/documents/progress");
    ASSERT_EQ(published.size(), 1U);
    const JsonValue& body = published[0].body;
    EXPECT_EQ(body["tenant_id"].AsString(), platform.Identification().TenantId());
    EXPECT_EQ(body["account_id"].AsString(), UserId);
    EXPECT_EQ(body["device_id"].AsString(), platform.Identification().DeviceId());
    EXPECT_EQ(body["device_name"].AsString(), "TODO");
    EXPECT_EQ(body["document"]["level"].AsInt(), 4);
}

// Four damaged starts follow one sound one. Each makes the account again, which gives the 1 + 4 =
// 5 creations counted at the end.
TEST_F(PlatformBoot, TornOrDamagedPlatformFilesNeverStopAStart) {
    Boot();
    // In turn: an empty file, JSON cut off inside a string, text that is no JSON, and complete
    // JSON with a token but no id.
    for (const char* damaged : {"", "{\"id\": \"3f2a", "not JSON", "{\"securityToken\": \"sealed:AAAA\"}"}) {
        Relaunch();
        for (const char* name : {"player_data.json", "platform_identification.json", "platform_account_manager.json"})
            WriteFileAtomically(Storage() / name, damaged);
        OrlentaPlatform& platform = Boot();
        EXPECT_EQ(platform.Player().AccountId(), UserId) << damaged;
    }
    // Without a readable account the install makes its account anew, and the stand-in lets it.
    EXPECT_EQ(Creations().size(), 5U);
}

TEST_F(PlatformBoot, AProviderUserLinksTheAccountAndBringsItBackOnAnotherInstall) {
    // Puts in a provider that answers a login at once with the same user. It has to be called
    // again after a relaunch, since the new platform has its own set of providers.
    const auto useTester = [](OrlentaPlatform& platform) {
        platform.Login().GetProviders()[ProviderType::Dummy] = std::make_unique<DummyProvider>(
            platform.Identification().FilePath().parent_path() / "platform_dummy_provider.json",
            [](const std::string&, const auto& answer) { answer(PlayerInfoFromProvider{"tester", "t&k#1=2"}); });
    };
    {
        OrlentaPlatform& platform = Boot();
        useTester(platform);
        bool linked = false;
        platform.Account().AssociateAccountWithProvider(
            ProviderType::Dummy, [&] { linked = true; },
            [](const IAccountAssociationError& error) { FAIL() << error.Message(); });
        EXPECT_TRUE(StepUntil([&] { return linked; }, 10));
        EXPECT_TRUE(platform.Account().IsAssociated(ProviderType::Dummy));
        const auto lookup = server.Requests("GET /providers/dummy/accounts");
        ASSERT_EQ(lookup.size(), 1U);
        // The token holds characters with a meaning in a URL. Sent unescaped, "t&k#1=2" would end
        // at the & and arrive as "t", with everything from # on taken for a fragment.
        EXPECT_EQ(lookup[0].query["providerUserToken"].AsString(), "t&k#1=2");
        EXPECT_EQ(lookup[0].query["tenantId"].AsString(), "karvex:production");
    }

    // Another device: its own install and user id, then the tester signs in there.
    Relaunch();
    // Must happen before Instance() is asked for: with the first install's files in place this
    // start would authenticate as the old account.
    std::filesystem::remove_all(Storage());
    // Boot() cannot be used here, as it would set the id source back to UserId.
    PlatformSDK::SetUserIdSource([] { return std::string("9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d"); });
    auto& platform = dynamic_cast<OrlentaPlatform&>(PlatformSDK::Instance());
    ASSERT_TRUE(StepUntil([&] { return platform.IsAuthenticated(); }, 10));
    useTester(platform);
    std::string recovered;
    platform.Account().RecoverAccountFromProvider(
        ProviderType::Dummy, [&](const IPlatformPlayer& player) { recovered = player.AccountId(); },
        [](const IAccountRecoveryError& error) { FAIL() << error.Message(); });
    EXPECT_TRUE(StepUntil([&] { return !recovered.empty(); }, 10));
    EXPECT_EQ(recovered, UserId);
    // The switch of accounts has to reach the stored file and the request headers as well as the
    // player object, or later requests and starts would still use the second device's first id.
    EXPECT_EQ(platform.Account().File().Read()->Id(), UserId);
    EXPECT_EQ(platform.NetworkClient().GetPlatformHeaders().at("orlenta-platform-player-id").second, UserId);
    // The recovered account carries a token that the account service takes.
    bool authenticated = false;
    platform.Account().Authenticate([&](const auto&) { authenticated = true; },
                                    [](const auto& error) { FAIL() << error.Message(); });
    EXPECT_TRUE(StepUntil([&] { return authenticated; }, 10));

    std::vector<ProviderType> providers;
    platform.Account().LoadAssociatedProviders([&](const auto& list) { providers = list; }, {});
    EXPECT_TRUE(StepUntil([&] { return !providers.empty(); }, 10));
    EXPECT_EQ(providers, std::vector<ProviderType>({ProviderType::Dummy}));
}

// Each way through a provider fails with its own kind of error, and says why.
TEST_F(PlatformBoot, LinkingAndRecoveringThroughAProviderFailWithTheirOwnKindsAndMessages) {
    // Here the user is optional: nullopt makes the provider answer with no player, which stands
    // for a cancelled sign-in. The inner lambda copies the user, because the provider keeps it
    // after useTester has returned.
    const auto useTester = [](OrlentaPlatform& platform, std::optional<std::string> user) {
        platform.Login().GetProviders()[ProviderType::Dummy] = std::make_unique<DummyProvider>(
            platform.Identification().FilePath().parent_path() / "platform_dummy_provider.json",
            [user](const std::string&, const auto& answer) {
                answer(user ? std::optional(PlayerInfoFromProvider{*user, "t0k3n"}) : std::nullopt);
            });
    };
    {
        OrlentaPlatform& platform = Boot();
        useTester(platform, "tester");
        bool linked = false;
        platform.Account().AssociateAccountWithProvider(
            ProviderType::Dummy, [&] { linked = true; },
            [](const IAccountAssociationError& error) { FAIL() << error.Message(); });
        ASSERT_TRUE(StepUntil([&] { return linked; }, 10));
    }
    Relaunch();
    std::filesystem::remove_all(Storage());
    PlatformSDK::SetUserIdSource([] { return std::string("9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d"); });
    auto& platform = dynamic_cast<OrlentaPlatform&>(PlatformSDK::Instance());
    ASSERT_TRUE(StepUntil([&] { return platform.IsAuthenticated(); }, 10));

    std::optional<AccountAssociationError> linking;
    const auto link = [&] {
        // Without the reset a second call would see the error of the first and stop waiting at
        // once.
        linking.reset();
        platform.Account().AssociateAccountWithProvider(
            ProviderType::Dummy, [] { FAIL() << "linked"; },
            [&](const IAccountAssociationError& error) { linking = Copied(error); });
        EXPECT_TRUE(StepUntil([&] { return linking.has_value(); }, 10));
    };
    std::optional<AccountRecoveryError> recovering;
    const auto recover = [&] {
        recovering.reset();
        platform.Account().RecoverAccountFromProvider(
            ProviderType::Dummy, [](const IPlatformPlayer&) { FAIL() << "recovered"; },
            [&](const IAccountRecoveryError& error) { recovering = Copied(error); });
        EXPECT_TRUE(StepUntil([&] { return recovering.has_value(); }, 10));
    };

    // The tester's user belongs to the first device's account.
    useTester(platform, "tester");
    link();
    EXPECT_EQ(linking->ErrorType(), AccountAssociationErrorType::ProviderAlreadyAssociatedWithAnotherAccount);
    EXPECT_EQ(linking->Message(),
              "This providers already has an account associated with it. Call RecoverAccountFromProvider or logout "
              "from the provider");

    // A user that the service has never seen has no account to recover.
    platform.Account().Logout(ProviderType::Dummy);
    // Both providers are given the same file path, so the old login is ended before the new
    // provider takes its place.
    useTester(platform, "nobody");
    recover();
    EXPECT_EQ(recovering->ErrorType(), AccountRecoveryErrorType::InternalError);
    EXPECT_NE(recovering->Message().find("(404)"), std::string::npos) << recovering->Message();

    // The tester cancels the sign-in.
    platform.Account().Logout(ProviderType::Dummy);
    useTester(platform, std::nullopt);
    link();
    EXPECT_EQ(linking->ErrorType(), AccountAssociationErrorType::LoginWithProviderFailed);
    EXPECT_EQ(linking->Message(), "Dummy: Failed to log in");
    recover();
    EXPECT_EQ(recovering->ErrorType(), AccountRecoveryErrorType::LoginWithProviderFailed);
    EXPECT_EQ(recovering->Message(), "Dummy: Failed to log in");

    // Without an account on the device there is nothing to link or list.
    platform.Account().File().Delete();
    link();
    EXPECT_EQ(linking->ErrorType(), AccountAssociationErrorType::InternalError);
    EXPECT_EQ(linking->Message(),
              "Player not authenticated with the Authentication Service yet, you must authenticate before calling "
              "this method");
    std::optional<ProviderAssociationLoadError> listing;
    platform.Account().LoadAssociatedProviders(
        {}, [&](const IProviderAssociationLoadError& error) { listing = Copied(error); });
    // No stepping before this check: the refusal has to arrive before LoadAssociatedProviders
    // returns. Its text differs from the one above in wording and capitals, so the two cannot
    // share a constant.
    ASSERT_TRUE(listing);
    EXPECT_EQ(listing->Message(),
              "Player not Authenticated with the authentication service yet, you must authenticate before calling this "
              "method");
}

TEST_F(PlatformBoot, UnavailableProvidersRefuseWithoutAsking) {
    OrlentaPlatform& platform = Boot();
    std::optional<PlatformAccountError> failure;
    platform.Login().RecoverAccount(ProviderType::GameCenter, {},
                                    [&](const IPlatformAccountError& error) { failure = Copied(error); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Code(), 400);
    EXPECT_EQ(failure->Message(), "GameCenter not available for current platform.");
    EXPECT_FALSE(platform.Account().IsProviderEnabled(ProviderType::GooglePlayGames));
    EXPECT_EQ(platform.Login().GetUserId(ProviderType::DeviceId), "");
    EXPECT_EQ(ProviderTypes::From("GoogleP"), std::nullopt);
    // Takes each type through its canonical name in capitals and back, which shows that the lookup
    // ignores case; "GoogleP" above shows that it does not accept the mere beginning of a name.
    for (const ProviderType type : ProviderTypes::All())
        EXPECT_EQ(ProviderTypes::From(ToUpper(ProviderTypes::ToCanonicalString(type))), type);
    EXPECT_GE(TakeLogged("not initialized"), 1);

    // The service knows two of them by name, which they give without complaint; none of them logs in here.
    struct Case {
        ProviderType type;
        // Empty for a provider without a service name, which is expected to log one complaint when
        // asked for it.
        std::optional<std::string> name;
    };
    for (const Case& c :
         {Case{ProviderType::GameCenter, "gamecenter"}, Case{ProviderType::GooglePlayGames, "googleplay"},
          Case{ProviderType::SignInWithApple, std::nullopt}}) {
        ILoginProvider& provider = *platform.Login().GetProviders().at(c.type);
        EXPECT_EQ(provider.GetProviderName(), c.name) << EnumName(c.type);
        EXPECT_EQ(TakeLogged("Not available for the current platform"), c.name ? 0 : 1) << EnumName(c.type);
        std::optional<std::string> refused;
        provider.Login([](const PlayerInfoFromProvider&) { ADD_FAILURE(); },
                       [&](const std::string& message) { refused = message; });
        EXPECT_EQ(refused, "Login not available for the current platform") << EnumName(c.type);
        EXPECT_FALSE(provider.IsEnabled());
        // TakeLogged hands out each line once: the complaint of SignInWithApple about its name was
        // taken above, so the login adds one here in every case, and never makes it two.
        EXPECT_EQ(TakeLogged("Not available for the current platform"), 1) << EnumName(c.type);
    }
}

TEST_F(PlatformBoot, TheTestProviderAnswersAtOnceWithTheConfiguredUserAndNeverLogsItsToken) {
    TestProvider provider;
    // The shipped user has the shapes of the social network's ids and tokens.
    const std::string shippedId = provider.GetUserId().value_or("");
    EXPECT_EQ(shippedId.size(), 15u);
    EXPECT_EQ(shippedId.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(provider.GetUserToken().value_or("").size(), 220u);

    // Overridden after the provider was made and read once, so the answers below also show that it
    // looks the user up anew and holds no copy from before.
    Settings::Override("platform", R"({"testUser": {"Id": "100000000000042", "Token": "t0k3n-of-the-test-user"}})");
    std::optional<PlayerInfoFromProvider> user;
    provider.Login([&](const PlayerInfoFromProvider& answer) { user = answer; },
                   [](const std::string& message) { ADD_FAILURE() << message; });
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Id, "100000000000042");
    EXPECT_EQ(user->Token, "t0k3n-of-the-test-user");
    EXPECT_EQ(provider.GetUserToken(), "t0k3n-of-the-test-user");
    EXPECT_EQ(provider.GetProviderName(), "facebook");
    EXPECT_TRUE(provider.IsEnabled() && provider.IsLogged() && provider.Logout());
    EXPECT_FALSE(provider.IsWaitingLoginResponse());
    provider.Login({}, {});
    EXPECT_EQ(TakeLogged("t0k3n-of-the-test-user"), 0);
}

TEST_F(PlatformBoot, AttributionStartsWithTheDeviceIdAndForwardsEvents) {
    OrlentaPlatform& platform = Boot();
    ASSERT_TRUE(platform.Adjust());
    platform.Adjust()->LogEvent("abc123");
    platform.Adjust()->LogEvent("abc123");
    // The events are written to their file from another thread, each in its time.
    const auto file = DataPath() / "reports/attribution.jsonl";
    // Counts the occurrences of the event's token; a file that does not exist yet counts as 0, so
    // the wait can start before the first write.
    const auto tracked = [&] {
        const std::string events = FileExists(file) ? ReadFile(file) : "";
        std::size_t count = 0;
        for (std::size_t at = events.find("abc123"); at != std::string::npos; at = events.find("abc123", at + 1))
            ++count;
        return count;
    };
    EXPECT_TRUE(StepUntilOnTheWall([&] { return tracked() == 2; }));
    // The key is part of the search text, which ties the id to it and expects JSON written without
    // a space after the colon.
    EXPECT_NE(ReadFile(file).find("\"fiu\":\"" + platform.Identification().DeviceId()), std::string::npos);
    EXPECT_NE(ReadFile(file).find("\"externalDeviceId\":\"" + platform.Identification().DeviceId()), std::string::npos);
}

TEST_F(PlatformBoot, ThePlatformsAnalyticsIsTheGamesModule) {
    Engine::Current().Start();
    OrlentaPlatform& platform = Boot();
    ASSERT_NE(platform.Analytics(), nullptr);
    platform.Analytics()->SendEvent("platform:hello", {{"k", "v"}});
    ASSERT_FALSE(analytics::LoggedEvents("platform:hello").empty());
    EXPECT_EQ(analytics::LoggedEvents("platform:hello").back()["parameters"]["k"].AsString(), "v");
}

// The result of the authentication arrives only while the engine is stepped. Handlers added or
// removed between Build() and StepUntil therefore still count, which shows that the built platform
// goes by the builder's list as it stands when the result comes.
TEST_F(PlatformBoot, AuthenticationResultsReachTheHandlersPresentWhenTheyArrive) {
    std::vector<std::string> heard;
    OrlentaPlatformBuilder builder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production));
    builder.WithPlayer(UserId).WithAuthenticationResultHandler(
        [&](OrlentaPlatform&, const IPlatformAuthenticationResult&) { heard.emplace_back("first"); });
    const auto removed = builder.AddAuthenticationResultHandler(
        [&](OrlentaPlatform&, const IPlatformAuthenticationResult&) { heard.emplace_back("removed"); });
    const auto platform = builder.Build();
    builder.AddAuthenticationResultHandler([&](OrlentaPlatform& built, const IPlatformAuthenticationResult& result) {
        // Also checks that the handler is given the very platform that Build() returned; a
        // mismatch or an error turns the expected "late" into "wrong".
        heard.emplace_back(&built == platform.get() && !result.Error() ? "late" : "wrong");
    });
    builder.RemoveAuthenticationResultHandler(removed);
    EXPECT_TRUE(StepUntil([&] { return platform->IsAuthenticated(); }, 10));
    EXPECT_EQ(heard, std::vector<std::string>({"first", "late"}));
}

TEST_F(PlatformBoot, APlayerGivenByItsIdsIsKnownByItsPublicOne) {
    // The three-argument WithPlayer takes the private id first and the public one second; the
    // account id follows the second, and the private one given is not what the player reports.
    const auto platform = OrlentaPlatformBuilder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production))
                              .WithPlayer("private-id", UserId, "Ada")
                              .Build();
    EXPECT_EQ(platform->Player().AccountId(), UserId);
    EXPECT_EQ(platform->Player().PublicPlayerId(), UserId);
    EXPECT_NE(platform->Player().PrivatePlayerId(), "private-id");
}

TEST_F(PlatformBoot, TheBuilderRefusesASecondPlatformAndIdsThatAreNoUuid) {
    // This platform takes the only place, so the Build() below has to throw.
    Boot();
    EXPECT_THROW(OrlentaPlatformBuilder(OrlentaPlatformOptions("karvex")).Build(), PlatformBuildError);
    // Frees that place. Otherwise the next Build() would throw for the platform still standing,
    // with the same exception type, and the check of "abc" would prove nothing.
    OrlentaPlatform::ResetState();
    EXPECT_THROW(OrlentaPlatformBuilder(OrlentaPlatformOptions("karvex")).WithPlayer("abc").Build(),
                 PlatformBuildError);
    EXPECT_THROW(OrlentaPlatformBuilder{std::nullopt}, PlatformBuildError);
    EXPECT_THROW(OrlentaPlatformBuilder(OrlentaPlatformOptions("karvex", static_cast<PlatformEnvironment>(6))),
                 PlatformBuildError);
}

}  // namespace
}  // namespace karvex::platform
