/*
 * Drives the Teskel performance monitor from its remote configuration down to the report,
 * analytics events, widgets and file it produces, and the separate frame rate and histogram
 * monitors beside it. Many tests run frames of a chosen length through Step or StepFrames, so a
 * frame of 0.25 s must be read as 4 frames a second; others call Tick on a TeskelComponent of
 * their own. Readings go from the loggers into statistics kept under the running markers, and to
 * the attached streamers. The order of calls matters throughout: configure, start a marker, run
 * frames, then read the result. The fixture's target rate of 60 enters several expected figures.
 */
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <optional>

#include "base/errors.h"
#include "base/fields.h"
#include "base/files.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/device/screen.h"
#include "engine/render/render_settings.h"
#include "engine/scene/application.h"
#include "engine/scene/engine.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/analytics/analytics_module.h"
#include "game/analytics/analytics.h"
#include "game/graphics/monitor/performance_monitor.h"
#include "game/graphics/monitor/segmented_frame_timer.h"
#include "game/graphics/monitor/teskel.h"
#include "game/graphics/monitor/teskel_setup_manager.h"
#include "game/graphics/monitor/teskel_stats.h"
#include "game/graphics/monitor/teskel_streamers.h"
#include "support//engine/engine_test.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/pretend_level.h"

namespace karvex::graphics {
namespace {

using testing::HasSubstr;
using testing::Not;

// The range is 0 to 10, so -5 lies below it and 50 above it. Neither is dropped: values outside
// the range are counted in the bucket at that end, which is here the same single bucket that takes
// the 4, giving 3 in all.
TEST(TeskelHistogram, AskedForNoBucketsItKeepsOneAndCountsEveryValue) {
    for (const int buckets : {0, -3}) {
        Histogram histogram(0, 10, buckets);
        histogram.AddValue(-5);
        histogram.AddValue(4);
        histogram.AddValue(50);
        EXPECT_EQ(histogram.BucketCount(), 1) << buckets;
        EXPECT_EQ(histogram[0], 3) << buckets;
        EXPECT_EQ(histogram.SampleCount(), 3) << buckets;
    }
}

TEST(TeskelRemoteConfig, ADeliveryDiffersOnlyWhereItsValuesDo) {
    TeskelRemoteConfig first;
    first.enabled = true;
    first.loggers = {{"FrameRateLogger"}, {"FrameTimeLogger", 2, 0.5F}};
    first.WarmUpFrames = 3;
    first.MinimumSamples = 10;
    const TeskelRemoteConfig same = first;
    // The comparison goes by value: a separate copy is no change, while having no earlier delivery
    // to compare with counts as one.
    EXPECT_FALSE(first.IsDifferent(&same));
    EXPECT_TRUE(first.IsDifferent(nullptr));

    // Each entry alters one thing, so that a field left out of the comparison shows up under its
    // own index. The swap keeps the same two loggers and only turns their order round, which must
    // count as a difference too.
    const std::function<void(TeskelRemoteConfig&)> changes[] = {
        [](TeskelRemoteConfig& config) { config.enabled = false; },
        [](TeskelRemoteConfig& config) { std::swap(config.loggers[0], config.loggers[1]); },
        [](TeskelRemoteConfig& config) { config.loggers[1].HistogramPrecision = 1; },
        [](TeskelRemoteConfig& config) { config.loggers.pop_back(); },
        [](TeskelRemoteConfig& config) { config.WarmUpFrames = 0; },
        [](TeskelRemoteConfig& config) { config.MinimumSamples = 11; },
    };
    for (std::size_t index = 0; index < std::size(changes); ++index) {
        // A fresh copy each time keeps one change from hiding behind the one before it.
        TeskelRemoteConfig other = first;
        changes[index](other);
        EXPECT_TRUE(first.IsDifferent(&other)) << index;
    }
    // A record of another kind is no delivery of this one.
    struct OtherConfig : remoteconfig::BackendConfig<OtherConfig, "otherConfig"> {};
    const OtherConfig unrelated;
    // The argument is taken through the base type, so a mismatch can only be found at run time; it
    // is reported by throwing and not by answering that the two differ.
    EXPECT_THROW(first.IsDifferent(&unrelated), InvalidCastError);
}

// Without a logger list the delivery asks for nothing, whatever its switch and numbers say; an empty list is kept, and
// the manager refuses it later.
TEST(TeskelRemoteConfig, APayloadWithoutItsLoggerListConvertsToTheDisabledDefault) {
    // Goes the way a delivery goes, from JSON text to the payload record and from there to the
    // configuration, so a misnamed field in either step would fail here.
    const auto convert = [](std::string_view payload) {
        return FromJson<TeskelRemoteConfigPayload>(JsonValue::Parse(payload)).Convert();
    };
    // Comparing with a whole default object proves that the switch, the 4 and the 9 are all
    // dropped, not just the logger list.
    EXPECT_EQ(convert(R"({"enabled": true, "capabilities": {"warmUpFrames": 4, "minimumSamples": 9}})"),
              TeskelRemoteConfig());
    EXPECT_EQ(convert(R"({"enabled": true})"), TeskelRemoteConfig());
    const TeskelRemoteConfig empty =
        convert(R"({"enabled": true, "capabilities": {"warmUpFrames": 4, "minimumSamples": 9, "loggers": []}})");
    EXPECT_TRUE(empty.enabled);
    EXPECT_TRUE(empty.loggers.empty());
    EXPECT_EQ(empty.WarmUpFrames, 4);
    EXPECT_EQ(empty.MinimumSamples, 9);
    // A logger entry may leave out fields: the precision of 2 is taken over, and the number that
    // the entry doesn't give comes out as 0.
    const TeskelRemoteConfig listed = convert(
        R"({"enabled": true, "capabilities": {"loggers": [{"logger": "FrameTimeLogger", "histogramPrecision": 2}]}})");
    EXPECT_EQ(listed.loggers, (std::vector<LoggerData>{{"FrameTimeLogger", 2, 0}}));
}

class Monitor : public EngineTest {
protected:
    // The target of 60 is what the tests below count on, as in the TargetFPS entry, the error of
    // 14.75 in the frame rate figures and the 16.67 ms of the frame time figures.
    Monitor() { Application::SetTargetFrameRate(60); }

