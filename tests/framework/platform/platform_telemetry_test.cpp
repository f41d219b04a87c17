#include "framework/platform/telemetry/platform_telemetry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/platform/core/device_info.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/core/remote_logger.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/networking/service_client.h"
#include "framework/platform/orlenta_platform.h"
#include "framework/platform/telemetry/instruments.h"
#include "framework/platform/telemetry/metrics.h"
#include "support/framework/stand_in.h"

namespace karvex::platform {
namespace {

// The type is the JSON member that holds the points, "sum", "gauge" or "histogram", and has to
// match the instrument's kind. The instruments here are read through their first point alone.
JsonValue Point(const JsonValue& metric, const char* type) {
    return metric[type]["dataPoints"].At(0);
}

// The metric passed in comes from GetOpenTelemetryMetric, so writing a call to this helper usually
// performs an export as well. Two checks on the same interval therefore need one stored result,
// not two calls.
JsonValue Point(const std::shared_ptr<IMetric>& metric, const char* type) {
    return Point(MetricConverter::Write(*metric), type);
}

// A constant clock keeps the instruments independent of real time; the intervals in these tests
// are separated by exports, not by elapsed time.
std::int64_t FixedClock() {
    return 42'000'000;
}

TEST(TelemetryInstruments, ReportWhatWasRecordedSinceTheLastExport) {
    PlatformMetrics metrics(FixedClock);
    const auto counter = metrics.CreateCounter("kills", std::nullopt, "count", {});
    const auto gauge = metrics.CreateGauge("size", std::nullopt, "kb", {{"feature", "pvp"}});
    // The bounds are given out of order on purpose: the export below lists them as 10, 100, 1000.
    const auto histogram = metrics.CreateHistogram("time", std::nullopt, "ms", {}, std::vector<double>{100, 10, 1000});
    counter->Add(3);
    counter->Add(4);
    gauge->Set(10);
    for (const double value : {10.0, 10.5, 5000.0}) histogram->Observe(value, {{"success", "true"}});
    histogram->Observe(1, {{"success", "false"}});

    // The list follows creation order, so index 0 is the counter, 1 the gauge and 2 the histogram.
    const auto list = metrics.GetInstrumentList();
    ASSERT_EQ(metrics.GetCounterList().size(), 1U);
    EXPECT_EQ(metrics.GetCounterList()[0]->Name(), "kills");
    // Kept in a variable because this read closes the counter's interval: 3 + 4 gives 7 here,
    // while a second read finds 0.
    const JsonValue sum = MetricConverter::Write(*list[0]->GetOpenTelemetryMetric());
    EXPECT_EQ(sum["name"].AsString(), "kills.count");
    EXPECT_EQ(Point(sum, "sum")["asDouble"].AsInt(), 7);
    EXPECT_TRUE(sum["sum"]["isMonotonic"].AsBool());
    // Making a delta instrument sets its kind's temporality, which every export of the kind reports.
    EXPECT_EQ(sum["sum"]["aggregationTemporality"].AsInt(), 1);
    EXPECT_EQ(Point(list[1]->GetOpenTelemetryMetric(), "gauge")["attributes"].At(0)["value"]["stringValue"].AsString(),
              "pvp");
    const JsonValue time = Point(list[2]->GetOpenTelemetryMetric(), "histogram");
    EXPECT_EQ(time["explicitBounds"].Dump(), "[10.0,100.0,1000.0]");
    // An upper bound belongs to its own bucket: 1 and 10 fall in the first, 10.5 in the second,
    // none between 100 and 1000, and 5000 in the extra bucket past the last bound. Three bounds
    // thus give four counts.
    EXPECT_EQ(time["bucketCounts"].Dump(), "[2,1,0,1]");
    EXPECT_EQ(time["count"].AsInt(), 4);
    EXPECT_EQ(time["min"].AsDouble(), 1);
    EXPECT_EQ(time["max"].AsDouble(), 5000);
    // The last observation was tagged "false" after three tagged "true", and it is the later tag
    // that the point carries.
    EXPECT_EQ(time["attributes"].At(0)["value"]["stringValue"].AsString(), "false");

    // The second read of the same instruments covers an interval in which nothing was recorded.
    // They still yield a point, with zeros in place of values and no tags left on the histogram,
    // instead of disappearing from the export.
    EXPECT_EQ(Point(list[0]->GetOpenTelemetryMetric(), "sum")["asDouble"].AsInt(), 0);
    EXPECT_EQ(Point(list[1]->GetOpenTelemetryMetric(), "gauge")["asDouble"].AsInt(), 0);
    const JsonValue next = Point(list[2]->GetOpenTelemetryMetric(), "histogram");
    EXPECT_EQ(next["bucketCounts"].Dump(), "[0,0,0,0]");
    EXPECT_EQ(next["attributes"].Dump(), "[]");
}

TEST(PlatformMetrics, OnlyTheDeltaVariantsStartANewIntervalAtEachExport) {
    // The base classes are built directly here, whereas PlatformMetrics hands out instruments that
    // reset. Reading these twice without recording in between has to give the same values both
    // times.
    BaseCounter counter("kills", std::nullopt, "count", {}, FixedClock);
    GaugeBase gauge("players", std::nullopt, "count", {}, FixedClock);
    HistogramBase histogram("time", std::nullopt, "ms", {}, {10}, FixedClock);
    counter.Add(3);
    gauge.Set(10);
    histogram.Observe(5, {{"success", "true"}});
    for (int exportNumber = 1; exportNumber <= 2; ++exportNumber) {
        EXPECT_EQ(Point(counter.GetOpenTelemetryMetric(), "sum")["asDouble"].AsInt(), 3) << exportNumber;
        EXPECT_EQ(Point(gauge.GetOpenTelemetryMetric(), "gauge")["asDouble"].AsInt(), 10) << exportNumber;
        const JsonValue time = Point(histogram.GetOpenTelemetryMetric(), "histogram");
        // With the single bound 10, the observation of 5 lands in the first of two buckets and is
        // still counted at the second export.
        EXPECT_EQ(time["bucketCounts"].Dump(), "[1,0]") << exportNumber;
        // The observation tags belong to one export all the same.
        EXPECT_EQ(time["attributes"].Dump(),
                  exportNumber == 1 ? R"([{"key":"success","value":{"stringValue":"true"}}])" : "[]");
    }
}

TEST(TelemetryInstruments, DropTagsThatBreakTheRules) {
    // One valid tag among three bad ones: a key with a capital letter, a value of two words and a
    // value of 200 characters. A bad tag is left out on its own, without an error and without
    // taking the valid one with it.
    const Tags tags = {
        {"feature", "pvp"}, {"Feature", "pvp"}, {"reason", "Timeout reached"}, {"a", std::string(200, 'b')}};
    const std::vector<Attribute> attributes = AttributesOf(tags);
    ASSERT_EQ(attributes.size(), 1U);
    EXPECT_EQ(attributes[0].Key, "feature");
    EXPECT_EQ(MetricConverter::Write(attributes).Dump(), R"([{"key":"feature","value":{"stringValue":"pvp"}}])");
}

struct Telemetry : EngineTest {
    // Resets the platform's static state before building, so one test can build several platforms
    // in turn. The flush interval is in milliseconds, 5000 being the 5 s that the run lengths
    // below are chosen around. A rate of 1 samples the device in, 0 leaves it out.
    std::unique_ptr<OrlentaPlatform> Build(double samplingRate) {
        OrlentaPlatform::ResetState();
        TelemetryOptions options;
        options.SetFlushInterval(5000);
        options.SetSamplingRate(samplingRate);
        return OrlentaPlatformBuilder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production))
            .WithPlayer("3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b")
            .WithTelemetry(options)
            .Build();
    }

