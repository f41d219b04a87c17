#include <gmock/gmock.h>

#include <deque>

#include "engine/device/preferences.h"
#include "engine/scene/application.h"
#include "framework/platform/config/platform_remote_config.h"
#include "framework/platform/core/device_info.h"
#include "framework/platform/core/platform_player.h"
#include "framework/platform/identification/platform_identification.h"
#include "framework/platform/orlenta_platform.h"
#include "support/framework/stand_in.h"

namespace karvex::platform::config {
namespace {

using testing::ElementsAre;

constexpr const char* UserId = "3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b";
// The key ends in the environment's name, so cases that read or write it must run the
// configuration for Production.
constexpr const char* CacheKey = "RemoteConfig.CacheData.Production";

// The type's own Limit of 3 differs from the 8 that the cases pass as a fallback, so a result
// tells which of the two supplied it.
struct Missions {
    bool Enabled = false;
    int Limit = 3;

    void Describe(Fields& fields) {
        fields("Enabled", Enabled);
        fields("Limit", Limit);
    }
};

/// A configuration service that answers when the test says so.
struct HeldService {
    // The returned client captures this service, which must therefore outlive every configuration
    // made with it.
    remoteconfig::HTTPClientGet Client() {
        return [this](const net::SecureNetworking::Call& call, remoteconfig::DownloadCallback done) {
            calls.push_back(call);
            pending.push_back(std::move(done));
        };
    }
    void Answer(const std::string& text, bool success = true) {
        ASSERT_FALSE(pending.empty());
        // The callback leaves the queue before it runs, because it may start another download at
        // once, which pushes a new entry while this one is still executing.
        auto done = std::move(pending.front());
        pending.pop_front();
        done(success, text);
    }

    // Requests are never removed from this list, so its size counts all downloads asked for, while
    // the queue below holds those still unanswered.
    std::vector<net::SecureNetworking::Call> calls;
    std::deque<remoteconfig::DownloadCallback> pending;
};

/// A device whose build number is "0".
class FirstBuildBinding final : public IIdentificationBinding {
public:
    std::string BuildNumber() const override { return "0"; }
    std::string AdId() const override { return "00000000-0000-0000-0000-000000000000"; }
    std::optional<std::string> DeviceId() const override { return {}; }
    std::optional<DateTime> FirstInstallDate() const override { return {}; }
    std::optional<std::string> LegacyDeviceId() const override { return {}; }
    std::optional<DateTime> LegacyFirstInstallDate() const override { return {}; }
    void StoreIdentificationData(const std::string&, const std::string&) override {}
};

struct PlatformRemoteConfig : EngineTest {
    /// The services that the remote configuration reads, without a platform around them.
    struct Device {
        explicit Device(const std::filesystem::path& folder)
            : player(UserId, folder, false, folder / "account.json"),
              identification("karvex", PlatformEnvironment::Production, player,
                             {"platform_identification.json", folder.string()}, std::make_unique<FirstBuildBinding>(),
                             std::make_shared<GameData>("2.4.0", "com.brisvale.karvex")),
              deviceInfo(events) {}

        // Members are built in the order declared here, whatever the initializer list says. The
        // identification takes the player and the device info takes the events, so each must
        // follow what it is given.
        PlatformPlayer player;
        PlatformIdentification identification;
        PlatformApplicationEvents events;
        PlatformDeviceInfo deviceInfo;
    };

    /// A remote configuration on the held service, started.
    RemoteConfig& Start(PlatformEnvironment environment = PlatformEnvironment::Production) {
        RemoteConfigOptions options;
        options.Options = std::make_shared<OrlentaPlatformOptions>("karvex", environment);
        remote = std::make_unique<RemoteConfig>(options, nullptr, device.deviceInfo, device.identification,
                                                service.Client());
        // Subscribing comes before the step, so nothing that the start raises is missed.
        remote->ConfigChanged.Subscribe([this] { events.push_back("changed"); });
        remote->ConfigUnchanged.Subscribe([this] { events.push_back("unchanged"); });
        remote->DownloadFailed.Subscribe([this](const std::string& text) { events.push_back("failed " + text); });
        // The start itself happens in this step, and with it the first download request, which
        // then waits in the held service.
        Step();
        return *remote;
    }

    // The clock moves while the application is paused, so the resume sees the whole interval at
    // once.
    void ResumeAfter(double seconds) {
        Application::SetPaused(true);
        Clock().Advance(seconds);
        Application::SetPaused(false);
    }

