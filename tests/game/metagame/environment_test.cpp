#include <gtest/gtest.h>

#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/scene_object.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/metagame/core/connector_remote_config.h"
#include "game/metagame/core/connectors_factory.h"
#include "game/metagame/core/environment.h"
#include "game/metagame/core/metagame_config.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in.h"

namespace karvex::metagame {
namespace {

using Environments = EngineTest;
using Environment = EnvironmentChooser::Environment;

TEST_F(Environments, AWrittenEnvironmentIsOnlyNotedAndTheSettingsStillDecide) {
    Settings::Override("metagame", R"({"environment": "Production"})");
    EnvironmentChooser::SetCurrentEnvironment(Environment::Staging);
    // Staging is stored while the settings say Production, so the two sources disagree on purpose.
    // The fallback of -1 stands for an absent key, which makes this line prove that the write
    // itself took place.
    EXPECT_EQ(Preferences::GetInt("EnvironmentCurrent", -1), static_cast<int>(Environment::Staging));
    EXPECT_EQ(EnvironmentChooser::CurrentEnvironment(), Environment::Production);
    EXPECT_TRUE(EnvironmentChooser::IsProduction());
    EXPECT_FALSE(EnvironmentChooser::IsStag());
    EXPECT_EQ(EnvironmentChooser::StackName(), "production");
}

TEST_F(Environments, TheGameServerIsTheServedAddressInProductionAndTheFilledFormatElsewhere) {
    Settings::Override("metagame", R"({"environment": "Production"})");
    EXPECT_EQ(EnvironmentChooser::GetBackendUrl().Value(), "connector.karvex.example:3250");
    ASSERT_TRUE(remoteconfig::RemoteConfig::UpdateLocalConfig(
        R"({"ConnectorRemoteConfig": {"ConnectionDNS": "moved.karvex.example:4100"}})"));
    EXPECT_EQ(EnvironmentChooser::GetBackendUrl().Value(), "moved.karvex.example:4100");
    EXPECT_EQ(EnvironmentChooser::BackendApiUrl().Value(), "https://api.karvex.example/");

    // Away from production the served address is not used: the staging port is 430 and the stack number, the local
    // connector the local address on 3250.
    Settings::Override("metagame", R"({"environment": "Staging", "stackNumber": "05"})");
    EXPECT_EQ(EnvironmentChooser::StagServerNumber(), "00") << "the stack starts at 00 whatever the settings say";
    EXPECT_EQ(EnvironmentChooser::GetBackendUrl().Value(), "connector.staging.karvex.example:43000");
    // The stack number is text and its leading zero counts: "07" appended to 430 gives port 43007,
    // where a plain 7 would give 4307. The same text goes into the host of the API address.
    EnvironmentChooser::SetStagServerNumber("07");
    EXPECT_EQ(EnvironmentChooser::GetBackendUrl().Value(), "connector.staging.karvex.example:43007");
    EXPECT_EQ(EnvironmentChooser::BackendApiUrl().Value(), "https://api-07.staging.karvex.example/");

    Settings::Override("metagame", R"({"environment": "Local"})");
    EXPECT_EQ(EnvironmentChooser::LocalAddress(), "localhost");
    EXPECT_EQ(EnvironmentChooser::GetBackendUrl().Value(), "localhost:3250");
    EnvironmentChooser::SetLocalAddress("10.0.0.5");
    EXPECT_EQ(EnvironmentChooser::BackendApiUrl().Value(), "http://10.0.0.5:5051/");
    EXPECT_EQ(EnvironmentChooser::CloudSaveUrl().Value(), "http://10.0.0.5:5051/");

    // Each address carries all three forms whatever the environment; only Value picks one.
    const EnvironmentUrl api = EnvironmentChooser::BackendApiUrl();
    // The environment is still Local here, yet the production form is present and both formats
    // keep their {0} unfilled, since filling happens only when Value is asked.
    EXPECT_EQ(api.production, "https://api.karvex.example/");
    EXPECT_EQ(api.stagingFormat, "https://api-{0}.staging.karvex.example/");
    EXPECT_EQ(api.localStringFormat, "http://{0}:5051/");
}

TEST_F(Environments, TheMetagameConfigurationIsItsDefaultWhereTheDocumentSaysNothing) {
    ASSERT_TRUE(remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"SleepTimeout": {"enabled": true}})"));
    EXPECT_EQ(ToJson(MetagameConfig::Get()), ToJson(MetagameConfig::Default));
    EXPECT_EQ(MetagameConfig::Default.MaxConnectionTries, 5);
    EXPECT_FALSE(MetagameConfig::Default.HealthCheckEnabled);

    ASSERT_TRUE(remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"MetagameConfig": {"MaxConnectionTries": 3}})"));
    // The expectation is the whole default with one field changed, so a partial object that reset
    // its unnamed fields to zero would fail the comparison.
    JsonValue expected = ToJson(MetagameConfig::Default);
    expected.Set("MaxConnectionTries", 3);
    EXPECT_EQ(ToJson(MetagameConfig::Get()), expected) << "only what the key names moves away from the default";
}

TEST_F(Environments, TheProductionAddressIsTheDeploymentsSettingUntilTheConfigurationMovesIt) {
    Settings::Override("metagame", R"({"environment": "Production"})");
    EXPECT_EQ(Url::FromSettings().Value(), "connector.karvex.example:3250");
    Settings::Override("metagame", R"({"production": {"connector": "deployed.karvex.example:3250"}})");
    EXPECT_EQ(Url::FromSettings().Value(), "deployed.karvex.example:3250");
    EXPECT_EQ(EnvironmentChooser::GetBackendUrl().Value(), "deployed.karvex.example:3250");
}

TEST_F(Environments, SocketsUseTheShippedCertificatesOnlyInProductionAndGoWithTheirFactory) {
    StandIn server(*this);
    auto& factory = Spawn<ConnectorsFactory>(R"({"ConnectorsFactory": {}})");
    EXPECT_EQ(factory.CertificateName(), std::nullopt) << "the stand-in is reached as the local environment";
    Settings::Override("metagame", R"({"environment": "Production"})");
    EXPECT_EQ(factory.CertificateName(), "cert_bundle.crt");
    Settings::Override("metagame", R"({"environment": "Local"})");

    const auto game = factory.NewClient(server.SocketAddress());
    const auto match = factory.NewClient(server.SocketAddress());
    for (const auto& socket : {game, match}) socket->Connect(nullptr);
    // Both sockets must really be connected first, otherwise the later checks that they are not
    // connected would pass without proving anything.
    ASSERT_TRUE(StepUntil([&] { return game->IsConnected() && match->IsConnected(); }));
    factory.SafeDisposeClient(*match);
    EXPECT_FALSE(match->IsConnected());

    DestroyImmediate(factory.GetSceneObject());
    EXPECT_FALSE(game->IsConnected()) << "every socket that the factory made goes with it";
}

}  // namespace
}  // namespace karvex::metagame
