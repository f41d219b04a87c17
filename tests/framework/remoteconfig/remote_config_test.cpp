#include <gmock/gmock.h>

#include "base/numbers.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/application.h"
#include "framework/platform/config/platform_remote_config.h"
#include "framework/remoteconfig/ab_test.h"
#include "framework/remoteconfig/typed_config.h"
#include "support/framework/logged_events.h"
#include "support/framework/stand_in.h"

namespace karvex::remoteconfig {
namespace {

using backend::Reply;
using testing::ElementsAre;

struct Missions : ClientConfig<Missions, "Missions"> {
    bool Enabled = false;
    int Limit = 3;

    void Describe(Fields& fields) {
        fields("Enabled", Enabled);
        fields("Limit", Limit);
    }
};

class ClientConfiguration : public EngineTest {
protected:
    void Serve(const char* document) {
        server.WithWorld([&](backend::World& world) { world.clientConfig = JsonValue::Parse(document); });
    }

    void Launch() {
        server.PointGameAtIt();
        RemoteConfig::Changed().Subscribe(
            [this] { events.push_back("changed to " + std::to_string(Missions::Get().Limit)); });
        RemoteConfig::ConfigUnchanged().Subscribe([this] { events.push_back("unchanged"); });
        RemoteConfig::DownloadFailed().Subscribe([this] { events.push_back("failed"); });
        Engine::Current().Start();
        server.Run(0.5F);
    }

    void ResumeAfter(double seconds) {
        Application::SetPaused(true);
        Clock().Advance(seconds);
        Application::SetPaused(false);
        server.Run(0.5F);
    }

