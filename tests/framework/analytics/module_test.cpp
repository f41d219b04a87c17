/*
 * Runs the analytics module inside a test engine, from start-up to the events, headers and
 * monitoring entries that it leaves behind. Most tests prepare settings or preferences, start the
 * engine, send events through the wrapper, the module or the platform's own service, and then read
 * back the logged events. Where calls to the device's analytics library matter, HeardDelivery
 * takes the library's place and writes them down. The order is part of what is tested: what is
 * sent before the start is lost, settings must be overridden before it, and a relaunch begins a
 * new session on the same stored data.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/culture.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/device/settings.h"
#include "engine/scene/application.h"
#include "engine/scene/scenes.h"
#include "engine/sdk/analytics_delivery.h"
#include "engine/sdk/sdk.h"
#include "framework/analytics/analytics_data.h"
#include "framework/analytics/analytics_impl.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/analytics/analytics_wrapper.h"
#include "framework/analytics/loggers/zirel_analytics_logger.h"
#include "framework/analytics/monitoring_behavior.h"
#include "framework/core/app/player_profile.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/platform/account/player_account.h"
#include "framework/platform/analytics/analytics_platform_adapter.h"
#include "framework/platform/analytics/platform_analytics.h"
#include "framework/platform/consent/player_consent.h"
#include "framework/platform/identification/platform_identification.h"
#include "support/engine/engine_test.h"
#include "support/framework/logged_events.h"

namespace karvex::analytics {
namespace {

using Texts = std::vector<std::string>;

// Two of these are of the same class, so a registry that keeps one logger per class refuses the
// second.
struct Listener : IAnalyticsLogger {
    void LogEvent(std::string_view eventId, const TextParameters&, bool) override { heard.emplace_back(eventId); }

    Texts heard;
};

/// The analytics platform's delivery, as the device would be given each call: it writes down what it hears, and
/// answers the install it is told.
struct HeardDelivery : sdk::AnalyticsDelivery {
    // The list belongs to the test and is held by reference, so that other loggers can write into
    // it too and the order between them and the delivery can be compared.
    explicit HeardDelivery(Texts& texts) : heard(texts) {}
    using sdk::AnalyticsDelivery::Init;
    // Starts are kept apart from "heard", so the expected lists of calls do not mention them.
    void Init(const sdk::AnalyticsOptions& options) override { starts.push_back(options); }
    void Init(const sdk::PlatformStart& start) override { platformStarts.push_back(start); }
    sdk::InstallFacts Install() const override { return install; }
    void LogEvent(std::string_view eventId, const std::vector<std::string>&, const std::vector<std::string>&, int,
                  bool) override {
        heard.push_back("platform " + std::string(eventId));
    }
    void AddHeaderModifier(std::string_view key, std::string_view value) override {
        heard.push_back(std::string(key) + "=" + std::string(value));
    }
    void TriggerAllEventsUpload() override { heard.emplace_back("upload"); }
    // The threshold and the upload interval are ignored here; tests read them from the recorded
    // start options instead.
    void EventCountThreshold(std::int64_t) override {}
    void PeriodicUploadInterval(std::int64_t) override {}

    Texts& heard;
    std::vector<sdk::AnalyticsOptions> starts;
    std::vector<sdk::PlatformStart> platformStarts;
    sdk::InstallFacts install;
};

/// Puts a delivery in the device's place for the rest of the test, and hands it back to look at.
HeardDelivery& InstallHeardDelivery(Texts& heard) {
    auto delivery = std::make_unique<HeardDelivery>(heard);
    // The reference is taken before the pointer is moved away. It stays valid, because the move
    // hands over ownership without moving the object.
    HeardDelivery& installed = *delivery;
    sdk::Install<sdk::AnalyticsDelivery>(std::move(delivery));
    return installed;
}

class AnalyticsModule : public EngineTest {
protected:
    static void Start() { Engine::Current().Start(); }
    // Call this only after an event has been logged, as it reads the last one.
    static std::string LastParameters() { return LoggedEvents().back()["parameters"].Dump(); }

    /// Ends the run, so that the record is complete.
    Texts MonitoringRecord() {
        Relaunch();
        std::istringstream lines(ReadFile(DataPath() / "reports" / "monitoring.jsonl"));
        Texts record;
        for (std::string line; std::getline(lines, line);) {
            const JsonValue entry = JsonValue::Parse(line);
            // An entry without text keeps its colon, so a start is recorded as "start:".
            record.push_back(entry["kind"].AsString() + ":" + entry["text"].AsString());
        }
        return record;
    }

    AnalyticsKarvexWrapper wrapper;
};

TEST_F(AnalyticsModule, LosesWhatIsSentBeforeStartUp) {
    wrapper.LogEvent("Early");
    wrapper.SetUserProperty("early", 1);
    // Starting the module by hand before the engine runs is an error, while events and properties
    // sent that early are dropped without one.
    EXPECT_THROW(modules::Analytics::Initialize(), InvalidOperationError);
    Start();
    wrapper.SetUserProperties({{"a", 1}, {"b", nullptr}, {"c", ""}});
    wrapper.LogEvent("Late");

    EXPECT_EQ(LoggedEventIds(), Texts{"Late"});
    // A null property sets no header, but an empty text does. The property set before the start is
    // missing as well.
    EXPECT_EQ(LoggedEvents().back()["headers"].Dump(), R"({"a":"1","c":""})");
}

TEST_F(AnalyticsModule, TurnsValuesIntoText) {
    Start();
    const Parameters parameters{{"a", nullptr}, {"b", ""}, {"c", 3}, {"d", true}, {"e", 1.0F / 3}};
    wrapper.LogEvent("X", parameters);
    // The wrapper turns both null and the empty text into "none". The module called directly, as
    // below, leaves out the null parameter and keeps the empty text.
    EXPECT_EQ(LastParameters(), R"({"a":"none","b":"none","c":"3","d":"True","e":"0.3333333"})");
    modules::Analytics::LogEvent("X", parameters);
    EXPECT_EQ(LastParameters(), R"({"b":"","c":"3","d":"True","e":"0.3333333"})");

    const Culture& culture = Culture::Current();
    // Numbers are written in the current culture, so 1.5 gets a decimal comma in German. The
    // former culture is put back straight after the event, before the result is compared.
    Culture::SetCurrent(Culture::Get("de-DE"));
    wrapper.LogEvent("X", {{"f", 1.5}});
    Culture::SetCurrent(culture);
    EXPECT_EQ(LastParameters(), R"({"f":"1,5"})");
}

TEST_F(AnalyticsModule, WritesValidLinesWhateverTheParameters) {
    Start();
    // 0xC3 opens a two-byte UTF-8 sequence that never ends, so this header name is broken text.
    wrapper.SetUserProperty("\xc3", "\n");
    // The length is given explicitly because the text starts with a zero byte, at which a plain C
    // string would end.
    wrapper.LogEvent("\"\n", {{"\\", std::string("\0\xff", 2)}, {"n", std::numeric_limits<float>::quiet_NaN()}});

    EXPECT_EQ(LoggedEventIds(), Texts{"\"\n"});
    EXPECT_EQ(LastParameters(), "{\"\\\\\":\"\\u0000\uFFFD\",\"n\":\"NaN\"}");
}

TEST_F(AnalyticsModule, RemembersTheInstallAcrossLaunches) {
    // A version left behind by an earlier install makes the first start send AppUpdate with that
    // version, yet the session still counts as the first.
    Preferences::SetString("AnalyticsInstallVersion", "older");
    Start();
    Step();
    wrapper.LogEvent("Once", {}, true);
    const std::string installId = modules::Analytics::FirstInstallId();
    // A UUID in text form has 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(installId.size(), 36U);
    EXPECT_TRUE(modules::Analytics::IsFirstSession());

    // A whole day passes between the launches, so an activation date that was taken anew would
    // show.
    Clock().Advance(86400);
    Relaunch();
    Start();
    Step();
    wrapper.LogEvent("Once", {}, true);
    EXPECT_EQ(modules::Analytics::FirstInstallId(), installId);
    EXPECT_EQ(modules::Analytics::ActivationDate(), "2025-01-15T12:00:00Z");
    EXPECT_EQ(AnalyticsImpl::GetInstance().SessionCount(), 2);
    EXPECT_FALSE(modules::Analytics::IsFirstSession());
    // "Once" is sent in both launches with the one-time flag and logged once, so the flag is
    // remembered across a relaunch. AppUpdate is not repeated either.
    EXPECT_EQ(LoggedEventIds(), (Texts{"AppUpdate", "Once"}));
    EXPECT_EQ(LoggedEvents().front()["parameters"]["OldVersion"].AsString(), "older");
}

TEST_F(AnalyticsModule, FollowsThePlayerId) {
    Start();
    Step();
    wrapper.LogEvent("Anonymous");
    // Without a player the header is absent, not empty. It appears with the next event after the
    // id is set, with no restart needed.
    EXPECT_FALSE(LoggedEvents().back()["headers"].Contains("VornPlayerId"));
    core::PlayerProfile::SetPlayerId("p1");
    wrapper.LogEvent("Known");
    EXPECT_EQ(LoggedEvents().back()["headers"]["VornPlayerId"].AsString(), "p1");
}

TEST_F(AnalyticsModule, KeepsTheTimeOfTheLastPause) {
    Start();
    Step();
    const std::string started = AnalyticsImpl::GetInstance().LastSession().ToString();
    EXPECT_EQ(started, core::DeviceUtcNow().ToString());

    // The clock has not moved since the start, so the pause stores the same time as "started".
    Application::SetPaused(true);
    Application::SetPaused(false);
    Clock().Advance(3600);
    // An hour after the pause the stored time still holds: resuming does not replace it.
    EXPECT_EQ(AnalyticsImpl::GetInstance().LastSession().ToString(), started);
    EXPECT_EQ(Preferences::GetString("analytics-lastsessiontime"), started);

    // Month 31 and hour 99 cannot be read as a time, so the current device time is answered
    // instead of an error.
    Preferences::SetString("analytics-lastsessiontime", "31/31/2025 99:00");
    EXPECT_EQ(AnalyticsImpl::GetInstance().LastSession().ToString(), core::DeviceUtcNow().ToString());
}

TEST_F(AnalyticsModule, StartsAfreshOverADamagedInstallRecord) {
    // The JSON breaks off inside an array. The start must survive this and treat the install as
    // new.
    WriteFileAtomically(DataPath() / "analytics" / "install.json", "{\"sessionCount\": [");
    Start();
    EXPECT_TRUE(modules::Analytics::IsFirstSession());
}

TEST_F(AnalyticsModule, SkipsConfiguredLoggersThatCannotBeMade) {
    // The module's diagnostics (the unknown logger, the start-up, the console logger's copy) are written nowhere.
    Texts diagnostics;
    const LogListener log([&](LogLevel, std::string_view message) {
        if (message.find("Analytics") != std::string_view::npos || message.find("Logger") != std::string_view::npos)
            diagnostics.emplace_back(message);
    });
    // The factory hands out the test's own listener, so what the configured logger hears can be
    // checked afterwards.
    const auto listener = std::make_shared<Listener>();
    AnalyticsImpl::GetInstance().RegisterLoggerType("Good", [&] { return listener; });
    // The return type is spelt out because a lambda that just throws would otherwise be deduced to
    // return void.
    AnalyticsImpl::GetInstance().RegisterLoggerType("Bad", []() -> std::shared_ptr<Listener> { throw Error("no"); });
    // The loggers are made from these settings during the start, so both the types and the
    // override must be in place before it. The list mixes a disabled entry, one whose factory
    // throws and one of an unknown type with three that work, and a failure must not keep the
    // later ones from being made.
    Settings::Override("analytics", R"({"AvailableAnalyticsLoggers": [
        {"Logger": "Bad", "Enable": false}, {"Logger": "Bad", "Enable": true}, {"Logger": "Unknown", "Enable": true},
        {"Logger": "AnalyticsModule.ZirelAnalyticsLogger", "Enable": true}, {"Logger": "Good", "Enable": true},
        {"Logger": "AnalyticsModule.ConsoleAnalyticsLogger", "Enable": true}]})");
    Start();
    wrapper.LogEvent("X");

    EXPECT_EQ(diagnostics, Texts{});
    EXPECT_EQ(listener->heard, Texts{"X"});
    EXPECT_EQ(LoggedEventIds(), Texts{"X"});
    // This comes last because reading the record relaunches the engine. Of the three entries that
    // yield no logger, one leaves a trace in the monitoring.
    EXPECT_EQ(MonitoringRecord(), Texts{"event:Analytics.faildToInstantiate"});
}

TEST_F(AnalyticsModule, ASenderTiesTheEventsOfAnInteractionTogether) {
    Start();
    AnalyticsSender sender;
    // No wrapper has been given to the senders yet, so this event is lost and is not among the
    // four ids below.
    sender.LogEvent("Dropped");
    AnalyticsSender::InitializeStatic(std::make_shared<AnalyticsKarvexWrapper>());
    sender.LogEvent("Before");
    sender.StartInteraction();
    const std::string first = sender.InteractionId();
    // The sender's own id replaces the one that the caller passes under the same name.
    sender.LogEvent("Open", {{"interactionId", "mine"}});
    sender.LogEvent("Close");
    sender.StopInteraction();
    sender.LogEvent("After");

    Texts ids;
    for (const JsonValue& event : LoggedEvents()) ids.push_back(event["parameters"]["interactionId"].AsString());
    // "Before" has no id, the two events of the interaction share one, and "After" opens a new
    // interaction whose id the sender still holds.
    EXPECT_EQ(ids, (Texts{"", first, first, sender.InteractionId()}));
    EXPECT_NE(first, sender.InteractionId());
}

TEST_F(AnalyticsModule, MonitoringFollowsTheUserAndTheScenes) {
    Start();
    AddScene("Menus", R"({})");
    AddScene("Overlay", R"({})");
    // The user is set before the component exists and is still reported once monitoring starts,
    // after "start:" in the record.
    MonitoringBehavior::SetUserId("ann");
    MonitoringBehavior& monitoring = Add<MonitoringBehavior>();
    // Loading "Menus" replaces the current scene, and the component would go with it unless it
    // lived in the persistent scene.
    Scenes::MoveToScene(monitoring.GetSceneObject(), Scenes::Persistent());
    Step();
    Scenes::Load("Menus");
    // A scene loaded on top of another changes no view, so "Overlay" does not appear in the
    // record.
    Scenes::Load("Overlay", LoadSceneMode::Additive);
    MonitoringBehavior::SetUserId("bob");
    // Once the component is gone the service keeps running, and it hears of neither scenes nor users any more.
    Destroy(monitoring.GetSceneObject());
    Step();
    Scenes::Load("Menus");
    MonitoringBehavior::SetUserId("cy");

    // Breadcrumbs of other parts of the game (a configuration download after a frame) are not the component's.
    Texts record = MonitoringRecord();
    std::erase_if(record, [](const std::string& entry) { return entry.starts_with("event:"); });
    // "Menus" has a started view but no ended one, because the component was destroyed before that
    // scene was left.
    EXPECT_EQ(record, (Texts{"start:", "user:ann", "session:", "viewStarted:FirstScene", "viewEnded:FirstScene",
                             "viewStarted:Menus", "user:bob"}));
}

TEST_F(AnalyticsModule, ServesThePlatformAndItsFirstLogger) {
    Start();
    platform::AnalyticsPlatformAdapter adapter;
    const auto first = std::make_shared<Listener>();
    const auto second = std::make_shared<Listener>();
    adapter.AddLogger(first);
    // The second listener is refused while the first holds their class. It is not kept waiting
    // either: after the first is removed, "B" reaches neither of them.
    adapter.AddLogger(second);
    adapter.SendEvent("A", {{"empty", ""}});
    EXPECT_EQ(LastParameters(), R"({"empty":""})");
    adapter.RemoveLogger(*first);
    adapter.SendEvent("B");

    EXPECT_EQ(first->heard, Texts{"A"});
    EXPECT_TRUE(second->heard.empty());
}

/// The platform's identification of a player whose account the tests change.
struct PlatformAccount {
    explicit PlatformAccount(const std::filesystem::path& folder)
        : player{"old", folder, false, {}},
          identification{"karvex", platform::PlatformEnvironment::Development, player,
                         platform::PlatformIdentificationOptions{"platform_identification.json", folder.string()}} {}

    // The change goes through the identification, so a service built on it hears of the new
    // account.
    void ChangeTo(std::string accountId) {
        platform::PlayerAccount account;
        account.SetId(std::move(accountId));
        identification.UpdatePlayer(account);
    }

    // Declared before the identification, which is built from it: members are initialised in the
    // order of their declaration.
    platform::PlatformPlayer player;
    platform::PlatformIdentification identification;
};

TEST_F(AnalyticsModule, ThePlatformsOwnServiceReservesTheAccountHeaders) {
    PlatformAccount account(DataPath());
    platform::PlayerConsent consent;
    platform::Analytics service(platform::AnalyticsOptions("game", {}, nullptr), account.identification, consent);
    EXPECT_TRUE(service.IsInitialized());
    account.ChangeTo("new");
    // The account headers belong to the service, so a value set by hand is ignored, while other
    // names are accepted and their values turned into text.
    service.SetIdentifier("ORLAccountId", "forged");
    service.SetIdentifier("other", 7);
    service.SendEvent("X");

    EXPECT_EQ(LoggedEvents().back()["headers"].Dump(), R"({"ORLAccountId":"new","VornPlayerId":"new","other":"7"})");
    // The session number comes from the identification that the service was given.
    EXPECT_EQ(LoggedEvents().back()["session"].AsInt(), account.identification.SessionCount());
}

// The service's own logger starts the device's library with the player and the install as the identification knows
// them, the application id prefixed once.
TEST_F(AnalyticsModule, ThePlatformsOwnLoggerStartsTheLibraryWithTheIdentificationsFacts) {
    Texts heard;
    const HeardDelivery& delivery = InstallHeardDelivery(heard);
    PlatformAccount account(DataPath());
    platform::PlayerConsent consent;
    // Building the service is enough to start the library, so each one is a temporary. "game"
    // gains the prefix and "android-game" already has it, so both arrive as "android-game".
    for (const std::string appId : {"game", "android-game"})
        platform::Analytics(platform::AnalyticsOptions(appId, {}, nullptr), account.identification, consent);

    // The count must hold before the loop, which would pass without checking anything if no start
    // had been recorded.
    ASSERT_EQ(delivery.platformStarts.size(), 2U);
    const platform::InstallInfo first = account.identification.FirstInstall();
    for (const sdk::PlatformStart& start : delivery.platformStarts) {
        EXPECT_EQ(start.appId, "android-game");
        EXPECT_FALSE(start.debug);
        EXPECT_EQ(start.accountId, "old");
        EXPECT_EQ(start.deviceId, account.identification.DeviceId());
        EXPECT_EQ(start.gameInstallId, account.identification.CurrentInstall().gameInstallId);
        // The install date is handed over as UTC text, to the second.
        EXPECT_EQ(start.firstInstallDate, first.GameInstallDate().ToUniversalTime().ToString("yyyy-MM-ddTHH:mm:ssZ"));
        EXPECT_EQ(start.firstInstallVersion, first.gameVersion);
        EXPECT_EQ(start.firstInstallBuildNumber, first.gameBuildNumber);
        EXPECT_EQ(start.reinstall, account.identification.IsReinstall());
        EXPECT_EQ(start.sessionCount, account.identification.SessionCount());
    }
}

// The analytics platform's logger hears each event before the loggers of the options, of which one of a class is
// kept; a new account first uploads what the old one stored, then sets both account headers.
TEST_F(AnalyticsModule, ThePlatformsOwnServiceHearsTheAnalyticsPlatformFirstAndUploadsBeforeANewAccount) {
    Texts heard;
    InstallHeardDelivery(heard);
    // Both options share this class, so the second is refused and its name appears nowhere in the
    // expected calls.
    struct Option : IAnalyticsLogger {
        explicit Option(Texts& texts, std::string name) : heard(texts), name(std::move(name)) {}
        void LogEvent(std::string_view eventId, const TextParameters&, bool) override {
            heard.push_back(name + " " + std::string(eventId));
        }
        Texts& heard;
        std::string name;
    };
    PlatformAccount account(DataPath());
    const auto zirel = std::make_shared<platform::ZirelAnalyticsLogger>(account.identification, "game", false);
    platform::PlayerConsent consent;
    platform::Analytics service(
        platform::AnalyticsOptions(
            {std::make_shared<Option>(heard, "first"), std::make_shared<Option>(heard, "second")}, nullptr),
        account.identification, consent, zirel);
    account.ChangeTo("new");
    service.SendEvent("X");
    service.Dispose();
    // After Dispose the service no longer follows the account: the list has no headers for
    // "later".
    account.ChangeTo("later");

    EXPECT_EQ(heard, (Texts{"ORLAccountId=old", "VornPlayerId=old", "upload", "ORLAccountId=new", "VornPlayerId=new",
                            "platform X", "first X", "upload"}));
}

TEST_F(AnalyticsModule, ThePlatformsConsoleLoggerWritesEachEventWithItsParametersOutsideRelease) {
    Texts lines;
    const LogListener listener([&](LogLevel, std::string_view message) {
        if (message.starts_with("[ConsoleAnalyticsLogger]")) lines.emplace_back(message);
    });
    // The expected text puts the first parameter on the line of the "parameters:" label and ends
    // each parameter with a line break. In a build with NDEBUG nothing is written.
    platform::ConsoleAnalyticsLogger().LogEvent("LevelStart", {{"level", "5"}, {"mode", "campaign"}}, true);
#ifdef NDEBUG
    EXPECT_TRUE(lines.empty());
#else
    EXPECT_EQ(lines,
              Texts{"[ConsoleAnalyticsLogger] LogEvent eventId:LevelStart oneTime:True\nparameters: level: 5\nmode: "
                    "campaign\n"});
#endif
}

TEST_F(AnalyticsModule, ThePlatformLoggerDropsAndAnswersDefaultsUntilItIsInitialised) {
    Texts heard;
    HeardDelivery& delivery = InstallHeardDelivery(heard);
    // Each value differs from the default of its type, so an answer from the library cannot be
    // mistaken for the default given before initialisation.
    delivery.install = {.adId = "ad",
                        .activationDate = "day",
                        .firstInstallId = "fiu",
                        .firstInstallAppVersion = "1.2",
                        .sessionCount = 4,
                        .isFirstSession = true,
                        .isReinstall = true};
    ZirelAnalyticsLogger logger;
    // The facts are asked for anew at each call, so the same lambda serves before and after
    // initialisation.
    const auto facts = [&] {
        return std::make_tuple(logger.AdId(), logger.IsFirstSession(), logger.ActivationDate(), logger.IsReinstall(),
                               logger.NumSessions(), logger.FirstInstallId(), logger.FirstInstallAppVersion());
    };

    logger.LogEvent("early", {}, false);
    logger.SetHeaderModifier("early-header", "x");
    logger.TriggerAllEventsUpload();
    EXPECT_EQ(facts(), std::make_tuple(std::string(), false, std::string(), false, 0, std::string(), std::string()));
    // Before initialisation the event and the header are dropped, but the request to upload still
    // reaches the library.
    EXPECT_EQ(heard, Texts{"upload"});

    logger.Initialize(ZirelOptions{});
    logger.LogEvent("late", {}, false);
    EXPECT_EQ(facts(), std::make_tuple(std::string("ad"), true, std::string("day"), true, 4, std::string("fiu"),
                                       std::string("1.2")));
    // The early event is not delivered later: after the start just the new one arrives.
    EXPECT_EQ(heard, (Texts{"upload", "platform late"}));
}

TEST_F(AnalyticsModule, StartsThePlatformLoggerWithTheSettingsAndNoDebugFlag) {
    Settings::Override("analytics",
                       R"({"androidZirelAppKey": "key-1", "zirelEventThreshold": 12, "zirelUploadInterval": 45})");
    Texts heard;
    // This refers to the installed delivery's own list, which is still empty here and fills when
    // the logger is initialised.
    const std::vector<sdk::AnalyticsOptions>& starts = InstallHeardDelivery(heard).starts;
    ZirelAnalyticsLogger logger;
    const AnalyticsData& data = AnalyticsData::Data();
    logger.Initialize(data.ZirelAppKey(), data.ZirelEventThreshold(), data.ZirelUploadInterval(), false);

    // Exactly one start must have been recorded before its options are read by index.
    ASSERT_EQ(starts.size(), 1U);
    EXPECT_EQ(starts[0].appKey, "key-1");
    EXPECT_EQ(starts[0].eventThreshold, 12);
    EXPECT_EQ(starts[0].uploadInterval, 45);
    EXPECT_FALSE(starts[0].isDebugBuild);
    EXPECT_TRUE(logger.Initialized());
}

TEST_F(AnalyticsModule, LoggersAddedBeforeStartUpJoinAfterTheConfiguredOnes) {
    const auto early = std::make_shared<Listener>();
    AnalyticsImpl::GetInstance().AddLogger(early);
    // The logger is already registered, but an event sent before the start is lost to it and to
    // the log alike.
    AnalyticsImpl::GetInstance().SendEvent("BeforeStart");
    bool consented = false;
    // The listener is held until the start brings up the platform logger, and is then called with
    // true.
    AnalyticsImpl::GetInstance().AddTrackingConsentListener([&](bool value) { consented = value; });
    EXPECT_FALSE(consented) << "the platform logger hears it once it exists";
    Start();
    wrapper.LogEvent("AfterStart");

    EXPECT_TRUE(consented);
    EXPECT_EQ(early->heard, Texts{"AfterStart"});
    EXPECT_EQ(LoggedEventIds(), Texts{"AfterStart"});
}

TEST_F(AnalyticsModule, TheConsoleBindingKeepsItsFirstInstallIdUntilItIsCleared) {
    // The id lives in the preferences, so clearing it first gives the test a known beginning.
    ZirelConsoleLogger::ClearFiu();
    ZirelConsoleLogger console;
    EXPECT_EQ(console.AdId(), "");
    EXPECT_EQ(console.SessionCount(), 0);
    // Asking for the other facts must not create the id; FirstInstallId below makes it on first
    // use and stores it.
    EXPECT_FALSE(Preferences::HasKey("Vorn.Analytics.DebugFIU")) << "only the first-install id is stored";

    const std::string id = console.FirstInstallId();
    EXPECT_EQ(id.size(), 36U);
    // The null logger answers the same stored id, so switching between the two does not look like
    // a new install.
    EXPECT_EQ(ZirelNullLogger().FirstInstallId(), id);
    ZirelConsoleLogger::ClearFiu();
    EXPECT_NE(console.FirstInstallId(), id);

    bool consented = false;
    console.AddTrackingConsentListener([&](bool value) { consented = value; });
    EXPECT_TRUE(consented) << "before it returns";
}

}  // namespace
}  // namespace karvex::analytics
