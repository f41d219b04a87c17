/*
 * Drives the fetching and publishing of the server's configuration against a scripted server, and
 * the switches on scene objects against a local document. The server tests set the world or script
 * the replies, construct the object under test, call Connect and then let server.Run pass the
 * seconds in which requests and retries happen. Sections are read back through the static Get of
 * their record or through BackendSections. The order matters: the replies have to be in place
 * before the request they answer, and nothing is expected to have arrived before the server has
 * run.
 */
#include "framework/remoteconfig/backend_sections.h"
#include "game/app/app.h"
#include "game/app/services/routine_runner.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/economy/currency/currency_multiplier_config.h"
#include "game/remoteconfig/apple_test.h"
#include "game/remoteconfig/backend_configs.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/remoteconfig/backend_remote_config_payload.h"
#include "game/remoteconfig/player_segmentation.h"
#include "game/store/bundle/new_player_bundle_service.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/subscriptions/state/premium_plus_perks.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "support/game/connection_fixture.h"

namespace karvex::remoteconfig {
namespace {

using backend::Reply;
using ServerConfiguration = metagame::ConnectionTest;

// Three refusals put waits of 2 + 4 + 8 = 14 s before the fourth attempt. At 13.5 s that attempt
// is still to come, and at 15.5 s its answer has been read, so the two runs bracket the last
// retry.
TEST_F(ServerConfiguration, IsRetriedWithBackOffThenCachedWhole) {
    server.WithWorld([](backend::World& world) {
        // The test list is out of order and one of its entries has no group. It is published with
        // a before b and without the incomplete entry, so b, noGroup, a becomes {a, 2}, {b, 1}.
        // The plain number under unclaimed does not keep the other members from being read.
        world.backendConfig =
            JsonValue::Parse(R"({"forcePinDisableRemoteConfig": {"forceDisablePvpPin": true}, "unclaimed": 7,
            "VornABTests": {"tests": [{"name": "b", "group": "1"}, {"name": "noGroup"}, {"name": "a", "group": "2"}]}})");
    });
    // The refusal is used up after three requests, and the fourth gets the configuration set in
    // the world above.
    server.Script("metagame.retrieveRemoteConfigHandler.getRemoteConfig", Reply::Refuse("KVX-500").Times(3));
    app::RoutineRunner runner("backend-remote-config");
    BackendRemoteConfig config(*client, *client, runner);
    EXPECT_FALSE(config.LoadCache()) << "nothing is kept on a fresh installation";
    Connect();
    server.Run(13.5F);  // the retries wait 2, 4 and 8 s
    // Neither half may hold yet: a refused fetch leaves the pin record at its default as well as
    // the fetched flag unset.
    EXPECT_FALSE(config.IsFetched() || ForcePinDisableRemoteConfig::Get().PvpPinOverride);
    server.Run(2);
    EXPECT_TRUE(config.IsFetched() && ForcePinDisableRemoteConfig::Get().PvpPinOverride);
    EXPECT_EQ(AbTestConfig::Get().Tests, (std::vector<AbTestConfig::Test>{{"a", "2"}, {"b", "1"}}));