    // The logger's name is pasted into the JSON as it stands, so it must not hold quotes or
    // backslashes. Publishing comes first, since the manager is then told to look at the sections
    // again. With a minimum of 2 samples, the 3 frames that the tests run for a screen are enough
    // for it to be reported.
    void Publish(std::string_view logger) {
        PublishBackendSections(JsonValue::Parse(
            R"({"teskelConfig": {"enabled": true, "capabilities": {"minimumSamples": 2, "loggers": [{"logger": ")" +
            std::string(logger) + R"("}]}}})"));
        TeskelSetupManager::OnBackendRemoteConfigChange();
    }

    // Picks the monitor's events out of everything logged by two words that must both occur in the
    // event's text. The result keeps the order of logging, and holds dumped JSON: quotes inside a
    // nested JSON string appear there with a backslash before them.
    static std::vector<std::string> Summaries() {
        std::vector<std::string> summaries;
        for (const JsonValue& event : analytics::LoggedEvents()) {
            if (event.Dump().find("device_model") != std::string::npos &&
                event.Dump().find("TargetFPS") != std::string::npos)
                summaries.push_back(event.Dump());
        }
        return summaries;
    }
};

// The one warm-up reading swallows the rate of 5, which would otherwise be the minimum. What
// counts is 30.5, 30.5, 64 and 64.
TEST_F(Monitor, SumsUpFrameRatesAfterItsWarmUp) {
    Teskel::Configure({{"FrameRateLogger"}}, 1, 0);
    Teskel::StartMarker("Home Screen_1");
    for (const float rate : {5.0F, 30.5F, 30.5F, 64.0F, 64.0F}) Step(1 / rate);
    TeskelReport report = Teskel::GetZirelFormattedData();
    // The marker "Home Screen_1" loses its space and its underscore in the key, where underscores
    // part the marker, the logger and the figure.
    const auto figure = [&](const std::string& name) {
        return std::stof(report["HomeScreen1_FrameRateLogger_" + name]);
    };
    EXPECT_EQ(report.size(), 6U);
    EXPECT_NEAR(figure("Min"), 30.5, 0.01);
    EXPECT_NEAR(figure("Max"), 64, 0.01);
    // With four samples the median is the lower of the middle two, 30.5, and not their mean of
    // 47.25.
    EXPECT_EQ(figure("Med"), 30.5);
    EXPECT_EQ(figure("Stb"), 0.5);
    // Rates above the target of 60 count as 60, so the errors are 29.5, 29.5, 0 and 0, and 59 / 4
    // is 14.75.
    EXPECT_NEAR(figure("Mae"), 14.75, 0.01);
    // The mean step between neighbouring samples, again with 64 taken as 60: the steps are 0, 29.5
    // and 0 over three gaps.
    EXPECT_NEAR(figure("Vrb"), 29.5 / 3, 0.01);
}

