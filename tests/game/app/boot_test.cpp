#include <gmock/gmock.h>
#include <malloc.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define KARVEX_COUNTS_ALLOCATIONS 1
#endif
#endif

#include "backend/backend.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/preferences.h"
#include "engine/device/screen.h"
#include "engine/device/settings.h"
#include "engine/http/network_io.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/label.h"
#include "framework/analytics/analytics_module.h"
#include "framework/analytics/monitoring_behavior.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/components/markers.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/toasts/toast_service.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/analytics/daily_statistics.h"
#include "game/app/app_config.h"
#include "game/app/boot/app_initializer.h"
#include "game/app/boot/game_initializer.h"
#include "game/app/boot/initial_loading_controller.h"
#include "game/app/boot/loading_view_controller.h"
#include "game/app/holdings.h"
#include "game/app/services/service_listeners.h"
#include "game/app/services/services_manager.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/upgrademania/upgrademania_service.h"
#include "game/compliance/regional_rules.h"
#include "game/economy/currency/generic_currency_service.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/special_gears.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/connection/metagame_client.h"
#include "game/metagame/core/metagame_config.h"
#include "game/metagame/core/metagame_initializer.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profilehub/names/blacklist.h"
#include "game/remoteconfig/personal_offers_rewards_service.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/currency.h"
#include "game/store/packstore/pack_store_types.h"
#include "game/subscriptions/subscription_store.h"
#include "support/game/game_test.h"