    int calls = 0;
    config.SubscribeChanged(host.Get(), [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "a late subscriber is called at once";

    // There is no Connect after this launch, so what is published has to come from what the first
    // launch stored. IsFetched stays false because it tells of an answer in this run, not of a
    // loaded cache.
    LaunchAgain();
    BackendRemoteConfig offline(*client, *client, runner);
    EXPECT_FALSE(offline.IsFetched());
    EXPECT_TRUE(ForcePinDisableRemoteConfig::Get().PvpPinOverride) << "served from the cache before any connection";
    EXPECT_EQ(AbTestConfig::Get().Tests.size(), 2U);
    EXPECT_TRUE(offline.LoadCache()->forcePinDisableRemoteConfig.has_value());
}

// Each section is read from its member of the server's answer and its record published under the record's key, which
// is not always the member's name.
TEST_F(ServerConfiguration, SectionsAreReadFromTheirMembersAndPublishedUnderTheirKeys) {
    // The views point at string literals, so a row owns no text. isRead looks for a value that the
    // row's section sets and the default lacks, for example 9 for triggerAfterMission.
    struct Case {
        std::string_view member, key, section;
        std::function<bool()> isRead;
    };
    const std::vector<Case> cases = {
        {"newPlayerBundle", "NewPlayerBundleConfig", R"({"enabled": true, "triggerAfterMission": 9})",
         [] { return store::NewPlayerBundleConfig::Get().TriggerAfterMission == 9; }},
        {"premiumPlus", "PremiumPlusPopupConfig", R"({"freeEnergyRefillsPerPeriod": 9})",
         [] { return subscriptions::PremiumPlusPopupConfig::Get().FreeEnergyRefillsPerPeriod == 9; }},
        {"androidSubscriptionPrice", "AndroidSubscriptionPriceConfig",
         R"({"enabled": true, "weeklyPremiumPriceTier": 9})",
         [] { return subscriptions::AndroidSubscriptionPriceConfig::Get().WeeklyPremiumPriceTier == 9; }},
        {"shardsAndTicketsInStore", "ShardsAndTicketsInStoreConfig", R"({"enabled": true})",
         [] { return store::ShardsAndTicketsInStoreConfig::Get().Enabled; }},
        {"squadWarsLiveEventConfig", "SquadWarsLiveEventConfig", R"({"hasUnlocked": true})",
         [] { return clans::SquadWarsLiveEventConfig::Get().HasUnlocked; }},
        {"hitList", "hit-list", R"({"enabled": true, "refreshTime": "09:00"})",
         [] { return challenges::hitlist::HitListRemoteConfig::Get().RefreshTime == "09:00"; }},
        {"currencyMultiplier", "currencyMultiplier",
         R"({"enabled": true, "featuresEnabled": [{"featureName": "modBoxes"}], "regionCurrency": true,
             "patentCurrency": true, "celebratoryRegion": true, "celebratoryPatent": true})",
         [] {
             using Config = economy::CurrencyMultiplierRemoteConfig;
             // The flags are joined in one condition, so a single one left unread fails the row.
             // The feature arrives as text inside a list of objects and is asked for by enum
             // value, so the name modBoxes has to map to Feature::modBoxes.
             const Config& config = Config::Get();
             return config.Enabled && config.IsFeatureEnabled(Config::Feature::modBoxes) && config.RegionCurrency &&
                    config.PatentCurrency && config.CelebratoryRegion && config.CelebratoryPatent;
         }},
    };
    server.WithWorld([&](backend::World& world) {
        for (const Case& row : cases) {
            // A row has to replace a member the world already serves. Without this check a
            // misspelt name would simply be added as a new member.
            EXPECT_FALSE(world.backendConfig[row.member].IsNull()) << "the stand-in serves " << row.member;
            world.backendConfig.Set(std::string(row.member), JsonValue::Parse(row.section));
        }
    });
    app::RoutineRunner runner("backend-remote-config");
    BackendRemoteConfig config(*client, *client, runner);
    // If a default already satisfied the predicate, the check after the fetch would prove nothing.
    // It runs with config already constructed, so anything published at construction is covered
    // too.
    for (const Case& row : cases) EXPECT_FALSE(row.isRead()) << row.member << " before the fetch";
    Connect();
    server.Run(1);
    ASSERT_TRUE(config.IsFetched());
    for (const Case& row : cases) {
        // The key is looked up apart from the value, because the two names can differ: the member
        // hitList has to be found as hit-list.
        EXPECT_TRUE(BackendSections::Find(row.key)) << row.key;
        EXPECT_TRUE(row.isRead()) << row.member;
    }
    EXPECT_FALSE(BackendSections::Find("liveEventsMapPinConfig")) << "read, but never published";
    EXPECT_FALSE(BackendSections::Find("HamnburgerMenuRemoteConfig")) << "no section is published under its key";
}

// A section that its record's conversion refuses reads as one the server did not send, and holds back none of the
// others.
TEST(ServerConfigurationPayload, ASectionThatDoesNotConvertIsAbsentAndTheOthersStand) {
    // Three kinds of section go in: one that converts, one that is null and one whose pins is a
    // number its conversion refuses. The refusal must not escape from Convert, or the good section
    // would be lost with it.
    const BaseBackendRemoteConfig config =
        FromJson<BackendRemoteConfigPayload>(
            JsonValue::Parse(
                R"({"VornABTests": {"tests": [{"name": "a", "group": "1"}]}, "forcePinDisableRemoteConfig": null,
            "liveEventsMapPinConfig": {"pins": 1}})"))
            .Convert();
    ASSERT_TRUE(config.VornABTests);
    EXPECT_EQ(config.VornABTests->Tests.size(), 1U);
    EXPECT_FALSE(config.forcePinDisableRemoteConfig) << "null is absent";
    const RemoteConfigRecords records = config.Records();
    // Records are counted by key and not by section received: one section was converted here, yet
    // there are 34 entries, and ForcePinDisableRemoteConfig is among them although its section is
    // absent. Adding or removing a published key changes this number.
    EXPECT_EQ(records.size(), 34U) << "every converted section has its key";
    EXPECT_TRUE(records.contains("ForcePinDisableRemoteConfig"));
    EXPECT_FALSE(records.contains("liveEventsMapPinConfig"));

    EXPECT_TRUE(config.IsDifferent(nullptr));
    // The copy shares its section pointers with config, so it counts as the same until one of them
    // is replaced.
    BaseBackendRemoteConfig same = config;
    EXPECT_FALSE(config.IsDifferent(&same));
    // The new list has equal contents but is another object, and that is enough to make it
    // different. The comparison of two AbTestConfig values follows the same rule: a list equals
    // itself but not its copy.
    same.VornABTests = std::make_shared<AbTestConfig>(*config.VornABTests);
    EXPECT_TRUE(config.IsDifferent(&same)) << "experiments are the same only as the same list";
    EXPECT_FALSE(*same.VornABTests == *config.VornABTests);
    EXPECT_TRUE(*config.VornABTests == *config.VornABTests);
    // Both fields have to go into the hash: changing the group from 2 to 3 or the name from a to b
    // gives another value, while an equal test gives the same one.
    const AbTestConfig::Test test{"a", "2"};
    EXPECT_EQ(test.Hash(), (AbTestConfig::Test{"a", "2"}.Hash()));
    EXPECT_NE(test.Hash(), (AbTestConfig::Test{"a", "3"}.Hash()));
    EXPECT_NE(test.Hash(), (AbTestConfig::Test{"b", "2"}.Hash()));
    // The shared list goes back first, so that the difference found below can come from nothing
    // but the pin section, absent in config and present in same.
    same.VornABTests = config.VornABTests;
    auto pins = std::make_shared<ForcePinDisableRemoteConfig>();
    pins->EventsPinOverride = true;
    same.forcePinDisableRemoteConfig = pins;
    EXPECT_TRUE(config.IsDifferent(&same));
}

// The holder of the multiplayer perks follows each delivered configuration until it is finished, and keeps the last
// record it took.
TEST_F(ServerConfiguration, ThePerksHolderFollowsTheServersRecordUntilItIsFinished) {
    // Replaces the whole premiumPlus section in the world. The client learns of it at its next
    // fetch, so a call needs a Connect or FetchConfig after it and then a run of the server.
    const auto serve = [&](const char* perks) {
        server.WithWorld(
            [&](backend::World& world) { world.backendConfig.Set("premiumPlus", JsonValue::Parse(perks)); });
    };
    serve(
        R"({"freeEnergyRefillsPerPeriod": 2, "freeEnergyRefillsCooldownInDays": 7, "energySpeedUpChargeRate": 0.25})");
    app::RoutineRunner runner("backend-remote-config");
    BackendRemoteConfig config(*client, *client, runner);
    // Created before the connection, the holder starts with a default record instead of null, so
    // Config can be read at once.
    subscriptions::PremiumPlusPerks perks(config);
    ASSERT_TRUE(perks.Config());
    EXPECT_EQ(perks.Config()->FreeEnergyRefillsPerPeriod, 0) << "the defaults before the first answer";
    Connect();
    server.Run(1);
    ASSERT_TRUE(config.IsFetched());
    EXPECT_EQ(perks.Config()->FreeEnergyRefillsPerPeriod, 2);
    EXPECT_EQ(perks.Config()->FreeEnergyRefillsCooldownInDays, 7);
    EXPECT_FLOAT_EQ(perks.Config()->EnergySpeedUpChargeRate, 0.25F);

    serve(R"({"freeEnergyRefillsPerPeriod": 3})");
    config.FetchConfig();
    server.Run(1);
    EXPECT_EQ(perks.Config()->FreeEnergyRefillsPerPeriod, 3);

    perks.Finish();
    serve(R"({"freeEnergyRefillsPerPeriod": 5})");
    config.FetchConfig();
    server.Run(1);
    // Proves that the third answer was delivered and published. Without it, the 3 read below could
    // just mean that the fetch had not finished.
    ASSERT_EQ(subscriptions::PremiumPlusPopupConfig::Get().FreeEnergyRefillsPerPeriod, 5);
    EXPECT_EQ(perks.Config()->FreeEnergyRefillsPerPeriod, 3) << "finished, it keeps the record it held";
}

constexpr const char* SegmentationRoute = "metagame.segmentationHandler.getSegmentation";

// One request goes out for each connection: the first after Connect, the second once the dropped
// connection is back. The second is refused, and the segments of the first have to outlive it.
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
    // Two seconds cover the reconnection as well as the fetch that follows it.
    server.Run(2);
    EXPECT_EQ(server.Requests(SegmentationRoute).size(), 2U);
    EXPECT_EQ(retrieved, 1) << "a refused fetch announces nothing";
    // Both value() and at(0) throw when there is nothing to return, so a list cleared by the
    // failure ends the test with an exception instead of an invalid read.
    EXPECT_EQ(service.PlayerSegmentation().segments.value().at(0).id, "veteran");
}

