#include "game/app/services/routine_runner.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/remoteconfig/apple_test.h"
#include "game/remoteconfig/backend_configs.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/remoteconfig/player_segmentation.h"
#include "game/store/bundle/new_player_bundle_service.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "support/game/connection_fixture.h"

namespace karvex::remoteconfig {
namespace {

using backend::Reply;
using ServerConfiguration = metagame::ConnectionTest;

TEST_F(ServerConfiguration, IsRetriedWithBackOffThenCachedWhole) {
    server.WithWorld([](backend::World& world) {
        world.backendConfig =
            JsonValue::Parse(R"({"forcePinDisableRemoteConfig": {"forceDisablePvpPin": true}, "unclaimed": 7,
            "VornABTests": {"tests": [{"name": "b", "group": "1"}, {"name": "noGroup"}, {"name": "a", "group": "2"}]}})");
    });
    server.Script("metagame.retrieveRemoteConfigHandler.getRemoteConfig", Reply::Refuse("KVX-500").Times(3));
    app::RoutineRunner runner;
    BackendRemoteConfig config(*client, *client, runner);
    Connect();
    server.Run(13.5F);  // the retries wait 2, 4 and 8 s
    EXPECT_FALSE(config.IsFetched() || ForcePinDisableRemoteConfig::Get().PvpPinOverride);
    server.Run(2);
    EXPECT_TRUE(config.IsFetched() && ForcePinDisableRemoteConfig::Get().PvpPinOverride);
    EXPECT_EQ(AbTestConfig::Get().Tests, (std::vector<AbTestConfig::Test>{{"a", "2"}, {"b", "1"}}));