    /// The sum of the observations of that metric over every flush that reached the stand-in.
    int ObservationsOf(const std::string& name, const char* member, const char* type) const {
        // Adding up across flushes works because a flush carries just what was recorded since the
        // previous one. With cumulative values, a single observation seen in three flushes would
        // count as 3.
        int total = 0;
        for (const auto& request : server.Requests("/v1/metrics")) {
            for (const JsonValue& metric :
                 request.body["resourceMetrics"].At(0)["scopeMetrics"].At(0)["metrics"].Items()) {
                if (metric["name"].AsString() == name) total += Point(metric, type)[member].AsInt();
            }
        }
        return total;
    }

    // Holds the requests of the whole test, whichever platform sent them, which is why the counts
    // are not back at zero after a second Build.
    StandIn server{*this};
};

TEST_F(Telemetry, ABundleDownloadReachesTheCollectorOnce) {
    const auto platform = Build(1);
    IPlatformMetrics& metrics = Metrics::Get();
    const auto loading = metrics.CreateHistogram("karvex.client.feature_bundle_loading_time", std::nullopt, "ms",
                                                 {{"feature", "city2"}}, std::nullopt);
    const auto size =
        metrics.CreateGauge("karvex.client.feature_bundle_size", std::nullopt, "kb", {{"feature", "city2"}});
    loading->Observe(1250, {{"success", "true"}});
    size->Set(1500);

    // 16 s at a 5 s interval gives flushes at 5, 10 and 15 s. The observations go out in the
    // first, and the other two show that they are not sent again.
    server.Run(16);
    const auto flushes = server.Requests("/v1/metrics");
    EXPECT_EQ(flushes.size(), 3U);
    EXPECT_EQ(ObservationsOf("karvex.client.feature_bundle_loading_time.ms", "count", "histogram"), 1);
    EXPECT_EQ(ObservationsOf("karvex.client.feature_bundle_size.kb", "asDouble", "gauge"), 1500);
    // Every flush refills the one body: one resource named by its one attribute, and one scope of this flush.
    for (const auto& flush : flushes) {
        ASSERT_EQ(flush.body["resourceMetrics"].Items().size(), 1U);
        const JsonValue& sent = flush.body["resourceMetrics"].At(0);
        EXPECT_EQ(sent["resource"]["attributes"].Items().size(), 1U);
        EXPECT_EQ(sent["resource"]["droppedAttributesCount"].AsInt(), 0);
        EXPECT_EQ(sent["scopeMetrics"].Items().size(), 1U);
        // Both instruments are present in all three flushes, although nothing new was recorded for
        // the later two.
        EXPECT_EQ(sent["scopeMetrics"].At(0)["metrics"].Items().size(), 2U);
    }
    const JsonValue resource = flushes.front().body["resourceMetrics"].At(0)["resource"];
    EXPECT_EQ(resource["attributes"].At(0)["key"].AsString(), "service.name");
    EXPECT_EQ(resource["attributes"].At(0)["value"]["stringValue"].AsString(), "karvex:production");
    EXPECT_TRUE(flushes.front().headers["orlenta-platform-player-token"].IsNull());
}