/// Reads its own number, and counts its samples in the average's place.
class CountingLogger : public ITeskelLogger {
public:
    explicit CountingLogger(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const override { return _name; }
    // A constant reading leaves only one thing to tell the loggers apart: whether and when their
    // samples were taken.
    float LogFrame() override { return 1; }
    std::unique_ptr<ITeskelStats> CreateTeskelStatsObject() const override { return std::make_unique<DefaultStats>(); }

private:
    std::string _name;
};

// Three loggers give three readings a tick, so a warm-up of 4 ends in the middle of the second
// tick: the first takes A, B and C, the second takes A once more, and B and C are the first to be
// kept.
TEST_F(Monitor, TheWarmUpCountsReadingsAndAFocusChangeStartsItAgain) {
    TeskelComponent monitor;
    for (const char* name : {"A", "B", "C"}) monitor.AttachLogger(std::make_unique<CountingLogger>(name));
    monitor.SetWarmUpFrames(4);
    monitor.StartMarker("M");
    // Lists the loggers that the report has an average for, in the report's order. A key reads
    // like "M_A_Avg", so the logger's one letter stands at index 2; a longer marker or logger name
    // would break this.
    const auto samples = [&] {
        std::string counts;
        for (const auto& [key, value] : monitor.GetZirelFormattedData())
            if (key.ends_with("_Avg")) counts += key.substr(2, 1);
        return counts;
    };
    monitor.Tick();
    // Started again while it runs, it keeps its warm-up.
    monitor.StartMarker("M");
    EXPECT_EQ(samples(), "");
    monitor.Tick();
    // Had the second start begun the warm-up anew, this tick would have been swallowed whole and
    // the list would be empty.
    EXPECT_EQ(samples(), "BC");
    monitor.Tick();
    // A comes last though it is attached first, because the report follows the order in which the
    // loggers got their first sample.
    EXPECT_EQ(samples(), "BCA");

    // A has one sample, the others two; after the focus change four more readings go.
    monitor.OnFocusChanged(true);
    monitor.SetMinimumSampleAmount(2);
    monitor.Tick();
    monitor.Tick();
    // The first of these ticks and A's reading in the second make up the four that are lost.
    // Samples from before the focus change are kept, so B and C now have three, while A still has
    // one and falls short of the minimum of 2.
    EXPECT_EQ(samples(), "BC");
    monitor.Tick();
    EXPECT_EQ(samples(), "BCA");
}

/// Writes down what the monitor tells its streamers.
class RecordingStreamer : public Tracked, public ITeskelStreamer {
public:
    // Only the logger's name is written down; these tests are about the order of calls and not
    // about the values.
    void AddFloat(const ITeskelLogger& logger, float) override { heard.push_back("read " + logger.Name()); }
    void StartMarker(const std::string& name) override { heard.push_back("start " + name); }
    void StopMarker(const std::string& name) override { heard.push_back("stop " + name); }
    void PreTeskelTick() override { heard.emplace_back("tick"); }
    void PostTeskelTick() override { heard.emplace_back("ticked"); }