TEST_F(ServerConfiguration, SegmentsAreFetchedOneRequestAtATime) {
    server.Script(SegmentationRoute, Reply::Answer(JsonValue::Parse(R"({"user_properties": {"dsi": 3, "pu": true}})")));
    PlayerSegmentationDataFetcher fetcher(*client);
    int succeeded = 0;
    fetcher.FetchSucceeded.Subscribe(host.Get(), [&] { ++succeeded; });
    Connect();
    fetcher.Fetch();
    // The first request is still open here, since the server has not run. The second call must add
    // neither a request nor another FetchSucceeded.
    fetcher.Fetch();
    EXPECT_FALSE(fetcher.IsDataFetched());
    server.Run(1);
    EXPECT_EQ(server.Requests(SegmentationRoute).size(), 1U);
    EXPECT_EQ(succeeded, 1);
    ASSERT_TRUE(fetcher.IsDataFetched());
    // An answer may carry just one of the two members: user_properties came alone, so the segments
    // stay unset while userProperties has a value.
    EXPECT_FALSE(fetcher.GetPlayerSegmentation()->segments) << "no segmentation member, no segments";
    EXPECT_EQ(fetcher.GetPlayerSegmentation()->userProperties.value().dsi, 3);
    fetcher.Dispose();
    EXPECT_FALSE(fetcher.IsDataFetched());
}