    int calls = 0;
    config.SubscribeChanged(host.Get(), [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "a late subscriber is called at once";

    LaunchAgain();
    const BackendRemoteConfig offline(*client, *client, runner);
    EXPECT_TRUE(ForcePinDisableRemoteConfig::Get().PvpPinOverride);
    EXPECT_EQ(BackendSections::Section("unclaimed").AsInt(), 7);
}

// The sections go by the members of the server's answer, which are not always the names of their records.
TEST_F(ServerConfiguration, SectionsAreReadUnderTheMembersOfTheAnswer) {
    struct Case {
        std::string_view member, configKey, section;
        std::function<bool()> isRead;
    };
    const std::vector<Case> cases = {
        {"newPlayerBundle", store::NewPlayerBundleConfig::ConfigKey, R"({"enabled": true, "triggerAfterMission": 9})",
         [] { return store::NewPlayerBundleConfig::Get().TriggerAfterMission == 9; }},
        {"premiumPlus", subscriptions::PremiumPlusPopupConfig::ConfigKey, R"({"freeEnergyRefillsPerPeriod": 9})",
         [] { return subscriptions::PremiumPlusPopupConfig::Get().FreeEnergyRefillsPerPeriod == 9; }},
        {"androidSubscriptionPrice", subscriptions::AndroidSubscriptionPriceConfig::ConfigKey,
         R"({"enabled": true, "weeklyPremiumPriceTier": 9})",
         [] { return subscriptions::AndroidSubscriptionPriceConfig::Get().WeeklyPremiumPriceTier == 9; }},
        {"shardsAndTicketsInStore", store::ShardsAndTicketsInStoreConfig::ConfigKey, R"({"enabled": true})",
         [] { return store::ShardsAndTicketsInStoreConfig::Get().Enabled; }},
        {"squadWarsLiveEventConfig", clans::SquadWarsLiveEventConfig::ConfigKey, R"({"hasUnlocked": true})",
         [] { return clans::SquadWarsLiveEventConfig::Get().HasUnlocked; }},
        {"hit-list", challenges::hitlist::HitListRemoteConfig::ConfigKey,
         R"({"enabled": true, "refreshTime": "09:00"})",
         [] { return challenges::hitlist::HitListRemoteConfig::Get().RefreshTime == "09:00"; }},
    };
    server.WithWorld([&](backend::World& world) {
        for (const Case& row : cases) {
            EXPECT_FALSE(world.backendConfig[row.member].IsNull()) << "the stand-in serves " << row.member;
            world.backendConfig.Set(std::string(row.member), JsonValue::Parse(row.section));
        }
    });
    app::RoutineRunner runner;
    BackendRemoteConfig config(*client, *client, runner);
    for (const Case& row : cases) EXPECT_FALSE(row.isRead()) << row.member << " before the fetch";
    Connect();
    server.Run(1);
    ASSERT_TRUE(config.IsFetched());
    for (const Case& row : cases) {
        EXPECT_EQ(row.configKey, row.member);
        EXPECT_TRUE(row.isRead()) << row.member;
    }
}

constexpr const char* SegmentationRoute = "metagame.segmentationHandler.getSegmentation";

TEST_F(ServerConfiguration, SegmentsAreAskedForAfterEachConnectionAndKeptOverAFailure) {
    server.Script(SegmentationRoute, Reply::Answer(JsonValue::Parse(R"({"segmentation": [{"id": "veteran"}]})")));
    PlayerSegmentationService service(*client, *client);
    // As the services manager tells its services of the connection.
    client->ExecuteOnConnect([&] { service.OnMetagameConnectOnce(); });
    client->Disconnected.Subscribe(host.Get(), [&] { service.OnMetagameDisconnect(); });
    int retrieved = 0;
    service.PlayerSegmentationRetrieved.Subscribe(host.Get(), [&] { ++retrieved; });
    EXPECT_FALSE(service.PlayerSegmentation().segments);
    Connect();
    server.Run(1);
    EXPECT_EQ(server.Requests(SegmentationRoute).size(), 1U) << "the start-up fetch serves the first connection";
    EXPECT_EQ(retrieved, 1);
    server.Script(SegmentationRoute, Reply::Refuse("KVX-500"));
    server.DropConnections();
    server.Run(2);
    EXPECT_EQ(server.Requests(SegmentationRoute).size(), 2U);
    EXPECT_EQ(retrieved, 1) << "a refused fetch announces nothing";
    EXPECT_EQ(service.PlayerSegmentation().segments.value().at(0).id, "veteran");
}

TEST_F(ServerConfiguration, SegmentsAreFetchedOneRequestAtATime) {
    server.Script(SegmentationRoute, Reply::Answer(JsonValue::Parse(R"({"user_properties": {"dsi": 3, "pu": true}})")));
    PlayerSegmentationDataFetcher fetcher(*client);
    int succeeded = 0;
    fetcher.FetchSucceeded.Subscribe(host.Get(), [&] { ++succeeded; });
    Connect();
    fetcher.Fetch();
    fetcher.Fetch();
    EXPECT_FALSE(fetcher.IsDataFetched());
    server.Run(1);
    EXPECT_EQ(server.Requests(SegmentationRoute).size(), 1U);
    EXPECT_EQ(succeeded, 1);
    ASSERT_TRUE(fetcher.IsDataFetched());
    EXPECT_FALSE(fetcher.GetPlayerSegmentation()->segments) << "no segmentation member, no segments";
    EXPECT_EQ(fetcher.GetPlayerSegmentation()->userProperties.value().dsi, 3);
    fetcher.Dispose();
    EXPECT_FALSE(fetcher.IsDataFetched());
}

using Switches = EngineTest;

TEST_F(Switches, ObjectsFollowTheirKeys) {
    RemoteConfig::UpdateLocalConfig(R"({"Reload": {"animated": false}})");
    SceneObject& root = Spawn(R"json({
        "AppleTestEnabler": {"_object": "Plain", "invertSetActive": true},
        "ABReload": {"Off": "Arms.SetActive(false)"},
        "children": {"Plain": {}, "Arms": {}}})json");
    const auto isShown = [&](const char* name) {
        return root.GetTransform().Find(name)->GetSceneObject().ActiveSelf();
    };
    EXPECT_TRUE(isShown("Plain"));
    EXPECT_FALSE(isShown("Arms"));
    RemoteConfig::UpdateLocalConfig(R"({"AppleTest": {"Enabled": true}})");
    EXPECT_FALSE(isShown("Plain"));
}

}  // namespace
}  // namespace karvex::remoteconfig