    StandIn server{*this};
    std::vector<std::string> events;
};

TEST_F(ClientConfiguration, AnOfflineFirstLaunchServesDefaults) {
    server.SetReachable(false);
    Launch();
    EXPECT_EQ(Missions::Get().Limit, 3);
    EXPECT_TRUE(RemoteConfig::Section("Missions").IsNull());
    EXPECT_THAT(events, ElementsAre("failed"));
}

TEST_F(ClientConfiguration, AServedValueTakesEffectAndSurvivesAnOfflineRelaunch) {
    Serve(R"({"Missions": {"Limit": 5}})");
    Launch();
    EXPECT_THAT(events, ElementsAre("changed to 5"));
    const backend::Request request = server.Requests("/config").at(0);
    EXPECT_EQ(request.query["lib_v"].AsString(), "2.1.0");
    EXPECT_TRUE(request.headers["authorization"].AsString().starts_with("Basic "));

    server.SetReachable(false);
    Relaunch();
    Launch();
    EXPECT_EQ(Missions::Get().Limit, 5);
}

TEST_F(ClientConfiguration, TheNativeLibraryIsGivenEachNewDocumentAndTheCachedOneAtStart) {
    using platform::config::RemoteConfigWrapper;
    Serve(R"({"Missions": {"Limit": 5}})");
    Launch();
    ASSERT_TRUE(RemoteConfigWrapper::IsInitialized());
    EXPECT_EQ(JsonValue::Parse(RemoteConfigWrapper::Data())["Missions"]["Limit"].AsInt(), 5);

    server.SetReachable(false);
    Relaunch();
    Launch();
    EXPECT_EQ(JsonValue::Parse(RemoteConfigWrapper::Data())["Missions"]["Limit"].AsInt(), 5);
}

TEST_F(ClientConfiguration, IsFetchedAgainOnResumeOnlyAfter660Seconds) {
    Launch();
    ResumeAfter(659);
    EXPECT_EQ(server.Requests("/config").size(), 1U);
    ResumeAfter(1);
    EXPECT_EQ(server.Requests("/config").size(), 2U);
    EXPECT_THAT(events, ElementsAre("changed to 3", "unchanged"));
}

TEST_F(ClientConfiguration, MalformedAndMistypedDocumentsLeaveTheLastGoodValues) {
    Preferences::SetString("RemoteConfig.CacheData", R"({"Missions": {"Lim)");
    EXPECT_EQ(Missions::Get().Limit, 3);
    Serve(R"({"Missions": {"Limit": 5}})");
    Launch();

    server.Script("GET /config", Reply::Answer("<html>Sign in to use this network</html>").Times(1));
    ResumeAfter(700);
    EXPECT_EQ(RemoteConfig::Get<Missions>("Missions").Limit, 5);
    server.Script("GET /config", Reply::Answer(JsonValue::Parse(R"(["Missions"])")).Times(1));
    ResumeAfter(700);
    EXPECT_EQ(RemoteConfig::Get<Missions>("Missions").Limit, 5);

    Serve(R"({"Missions": {"Limit": "many", "Enabled": true}})");
    ResumeAfter(700);
    EXPECT_THAT(events, ElementsAre("changed to 5", "failed", "failed", "changed to 5"));
    EXPECT_TRUE(Missions::Get().Enabled);
}

// A later document lays its members over what the earlier left; two keys of one record type keep theirs apart.
TEST_F(ClientConfiguration, AKeysRecordKeepsWhatALaterDocumentLeavesOutAndNoOtherKeysMembers) {
    const RemoteConfigFactory<Missions> daily("DailyMissions");
    const RemoteConfigFactory<Missions> weekly("WeeklyMissions");
    RemoteConfig::UpdateLocalConfig(R"({"DailyMissions": {"Enabled": true, "Limit": 5}, "WeeklyMissions": {}})");
    RemoteConfig::UpdateLocalConfig(R"({"DailyMissions": {"Enabled": false}, "WeeklyMissions": {"Limit": 1}})");
    EXPECT_FALSE(daily.Get().Enabled);
    EXPECT_EQ(daily.Get().Limit, 5);
    EXPECT_FALSE(weekly.Get().Enabled);
    EXPECT_EQ(weekly.Get().Limit, 1);
}

// A read is kept until the document changes, a missing key's default included; without a document nothing is kept.
TEST_F(ClientConfiguration, AReadKeyIsKeptUntilTheDocumentChanges) {
    Missions eight;
    eight.Limit = 8;
    Missions nine;
    nine.Limit = 9;
    EXPECT_EQ(RemoteConfig::Get("Missions", eight).Limit, 8);
    EXPECT_EQ(RemoteConfig::Get("Missions", nine).Limit, 9) << "no document, so nothing kept";

    RemoteConfig::UpdateLocalConfig(R"({"Other": {}})");
    EXPECT_EQ(RemoteConfig::Get("Missions", eight).Limit, 8);
    EXPECT_EQ(RemoteConfig::Get("Missions", nine).Limit, 8) << "the missing key's default is kept";

    RemoteConfig::UpdateLocalConfig(R"({"Missions": {"Enabled": true}})");
    const Missions read = RemoteConfig::Get("Missions", nine);
    EXPECT_EQ(read.Limit, 9) << "laid over the default";
    EXPECT_TRUE(read.Enabled);
    EXPECT_EQ(RemoteConfig::Get<Missions>("Missions").Limit, 9);
}

// Each added set is kept by reference: its contents at the time of the query count, and the same set counts once.
TEST_F(ClientConfiguration, AddedQuerySetsCountOnceEachWithTheirCurrentContents) {
    const auto first = std::make_shared<net::NameValueCollection>(net::NameValueCollection{{"abt[x]", {"3"}}});
    const auto second = std::make_shared<net::NameValueCollection>(net::NameValueCollection{{"abt[x]", {"3"}}});
    RemoteConfig::AddCustomParameters(first);
    RemoteConfig::AddCustomParameters(first);
    RemoteConfig::AddCustomParameters(second);
    RemoteConfig::AddCustomParameters(nullptr);
    RemoteConfig::AddCustomParameters(std::make_shared<net::NameValueCollection>());
    EXPECT_THAT(RemoteConfig::GetQueryParameters()["abt[x]"], ElementsAre("3", "3"));

    (*first)["abt[y]"] = {"1"};
    EXPECT_THAT(RemoteConfig::GetQueryParameters()["abt[y]"], ElementsAre("1"));
}

// The service is told the build's platform, whatever device the game runs on.
TEST_F(ClientConfiguration, TheQueryNamesTheAndroidPlatformOnEveryDevice) {
    Settings::Override("device", R"({"platform": "ios"})");
    EXPECT_THAT(RemoteConfig::GetQueryParameters()["platform"], ElementsAre("android"));
}

TEST_F(ClientConfiguration, ForcingAnUpdateDropsTheAnswerUnderWay) {
    server.Script("GET /config", Reply::Answer(JsonValue::Parse(R"({"Missions": {"Limit": 9}})")).Times(1));
    Serve(R"({"Missions": {"Limit": 5}})");
    int started = 0;
    RemoteConfig::DownloadStarted().Subscribe([&] { ++started; });
    RemoteConfig::Initialize();
    Step();
    ASSERT_EQ(started, 1);
    RemoteConfig::ForceUpdate();
    Launch();
    EXPECT_THAT(events, ElementsAre("changed to 5"));
    EXPECT_EQ(started, 2);
    EXPECT_EQ(server.Requests("/config").size(), 2U);
}

// Initialization only chooses the client: the first download waits for the module's start, before its first frame,
// and so carries what the modules started beside it add to the query.
TEST_F(ClientConfiguration, TheFirstDownloadStartsWithTheModuleNotWithItsInitialization) {
    Serve(R"({"Missions": {"Limit": 5}})");
    int started = 0;
    RemoteConfig::DownloadStarted().Subscribe([&] { ++started; });
    RemoteConfig::Initialize();
    EXPECT_TRUE(RemoteConfig::Initialized());
    EXPECT_EQ(started, 0);
    RemoteConfig::AddCustomParameters(
        std::make_shared<net::NameValueCollection>(net::NameValueCollection{{"abt[x]", {"3"}}}));
    Launch();
    EXPECT_EQ(started, 1);
    EXPECT_THAT(events, ElementsAre("changed to 5"));
    EXPECT_EQ(server.Requests("/config").at(0).query["abt[x]"].AsString(), "3");
}

// A key read before initialization makes the module; an initialization that brings its own client makes it anew, so
// what the early read kept is read again, and the downloads go through that client.
TEST_F(ClientConfiguration, AnInitializationWithItsOwnClientStartsAFreshModule) {
    Preferences::SetString("RemoteConfig.CacheData", R"({"Missions": {"Limit": 4}})");
    EXPECT_EQ(RemoteConfig::Get<Missions>("Missions").Limit, 4);
    RemoteConfig::Kept<Missions>("Missions")->Limit = 8;
    EXPECT_EQ(RemoteConfig::Get<Missions>("Missions").Limit, 8);

    std::vector<std::string> asked;
    RemoteConfig::Initialize([&](const net::SecureNetworking::Call& call, DownloadCallback onDone) {
        asked.push_back(call.path);
        onDone(true, R"({"Missions": {"Limit": 6}})");
    });
    EXPECT_EQ(RemoteConfig::Kept<Missions>("Missions"), nullptr);
    EXPECT_EQ(RemoteConfig::Get<Missions>("Missions").Limit, 4);
    Launch();
    EXPECT_THAT(asked, ElementsAre("/config"));
    EXPECT_EQ(RemoteConfig::Get<Missions>("Missions").Limit, 6);
    EXPECT_TRUE(server.Requests("/config").empty());
}

TEST_F(ClientConfiguration, ExperimentsAreAttributedOnceAndReportedBack) {
    Serve(
        R"({"VornABTests": {"tests": [{"name": "x", "version": 3}, {"name": "old", "version": 1, "state": "finished"}]}})");
    Launch();
    Relaunch();
    ABTest::DisableNewTests();
    Serve(R"({"VornABTests": {"tests": [{"name": "x", "version": 3}, {"name": "late", "group": "B", "version": 2}]}})");
    Launch();

    const auto requests = server.Requests("/config");
    ASSERT_EQ(requests.size(), 3U) << "withdrawing from a test downloads again";
    EXPECT_EQ(requests[1].query["abt[x]"].AsString(), "3");
    EXPECT_FALSE(requests[1].query.Contains("abt[old]"));
    EXPECT_EQ(requests[2].query["abt[late]"].AsString(), "-2");

    const auto attributions = analytics::LoggedEvents("ABTestAttribution");
    EXPECT_EQ(std::ranges::count(attributions, "x",
                                 [](const JsonValue& event) { return event["parameters"]["name"].AsString(); }),
              1);
    EXPECT_EQ(attributions.at(0)["parameters"]["group"].AsString(), "(undef)");
}

// A device that reports a test burned is out of it: the stand-in serves it neither the test nor the group's values.
TEST_F(ClientConfiguration, AWithdrawnPlayerIsServedNoGroupOfTheTest) {
    Serve(R"({"Missions": {"Limit": 3}})");
    Launch();
    Relaunch();
    ABTest::DisableNewTests();
    server.WithWorld([](backend::World& world) {
        world.experiments = JsonValue::Parse(
            R"({"scope": {"version": 3, "groups": [{"name": "B", "share": 100, "config": {"Missions": {"Limit": 7}}}]}})");
    });
    Launch();

    const auto requests = server.Requests("/config");
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[2].query["abt[scope]"].AsString(), "-3");
    EXPECT_EQ(Missions::Get().Limit, 3);
    EXPECT_TRUE(ABTest::GetTests().empty());
    EXPECT_THAT(events, ElementsAre("changed to 3", "changed to 7", "changed to 3"));
}

// A withdrawal goes out with the next report; a saver of the host's whose list differs from the one last saved is
// reported at once, with a download of its own.
TEST_F(ClientConfiguration, WithdrawnAndSavedExperimentsAreReported) {
    struct Saver final : ITestSerializer {
        void Save(const std::vector<remoteconfig::Test>& tests) override { saved = tests; }
        std::vector<remoteconfig::Test> Load() override { return {{.name = "x", .version = 3}}; }
        void Clear() override {}
        std::vector<remoteconfig::Test> saved;
    };
    Launch();
    ABTest::DisableSpecificTest("prices");
    Serve(R"({"VornABTests": {"tests": [{"name": "x", "version": 3}]}})");
    ResumeAfter(700);
    ASSERT_EQ(server.Requests("/config").size(), 2U);
    ABTest::RegisterTestSaver(std::make_shared<Saver>());
    server.Run(0.5F);
    const auto requests = server.Requests("/config");
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[2].query["abt[prices]"].AsString(), "-1");