    StandIn server{*this};
    Device device{DataPath()};
    HeldService service;
    // Declared after the device and the service so that it is destroyed before them, as it uses
    // both.
    std::unique_ptr<RemoteConfig> remote;
    std::vector<std::string> events;
};

TEST_F(PlatformRemoteConfig, AServedDocumentTakesEffectAndSurvivesAnOfflineRelaunch) {
    server.WithWorld(
        [](backend::World& world) { world.clientConfig = JsonValue::Parse(R"({"Missions": {"Limit": 5}})"); });
    // Both launches go through this one sequence. It returns once any event has come, so the list
    // must be empty beforehand or the wait ends without a download having finished.
    const auto build = [this] {
        server.PointGameAtIt();
        OrlentaPlatformBuilder builder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production));
        builder.WithPlayer(UserId).WithAnalytics("com-brisvale-karvex").WithRemoteConfig();
        auto platform = builder.Build();
        platform->RemoteConfig()->ConfigChanged.Subscribe([this] { events.push_back("changed"); });
        platform->RemoteConfig()->DownloadFailed.Subscribe([this] { events.push_back("failed"); });
        EXPECT_TRUE(StepUntil([&] { return !events.empty(); }, 10));
        return platform;
    };
    {
        // The inner scope destroys the first platform before the relaunch, so that the second one
        // cannot draw on anything it held in memory.
        const auto platform = build();
        EXPECT_EQ(platform->RemoteConfig()->Get<Missions>("Missions").Limit, 5);
        // The text handed to the device and the text stored for the next launch must be the same
        // document.
        EXPECT_EQ(RemoteConfigWrapper::Data(), Preferences::GetString(CacheKey));
        const backend::Request request = server.Requests("GET /config").at(0);
        EXPECT_TRUE(request.headers["authorization"].AsString().starts_with("Basic "));
        for (const auto& [name, value] : {std::pair{"project_id", "karvex"},
                                          {"project_environment", "production"},
                                          {"player_id", UserId},
                                          {"platform", "android"},
                                          {"fresh_install", "True"},
                                          {"lib_v", "1.13.0"}}) {
            EXPECT_EQ(request.query[name].AsString(), value) << name;
        }
    }
    server.SetReachable(false);
    Relaunch();
    events.clear();
    const auto platform = build();
    // The stored document is taken up without a "changed" event: the failed download is the only
    // thing reported, yet the next check still finds Limit 5.
    EXPECT_THAT(events, ElementsAre("failed"));
    EXPECT_EQ(platform->RemoteConfig()->Get<Missions>("Missions").Limit, 5);
    EXPECT_THAT(RemoteConfigWrapper::Data(), testing::HasSubstr("\"Limit\""))
        << "the stored document goes to the device at start";

    // The platform pointer is still held here, so it is the disposal and not the destructor that
    // takes the listener away.
    platform->Dispose();
    EXPECT_EQ(RemoteConfigLifecycleListener::Instance(), nullptr) << "no longer follows the application";
}

TEST_F(PlatformRemoteConfig, DownloadsAgainOnResumeOnlyAfter660Seconds) {
    Start();
    ASSERT_EQ(service.calls.size(), 1U);
    service.Answer(R"({"Missions": {"Limit": 4}})");
    // The two pauses add up to 661 seconds. If the resume at 600 had restarted the count, the
    // second would find 61 seconds and ask for nothing.
    ResumeAfter(600);
    EXPECT_EQ(service.calls.size(), 1U);
    ResumeAfter(61);
    ASSERT_EQ(service.calls.size(), 2U);
    // The same document again is reported as "unchanged", so subscribers can tell a completed
    // download from new content.
    service.Answer(R"({"Missions": {"Limit": 4}})");
    EXPECT_THAT(events, ElementsAre("changed", "unchanged"));
}

TEST_F(PlatformRemoteConfig, AForcedUpdateDuringADownloadDropsItsAnswerAndAsksOnceMore) {
    RemoteConfig& config = Start();
    config.OnStart();
    EXPECT_EQ(service.calls.size(), 1U) << "one download at a time";

    // Two forced updates during one download leave a single mark: one more request follows, not
    // two, and not before the running one has answered.
    config.ForceUpdate();
    config.ForceUpdate();
    EXPECT_EQ(service.calls.size(), 1U);
    // The Limit of 9 belongs to the superseded request. It raises no event and is not stored, and
    // handling it sends the second request from within this call.
    service.Answer(R"({"Missions": {"Limit": 9}})");
    ASSERT_EQ(service.calls.size(), 2U);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Preferences::GetString(CacheKey), "");

    service.Answer(R"({"Missions": {"Limit": 5}})");
    EXPECT_EQ(service.calls.size(), 2U);
    EXPECT_EQ(config.Get<Missions>("Missions").Limit, 5);
    EXPECT_THAT(events, ElementsAre("changed"));
}

