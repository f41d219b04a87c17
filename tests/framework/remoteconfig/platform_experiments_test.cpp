#include <gmock/gmock.h>

#include "engine/device/preferences.h"
#include "engine/scene/application.h"
#include "framework/platform/abtest/platform_ab_test.h"
#include "framework/platform/config/platform_remote_config.h"
#include "framework/platform/orlenta_platform.h"
#include "support/framework/stand_in.h"

namespace karvex::platform {
namespace {

using testing::ElementsAre;

constexpr const char* UserId = "3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b";

// Each test stands for a case. The tracking post names the segmented ones, "scope" and "old",
// finished or not; the attributions and the download query name the running ones, "scope" and
// "prices".
constexpr const char* Segmented = R"({
    "VornABTests": {"tests": [
        {"name": "scope", "group": "A", "version": 3, "isSegxpExperiment": true},
        {"name": "prices", "version": 1},
        {"name": "old", "version": 2, "state": "finished", "isSegxpExperiment": true}]},
    "SegXPTracking": {"trackingKey": "segxp_id", "trackingValue": "trk-7"}})";

/// Writes each attribution as "name version group [key=value]".
class Attributions final : public IABTestAnalyticsLogger {
public:
    // The parameters are written in the order in which the container yields them, so the expected
    // lines depend on that order too. A value without a text leaves nothing after its "=".
    void LogEvent(std::string_view eventId, const analytics::Parameters& parameters) override {
        std::string line(eventId);
        for (const auto& [name, value] : parameters) line += " " + name + "=" + value.Text().value_or("");
        lines.push_back(line);
    }
    std::vector<std::string> lines;
};

struct PlatformExperiments : EngineTest {
    std::unique_ptr<OrlentaPlatform> Build(ABTestOptions options = {}) {
        server.PointGameAtIt();
        OrlentaPlatformBuilder builder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production));
        builder.WithPlayer(UserId).WithAnalytics("com-brisvale-karvex").WithRemoteConfig().WithABTest(options);
        auto platform = builder.Build();
        // Counted after the platform is built, so the wait ends on a request that goes out while
        // frames are stepped.
        const std::size_t before = server.Requests("GET /config").size();
        EXPECT_TRUE(StepUntil([&] { return server.Requests("GET /config").size() > before; }, 10));
        // A request that has been seen may not have been answered and handled yet; the extra
        // frames let the game take the document in before a test looks at the platform.
        StepFrames(3);
        return platform;
    }

    /// Serves exactly this configuration: the stand-in's own experiments would add their tests to it.
    void Serve(const char* document) {
        server.WithWorld([&](backend::World& world) {
            world.experiments = JsonValue::Object();
            world.clientConfig = JsonValue::Parse(document);
        });
    }

    // The clock moves while the application is paused, so the platform meets the whole gap at once
    // when it resumes. The gap has to be long enough to cause a download, otherwise the wait runs
    // out and the check fails.
    void ResumeAfter(double seconds) {
        const std::size_t before = server.Requests("GET /config").size();
        Application::SetPaused(true);
        Clock().Advance(seconds);
        Application::SetPaused(false);
        EXPECT_TRUE(StepUntil([&] { return server.Requests("GET /config").size() > before; }, 10));
        StepFrames(3);
    }

    StandIn server{*this};
};

TEST_F(PlatformExperiments, SegmentedExperimentsAreAttributedWithTheTrackingIdAndReported) {
    Serve(Segmented);
    auto attributions = std::make_shared<Attributions>();
    const auto platform = Build({.customLogger = attributions});
    ASSERT_TRUE(StepUntil([&] { return !server.Requests("/api/v1/experiments/trackings").empty(); }, 10));

    const auto trackings = server.Requests("/api/v1/experiments/trackings");
    ASSERT_EQ(trackings.size(), 1U);
    EXPECT_EQ(trackings[0].body, JsonValue::Parse(R"({"tracking_id": "trk-7", "experiment_slugs": ["scope", "old"]})"));
    EXPECT_TRUE(trackings[0].headers["orlenta-platform-player-token"].IsNull());
    server.WithWorld([](backend::World& world) {
        EXPECT_EQ(world.records["experimentTrackings"].ValueOr("trk-7"), JsonValue::Parse(R"(["scope", "old"])"));
    });
    // "prices" has no group in the document, which is logged as "(undef)", and it is not
    // segmented, so its line carries no segxp_id.
    EXPECT_THAT(attributions->lines, ElementsAre("ABTestAttribution name=scope version=3 group=A segxp_id=trk-7",
                                                 "ABTestAttribution name=prices version=1 group=(undef)"));
    // The finished test stays in the list, so there are three tests although two were attributed.
    EXPECT_EQ(platform->ABTest()->GetTests().size(), 3U);

    ResumeAfter(700);
    const backend::Request download = server.Requests("GET /config").back();
    EXPECT_EQ(download.query["abt[scope]"].AsString(), "3");
    EXPECT_EQ(download.query["abt[prices]"].AsString(), "1");
    EXPECT_TRUE(download.query["abt[old]"].IsNull()) << "a finished test is not reported";
}