    // The hash of a list, in any order: the text of its tests sorted by name, hashed two code units at a time.
    EXPECT_EQ(ABTest::HashOf({{.name = "b", .group = "G", .version = -2}, {.name = "a", .version = 1}}), -947628109);
    EXPECT_EQ(ABTest::HashOf({{.name = "\u00E9", .group = "x", .version = 3}}), -475882575);
    EXPECT_EQ(ABTest::HashOf({}), 371857150);
}

// Parts given at the first initialization are not installed; a later one replaces all three, each left out being the
// default, and the module then merges, attributes and reports through them alone.
TEST_F(ClientConfiguration, ALaterInitializationReplacesTheParts) {
    struct Parts final : IConfig, ITestSerializer, IAnalyticsLogger {
        Config& Get() override { return config; }
        Signal<>& Update() override { return update; }
        void AddCustomParameters(std::shared_ptr<const net::NameValueCollection> parameters, bool) override {
            reported.push_back(*parameters);
        }
        void Save(const std::vector<remoteconfig::Test>& tests) override { saved = tests; }
        std::vector<remoteconfig::Test> Load() override { return saved; }
        void Clear() override {}
        void LogEvent(std::string_view eventId, const analytics::Parameters& parameters) override {
            logged.push_back(std::string(eventId) + " " + parameters.at("version").Text().value_or(""));
        }

        Config config{.tests = std::vector<remoteconfig::Test>{{.name = "x", .version = 4}}};
        Signal<> update;
        std::vector<net::NameValueCollection> reported;
        std::vector<remoteconfig::Test> saved{{.name = "y", .version = 2}};
        std::vector<std::string> logged;
    };
    const auto parts = std::make_shared<Parts>();
    ABTest::Initialize(parts, parts, parts);
    EXPECT_TRUE(parts->reported.empty()) << "the first call installs the defaults";
    Launch();
    EXPECT_TRUE(parts->reported.empty()) << "the start's own call keeps the defaults";

    ABTest::Initialize(parts, parts, parts);
    ASSERT_EQ(parts->reported.size(), 1U);
    EXPECT_THAT(parts->reported[0]["abt[y]"], ElementsAre("2"));

    ABTest::DisableNewTests();
    parts->update();
    EXPECT_THAT(parts->saved, ElementsAre(testing::Field(&remoteconfig::Test::name, "y"),
                                          testing::Field(&remoteconfig::Test::version, -4)));
    EXPECT_THAT(parts->logged, ElementsAre("ABTestAttribution 2"));
    EXPECT_THAT(parts->reported.back()["abt[x]"], ElementsAre("-4"));
    EXPECT_EQ(parts->config.tests->at(0).version, -4) << "the burn reaches the configuration's own record";

    // With the default logger an attribution goes to analytics once per test, version and group.
    DefaultLogger logger;
    logger.LogEvent("ABTestAttribution", {{"name", "z"}, {"version", 1}, {"group", "A"}});
    logger.LogEvent("ABTestAttribution", {{"name", "z"}, {"version", 1}, {"group", "A"}});
    EXPECT_EQ(std::ranges::count(analytics::LoggedEvents("ABTestAttribution"), "z",
                                 [](const JsonValue& event) { return event["parameters"]["name"].AsString(); }),
              1);
    EXPECT_TRUE(Preferences::HasKey("ABTestLogEventABTestAttributionz1A"));
}