TEST_F(PlatformRemoteConfig, SectionsAreKeptUntilTheDocumentChanges) {
    RemoteConfig& config = Start();
    Missions fallback;
    fallback.Limit = 8;
    EXPECT_EQ(config.Get("Missions", fallback).Limit, 8) << "no document yet";

    // A document without the section counts as a change but still serves the fallback.
    service.Answer(R"({"Other": 1})");
    EXPECT_EQ(config.Get("Missions", fallback).Limit, 8);
    // The new text must discard the section result kept from the previous document, or the 8 would
    // be served again.
    config.UpdateLocalConfig(R"({"Other": 1, "Missions": {"Limit": 2}})");
    EXPECT_EQ(config.Get("Missions", fallback).Limit, 2);
    EXPECT_EQ(config.Get<Missions>("Missions").Limit, 2) << "kept, whatever the default";

    // The section is read into a new record: a member it lacks, or mistypes, keeps the type's own value and not the
    // default's. A section that is no object serves the default. A malformed answer keeps the document in force.
    config.UpdateLocalConfig(R"({"Missions": {"Limit": "many", "Enabled": true}})");
    EXPECT_EQ(config.Get("Missions", fallback).Limit, 3);
    EXPECT_TRUE(config.Get("Missions", fallback).Enabled);
    config.UpdateLocalConfig(R"({"Missions": {"Enabled": true}})");
    EXPECT_EQ(config.Get("Missions", fallback).Limit, 3);
    // An array is no object, so the whole fallback returns with its 8, unlike the two updates
    // before it, which gave the type's own 3.
    config.UpdateLocalConfig(R"({"Missions": [1, 2]})");
    EXPECT_EQ(config.Get("Missions", fallback).Limit, 8);
    config.ForceUpdate();
    service.Answer("<html>Sign in to use this network</html>");
    EXPECT_EQ(config.Get("Missions", fallback).Limit, 8);
    // The five changes are the first answer and the four local updates. The forced download adds
    // only the failure, which carries the received text, and the last check before this shows that
    // no new document came into force.
    EXPECT_THAT(events, ElementsAre("changed", "changed", "changed", "changed", "changed",
                                    "failed <html>Sign in to use this network</html>"));
}

TEST_F(PlatformRemoteConfig, ATornStoredDocumentServesDefaults) {
    // The stored text breaks off inside a key, so it cannot be parsed. The start must survive
    // that, and the next good answer must replace it.
    Preferences::SetString(CacheKey, R"({"Missions": {"Lim)");
    RemoteConfig& config = Start();
    EXPECT_EQ(config.Get<Missions>("Missions").Limit, 3);
    service.Answer(R"({"Missions": {"Limit": 6}})");
    EXPECT_EQ(config.Get<Missions>("Missions").Limit, 6);
}

TEST_F(PlatformRemoteConfig, TheStoredDocumentIsReadWhenFirstAskedForAndAForcedUpdateNeedsNoStart) {
    RemoteConfigOptions options;
    options.Options = std::make_shared<OrlentaPlatformOptions>("karvex", PlatformEnvironment::Production);
    RemoteConfig config(options, nullptr, device.deviceInfo, device.identification, service.Client());
    // Written after the service was made, before anything read it.
    Preferences::SetString(CacheKey, R"({"Missions": {"Limit": 7}})");
    EXPECT_EQ(config.Get<Missions>("Missions").Limit, 7);

    // No step has run yet, so this request comes from the forced update alone.
    config.ForceUpdate();
    ASSERT_EQ(service.calls.size(), 1U) << "the client is chosen when the service is made";
    Step();
    EXPECT_EQ(service.calls.size(), 1U) << "the start finds the forced download running";
    // The stored Limit of 7 is gone although no answer has come: a forced update puts the kept
    // document out of force at once, and the type's own 3 is served until the download completes.
    EXPECT_EQ(config.Get<Missions>("Missions").Limit, 3);
}