    // One list for all kinds of call, so that their order among each other can be compared and not
    // just their number.
    std::vector<std::string> heard;
};

// The empty name and the second start of "Home" leave no trace, while the stop of a marker that
// never ran is passed on. Clearing stops "Home" and then "Map", and forgets them, so "Home" can be
// heard starting again afterwards.
TEST_F(Monitor, StreamersHearEachStartOnceEveryStopAndTheClearsStopsInStartOrder) {
    TeskelComponent monitor;
    RecordingStreamer streamer;
    monitor.AttachStreamer(&streamer);
    monitor.AttachLogger(std::make_unique<CountingLogger>("A"));
    // With a streamer attached the loggers are read though no marker runs.
    monitor.Tick();
    monitor.StartMarker("");
    monitor.StartMarker("Home");
    monitor.StartMarker("Home");
    monitor.StartMarker("Map");
    monitor.StopMarker("Nowhere");
    monitor.ClearData();
    monitor.StartMarker("Home");
    EXPECT_EQ(streamer.heard, (std::vector<std::string>{"tick", "read A", "ticked", "start Home", "start Map",
                                                        "stop Nowhere", "stop Home", "stop Map", "start Home"}));
}

TEST_F(Monitor, DescribesTheDeviceWithTheOverridesGiven) {
    const auto described = [](const TeskelReport& report) {
        std::vector<std::string> entries;
        for (const auto& [key, value] : report) entries.push_back(key + "=" + value);
        return entries;
    };
    const std::string screen = "ScreenWidth=" + std::to_string(Screen::Width());
    // Empty overrides mean the device's own values. The entries are checked by index, so their
    // order is part of what is tested.
    const std::vector<std::string> own = described(Teskel::GetZirelFormattedMetadata(false, {}, {}));
    ASSERT_EQ(own.size(), 7U);
    EXPECT_EQ(own[0].substr(0, 12), "TotalMemory=");
    EXPECT_EQ(own[1], "QualityLevel=" + std::to_string(QualityLevels::Current()));
    EXPECT_EQ(own[2], screen);
    EXPECT_EQ(own[4], "DPI=" + ToText(Screen::Dpi(), "F2"));
    EXPECT_EQ(own[5], "TargetFPS=60");
    EXPECT_EQ(own[6], "NonStandardSettings=False");

    // The overrides replace the text of their two entries and leave the places alone; the last
    // entry simply repeats the flag passed first.
    const std::vector<std::string> overridden = described(Teskel::GetZirelFormattedMetadata(true, "Ultra", "144"));
    EXPECT_EQ(overridden[1], "QualityLevel=Ultra");
    EXPECT_EQ(overridden[5], "TargetFPS=144");
    EXPECT_EQ(overridden[6], "NonStandardSettings=True");
}

// Hooks move the test's clock by 1 ms in the time phase, 2 ms in the update and 4 ms in the draw,
// so the segments have known lengths without any waiting.
TEST_F(Monitor, SplitsAFrameIntoItsSegments) {
    for (const auto& [name, seconds] : {std::pair(phase::Time, 0.001), {phase::Update, 0.002}, {phase::Draw, 0.004}}) {
        Engine::Current().AddToPhase(name, [&clock = Clock(), seconds] { clock.Advance(seconds); }, -1);
    }
    // The timers go in after the hooks, so that they measure a loop which already has the clock
    // moving in it.
    SegmentedFrameTimer::InitializeFrameLoopTimers();
    // The stopwatch first runs once the first frame's time phase has ended.
    Step(0.008F);
    EXPECT_EQ(SegmentedFrameTimer::LastOtherInterval(), 0);
    EXPECT_EQ(SegmentedFrameTimer::LastTotalCPUInterval(), 0);
    EXPECT_EQ(SegmentedFrameTimer::LastFrameRoundtripInterval(), 0);
    StepFrames(2, 0.008F);
    EXPECT_NEAR(SegmentedFrameTimer::LastUpdateInterval(), 0.002, 1e-5);
    EXPECT_NEAR(SegmentedFrameTimer::LastRenderInterval(), 0.004, 1e-5);
    // The other interval is the 8 ms of the step. The CPU total is 2 + 4 + 8 = 14 ms, without the
    // time phase; the round trip adds that phase's 1 ms and comes to 15.
    EXPECT_NEAR(SegmentedFrameTimer::LastOtherInterval(), 0.008, 1e-5);
    EXPECT_NEAR(SegmentedFrameTimer::LastTotalCPUInterval(), 0.014, 1e-5);
    EXPECT_NEAR(SegmentedFrameTimer::LastFrameRoundtripInterval(), 0.015, 1e-5);
}

// A system without children whose delegate does nothing, for tests that look only at where a
// system stands.
FrameLoopSystem Leaf(std::string type) {
    return {.type = std::move(type), .updateDelegate = [] {}};
}

// Reduces a list to its names, in order and without going into children, so that two arrangements
// can be compared and printed.
std::vector<std::string> Types(const std::vector<FrameLoopSystem>& systems) {
    std::vector<std::string> types;
    for (const FrameLoopSystem& system : systems) types.push_back(system.type);
    return types;
}

TEST_F(Monitor, PlacesNewSystemsAmongAPhasesOwn) {
    using enum FrameLoopInsertionPoint;
    struct Case {
        std::vector<std::string> current;
        std::vector<FrameLoopInsertionData> added;
        std::vector<std::string> expected;
        int warnings;
    };
    // The second case gives its additions in the reverse of the order they end up in, so places
    // must be worked out from the list and not from the order of adding. In the third the
    // reference doesn't exist: the system is still added, at the end for After and at the
    // beginning for Before, with a warning for each.
    const std::vector<Case> cases{
        {{"Earlier", "Own"}, {{Leaf("New"), Beginning}}, {"New", "Earlier", "Own"}, 0},
        // The indices 2, 3 and n give the places 2, 4 and n + 2.
        {{"A", "B", "C", "D", "E"},
         {{Leaf("Last"), End}, {Leaf("AfterC"), AfterReference, "C"}, {Leaf("BeforeC"), BeforeReference, "C"}},
         {"A", "B", "BeforeC", "C", "AfterC", "D", "E", "Last"},
         0},
        {{"A", "B"},
         {{Leaf("After"), AfterReference, "Missing"}, {Leaf("Before"), BeforeReference, "Missing"}},
         {"Before", "A", "B", "After"},
         2},
    };
    for (const Case& each : cases) {
        std::vector<std::string> warnings;
        // The listener lives for one case, and so does the list it fills, so warnings are not
        // carried over into the next count.
        const LogListener listener([&](LogLevel level, std::string_view message) {
            if (level == LogLevel::Warning) warnings.emplace_back(message);
        });
        std::vector<FrameLoopSystem> current;
        for (const std::string& type : each.current) current.push_back(Leaf(type));
        EXPECT_EQ(Types(FrameLoopHelper::InsertFrameLoopSystemsIntoArray(current, each.added)), each.expected);
        // Stops the test on a wrong count, since the lines below index into the list.
        ASSERT_EQ(std::ssize(warnings), each.warnings);
        if (each.warnings > 0) {
            EXPECT_THAT(warnings[0], testing::AllOf(HasSubstr("Missing"), HasSubstr("After"), HasSubstr("end")));
            EXPECT_THAT(warnings[1], testing::AllOf(HasSubstr("Before"), HasSubstr("beginning")));
        }
    }
}

// "Target" occurs twice: inside "Early", which a search going down first would reach sooner, and
// at index 2 of the root, which must win.
TEST_F(Monitor, FindsASystemNearestTheTopFirst) {
    std::vector<FrameLoopSystem> root{
        {.type = "Early", .subSystemList = std::vector{Leaf("Deep"), Leaf("Target")}},
        {.type = "Late", .subSystemList = std::vector{Leaf("Other")}},
        Leaf("Target"),
    };
    const FrameLoopHelper::Found found = FrameLoopHelper::FindSubSystem("Target", root);
    // The result points at the list that holds the system, within the tree that was passed in,
    // together with an index into it. A caller can therefore change the tree through it, but only
    // as long as that tree lives. Index -1 stands for nothing found.
    EXPECT_EQ(found.list, &root);
    EXPECT_EQ(found.index, 2);
    EXPECT_EQ(FrameLoopHelper::FindSubSystem("Other", root).list, &*root[1].subSystemList);
    EXPECT_EQ(FrameLoopHelper::FindSubSystem("Nowhere", root).index, -1);
}

TEST_F(Monitor, TheEngineRunsTheLoopItIsHandedBack) {
    std::vector<std::string> ran;
    // Registered with the engine itself, this step must survive being read out with the loop,
    // wrapped by the two new ones and handed back.
    Engine::Current().AddToPhase(phase::LateUpdate, [&] { ran.emplace_back("own"); });
    FrameLoopSystem loop = frame_loop::Current();
    loop = FrameLoopHelper::InsertFrameLoopSystemsInto(
        phase::LateUpdate, std::move(loop),
        {{{.type = "First", .updateDelegate = [&] { ran.emplace_back("first"); }}, FrameLoopInsertionPoint::Beginning},
         {{.type = "Last", .updateDelegate = [&] { ran.emplace_back("last"); }}, FrameLoopInsertionPoint::End}});
    frame_loop::Set(loop);
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "own", "last"}));

    // What a phase no longer holds no longer runs; the rest runs on as it was.
    FrameLoopSystem changed = frame_loop::Current();
    const FrameLoopHelper::Found phase = FrameLoopHelper::FindSubSystem(phase::LateUpdate, *changed.subSystemList);
    // A reference into the copy, so erasing changes nothing that runs until the copy is set as the
    // loop.
    std::vector<FrameLoopSystem>& late = *phase.list->at(phase.index).subSystemList;
    std::erase_if(late, [](const FrameLoopSystem& system) { return system.type == "First"; });
    frame_loop::Set(changed);
    ran.clear();
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"own", "last"}));
}