namespace karvex::app {
namespace {

using testing::ElementsAre;

/// The bytes that the program holds on the heap now; unlike the resident size, freed memory kept aside does not count.
std::size_t LiveHeapBytes() {
#ifdef KARVEX_COUNTS_ALLOCATIONS
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

/// The game's live heap once the work of the game's threads has been delivered: a request or a batch that a thread
/// still holds is not a leak. The stand-in's record of requests is not the game's: whether this run exports
/// telemetry, whose reports grow with every restart's instruments, is drawn from the run's seed.
std::size_t SettledHeapBytes(backend::Backend& server) {
    network_io::SettleWork();
    server.ForgetRequests();
    return LiveHeapBytes();
}

/// The crash reporter's record of the first run in a data folder but for health events, one "kind:text" line a record.
std::vector<std::string> FirstRunMonitoring(const std::filesystem::path& data) {
    std::vector<std::string> record;
    int starts = 0;
    for (const std::string& line : Split(ReadFile(data / "reports/monitoring.jsonl"), '\n')) {
        const JsonValue entry = JsonValue::TryParse(line).value_or(JsonValue());
        const std::string kind = entry["kind"].AsString();
        if (kind == "start" && ++starts > 1) break;
        if (kind == "event") continue;  // a module's health events need no start
        if (kind == "session") {
            for (const auto& [key, value] : entry["properties"].Members())
                record.push_back(kind + ":" + key + "=" + value.AsString());
        } else {
            record.push_back(kind + ":" + entry["text"].AsString());
        }
    }
    return record;
}

struct ListeningService : core::IService, IServiceMetagameListener, IServiceSceneChangeListener {
    explicit ListeningService(std::vector<std::string>& heard) : heard(heard) {}

    void OnMetagameConnectOnce() override { heard.emplace_back("connect"); }
    void OnMetagameDisconnect() override { heard.emplace_back("disconnect"); }
    void OnSceneChangedToMenus() override { heard.emplace_back("menus"); }
    void OnSceneChangedToGame() override { heard.emplace_back("game"); }
    void OnWillLeaveMenus() override { heard.emplace_back("leave menus"); }
    void OnWillLeaveGame() override { heard.emplace_back("leave game"); }

    std::vector<std::string>& heard;
};

/// Hosts the timed routines of a loading screen made by a test.
struct LoadingHost : Component {};
KARVEX_COMPONENT(LoadingHost);

class StartUp : public GameTest {
protected:
    /// The states in which the loading screen's four steps end.
    static std::vector<std::string> FinalSteps(drive::Driver& game) {
        game.Wait("SceneStep/Success", 60);
        std::vector<std::string> states;
        for (const std::string step : {"AppStep", "ConnectionStep", "ConfigStep", "SceneStep"}) {
            for (const std::string state : {"Idle", "Busy", "Success", "Fail"}) {
                if (game.Find(step + "/" + state)) states.push_back(state);
            }
        }
        return states;
    }

    std::vector<std::string> heard;
};

TEST_F(StartUp, OfflineFailsTheTwoOnlineStepsAndGoesOnIntoTheFirstMission) {
    drive::Driver game({.offline = true});
    EXPECT_THAT(FinalSteps(game), ElementsAre("Success", "Fail", "Fail", "Success"));

    ASSERT_TRUE(game.RunUntil([&] { return !game.Find("LoadingView") && !App::IsChangingScene(); }));
    EXPECT_EQ(App::State(), AppState::Level);
    EXPECT_EQ(App::CurrentLevel(), &App::User().Regions()[0].NormalLevels()[0]);
    EXPECT_EQ(App::CurrentLevel()->NumberOfStarts(), 1);
    EXPECT_TRUE(App::User().IsEnergyFull());
}

TEST_F(StartUp, TheLoadingScreenClosesOnceAndAnAppIsNeverCreatedTwice) {
    drive::Driver game({.offline = true});
    int disposed = 0;
    int dismissed = 0;
    GameInitializer::OnDispose().Subscribe([&] { ++disposed; });
    LoadingViewController::Dismissed().Subscribe([&] { ++dismissed; });
    EXPECT_TRUE(GameInitializer::IsRunning());
    EXPECT_TRUE(LoadingViewController::IsShowing());
    ASSERT_TRUE(game.RunUntil([&] { return !game.Find("LoadingView"); }));
    game.Seconds(1);
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(GameInitializer::IsRunning());
    EXPECT_FALSE(LoadingViewController::IsShowing());
    EXPECT_EQ(&App::SubscriptionStore().GetSceneObject(), &App::Instance()->GetSceneObject())
        << "the subscriptions' component is the App template's";

    RoutineRunner runner;
    AppInitializer initializer(runner);
    initializer.AppCreated.Subscribe([&] { ++disposed; });
    initializer.Initialize();
    EXPECT_EQ(disposed, 2);
    game.Frames(2);
    EXPECT_EQ(FindObjectsOfType<App>().size(), 1U);
}

TEST_F(StartUp, ALoadingScreenFinishedWithoutACallbackStillCloses) {
    drive::Driver game({.offline = true});
    ASSERT_TRUE(game.RunUntil([&] { return !game.Find("LoadingView"); }));
    int dismissed = 0;
    const Subscription counting = LoadingViewController::Dismissed().Subscribe([&] { ++dismissed; });

    InitialLoadingController loading(SceneObject::Create("LoadingHost").AddComponent<LoadingHost>());
    loading.Initialize(4);
    game.Frames(2);
    ASSERT_TRUE(game.Find("LoadingView"));
    loading.FinishLoading();
    game.Seconds(0.5F);
    EXPECT_EQ(dismissed, 0) << "the full bar stays up for a second";
    game.Seconds(1);
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(game.Find("LoadingView"));
    LoadingViewController::Dismissed().Unsubscribe(counting);
}

TEST_F(StartUp, TheLoadingScreenShowsItsBusySpinnerAndTheGlowOfTheTopTier) {
    drive::Driver game({.offline = true});
    ASSERT_TRUE(game.Find("LoadingView"));
    EXPECT_TRUE(game.Find("LoadingView/Footer/Busy/Spinner"));
    EXPECT_FALSE(game.Find("LoadingView/Footer/Busy/Dots"));
    EXPECT_TRUE(game.Find("LoadingView/Reticle/Glow")) << "the start runs at the top tier until the device is known";
}

TEST_F(StartUp, TheLoadingScreenWritesTheGameSuffixInCapitalsOnceTheTextsHaveLoaded) {
    drive::Driver game({.offline = true});
    const Label& subtitle = *game.Find("LoadingView/Logo/Subtitle")->GetComponent<Label>();
    ASSERT_TRUE(game.RunUntil([] { return localization::Localization::StringsLoaded(); }));
    game.Frames(1);
    EXPECT_EQ(subtitle.Text(), "ONE SHOT. MAKE IT COUNT.");
}

/// The texts load in English first and a French device's language is selected after: the suffix, already shown by
/// then, follows it as the loading label does.
TEST_F(StartUp, OnAFrenchDeviceTheLoadingScreensSuffixEndsInFrench) {
    drive::Driver game({.offline = true, .prepare = [] { Settings::Override("device", R"({"locale": "fr"})"); }});
    const Label& subtitle = *game.Find("LoadingView/Logo/Subtitle")->GetComponent<Label>();
    ASSERT_TRUE(game.RunUntil([] {
        return localization::Localization::StringsLoaded() && localization::Localization::Language() == "French";
    }));
    game.Frames(2);
    EXPECT_EQ(subtitle.Text(), "UN SEUL TIR. QU'IL COMPTE.");
}

TEST_F(StartUp, OnlineEveryStepSucceedsAndNoIdReachesTheLog) {
    std::string logged;
    const LogListener listener([&](LogLevel level, std::string_view message) {
        if (level >= LogLevel::Info) logged += message;
    });
    drive::Driver game;
    EXPECT_THAT(FinalSteps(game), testing::Each("Success"));
    EXPECT_THAT(logged, testing::Not(testing::HasSubstr(App::UserId())));
}

TEST_F(StartUp, ServicesHearOnlyTheFirstConnection) {
    CreateApp();
    Holdings::Get<ServicesManager>().ServiceProvider().AddNewService<ListeningService>(heard);
    Connect();
    Game().Server().DropConnections();
    ASSERT_TRUE(Game().RunUntil([] { return !App::MetagameStatus().IsConnected(); }));
    ASSERT_TRUE(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }));
    EXPECT_THAT(heard, ElementsAre("connect", "disconnect"));
}

// The table of services says which hear the connection and which the scene changes; some hear both and do nothing.
TEST_F(StartUp, EachServiceHearsTheRelaysItsKindListensTo) {
    CreateApp({.offline = true});
    const ServicesManager& manager = Holdings::Get<ServicesManager>();
    const auto hears = [](const auto& listeners, const void* service) {
        return std::ranges::any_of(
            listeners, [service](const auto& each) { return dynamic_cast<const void*>(each.Get()) == service; });
    };
    const auto metagame = manager.GetServicesOfType<IServiceMetagameListener>();
    const auto scenes = manager.GetServicesOfType<IServiceSceneChangeListener>();
    struct Case {
        const char* name;
        const void* service;
        bool hearsMetagame;
        bool hearsScenes;
    };
    const Case cases[] = {
        {"generic currency", &Holdings::Get<economy::GenericCurrencyService>(), true, true},
        {"personal offer rewards", &Holdings::Get<liveops::PersonalOffersRewardsService>(), true, true},
        {"daily statistics", &Holdings::Get<analytics::DailyStatisticsService>(), false, false},
        {"toasts", &Holdings::Get<ui::ToastService>(), false, false},
        {"upgrademania", &Holdings::Get<challenges::UpgrademaniaService>(), false, false},
        {"battle pass", &Holdings::Get<achievements::BattlePassService>(), false, false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(hears(metagame, each.service), each.hearsMetagame) << each.name;
        EXPECT_EQ(hears(scenes, each.service), each.hearsScenes) << each.name;
    }
}

// Made as the application starts, and only in the China-compliant edition.
TEST_F(StartUp, OnlyTheChinaCompliantEditionHasAPlayTimeService) {
    for (const bool compliant : {false, true}) {
        CreateApp({.offline = true, .prepare = [compliant] { core::Edition::Current().chineseCompliant = compliant; }});
        Game().Seconds(0.1);  // App's start, after its creation
        EXPECT_EQ(App::ServicesProvider().GetPlaytimeService() != nullptr, compliant) << "compliant " << compliant;
    }
}

TEST_F(StartUp, AResumeConnectsOnlyWhileTheConfigurationSaysSoAndAnAcceptedNameRequestsASave) {
    CreateApp();
    Connect();
    // The client took its reconnection setting as it was made; only the resume may connect it again here.
    App::MetagameInitializer().MetagameClient().SetIsReconnectionEnabled(false);
    auto& config = metagame::MetagameConfig::DefaultFactory();
    for (const bool connectOnResume : {false, true}) {
        metagame::MetagameConfig settings;
        settings.ConnectOnResume = connectOnResume;
        config.Override = settings;
        App::MetagameConnection().Disconnect();
        ASSERT_TRUE(Game().RunUntil([] { return !App::MetagameStatus().IsConnected(); }));
        Game().Pause();
        Game().Resume();
        EXPECT_EQ(Game().RunUntil([] { return App::MetagameStatus().IsConnected(); }, 5), connectOnResume)
            << "connect on resume " << connectOnResume;
    }
    config.Override.reset();

    App::MetagameInitializer().MetagameClient().SetIsReconnectionEnabled(true);

    // The holder raises it for every name that the server accepts; the save is taken by the next frame.
    App::SetSaveNextFrame(false);
    App::MetagamePlayerHolder().NameChanged();
    EXPECT_TRUE(App::SaveNextFrame());
}

TEST_F(StartUp, AFirstRunOfflineStillCreatesThePlayerOnceOnline) {
    CreateApp({.offline = true});
    App::QuitApplication();
    const std::filesystem::path folder = Game().DataPath();
    Game().Finish();

    CreateApp({.dataFolder = folder});
    Connect();
    EXPECT_THAT(Game().Server().Requests("/player/create"), testing::SizeIs(1));
    EXPECT_THAT(Game().Server().Requests("/player/migrate"), testing::IsEmpty());
}

TEST_F(StartUp, AMissionIsChargedOnceAndServicesFollowTheScenes) {
    Boot(Veteran, {.offline = true});
    ASSERT_EQ(App::State(), AppState::Menus);
    Holdings::Get<ServicesManager>().ServiceProvider().AddNewService<ListeningService>(heard);
    campaign::LevelData& level = App::User().Regions()[0].NormalLevels()[0];

    App::PlayLevel(level);
    Play(level);
    EXPECT_EQ(level.NumberOfStarts(), 2);
    EXPECT_EQ(App::User().Energy(), App::User().MaxEnergy() - level.EnergyCost());
    GotoMenus(menus::MenusScreen::Home);
    EXPECT_THAT(heard, ElementsAre("leave menus", "game", "leave game", "menus"));
}

// The boot scene starts the crash reporter with the game: it hears of each scene that replaces the others, not of those
// added to a mission, and what the game logs to it from then on is kept.
TEST_F(StartUp, TheBootSceneStartsTheCrashReporterWhichFollowsTheScenes) {
    Boot(Veteran, {.offline = true});
    ASSERT_EQ(App::State(), AppState::Menus);
    campaign::LevelData& level = App::User().Regions()[0].NormalLevels()[0];
    Play(level);
    ASSERT_TRUE(Scenes::Find("GameUI")) << "a mission adds its interface";
    GotoMenus(menus::MenusScreen::Home);
    App::SubscriptionBundleTriggerListener().OnBuyingCurrencyFromStore(
        store::Category::Currencies, 1, store::CurrencyType::SoftCurrency, store::CardType::SoftCurrency);
    const std::string user = App::UserId();
    const std::string mission = level.ScenerySceneName();
    const std::string session = analytics::modules::Analytics::IsEnabled()
                                    ? "session:fiu=" + analytics::modules::Analytics::FirstInstallId()
                                    : "";
    App::QuitApplication();
    const std::filesystem::path folder = Game().DataPath();
    Game().Finish();

    std::vector<std::string> record = FirstRunMonitoring(folder);
    std::vector<std::string> views;
    for (const std::string& line : record) {
        if (line.starts_with("view")) views.push_back(line);
    }
    EXPECT_THAT(views, ElementsAre("viewStarted:FirstScene", "viewEnded:FirstScene", "viewStarted:Menus",
                                   "viewEnded:Menus", "viewStarted:EmptyScene", "viewEnded:EmptyScene",
                                   "viewStarted:" + mission, "viewEnded:" + mission, "viewStarted:EmptyScene",
                                   "viewEnded:EmptyScene", "viewStarted:Menus"));
    ASSERT_GE(record.size(), 2U);
    EXPECT_EQ(record[0], "start:");
    EXPECT_THAT(record, testing::Contains("user:" + user));
    if (!session.empty()) EXPECT_THAT(record, testing::Contains(session));
    EXPECT_THAT(record, testing::Contains("error:SubscriptionBundleTriggerListener.OnBuyingCurrencyFromStore: Unknown "
                                          "IAP triggered Progressive Discount"));
}

// Loading the menus, at the start and back from a mission, asks the content for no bundle without a name: the gear
// that every player starts with wears nothing from a bundle. Nor does content that comes from the cache leave the
// breadcrumb of a download measurement finished without a start: the home's slots and the mission's screens find
// theirs there.
TEST_F(StartUp, LoadingTheMenusAsksForNoUnnamedBundleAndFinishesNoMeasurementItNeverStarted) {
    Boot(Veteran, {.offline = true});
    ASSERT_EQ(App::State(), AppState::Menus);
    campaign::LevelData& level = App::User().Regions()[0].NormalLevels()[0];
    Play(level);
    GotoMenus(menus::MenusScreen::Home);
    ASSERT_FALSE(App::GearManager().EquippedGear().empty());
    App::QuitApplication();
    const std::filesystem::path folder = Game().DataPath();
    Game().Finish();

    std::vector<std::string> unnamed;
    std::vector<std::string> unmeasured;
    for (const std::string& line : FirstRunMonitoring(folder)) {
        if (line.starts_with("breadcrumb:Bundle  ") || line == "breadcrumb:Trying to get info from a null bundle")
            unnamed.push_back(line);
        if (line.starts_with("breadcrumb:[FeatureBundleTelemetry]")) unmeasured.push_back(line);
    }
    EXPECT_THAT(unnamed, testing::IsEmpty());
    EXPECT_THAT(unmeasured, testing::IsEmpty());
}

TEST_F(StartUp, TheScreenStaysOnDuringMissionsOnlyWhileTheRemoteSwitchSaysSo) {
    Boot(Veteran, {.offline = true});
    campaign::LevelData& level = App::User().Regions()[0].NormalLevels()[0];
    EXPECT_TRUE(Screen::MaySleep());
    Play(level);
    EXPECT_TRUE(Screen::MaySleep()) << "the switch is off by default";
    GotoMenus(menus::MenusScreen::Home);

    ASSERT_TRUE(remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"SleepTimeout": {"enabled": true}})"));
    EXPECT_TRUE(Screen::MaySleep());
    Play(level);
    EXPECT_FALSE(Screen::MaySleep());
    GotoMenus(menus::MenusScreen::Home);
    EXPECT_TRUE(Screen::MaySleep());

    Play(level);
    ASSERT_TRUE(remoteconfig::RemoteConfig::UpdateLocalConfig(R"({"SleepTimeout": {"enabled": false}})"));
    EXPECT_TRUE(Screen::MaySleep()) << "turned off during a mission";
}

// Each document says afresh what needs an update: one that no longer names a flag, or drops the key, lifts it.
TEST_F(StartUp, AForcedUpdateLastsOnlyWhileTheConfigurationStillAsksForIt) {
    CreateApp({.offline = true});
    const auto flags = [] {
        const app::ForceUpdate update = app::ForceUpdate::Get();
        return std::vector<bool>{update.UpdateEnabled, update.ForceArenaUpdate, update.ForceZivazAruUpdate};
    };
    const struct {
        const char* document;
        std::vector<bool> expected;
    } steps[] = {
        {R"({"ForceUpdate": {"UpdateEnabled": true, "ForceArenaUpdate": true, "ForceZivazAruUpdate": true}})",
         {true, true, true}},
        {R"({"ForceUpdate": {"ForceArenaUpdate": true}})", {false, true, false}},
        {R"({"SleepTimeout": {"enabled": true}})", {false, false, false}},
        {R"({"ForceUpdate": {"ForceZivazAruUpdate": true}})", {false, false, true}},
        {R"({"ForceUpdate": "yes"})", {false, false, false}},
        {R"({"ForceUpdate": {"UpdateEnabled": true}})", {true, false, false}},
        {"", {false, false, false}},
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(remoteconfig::RemoteConfig::UpdateLocalConfig(step.document)) << step.document;
        EXPECT_EQ(flags(), step.expected) << step.document;
    }
    EXPECT_EQ(app::ForceUpdate::Default, app::ForceUpdate{});
}

TEST_F(StartUp, APauseOfHalfAnHourStartsANewSession) {
    CreateApp({.offline = true});
    App::OnAppResume().Subscribe([&] { heard.emplace_back("resume"); });
    App::SessionStarted().Subscribe([&] { heard.emplace_back("session"); });
    for (const double seconds : {1799, 1800}) {
        EXPECT_TRUE(App::IsFirstSession());
        Game().Pause();
        Game().Clock().Advance(seconds);
        Game().Resume();
    }
    EXPECT_THAT(heard, ElementsAre("resume", "session"));
    EXPECT_FALSE(App::IsFirstSession());
}

// A fresh install is a change from the version that no run recorded, for the whole of that run; the next start of the
// same version is no change, and still knows the version before it.
TEST_F(StartUp, TheFirstRunAfterAnInstallIsAVersionChangeUntilTheNextStart) {
    CreateApp({.offline = true});
    EXPECT_TRUE(App::HasBuildNumberChanged());
    EXPECT_EQ(App::PreviousVersion(), "< 1.14.2");
    EXPECT_EQ(Preferences::GetString("LastRunVersion"), core::BuildInfo::AppVersion());
    EXPECT_EQ(Preferences::GetString("PreviousVersion"), "< 1.14.2");

    Relaunch();
    EXPECT_FALSE(App::HasBuildNumberChanged());
    EXPECT_EQ(App::PreviousVersion(), "< 1.14.2");
}

// A load behind a fade that runs alongside it reports each new progress, holds the new scene back until the fade has
// ended, then reports 1 once and hands the screen back.
TEST_F(StartUp, ASceneLoadHoldsItsSceneBackUntilItsFadeHasEnded) {
    Boot(Veteran);
    std::vector<float> progress;
    std::vector<std::string> steps;
    const RoutineHandle load = App::LoadSceneAsync({.scene = "EmptyScene",
                                                    .beforeLoad = [&] { steps.emplace_back("before"); },
                                                    .loaded = [&] { steps.emplace_back("loaded"); },
                                                    .progress = [&](float value) { progress.push_back(value); },
                                                    .fadeOut = true,
                                                    .fadeOutDelay = 1});
    EXPECT_TRUE(App::IsChangingScene());
    Game().Seconds(0.5);
    EXPECT_THAT(steps, ElementsAre("before")) << "the fade is still under way";
    EXPECT_THAT(progress, ElementsAre(0.9F));

    ASSERT_TRUE(Game().RunUntil([&] { return !load.IsRunning(); }));
    EXPECT_THAT(steps, ElementsAre("before", "loaded"));
    EXPECT_THAT(progress, ElementsAre(0.9F, 1.0F));
    EXPECT_FALSE(App::IsChangingScene());
    EXPECT_EQ(Scenes::Active().Name(), "EmptyScene");
}

TEST_F(StartUp, TwentyRestartsLeaveOneAppAndNothingOfTheOldOnes) {
    Boot(Veteran);
    App::User().SetSoftCurrency(4321);
    App::ForceSaveGame();
    App::MenusLoaded().Subscribe([&] { heard.emplace_back("an old subscriber"); });

    const auto restart = [&] {
        App::Restart();
        WaitForBoot();
        return std::pair(SceneObject::All(true).size(), App::MenusLoaded().SubscriberCount());
    };
    const std::size_t patterns = App::NameBlacklistChecker().PatternCount();
    ASSERT_GT(patterns, 0U);
    const auto afterFirst = restart();
    EXPECT_EQ(App::NameBlacklistChecker().PatternCount(), patterns) << "the shared checker is filled once a process";
    const std::vector<Ref<core::WWWDisposer>> disposers = FindObjectsOfType<core::WWWDisposer>();
    ASSERT_EQ(disposers.size(), 1U);
    // The first restarts still fill caches that outlive them.
    std::size_t heapAfterFifth = 0;
    for (int count = 1; count < 20; ++count) {
        ASSERT_EQ(restart(), afterFirst);
        if (count == 4) heapAfterFifth = SettledHeapBytes(Game().Server());
    }
    const auto growth = static_cast<double>(SettledHeapBytes(Game().Server())) - static_cast<double>(heapAfterFifth);
    // About 11 MB are live, and some 0.55 MB grow over the fifteen restarts: the platform's list of telemetry
    // instruments, which keeps those of every restart, and the subscriber lists of assets that stay, which drop their
    // ended subscribers each time they fill up.
    EXPECT_LT(growth, 1024 * 1024);

    EXPECT_EQ(FindObjectsOfType<App>().size(), 1U);
    EXPECT_EQ(FindObjectsOfType<analytics::MonitoringBehavior>().size(), 1U) << "each boot scene brings one";
    EXPECT_EQ(FindObjectsOfType<core::WWWDisposer>(), disposers) << "the first boot's stays";
    EXPECT_THAT(heard, testing::IsEmpty());
    EXPECT_EQ(App::User().SoftCurrency(), 4321);
    EXPECT_EQ(App::User().FirstRegionTopLevel(), 5);
}

// The client configuration is initialized once a process; a restart must not end what hears its resumes.
TEST_F(StartUp, AfterARestartTheClientConfigurationIsStillFetchedOnALongResume) {
    Boot(Veteran);
    App::Restart();
    WaitForBoot();
    const std::size_t before = Game().Server().Requests("/config").size();
    Game().Pause();
    Game().Seconds(700);
    Game().Resume();
    EXPECT_TRUE(Game().RunUntil([&] { return Game().Server().Requests("/config").size() > before; }));
}

TEST_F(StartUp, AfterARestartTheGearStoreStillAsksTheServerForItsSpecialGears) {
    Boot(Veteran);
    // Made over the first App's game-server client.
    gear::SpecialGearsManager::SpecialGearsConfigFetcher();
    App::Restart();
    WaitForBoot();

    gear::SpecialGearsConfigFetcher& fetcher = gear::SpecialGearsManager::SpecialGearsConfigFetcher();
    fetcher.Fetch();
    Game().RunUntil([&] { return fetcher.IsDataFetched(); });
}

TEST_F(StartUp, ForgettingTheSpecialGearsFetcherKeepsTheServersHiddenList) {
    Boot(Veteran);
    // The field cap is no special gear: only the server's answer hides it.
    Game().Server().WithWorld([](backend::World& world) {
        JsonValue hidden = JsonValue::Array();
        hidden.Append("6ea20010");
        world.backendConfig.Set("specialGears", JsonValue::Object({{"hiddenGears", hidden}}));
    });
    gear::SpecialGearsConfigFetcher& fetcher = gear::SpecialGearsManager::SpecialGearsConfigFetcher();
    fetcher.Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return fetcher.IsDataFetched(); }));
    const std::vector<Ref<gear::GearData>> answered = App::GearManager().GetGearDataByIdBulk({"6ea20010"});
    ASSERT_EQ(answered.size(), 1U);
    ASSERT_EQ(gear::SpecialGearsManager::SpecialGearsCache().GetHiddenSpecialGears(), answered);

    gear::SpecialGearsManager::Dispose();

    EXPECT_FALSE(gear::SpecialGearsManager::SpecialGearsConfigFetcher().IsDataFetched()) << "a new fetcher starts over";
    EXPECT_EQ(gear::SpecialGearsManager::SpecialGearsCache().GetHiddenSpecialGears(), answered);
}

}  // namespace
}  // namespace karvex::app