struct Bounty : BackendConfig<Bounty, "bounty"> {
    int Amount = 10;

    void Describe(Fields& fields) { fields("amount", Amount); }
};

struct Tally : BackendConfig<Tally, "tally"> {
    int Amount = 1;

    void Describe(Fields& fields) { fields("amount", Amount); }
};

// A key reads the record published under it only when it is of the key's kind; otherwise, and without one, it reads
// a record made afresh, whatever was read before.
using ServerSections = EngineTest;

TEST_F(ServerSections, AKeyReadsItsOwnKindOfRecordOrDefaults) {
    auto bounty = std::make_shared<Bounty>();
    bounty->Amount = 25;
    BackendSections::Publish({{"bounty", bounty}});
    EXPECT_EQ(Bounty::Get().Amount, 25);
    BackendSections::Publish({{"bounty", std::make_shared<Tally>()}});
    EXPECT_EQ(Bounty::Get().Amount, 10);
    BackendSections::Publish({{"bounty", bounty}});
    BackendSections::Publish({{"bounty", nullptr}});
    EXPECT_EQ(Bounty::Get().Amount, 10);
    EXPECT_EQ(BackendSections::Find("bounty"), nullptr);
}

// A record that says nothing else differs from another when any described value does.
TEST(ServerSectionRecords, DifferWhenADescribedValueDoes) {
    Bounty held;
    Bounty same;
    Bounty other;
    other.Amount = 11;
    EXPECT_FALSE(held.IsDifferent(&same));
    EXPECT_TRUE(held.IsDifferent(&other));
    EXPECT_TRUE(held.IsDifferent(nullptr));
    const Tally tally;
    EXPECT_TRUE(held.IsDifferent(&tally));
}

}  // namespace
}  // namespace karvex::remoteconfig