TEST_F(Monitor, TheMonitorTicksBeforeTheTimersAtTheStartOfEarlyUpdate) {
    // Configuring a segmented logger is what puts the timers into the loop, so the loop must be
    // read after it.
    Teskel::Configure({{"SegmentedUpdateTimeLogger"}}, 0, 0);
    const FrameLoopSystem loop = frame_loop::Current();
    // Gives the names of a phase's steps as they run, or an empty list when the loop has no such
    // phase.
    const auto phaseSteps = [&](std::string_view name) {
        for (const FrameLoopSystem& system : *loop.subSystemList) {
            if (system.type == name) return Types(*system.subSystemList);
        }
        return std::vector<std::string>();
    };
    const std::vector<std::string> early = phaseSteps(phase::Input);
    ASSERT_GE(early.size(), 2U);
    // The exact places matter here: the monitor's tick comes first and the timer straight after
    // it, ahead of whatever else the phase holds.
    EXPECT_EQ(early[0], "TeskelUpdater");
    EXPECT_EQ(early[1], "TeskelEarlyUpdateTimer");
    const std::vector<std::string> time = phaseSteps(phase::Time);
    // The two timers enclose the time phase, one before its first step and one after its last.
    EXPECT_EQ(time.front(), "TeskelStartOfFrameTimer");
    EXPECT_EQ(time.back(), "TeskelInitializationTimer");
    EXPECT_EQ(phaseSteps(phase::Draw).back(), "TeskelEndOfFrameTimer");
}