TEST_F(PlatformRemoteConfig, TheQueryDescribesTheInstallAndCarriesTheAddedCollections) {
    RemoteConfig& config = Start(PlatformEnvironment::Staging);
    // The collection is shared, not copied: the entry put in after it was added still reaches the
    // query. Adding the same one twice gives "abt[x]" a single value, and an empty one contributes
    // nothing.
    auto experiments = std::make_shared<net::NameValueCollection>(net::NameValueCollection{{"abt[x]", {"3"}}});
    config.AddCustomParameters(experiments);
    config.AddCustomParameters(experiments);
    config.AddCustomParameters(std::make_shared<net::NameValueCollection>());
    (*experiments)["abt[y]"] = {"-1"};

    const net::NameValueCollection query = config.GetQueryParameters();
    std::vector<std::string> names;
    for (const auto& [name, values] : query) names.push_back(name);
    // The order is checked too: the built-in names come first in a fixed sequence, the added ones
    // last.
    EXPECT_THAT(names, ElementsAre("region", "language", "os_v", "device_type", "adid", "activation_date", "fiu",
                                   "fresh_install", "platform", "lib_v", "game_v", "bundle_id", "build_n", "player_id",
                                   "project_id", "project_environment", "abt[x]", "abt[y]"));
    // The binding reports build "0", yet the query sends "1", so the number is adjusted on its way
    // to the service.
    EXPECT_THAT(query.at("build_n"), ElementsAre("1"));
    EXPECT_THAT(query.at("abt[x]"), ElementsAre("3"));
    // The environment sent is that of the configuration's own options: the identification in this
    // fixture was made for Production.
    EXPECT_THAT(query.at("project_environment"), ElementsAre("staging"));
    EXPECT_THAT(query.at("bundle_id"), ElementsAre("com.brisvale.karvex"));
    EXPECT_EQ(query.at("activation_date")[0].size(), 10U);
    EXPECT_EQ(service.calls.at(0).path, "/config");
}

TEST_F(PlatformRemoteConfig, EachEnvironmentSignsInToItsOwnService) {
    // Production and Alpha share one password and the other four environments share another, while
    // the user is the same for all. A new environment needs a row here to fix its group.
    for (const auto& [environment, production] : {std::pair{PlatformEnvironment::Production, true},
                                                  {PlatformEnvironment::Alpha, true},
                                                  {PlatformEnvironment::Staging, false},
                                                  {PlatformEnvironment::Development, false},
                                                  {PlatformEnvironment::Sandbox, false},
                                                  {PlatformEnvironment::Internal, false}}) {
        RemoteConfigOptions options;
        options.Options = std::make_shared<OrlentaPlatformOptions>("karvex", environment);
        const auto credentials = RemoteConfigApiCredentials::DefaultCredentials(options);
        EXPECT_EQ(credentials.User, "rcuser");
        EXPECT_EQ(credentials.Password, production ? "Ht2jEb8AuX3lXd9Z" : "quindale") << EnumName(environment);
    }
}

TEST_F(PlatformRemoteConfig, ASecondListenerIsRefusedAndTheFirstKeepsItsObserver) {
    RemoteConfig& first = Start();
    RemoteConfigOptions options;
    // Making a second configuration logs one message and leaves the observer alone, but the
    // instance pointer does move. Listener and instance can thus refer to different objects.
    const RemoteConfig second(options, nullptr, device.deviceInfo, device.identification, service.Client());
    EXPECT_EQ(TakeLogged("A RemoteConfig Listener has already been created"), 1);
    EXPECT_EQ(RemoteConfigLifecycleListener::Observer(), &first);
    // The instance is the one made last, while it lives.
    EXPECT_EQ(RemoteConfig::Instance(), &second);

    // Destroying the first configuration removes the listener even though the second is still
    // alive: it is not handed over.
    remote.reset();
    EXPECT_EQ(RemoteConfigLifecycleListener::Instance(), nullptr);
}

TEST_F(PlatformRemoteConfig, IsTheInstanceUntilItGoes) {
    // The fixture makes its device and service but no configuration, so there is no instance
    // before the start.
    EXPECT_EQ(RemoteConfig::Instance(), nullptr);
    RemoteConfig& made = Start();
    EXPECT_EQ(RemoteConfig::Instance(), &made);
    remote.reset();
    EXPECT_EQ(RemoteConfig::Instance(), nullptr);
}

}  // namespace
}  // namespace karvex::platform::config