TEST_F(PlatformExperiments, NothingIsTrackedWithoutATrackingValueOrASegmentedTest) {
    std::vector<std::string> posts;
    // The callback receives the posts in place of the server. It writes to posts by reference,
    // which is declared before the platform and therefore outlives it.
    const auto platform =
        Build({.customSegXpTrackingCallback = [&](const std::string&, const std::string& path,
                                                  const std::string& body) { posts.push_back(path + " " + body); }});
    config::RemoteConfig& remote = *platform->RemoteConfig();
    // Each document lacks one thing: a tracking value, a segmented test, any test at all, and the
    // SegXPTracking section.
    for (const char* document : {
             R"({"VornABTests": {"tests": [{"name": "a", "version": 1, "isSegxpExperiment": true}]},
                 "SegXPTracking": {"trackingKey": "k", "trackingValue": ""}})",
             R"({"VornABTests": {"tests": [{"name": "a", "version": 1}]},
                 "SegXPTracking": {"trackingKey": "k", "trackingValue": "v"}})",
             R"({"VornABTests": {"tests": []}, "SegXPTracking": {"trackingValue": "v"}})",
             R"({"VornABTests": {"tests": [{"name": "a", "version": 1, "isSegxpExperiment": true}]}})",
         }) {
        // The update has to succeed, otherwise posts would stay empty because the document was
        // rejected and not because of the tracking rule.
        ASSERT_TRUE(remote.UpdateLocalConfig(document));
    }
    EXPECT_TRUE(posts.empty());
    // The tracking key is left out as well, and the post still goes out: a value and one segmented
    // test are enough.
    remote.UpdateLocalConfig(R"({"VornABTests": {"tests": [{"name": "a", "version": 1, "isSegxpExperiment": true}]},
                                 "SegXPTracking": {"trackingValue": "v"}})");
    EXPECT_THAT(posts, ElementsAre(R"(/api/v1/experiments/trackings {"tracking_id":"v","experiment_slugs":["a"]})"));
}

TEST_F(PlatformExperiments, TheDefaultLoggerMarksEachAttributionOnceAndSendsNothing) {
    Serve(R"({"VornABTests": {"tests": [{"name": "scope", "version": 3}]}})");
    const auto platform = Build();
    // The key joins the event, the test's name, its version and its group: "scope", "3" and
    // "(undef)" for the group that is not there.
    const char* key = "ABTestLogEventABTestAttributionscope3(undef)";
    EXPECT_EQ(Preferences::GetInt(key), 1);
    // A second mark would write 1 over the 5. The added "x" makes the next document differ from
    // the served one while its test stays the same.
    Preferences::SetInt(key, 5);
    platform->RemoteConfig()->UpdateLocalConfig(
        R"({"VornABTests": {"tests": [{"name": "scope", "version": 3}]}, "x": 1})");
    EXPECT_EQ(Preferences::GetInt(key), 5) << "already marked";
    EXPECT_TRUE(server.Requests("/api/v1/experiments/trackings").empty());
}

TEST_F(PlatformExperiments, NewTestsAreBurnedWhileDisabledAndReportedAtOnce) {
    // The stored list breaks off in the middle of its JSON. The start has to get past it, and the
    // list read at the end shows that it was written anew.
    Preferences::SetString("ABTest.KnowTests", R"([{"name": "scope", "vers)");
    Serve(R"({"VornABTests": {"tests": [{"name": "scope", "version": 3}]}})");
    auto platform = Build();
    // "scope" is known by now, so its version 4 goes on being reported. "late" comes after this
    // call and is burned with -2, while "prices", disabled by name, gets -1 although no document
    // here contains it.
    platform->ABTest()->DisableNewTests();
    platform->ABTest()->DisableSpecificTest("prices");
    Serve(R"({"VornABTests": {"tests": [{"name": "scope", "version": 4}, {"name": "late", "version": 2}]}})");
    ResumeAfter(700);
    // Build and the resume account for two downloads; the burning of "late" brings the third,
    // whose query is read below.
    ASSERT_TRUE(StepUntil([&] { return server.Requests("GET /config").size() >= 3; }, 10)) << "burning downloads again";

    const backend::Request forced = server.Requests("GET /config").back();
    EXPECT_EQ(forced.query["abt[scope]"].AsString(), "3,4") << "every version reported in the run";
    EXPECT_EQ(forced.query["abt[late]"].AsString(), "-2");
    EXPECT_EQ(forced.query["abt[prices]"].AsString(), "-1");
    const auto known = FromJsonText<std::vector<ABTestTest>>(Preferences::GetString("ABTest.KnowTests"));
    ASSERT_EQ(known.size(), 3U);
    EXPECT_EQ(known[1].version, -1);
    EXPECT_EQ(known[2].name, "late");
    // The same three tests in another order must give the same hash.
    EXPECT_EQ(HashCalculator::Hash(known), HashCalculator::Hash({known[2], known[0], known[1]}));
}

TEST_F(PlatformExperiments, TheServicesNeedTheirPrerequisites) {
    server.PointGameAtIt();
    OrlentaPlatformBuilder builder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production));
    // WithAnalytics is left out. The remote configuration is then not created, nor are the two
    // services that go with it; the builder returns null for them and does not throw.
    builder.WithPlayer(UserId).WithRemoteConfig().WithABTest({});
    const auto platform = builder.Build();
    EXPECT_EQ(platform->RemoteConfig(), nullptr) << "no analytics";
    EXPECT_EQ(platform->ABTest(), nullptr);
    EXPECT_EQ(platform->Configuration(), nullptr);
}

}  // namespace
}  // namespace karvex::platform