// Showing a screen closes the one before it, so "Home" is sent when "Map" appears. The benchmark
// doesn't close "Map", which goes into the same summary as the mission once Stop is called. The
// second Stop has nothing left to send, and "Loading", shown before a valid logger was published,
// is not reported.
TEST_F(Monitor, ReportsEachScreenAndMissionOnceSwitchedOn) {
    Engine::Current().Start();
    analytics::Analytics::CreateSingleton();
    analytics::Analytics::UpdateUserAttribute("UserId", "player");
    Publish("NoSuchLogger");
    EXPECT_EQ(TakeLogged("Received invalid logger NoSuchLogger"), 1);
    analytics::Analytics::Screens::LogScreenShow("Loading");
    Publish("FrameTimeLogger");
    for (const char* screen : {"Home", "Map"}) {
        analytics::Analytics::Screens::LogScreenShow(screen);
        StepFrames(3);
    }
    const PretendLevel level;
    TeskelSetupManager::BenchmarkScene();
    StepFrames(3);
    TeskelSetupManager::Stop();
    TeskelSetupManager::Stop();

    const std::vector<std::string> summaries = Summaries();
    ASSERT_EQ(summaries.size(), 2U);
    EXPECT_THAT(summaries[0], HasSubstr("Home_FrameTimeLogger_Med"));
    EXPECT_THAT(summaries[1], testing::AllOf(HasSubstr("HarbourNight_FrameTimeLogger_Med"),
                                             HasSubstr("Map_FrameTimeLogger_Med"), Not(HasSubstr("Home_"))));
}

// "Home" is shown only to close the arena's screen; it is still open at the end, so there is one
// summary. The scene gets the suffix while the marker in the figure's key keeps the plain screen
// name.
TEST_F(Monitor, TheArenasMenuScreenIsReportedApartFromItsMatchScene) {
    Engine::Current().Start();
    analytics::Analytics::CreateSingleton();
    analytics::Analytics::UpdateUserAttribute("UserId", "player");
    Publish("FrameTimeLogger");
    for (const char* screen : {"PvpArena", "Home"}) {
        analytics::Analytics::Screens::LogScreenShow(screen);
        StepFrames(3);
    }
    const std::vector<std::string> summaries = Summaries();
    ASSERT_EQ(summaries.size(), 1U);
    EXPECT_THAT(summaries[0], testing::AllOf(HasSubstr(R"(\"scene\":\"PvpArena_Menus\")"),
                                             HasSubstr("PvpArena_FrameTimeLogger_Med")));
}

TEST_F(Monitor, RecordsTicksAndMarkersInItsFile) {
    TeskelComponent monitor;
    auto& streamer = Add<TeskelProfilingStreamer>();
    monitor.AttachStreamer(&streamer);
    monitor.AttachStreamer(&Add<TeskelDebugStreamer>());
    // Once configured, the component is ticked by the frame loop, so Step is enough and Tick isn't
    // called by hand.
    monitor.Configure({{"FrameRateLogger"}});
    monitor.StartMarker("é");
    Step(0.5F);
    // This marker was never started, yet its stop is recorded, as streamers hear of every stop.
    // The long name makes sure that it is written in full.
    monitor.StopMarker(std::string(200, 'a'));
    // Its label stands 50 pixels above the screen's bottom.
    const RectTransform& notice = streamer.GetComponentInChildren<Label>()->GetRect();
    // Anchored positions are in canvas units with y negative going down from the top, so the sign
    // is turned and the scale factor gives pixels.
    EXPECT_NEAR(-notice.AnchoredPosition().y * Canvas::ScaleFactor(), static_cast<float>(Screen::Height() - 50), 0.01);
    // The streamer goes before the file is read, so that nothing is still writing to it.
    DestroyImmediate(streamer);
    using namespace std::string_literals;
    // The s suffix is needed because the expected text contains zero bytes; as a plain literal it
    // would end at the first of them.
    EXPECT_EQ(ReadFile(DataPath() / "teskel_readings.bin"), "\1\1?\0\0\0\0\x40\1\xC8\1"s + std::string(200, 'a'));
}