TEST_F(Telemetry, AnUnsampledDeviceSendsNothingAndLeavingForTheBackgroundFlushesAtOnce) {
    {
        const auto platform = Build(0);
        Metrics::Get().CreateCounter("kills", std::nullopt, "count", {})->Add(1);
        // 11 s would be enough for two flushes if the device were sampled in.
        server.Run(11);
        EXPECT_TRUE(server.Requests("/v1/metrics").empty());
    }
    const auto platform = Build(1);
    server.Run(1);
    // Just 1 s into the 5 s wait, so the request counted below comes from entering the background
    // and not from the interval.
    platform->ApplicationEvents().ApplicationEnteredBackground();
    server.Run(1);
    EXPECT_EQ(server.Requests("/v1/metrics").size(), 1U);
    // Two intervals' worth of time in the background adds nothing: the periodic flush pauses until
    // the return to the foreground.
    server.Run(10);
    EXPECT_EQ(server.Requests("/v1/metrics").size(), 1U);
    platform->ApplicationEvents().ApplicationEnteredForeground();
    // The return starts a complete new wait. Nothing has been sent after 4.5 s, and the flush due
    // at 5 s is there after 5.5 s.
    server.Run(4.5F);
    EXPECT_EQ(server.Requests("/v1/metrics").size(), 1U);
    server.Run(1);
    EXPECT_EQ(server.Requests("/v1/metrics").size(), 2U);
}

TEST_F(Telemetry, APlatformBuiltWithoutTelemetryOptionsHasTheServiceButNeverSends) {
    const auto platform = OrlentaPlatformBuilder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production))
                              .WithPlayer("3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b")
                              .Build();
    // The telemetry service exists even when the builder was given no options, so callers can ask
    // for it without a null check. It reports no options and stays disabled.
    EXPECT_FALSE(platform->Telemetry().Options());
    EXPECT_FALSE(platform->Telemetry().IsEnabled());
    Metrics::Get().CreateCounter("kills", std::nullopt, "count", {})->Add(1);
    server.Run(11);
    // Entering the background is the other trigger for a flush, so it is tried too and has to stay
    // silent as well.
    platform->ApplicationEvents().ApplicationEnteredBackground();
    server.Run(1);
    EXPECT_TRUE(server.Requests("/v1/metrics").empty());
}