using Switches = EngineTest;

TEST_F(Switches, ObjectsFollowTheirKeys) {
    // This document has no AppleTest section, which counts as switched off, and invertSetActive
    // turns that into a shown Plain. Reload.animated is false, so ABReload runs its Off action and
    // hides Arms.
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
    int changes = 0;
    App::AppleTest().Changed.Subscribe(&root, [&changes] { ++changes; });
    // The switch goes from off to on, so the inverted Plain is hidden without being spawned again
    // and Changed fires once.
    RemoteConfig::UpdateLocalConfig(R"({"AppleTest": {"Enabled": true}})");
    EXPECT_FALSE(isShown("Plain"));
    EXPECT_EQ(changes, 1);
    RemoteConfig::UpdateLocalConfig(R"({"AppleTest": {"Enabled": true}, "Reload": {"animated": true}})");
    EXPECT_EQ(changes, 1) << "a new document with the same switch is no change of it";
}

// A missing key is taken as animated and not as false: the On action hides Arms, and the Off
// action, which would hide Plain, does not run.
TEST_F(Switches, AReloadSwitchWithoutItsKeyRunsTheAnimatedActions) {
    RemoteConfig::UpdateLocalConfig(R"({"AppleTest": {"Enabled": false}})");
    SceneObject& root = Spawn(R"json({
        "ABReload": {"On": "Arms.SetActive(false)", "Off": "Plain.SetActive(false)"},
        "children": {"Plain": {}, "Arms": {}}})json");
    EXPECT_TRUE(root.GetTransform().Find("Plain")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(root.GetTransform().Find("Arms")->GetSceneObject().ActiveSelf());
}

}  // namespace
}  // namespace karvex::remoteconfig
