/*
 * Covers the small services around the platform: notifications, crash reporting, attribution,
 * monitoring, telemetry settings, device facts and result types. Where a service talks to an SDK,
 * the fixture installs a recorder in its place before the code under test runs, and the case then
 * compares what was recorded. The telemetry and device cases set the edition, preferences or
 * device settings instead and read the outcome. Several of these are shared by the process, so
 * cases restore what they change or rely on the engine fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "engine/content/resources.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/application.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/phone.h"
#include "engine/sdk/reporting.h"
#include "framework/core/app/runtime_info.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/core/platform_selector.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/monitor.h"
#include "framework/platform/platform_sdk.h"
#include "framework/platform/sdk/attribution_adapter.h"
#include "framework/platform/sdk/crash_reporter_wrapper.h"
#include "framework/platform/sdk/device_utilities.h"
#include "framework/platform/sdk/keychain_access.h"
#include "framework/platform/sdk/notification_builder.h"
#include "framework/remoteconfig/remote_config.h"
#include "support/engine/engine_test.h"
#include "support/engine/silent_monitoring.h"

namespace karvex::platform {
namespace {

// An exception pointer cannot be inspected directly, so it is thrown again and caught to get its
// text. A success gives the empty string, which is also what the table below uses to expect one.
std::string ErrorOf(const ValueResult<Notification>& result) {
    try {
        if (result.Exception()) std::rethrow_exception(result.Exception());
    } catch (const std::exception& error) {
        return error.what();
    }
    return "";
}

TEST(NotificationBuilderTest, ChecksTheTextsInOrderAndNeedsATrigger) {
    const DateTime at(2026, 1, 1, 9, 0, 0, DateTimeKind::Utc);
    // The limits are tested at the edge: 50 and 150 characters pass, 51 and 151 do not. The row
    // with 60 characters and no description breaks two rules and must report the title, which
    // fixes the order of the checks.
    const struct {
        std::string title;
        std::string description;
        bool trigger;
        std::string error;
    } cases[] = {
        {std::string(50, 't'), std::string(150, 'd'), true, ""},
        {std::string(51, 't'), "d", true, "Title exceeded the maximum size of 50 characters."},
        {"t", std::string(151, 'd'), true, "Description exceeded the maximum size of 150 characters."},
        {std::string(60, 't'), "", true, "Title exceeded the maximum size of 50 characters."},
        {"", "d", true, "Title cannot be null or empty."},
        {"t", "", true, "Description cannot be null or empty."},
        {"t", "d", false, "Cannot create notification without a trigger"},
        // Characters, not bytes: 50 of "é" fit.
        {[] {
             // Each round adds one character of two UTF-8 bytes, so the title has 50 characters in
             // 100 bytes. Counting bytes would refuse it.
             std::string text;
             for (int i = 0; i < 50; ++i) text += "\xC3\xA9";
             return text;
         }(),
         "d", true, ""},
    };
    for (const auto& test : cases) {
        auto builder = NotificationBuilder::Create(test.title, test.description).WithCampaign("c").WithAppIcon("icon");
        if (test.trigger) builder.WithDateTimeTrigger(at);
        const auto result = builder.Build();
        EXPECT_EQ(ErrorOf(result), test.error) << test.title.size();
        if (test.error.empty()) {
            // The value is asserted before it is read, since a failed build has none to
            // dereference.
            ASSERT_TRUE(result.Value());
            EXPECT_EQ(result.Value()->FireTime(), at);
            EXPECT_EQ(result.Value()->CampaignId(), "c");
        }
    }
}

TEST(NotificationBuilderTest, FillsEveryFieldThroughItsInterfaceAndAnIconAloneHasNoColour) {
    const DateTime at(2026, 3, 2, 18, 30, 0, DateTimeKind::Utc);
    NotificationBuilder concrete = NotificationBuilder::Create("Energy", "Your arena energy is full");
    // Calling through the interface shows that each step can be chained on the abstract type and
    // still fills the concrete builder.
    INotificationBuilder& builder = concrete;
    builder.WithDateTimeTrigger(at)
        .WithCustomChannel("arena")
        .WithCampaign("spring")
        .WithAppIcon("icon_small", {0.25F, 0.5F, 0.75F, 1})
        .WithAdditionalIcon("icon_large");
    const auto built = builder.Build();
    ASSERT_TRUE(built.Value());
    const INotification& notification = *built.Value();
    EXPECT_EQ(notification.Title(), "Energy");
    EXPECT_EQ(notification.Description(), "Your arena energy is full");
    EXPECT_EQ(notification.FireTime(), at);
    EXPECT_EQ(notification.ChannelId(), "arena");
    EXPECT_EQ(notification.CampaignId(), "spring");
    EXPECT_EQ(notification.AppIconId(), "icon_small");
    EXPECT_EQ(notification.Color(), (std::array<float, 4>{0.25F, 0.5F, 0.75F, 1}));
    EXPECT_EQ(notification.AdditionalIconId(), "icon_large");

    // The same builder had a colour from the icon set earlier. Setting an icon without one clears
    // it to four zeros and does not leave the old colour with the new icon.
    const auto plain = concrete.WithAppIcon("icon_plain").Build();
    ASSERT_TRUE(plain.Value());
    EXPECT_EQ(plain.Value()->AppIconId(), "icon_plain");
    EXPECT_EQ(plain.Value()->Color(), (std::array<float, 4>{}));

    // Steps that were not called leave empty strings, so a reader of the notification has to
    // expect an empty channel or icon.
    const auto untouched = NotificationBuilder::Create("t", "d").WithDateTimeTrigger(at).Build();
    ASSERT_TRUE(untouched.Value());
    EXPECT_EQ(untouched.Value()->AppIconId(), "");
    EXPECT_EQ(untouched.Value()->ChannelId(), "");
}

TEST(NotificationBuilderTest, NotificationsCompareByEveryField) {
    const DateTime at(2026, 3, 2, 18, 30, 0, DateTimeKind::Utc);
    // The lambda returns the notification by value, so the copy outlives the temporary builder and
    // result it was read from.
    const auto build = [&](std::string campaign, DateTime when) {
        return *NotificationBuilder::Create("Energy", "Full")
                    .WithCampaign(std::move(campaign))
                    .WithDateTimeTrigger(when)
                    .Build()
                    .Value();
    };
    // Equality is between two separate builds, so it cannot rest on identity. The unequal pairs
    // differ in one thing each: the campaign, or the time by a single minute.
    EXPECT_EQ(build("spring", at), build("spring", at));
    EXPECT_NE(build("spring", at), build("summer", at));
    EXPECT_NE(build("spring", at), build("spring", DateTime(2026, 3, 2, 18, 31, 0, DateTimeKind::Utc)));
}

/// What the crash reporter and the app's analytics were told, in one list, and the check that is still running.
struct ReportingCalls {
    // Both recorders write here, because the cases check the order of calls across the two
    // services and separate lists would lose it.
    std::vector<std::string> calls;
    // Holds the callback of the latest check. Another check overwrites it, and it is empty until
    // the first.
    std::function<void()> succeed;
    std::function<void()> fail;
};

struct RecordedCrashReporter final : sdk::CrashReporter {
    explicit RecordedCrashReporter(ReportingCalls& log) : log(log) {}
    // Neither callback is run here. They are kept so that the test can look at the state during
    // the check and then choose its outcome.
    void Initialize(std::function<void()> onInitialized, std::function<void()> onFailed) override {
        log.calls.push_back("check");
        log.succeed = std::move(onInitialized);
        log.fail = std::move(onFailed);
    }
    void SetCollectionEnabled(bool enabled) override {
        log.calls.push_back(enabled ? "crash collection on" : "crash collection off");
    }
    void SetUserId(std::string_view id) override { log.calls.push_back("crash user " + std::string(id)); }
    void SetCustomKey(std::string_view key, std::string_view value) override {
        log.calls.push_back("crash key " + std::string(key) + "=" + std::string(value));
    }
    // Breadcrumbs and reports are left out of the list, so the exact comparisons below depend on
    // the calls they are about.
    void AddBreadcrumb(std::string_view) override {}
    void Report(sdk::Severity, std::string_view, const sdk::Properties&) override {}
    ReportingCalls& log;
};

struct RecordedAppAnalytics final : sdk::AppAnalytics {
    explicit RecordedAppAnalytics(ReportingCalls& log) : log(log) {}
    void SetCollectionEnabled(bool enabled) override {
        log.calls.push_back(enabled ? "analytics collection on" : "analytics collection off");
    }
    void SetUserId(std::string_view id) override { log.calls.push_back("analytics user " + std::string(id)); }
    ReportingCalls& log;
};

struct FirebaseAppWrapperTest : EngineTest {
    // Both recorders must be in place before the wrapper initializes, since its calls go to
    // whatever service is installed.
    FirebaseAppWrapperTest() {
        sdk::Install<sdk::CrashReporter>(std::make_unique<RecordedCrashReporter>(log));
        sdk::Install<sdk::AppAnalytics>(std::make_unique<RecordedAppAnalytics>(log));
    }
    // The factory's instance would otherwise live on into the next case with its subscribers,
    // whose captured locals are gone. This body runs before the log is destroyed.
    ~FirebaseAppWrapperTest() override { FirebaseAppFactory::ClearInstance(); }

    ReportingCalls log;
};

TEST_F(FirebaseAppWrapperTest, IsOneInstanceThatAnswersAgainOnceInitialized) {
    IFirebaseAppWrapper& wrapper = FirebaseAppFactory::GetInstance();
    EXPECT_EQ(&wrapper, &FirebaseAppFactory::GetInstance());
    int successes = 0;
    // The subscriber writes to the same list as the SDK recorders, which gives its call a place in
    // their order.
    wrapper.InitializationSuccessful.Subscribe([&] {
        ++successes;
        log.calls.push_back("subscriber");
    });
    wrapper.Initialize();
    // Shows that the check has begun and guards the next line, as calling an empty function object
    // throws.
    ASSERT_TRUE(log.succeed);
    log.succeed();
    EXPECT_TRUE(wrapper.Initialized());
    // The crash reporter collects before the subscribers hear of it, the app's analytics only after them.
    EXPECT_EQ(log.calls,
              (std::vector<std::string>{"check", "crash collection on", "subscriber", "analytics collection on"}));

    log.calls.clear();
    wrapper.Initialize();
    // The second success comes from repeating the event to existing subscribers, so a handler must
    // cope with being called more than once.
    EXPECT_EQ(successes, 2);
    EXPECT_TRUE(log.calls == std::vector<std::string>{"subscriber"});  // answered at once, without a new check

    log.calls.clear();
    const OrderedMap<std::string, std::string> keys = {{"tier", "high"}};
    // The user goes to both services, but the keys go to the crash reporter alone and after the
    // user. A null pointer means no keys and is accepted.
    wrapper.SetClientInfo("user-1", &keys);
    wrapper.SetClientInfo("user-2", nullptr);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"crash user user-1", "analytics user user-1", "crash key tier=high",
                                                   "crash user user-2", "analytics user user-2"}));

    // Clearing drops the initialized state too: the next request gives a wrapper that has to be
    // initialized afresh.
    FirebaseAppFactory::ClearInstance();
    EXPECT_FALSE(FirebaseAppFactory::GetInstance().Initialized());
}

TEST_F(FirebaseAppWrapperTest, AFailedCheckSwitchesNoCollectionOnAndMayBeAskedAgain) {
    IFirebaseAppWrapper& wrapper = FirebaseAppFactory::GetInstance();
    int failures = 0;
    wrapper.InitializationFailed.Subscribe([&] { ++failures; });
    wrapper.Initialize();
    log.fail();
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(wrapper.Initialized());
    // The list still holds the check alone, so neither service was told to collect, or even told
    // to stop.
    EXPECT_EQ(log.calls, std::vector<std::string>{"check"});

    // After a failure the wrapper asks the crash reporter again, where after a success it answers
    // from its own state. The new check also replaces the stored callbacks, so the next line
    // completes this second attempt.
    wrapper.Initialize();
    log.succeed();
    EXPECT_TRUE(wrapper.Initialized());
    EXPECT_EQ(log.calls.back(), "analytics collection on");
}

/// What the attribution service was told.
struct RecordedAttribution final : sdk::Attribution {
    void Start(const sdk::AttributionConfig& config) override { starts.push_back(config); }
    void SetSessionParameter(std::string_view key, std::string_view value) override {
        // Views are turned into owned strings here, because the text behind them need not outlive
        // the call.
        session.emplace_back(key, value);
    }
    void TrackEvent(std::string_view token, const sdk::Properties& parameters) override {
        events.emplace_back(token, parameters);
    }
    void TrackOpenedLink(std::string_view url) override { links.emplace_back(url); }

    std::vector<sdk::AttributionConfig> starts;
    sdk::Properties session;
    std::vector<std::pair<std::string, sdk::Properties>> events;
    std::vector<std::string> links;
};

struct FixedValidator final : IAndroidPreInstallValidator {
    explicit FixedValidator(bool preInstall) : preInstall(preInstall) {}
    bool IsPreInstall() override { return preInstall; }
    bool preInstall;
};

struct AttributionTest : EngineTest {
    AttributionTest() {
        auto owned = std::make_unique<RecordedAttribution>();
        // The pointer is taken before ownership moves to the SDK registry. It stays usable as long
        // as this recorder remains the installed service.
        recorded = owned.get();
        sdk::Install<sdk::Attribution>(std::move(owned));
    }

    RecordedAttribution* recorded;
    // Declared before the identification, which takes it as an argument and would otherwise
    // receive an object not yet built.
    PlatformPlayer player{"0b4c2d7e-1111-4222-8333-944455556666", DataPath(), false, {}};
    PlatformIdentification identification{
        "karvex", PlatformEnvironment::Development, player,
        PlatformIdentificationOptions{"platform_identification.json", DataPath().string()}};
};

TEST_F(AttributionTest, StartsSilentInProductionWithTheDeviceAndAPreInstallTracker) {
    // The list tests three rules together: an entry without a manufacturer is passed over, letter
    // case does not matter, and the first match wins, which gives "xm1" and not "xm2".
    const std::vector<PreInstallTrackerData> trackers = {{"", "nameless"}, {"XiaoMI", "xm1"}, {"xiaomi", "xm2"}};
    // Trackers are considered only for a preinstalled app. In the third row the first match has an
    // empty tracker, and the search ends there: the result is empty, not "later". An empty list
    // and a missing one give the same.
    const struct {
        bool preInstall;
        std::optional<std::vector<PreInstallTrackerData>> trackers;
        std::string defaultTracker;
    } cases[] = {
        {false, trackers, ""},
        {true, trackers, "xm1"},
        {true, std::vector<PreInstallTrackerData>{{"Xiaomi", ""}, {"xiaomi", "later"}}, ""},
        {true, std::vector<PreInstallTrackerData>{}, ""},
        {true, std::nullopt, ""},
    };
    for (const auto& test : cases) {
        // The recorder serves all five cases, so earlier starts are removed to let the size check
        // below mean one start for this case.
        recorded->starts.clear();
        FixedValidator validator(test.preInstall);
        Adjust adjust;
        adjust.Initialize({.Token = "n4vq8zr2kd7w", .PreInstallTrackers = test.trackers}, identification, &validator);
        ASSERT_EQ(recorded->starts.size(), 1U);
        const sdk::AttributionConfig& config = recorded->starts[0];
        EXPECT_EQ(config.defaultTracker, test.defaultTracker) << test.preInstall;
        EXPECT_EQ(config.appToken, "n4vq8zr2kd7w");
        // The fixture's identification was made for Development, so this value does not follow the
        // platform's environment: the options alone, with no environment named, give production
        // and a silent log.
        EXPECT_EQ(config.environment, "production");
        EXPECT_EQ(config.logLevel, "suppress");
        EXPECT_EQ(config.externalDeviceId, identification.DeviceId());
        EXPECT_TRUE(config.preinstallTracking);
        EXPECT_FALSE(config.storeAttributionHandling);
        EXPECT_EQ(adjust.AdjustOwnLogLevel(), AdjustLogLevel::Suppress);
        // A new object is made in each round, so the instance must move to the one initialized
        // last.
        EXPECT_EQ(adjust.Instance(), &adjust);
    }
    // Session parameters are not cleared between rounds, hence the look at the last entry only.
    // The five log entries are one for each case.
    EXPECT_EQ(recorded->session.back(), std::make_pair(std::string("fiu"), identification.DeviceId()));
    EXPECT_EQ(TakeLogged("Adjust initialized"), 5);
}

TEST_F(AttributionTest, OptionsKeptAsContentGiveTheAndroidToken) {
    // The asset holds a token for each platform. Converting it to options picks the Android one
    // and carries the tracker list over, which the checks below confirm.
    AddResource("AttributionOptions", R"({"type": "AdjustOptionsAsset", "_iOSToken": "ios-token",
        "_androidToken": "n4vq8zr2kd7w", "_preInstallTrackers": [{"Manufacturer": "Xiaomi", "Tracker": "xm"}]})");
    const AdjustOptions options = Resources::Load<AdjustOptionsAsset>("AttributionOptions")->ToAdjustOptions();
    EXPECT_EQ(options.Token, "n4vq8zr2kd7w");
    ASSERT_TRUE(options.PreInstallTrackers);
    ASSERT_EQ(options.PreInstallTrackers->size(), 1U);
    EXPECT_EQ(options.PreInstallTrackers->at(0).Tracker, "xm");
}

TEST_F(AttributionTest, AMissingMakersClassMeansNoPreInstall) {
    // Without a check of its own the validator looks for a class of the device maker, which does
    // not exist here. The failure is logged and answered as false, so a start is not stopped by
    // it.
    EXPECT_FALSE(XiaomiValidator("com.brisvale.karvex").IsPreInstall());
    EXPECT_EQ(TakeLogged("Failed to determine if it is a Xiaomi preinstall. Exception: "), 1);
    std::string asked;
    // With a check supplied, its answer is returned as it is, and it receives the package name
    // given to the constructor.
    EXPECT_TRUE(XiaomiValidator("com.brisvale.karvex", [&](const std::string& package) {
                    asked = package;
                    return true;
                }).IsPreInstall());
    EXPECT_EQ(asked, "com.brisvale.karvex");
}

TEST_F(AttributionTest, TracksEveryEventAndOpenedLink) {
    Adjust adjust;
    adjust.LogEvent("tok1");
    // The same token is sent a second time on purpose: repeated events are not merged, so the
    // total below is 3.
    adjust.LogEvent("tok1");
    adjust.LogEvent(AdjustEvent{.Token = "tok2", .CallbackParameters = {{"level", "3"}}});
    adjust.AppWillOpen("karvex://store");
    ASSERT_EQ(recorded->events.size(), 3U);
    EXPECT_EQ(recorded->events[1].first, "tok1");
    EXPECT_EQ(recorded->events[2].second, sdk::Properties({{"level", "3"}}));
    EXPECT_EQ(recorded->links, std::vector<std::string>({"karvex://store"}));
}

struct RecordedMonitoring final : SilentMonitoring {
    void SendEvent(std::string_view eventId, const sdk::Properties& parameters) override {
        events.emplace_back(eventId, parameters);
    }

    std::vector<std::pair<std::string, sdk::Properties>> events;
};

struct MonitorTest : EngineTest {
    MonitorTest() {
        // As in the attribution fixture, the recorder belongs to the registry and the fixture
        // keeps a plain pointer for reading.
        auto owned = std::make_unique<RecordedMonitoring>();
        recorded = owned.get();
        sdk::Install<sdk::Monitoring>(std::move(owned));
    }

    RecordedMonitoring* recorded;
};

TEST_F(MonitorTest, SendsItsIdAndTheEventWithTheGivenParametersOverTheDefaultsAndNoEmptyOnes) {
    Monitor("Analytics").LogEvent("faildToInstantiate", {{"logger", "zirel"}});
    // The given "cache" replaces the default source, while the default build of 77 stays. The
    // entry with an empty value and the one with an empty name are both left out, which leaves two
    // parameters.
    Monitor("RemoteConfig", {{"source", "default"}, {"build", "77"}})
        .LogEvent("download", {{"source", "cache"}, {"empty", ""}, {"", "nameless"}});
    // With no parameters of its own, the event still carries the monitor's defaults.
    Monitor("RemoteConfig", {{"source", "default"}}).LogEvent("start");

    ASSERT_EQ(recorded->events.size(), 3U);
    EXPECT_EQ(recorded->events[0].first, "Analytics.faildToInstantiate");
    EXPECT_EQ(recorded->events[0].second, sdk::Properties({{"logger", "zirel"}}));
    EXPECT_EQ(recorded->events[1].first, "RemoteConfig.download");
    EXPECT_EQ(recorded->events[1].second, sdk::Properties({{"source", "cache"}, {"build", "77"}}));
    EXPECT_EQ(recorded->events[2].second, sdk::Properties({{"source", "default"}}));

    // The binding sends the full id as given, and the event still goes when every parameter is left out.
    MonitoringAndroidBinding::LogEvent("Analytics.faildToInstantiate", {{"logger", ""}});
    ASSERT_EQ(recorded->events.size(), 4U);
    EXPECT_EQ(recorded->events[3].first, "Analytics.faildToInstantiate");
    EXPECT_TRUE(recorded->events[3].second.empty());
}

using TelemetryConfigTest = EngineTest;

TEST_F(TelemetryConfigTest, TakesTheEditionsDefaultsOnceAndLaysTheConfigurationsMembersOverThem) {
    // These are the numbers for the retail edition, the state in which the case begins: 5000 and
    // one in ten.
    EXPECT_EQ(TelemetryConfig::Get().FlushInterval, 5000);
    EXPECT_EQ(TelemetryConfig::Get().SamplingRate, 0.1);
    // One default record, made from the edition at its first use.
    core::Edition::Current().retail = false;
    // Comparing addresses shows that both calls return the same object. Its 5000 survives the
    // switch of edition just made, so the record is not worked out anew on each call.
    EXPECT_EQ(&TelemetryConfig::Default(), &TelemetryConfig::Default());
    EXPECT_EQ(TelemetryConfig::Default().FlushInterval, 5000);
    // The edition is shared by the process, so it is put back before anything else reads it.
    core::Edition::Current().retail = true;

    // The one member that the configuration holds replaces its default, and the other keeps the default's number.
    remoteconfig::RemoteConfig::Initialize([](const net::SecureNetworking::Call&, remoteconfig::DownloadCallback) {});
    ASSERT_TRUE(remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"TelemetryConfig": {"FlushInterval": 7000}})"));
    EXPECT_EQ(TelemetryConfig::Get().FlushInterval, 7000);
    EXPECT_EQ(TelemetryConfig::Get().SamplingRate, 0.1);
}

TEST_F(TelemetryConfigTest, OtherEditionsFlushEveryTwoSecondsFromEveryDevice) {
    // The edition must be switched before the first read in this case. A rate of 1.0 includes
    // every device, where the retail default takes a tenth.
    core::Edition::Current().retail = false;
    EXPECT_EQ(TelemetryConfig::Get().FlushInterval, 2000);
    EXPECT_EQ(TelemetryConfig::Get().SamplingRate, 1.0);
    core::Edition::Current().retail = true;
}

// The platform is built during the application's creation, before the configuration's first download has started:
// the document kept from the last run counts as soon as anything has read a key.
TEST_F(TelemetryConfigTest, ReadsTheKeptDocumentOnceTheConfigurationExists) {
    // The document is placed in the preferences before any configuration exists, as a previous run
    // would have left it.
    Preferences::SetString("RemoteConfig.CacheData", R"({"TelemetryConfig": {"SamplingRate": 0.5}})");
    EXPECT_EQ(TelemetryConfig::Get().SamplingRate, 0.1) << "nothing has made the configuration yet";
    EXPECT_FALSE(remoteconfig::RemoteConfig::IsValid());

    // Which key is read does not matter: asking for any section makes the configuration and loads
    // the stored text. It is still not initialized, and the next check shows that the telemetry
    // settings do not wait for that.
    remoteconfig::RemoteConfig::Section("SleepTimeout");
    ASSERT_FALSE(remoteconfig::RemoteConfig::Initialized());
    EXPECT_EQ(TelemetryConfig::Get().SamplingRate, 0.5);
    // The stored document names the sampling rate alone, so the interval falls back to the
    // default.
    EXPECT_EQ(TelemetryConfig::Get().FlushInterval, 5000);
}

using DeviceFactsTest = EngineTest;

TEST_F(DeviceFactsTest, DebugTextsShowTheFactsAndWhoListens) {
    const SystemInfo android{.Platform = PlatformType::Android, .Version = "14", .Android = SystemAndroidInfo{34}};
    EXPECT_EQ(android.ToString(),
              "SystemInfo: Platform=Android, Version=14, Android={ SystemAndroidInfo: APILevel=34 }");
    // Without Android facts the text keeps its braces around nothing, so the label is present on
    // every platform.
    const SystemInfo desktop{.Platform = PlatformType::Linux, .Version = "6"};
    EXPECT_EQ(desktop.ToString(), "SystemInfo: Platform=Linux, Version=6, Android={  }");

    PlatformApplicationEvents events;
    // An event with no listeners prints nothing after the equals sign, not a zero.
    EXPECT_EQ(events.ToString(),
              "ApplicationEvents: ApplicationEnteredForeground.invocationListCount=, "
              "ApplicationEnteredBackground.invocationListCount=");
    // Making the device info is enough to change the text: it subscribes to the foreground event,
    // and to that one only.
    PlatformDeviceInfo device(events);
    EXPECT_EQ(events.ToString(),
              "ApplicationEvents: ApplicationEnteredForeground.invocationListCount=1, "
              "ApplicationEnteredBackground.invocationListCount=");
    // The expected text is put together from the object's own parts, since model and version
    // depend on the machine running the test.
    EXPECT_EQ(device.ToString(), "PlatformDeviceInfo: Model=" + device.Model() + ", Region={ " +
                                     device.Region().ToString() + " }, System={ " + device.System().ToString() + " }");
}

TEST_F(DeviceFactsTest, APauseAndResumeRaiseOneEventEachAndTheResumeReadsTheRegionAgain) {
    Settings::Override("device", R"({"locale": "en-GB"})");
    PlatformApplicationEvents events;
    // The region is read here, from the locale set just above, and kept. That is why the later
    // change to "fr-CA" has no effect until the resume.
    PlatformDeviceInfo device(events);
    int background = 0;
    int foreground = 0;
    events.ApplicationEnteredBackground.Subscribe([&] { ++background; });
    events.ApplicationEnteredForeground.Subscribe([&] { ++foreground; });

    Settings::Override("device", R"({"locale": "fr-CA"})");
    // Still "en" although the setting has changed: the getter returns the kept region and does not
    // look again.
    EXPECT_EQ(device.Region().LanguageCode, "en");
    Application::SetPaused(true);
    EXPECT_EQ(background, 1);
    EXPECT_EQ(foreground, 0);
    Application::SetPaused(false);
    EXPECT_EQ(background, 1);
    EXPECT_EQ(foreground, 1);
    EXPECT_EQ(device.Region().LanguageCode, "fr");
    EXPECT_EQ(device.Region().CountryCode, "CA");
}

TEST_F(DeviceFactsTest, TheKeychainKeepsOneTextUnderItsStoredName) {
    // A text that was never saved reads as empty, so callers cannot tell it from a saved empty
    // one.
    EXPECT_EQ(KeychainAccess::GetKeychainString(), "");
    KeychainAccess::SaveKeychainString("cloud-7");
    EXPECT_EQ(KeychainAccess::GetKeychainString(), "cloud-7");
    // Reading the keychain directly fixes the name of the entry. With another name, texts saved by
    // installed apps would no longer be found.
    EXPECT_EQ(sdk::Get<sdk::Keychain>().Get("CloudSaveId"), "cloud-7");
}

TEST_F(DeviceFactsTest, ValuesAndTheApiLevelFollowThePlatformTheDeviceIs) {
    Settings::Override("device", R"({"platform": "android"})");
    // The arguments are the default, then the values for iOS, Android and desktop. On Android the
    // third counts: 0 stands for not given and yields the default 5, whereas 3 in the next line is
    // returned. For strings, the empty one plays that part.
    EXPECT_EQ(PlatformSelectorUtil::GetValue<int>(5, 1, 0, 2), 5);
    EXPECT_EQ(PlatformSelectorUtil::GetValue<int>(5, 1, 3, 2), 3);
    EXPECT_EQ(PlatformSelectorUtil::GetValue<std::string>("default", "ios", "", "desktop"), "default");
    // This system has no API level to read, and says so rather than answering a level that no device has.
    EXPECT_THROW(AndroidVersionGetter::GetSdkVersion(), InvalidOperationError);
    Settings::Override("device", R"({"platform": "ios"})");
    EXPECT_EQ(PlatformSelectorUtil::GetValue<int>(5, 1, 3, 2), 1);
    // On iOS the answer is 0 without an exception, so the failure above is limited to a device
    // that claims to be Android.
    EXPECT_EQ(AndroidVersionGetter::GetSdkVersion(), 0);
    Settings::Override("device", R"({"platform": "linux"})");
    // Linux counts as desktop and takes the fourth argument: 0 gives way to the default 5, and 2
    // is returned as it is.
    EXPECT_EQ(PlatformSelectorUtil::GetValue<int>(5, 1, 3, 0), 5);
    EXPECT_EQ(PlatformSelectorUtil::GetValue<int>(5, 1, 3, 2), 2);
    // On this platform the audio queries answer with neutral values and do not throw, so callers
    // need no check of the platform first.
    EXPECT_FALSE(AudioInfoUtils::IsHeadsetPluggedIn() || AudioInfoUtils::IsDeviceMute());
    EXPECT_EQ(AudioInfoUtils::Volume(), 0);
}

TEST(PlatformResults, ReadAsTheirValueOrTheirError) {
    // One exception pointer serves all the failures below, so that the handler can be checked for
    // receiving this very object.
    const auto failure = std::make_exception_ptr(std::runtime_error("no network"));
    // A result without a value has nothing to print on success and gives its type name. An error
    // prints the message of its exception in both result types.
    EXPECT_EQ(Result::Success().ToString(), "Result");
    EXPECT_EQ(Result::Error(failure).ToString(), "no network");
    EXPECT_EQ(ValueResult<int>::Success(42).ToString(), "42");
    EXPECT_EQ(ValueResult<std::string>::Success("ok").ToString(), "ok");
    EXPECT_EQ(ValueResult<int>::Error(failure).ToString(), "no network");
    std::vector<std::string> calls;
    // Exactly one of the two handlers runs, and it runs before the call returns: the list is read
    // below without any waiting.
    ValueResult<int>::Success(7).Match([&](const int& value) { calls.push_back("success " + std::to_string(value)); },
                                       [&](const std::exception_ptr&) { calls.emplace_back("failure"); });
    ValueResult<int>::Error(failure).Match([&](const int&) { calls.emplace_back("not called"); },
                                           [&](const std::exception_ptr& error) {
                                               EXPECT_EQ(error, failure);
                                               calls.emplace_back("failure");
                                           });
    ValueResult<std::string>::Success("ok").IfSuccess([&](const std::string& value) { calls.push_back(value); });
    // The handler that does not fit the outcome is skipped without an error. Its text would appear
    // in the list if it ran.
    Result::Error(failure).IfSuccess([&] { calls.emplace_back("not called"); });
    Result::Error(failure).IfError([&](const std::exception_ptr&) { calls.emplace_back("error"); });
    // The whole list is compared, so a handler that ran twice, in another order or for the wrong
    // outcome would fail here.
    EXPECT_EQ(calls, std::vector<std::string>({"success 7", "failure", "ok", "error"}));
}

}  // namespace
}  // namespace karvex::platform