TEST_F(Telemetry, EachWaitTakesTheIntervalThatTheOptionsGiveAsItBegins) {
    TelemetryOptions quicker;
    quicker.SetFlushInterval(1000);
    quicker.SetSamplingRate(1);
    {
        const auto platform = Build(1);
        server.Run(2);
        // Set 2 s into a 5 s wait. At 4.5 s nothing has been sent, since the new 1 s interval does
        // not shorten the wait already running; the first flush still comes at 5 s.
        platform->Telemetry().SetOptions(quicker);
        server.Run(2.5F);
        EXPECT_TRUE(server.Requests("/v1/metrics").empty()) << "the wait under way keeps its 5 s";
        server.Run(1);
        EXPECT_EQ(server.Requests("/v1/metrics").size(), 1U);
        // From the flush at 5 s on, the waits last 1 s. The clock now reaches 7.7 s, which adds
        // the flushes at 6 and 7 s and makes three.
        server.Run(2.2F);
        EXPECT_EQ(server.Requests("/v1/metrics").size(), 3U);
    }

    // Without options the loop ended at its first wait: options given later count from the next return.
    OrlentaPlatform::ResetState();
    const auto platform = OrlentaPlatformBuilder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production))
                              .WithPlayer("3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b")
                              .Build();
    platform->Telemetry().SetOptions(quicker);
    platform->Telemetry().SetEnabled(true);
    // Three seconds with a 1 s interval add nothing to the three requests of the first platform:
    // setting options and enabling the service do not restart a loop that has ended.
    server.Run(3);
    EXPECT_EQ(server.Requests("/v1/metrics").size(), 3U);
    // Leaving sends one flush at once and returning restarts the loop, whose 1 s wait fits once
    // into the 1.5 s that follow: 3 + 1 + 1 = 5.
    platform->ApplicationEvents().ApplicationEnteredBackground();
    platform->ApplicationEvents().ApplicationEnteredForeground();
    server.Run(1.5F);
    EXPECT_EQ(server.Requests("/v1/metrics").size(), 5U);
}

TEST_F(Telemetry, ASeedRepeatsTheSamplingDecisionOfEachStart) {
    const auto decisions = [&] {
        std::vector<bool> enabled;
        for (std::uint64_t seed = 1; seed <= 16; ++seed) {
            // The seed has to be set before Build, because the platform's sampling decision is
            // already made when Build returns.
            PlatformTelemetry::SeedSampling(seed);
            enabled.push_back(Build(0.5)->Telemetry().IsEnabled());
        }
        return enabled;
    };
    const std::vector<bool> first = decisions();
    EXPECT_EQ(decisions(), first);
    // At a rate of 0.5 the sixteen seeds have to yield both outcomes; otherwise the repeat above
    // would also pass with a decision that ignores the seed.
    EXPECT_NE(std::ranges::count(first, true), 0);
    EXPECT_NE(std::ranges::count(first, false), 0);
}