TEST_F(Monitor, TheDebugPanelShowsEachMarkerAndReadingOnARowOfItsOwn) {
    TeskelComponent monitor;
    auto& streamer = Add<TeskelDebugStreamer>();
    monitor.AttachStreamer(&streamer);
    monitor.Configure({{"FrameRateLogger"}});
    monitor.StartMarker("Home");
    monitor.StartMarker("Map");
    monitor.StopMarker("Home");
    Step(0.5F);
    Step(0.25F);

    // Pixels from the screen's top left, as the widgets stand in units.
    const float pixels = Canvas::ScaleFactor();
    // The width is divided as a whole number before the conversion, so a width that isn't a
    // multiple of 3 loses its remainder.
    const float third = static_cast<float>(Screen::Width() / 3);
    std::vector<std::tuple<std::string, float, float, float>> rows;
    for (const Ref<Label>& label : streamer.GetComponentsInChildren<Label>()) {
        const RectTransform& rect = label->GetRect();
        rows.emplace_back(label->Text(), rect.AnchoredPosition().x * pixels, -rect.AnchoredPosition().y * pixels,
                          rect.SizeDelta().x * pixels);
    }
    // Rows start 10 pixels down and are 30 apart. "Home" has been stopped and leaves no row. Only
    // the newest reading is shown, 1 / 0.25 = 4.000, in a column of its own on its logger's row,
    // so five labels make four rows.
    const std::vector<std::tuple<std::string, float, float, float>> expected{
        {"Markers", 5, 10, third},
        {"Map", 5, 40, third},
        {"Latest Readings", 5, 70, third},
        {"FrameRateLogger", 5, 100, third},
        {"4.000", 0.8F * third + 10, 100, 0.2F * third},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        EXPECT_EQ(std::get<0>(rows[row]), std::get<0>(expected[row])) << row;
        EXPECT_NEAR(std::get<1>(rows[row]), std::get<1>(expected[row]), 0.01) << row;
        EXPECT_NEAR(std::get<2>(rows[row]), std::get<2>(expected[row]), 0.01) << row;
        EXPECT_NEAR(std::get<3>(rows[row]), std::get<3>(expected[row]), 0.01) << row;
    }
    // Behind them, a third of the screen across and 20 pixels and four rows of 30 down.
    const Ref<Image> background = streamer.GetComponentInChildren<Image>();
    EXPECT_NEAR(background->GetRect().SizeDelta().y * pixels, 140, 0.01);
    const Color plate = background->GetTexture()->GetPixel(0, 0);
    for (const auto& [channel, expected] :
         {std::pair(plate.r, 0.25F), {plate.g, 0.25F}, {plate.b, 0.25F}, {plate.a, 0.75F}})
        EXPECT_NEAR(channel, expected, 1.0 / 255);
}

TEST_F(Monitor, AProfilingStreamerWhoseFileCannotBeMadeStillShowsItsNotice) {
    // A directory standing under the file's name makes creating the file fail.
    std::filesystem::create_directories(DataPath() / "teskel_readings.bin");
    auto& streamer = Add<TeskelProfilingStreamer>();
    // Takes the one expected error out of the log, so that the check after the three frames sees
    // only what those frames added.
    EXPECT_EQ(TakeLogged("Cannot create"), 1);
    StepFrames(3);
    EXPECT_TRUE(LoggedErrors().empty());
    ASSERT_TRUE(streamer.GetComponentInChildren<Label>());
    EXPECT_EQ(streamer.GetComponentInChildren<Label>()->Text(), "Teskel Profiling Active");
}