TEST_F(Telemetry, RemoteLogsGoInBatchesOnlyWhenSwitchedOn) {
    {
        const auto platform = Build(0);
        // Without logger options there is no remote logger at all, so callers have to expect null
        // here.
        EXPECT_EQ(platform->RemoteLogger(), nullptr);
    }
    OrlentaPlatform::ResetState();
    const auto platform = OrlentaPlatformBuilder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production))
                              .WithPlayer("3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b")
                              .WithLoggerOptions(PlatformLoggerOptions(PlatformLogLevel::Info,
                                                                       std::make_shared<RemoteLoggerOptions>(true, 5)))
                              .Build();
    ASSERT_NE(platform->RemoteLogger(), nullptr);
    // Lets the first 5 s upload pass, so that what was logged during start-up is not mixed into
    // the batch checked below. Later counts are relative to this one.
    server.Run(6);
    const auto before = server.Requests("/v1/flush").size();  // the account's own line
    platform->Logger()->LogInfo("caf\xC3\xA9 {0} one");
    // Below the Info level the logger was built with, so the batch holds two messages and not
    // three.
    platform->Logger()->LogDebug("not at this level");
    platform->Logger()->LogWarning("two");
    server.Run(5.5F);
    const auto batches = server.Requests("/v1/flush");
    ASSERT_EQ(batches.size(), before + 1);
    const JsonValue body = batches.back().body;
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.Members()) keys.push_back(key);
    // Compares names and order together, so adding, removing or moving a member of the body fails
    // here. Members without a value are still written, as null.
    EXPECT_EQ(keys, std::vector<std::string>({"device_id", "device_model", "os_version", "locale", "timezone",
                                              "is_smart", "sdk_version", "project_id", "project_name",
                                              "project_version", "session_id", "messages"}));
    for (const char* empty : {"device_id", "device_model", "os_version", "locale", "timezone", "sdk_version"}) {
        EXPECT_TRUE(body[empty].IsNull()) << empty;
    }
    EXPECT_FALSE(body["is_smart"].AsBool());
    EXPECT_EQ(body["project_id"].AsString(), "karvex");
    EXPECT_EQ(body["project_name"].AsString(), platform->Identification().BundleId());
    EXPECT_EQ(body["session_id"].AsString(), SessionIDProvider().GetSessionID());
    ASSERT_EQ(body["messages"].Size(), 2U);
    // The two-byte character arrives as a single question mark, and {0} stays as written because
    // no arguments were passed with it.
    EXPECT_EQ(body["messages"].At(0)["message"].AsString(), "caf? {0} one");
    EXPECT_EQ(body["messages"].At(1)["level"].AsInt(), 2);
    EXPECT_EQ(batches.back().headers["orlenta-platform-player-id"].AsString(), "3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b");

    server.Run(6);
    EXPECT_EQ(server.Requests("/v1/flush").size(), before + 1);  // nothing new, nothing sent
    platform->Logger()->LogError("three");
    // The upload due next is still seconds away, so the one counted after half a second was caused
    // by entering the background.
    platform->ApplicationEvents().ApplicationEnteredBackground();
    server.Run(0.5F);
    EXPECT_EQ(server.Requests("/v1/flush").size(), before + 2);

    // Back in the foreground the next upload waits a whole interval.
    platform->ApplicationEvents().ApplicationEnteredForeground();
    platform->Logger()->LogInfo("four");
    server.Run(4.5F);
    EXPECT_EQ(server.Requests("/v1/flush").size(), before + 2);
    server.Run(1);
    ASSERT_EQ(server.Requests("/v1/flush").size(), before + 3);
    EXPECT_EQ(server.Requests("/v1/flush").back().body["messages"].At(0)["message"].AsString(), "four");

    // A refused upload loses its batch; what is logged after it goes up in the next one alone.
    server.Script("POST /v1/flush", backend::Reply::Refuse("KVX-500").Times(1));
    platform->Logger()->LogInfo("five");
    server.Run(5.5F);
    // The server records the refused request too, so the count rises although the batch was not
    // accepted.
    ASSERT_EQ(server.Requests("/v1/flush").size(), before + 4);
    platform->Logger()->LogInfo("six");
    server.Run(5.5F);
    const auto after = server.Requests("/v1/flush");
    ASSERT_EQ(after.size(), before + 5);
    // A size of 1 is what shows that "five" was neither kept nor retried.
    ASSERT_EQ(after.back().body["messages"].Size(), 1U);
    EXPECT_EQ(after.back().body["messages"].At(0)["message"].AsString(), "six");
}

/// The logger hands each batch to whatever log client it is given, and that client's failure reaches nobody.
TEST_F(Telemetry, TheRemoteLoggerSendsThroughTheLogClientItIsGiven) {
    class Recording final : public ILoggingServiceClient {
    public:
        // Keeps a reference because the logger takes ownership of the client: the test reads the
        // bodies from its own vector, which has to outlive the logger.
        explicit Recording(std::vector<JsonValue>& sent) : _sent(sent) {}
        PlatformTask<bool> SendFlushDispatcher(JsonValue body, OnFail onFail, OnSuccess onSuccess) override {
            EXPECT_FALSE(onFail) << "the logger asks for no answer";
            EXPECT_FALSE(onSuccess);
            _sent.push_back(std::move(body));
            return {};
        }

    private:
        std::vector<JsonValue>& _sent;
    };
    // Supplies the application events and the identification, and has no remote logger of its own.
    // Declared before the logger that is given them, it is destroyed after it.
    const auto platform = Build(0);
    std::vector<JsonValue> sent;
    RemoteLogger logger(std::make_unique<Recording>(sent), platform->ApplicationEvents(),
                        std::make_shared<RemoteLoggerOptions>(true, 5), "session", platform->Identification());
    logger.Log({.Message = "one"});
    server.Run(5.5F);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0]["session_id"].AsString(), "session");
    EXPECT_EQ(sent[0]["messages"].At(0)["message"].AsString(), "one");
}

}  // namespace
}  // namespace karvex::platform