TEST_F(Monitor, TheFrameRateModuleSendsSamplesAndAHistogram) {
    const auto monitor = performance::Factory::CreatePerformanceMonitor(
        Add<ProfilerOverlaySpawner>(), std::make_shared<performance::ConsoleAnalytics>());
    // Finishing before a start must send nothing; otherwise the counts of 1 below would not hold.
    monitor->Finish(false);
    Step(0.25F);
    monitor->Start("Menu");
    StepFrames(2, 0.125F);
    monitor->Finish(true);
    // The start samples the frame before it, 1 / 0.25 = 4, and the two frames of 125 ms together
    // give one sample of 8. The average is taken over samples, (4 + 8) / 2 = 6, whereas the
    // histogram counts all three frames.
    EXPECT_EQ(TakeLogged("[FPSAvg, 6]\n[FPSMin, 4]\n[FPSSamples, 4;8]"), 1);
    EXPECT_EQ(TakeLogged("[Histogram, 125:2,250:1]"), 1);
}

TEST_F(Monitor, AFrameTimeOnTheGoodSideOfItsTargetCountsAsOnIt) {
    Teskel::Configure({{"FrameTimeLogger"}}, 0, 0);
    Teskel::StartMarker("Target");
    Step();
    // At 60 frames a second the target is 16.67 ms; the clamped samples are 16.67, 25 and 40, or 10, 16.67 and 16.67.
    for (const auto& [higherIsBetter, error, variability] :
         {std::tuple(false, 31.67F / 3, 23.33F / 2), std::tuple(true, 6.67F / 3, 6.67F / 2)}) {
        FrameTimeStats stats(1, 1, higherIsBetter);
        // The minimum of 10 and the maximum of 40 are the raw values. The error and the
        // variability use the clamped ones: with lower as better, the errors 0, 8.33 and 23.33 add
        // up to 31.67, and the steps 8.33 and 15 to 23.33.
        for (const float milliseconds : {10.0F, 25.0F, 40.0F}) stats.AddMeasurement(milliseconds);
        const std::vector<TeskelStat> figures = stats.Figures();
        EXPECT_EQ(figures[0].Value, 10) << higherIsBetter;
        EXPECT_EQ(figures[1].Value, 40) << higherIsBetter;
        EXPECT_NEAR(figures[3].Value, error, 0.01) << higherIsBetter;
        EXPECT_NEAR(figures[4].Value, variability, 0.01) << higherIsBetter;
    }
}

/// Keeps the last histogram it was handed.
struct KeptHistogram : performance::IResultHandler<performance::FrameHistogram> {
    // The histogram is copied, as the reference need not outlive the call.
    void ProcessResult(const std::string&, bool, const performance::FrameHistogram& histogram) override {
        kept = histogram;
    }

    // Empty until a result arrives, which lets a test tell a missing result from an empty
    // histogram.
    std::optional<performance::FrameHistogram> kept;
};

// Stop keeps what was counted and Finish hands it over. The first run counts 30 and 10, the second
// 20 and 20, the first of these being the frame that ran between the stop and the new start.
// Extremes that began anew with the second run would both be 20.
TEST_F(Monitor, AHistogramStartedAgainAfterAStopKeepsTheExtremesOfWhatItCounted) {
    const auto handler = std::make_shared<KeptHistogram>();
    const auto monitor = performance::Factory::CreateHistogramMonitor(Add<ProfilerOverlaySpawner>(), handler);
    // Each run counts the frame before its start, then one more.
    Step(0.030F);
    monitor->Start("Menu");
    Step(0.010F);
    monitor->Stop();
    Step(0.020F);
    monitor->Start("Menu");
    Step(0.020F);
    monitor->Finish(false);
    ASSERT_TRUE(handler->kept);
    EXPECT_EQ(handler->kept->Min, 10);
    EXPECT_EQ(handler->kept->Max, 30);
    EXPECT_EQ(handler->kept->Bucket, (std::map<int, int>{{10, 1}, {20, 2}, {30, 1}}));
}

// Each start takes a sample of the 0.25 s frame, hence 4 twice. After that two frames of 125 ms
// make one sample of 8, and the four frames make two; a second routine left running would add
// more.
TEST_F(Monitor, AFrameRateMonitorStartedTwiceMeasuresOnce) {
    const auto monitor = performance::Factory::CreateFramerateMonitor(
        Add<ProfilerOverlaySpawner>(), std::make_shared<performance::ConsoleAnalytics>());
    Step(0.25F);
    monitor->Start("Menu");
    monitor->Start("Menu");
    StepFrames(2, 0.125F);
    // A frame with game time stopped adds nothing to the next sample.
    Time::SetTimeScale(0);
    Step(0.125F);
    Time::SetTimeScale(1);
    StepFrames(2, 0.125F);
    monitor->Finish(false);
    // The first start's sample stays, as a stop's would; after it one routine samples.
    EXPECT_EQ(TakeLogged("[FPSSamples, 4;4;8;8]"), 1);
}

}  // namespace

}  // namespace karvex::graphics
