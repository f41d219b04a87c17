// The order in which App builds the game. A feature adds its line where its marker stands.

#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/device/settings.h"
#include "engine/scene/time.h"
#include "engine/sdk/sdk.h"
#include "engine/sdk/social.h"
#include "framework/analytics/analytics_module.h"
#include "framework/core/app/haptic_shooter.h"
#include "framework/core/app/player_profile.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/core/save/saveable_repository.h"
#include "framework/core/scene/screen_overlay.h"
#include "framework/core/services/service_locator.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/tasks/updatables_runner.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/locale_plugin.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_manager.h"
#include "framework/net/rest/certificate_validation_factory.h"
#include "framework/platform/deeplink/deep_link_listener.h"
#include "framework/platform/orlenta_platform.h"
#include "framework/platform/platform_sdk.h"
#include "framework/platform/sdk/attribution_adapter.h"
#include "framework/platform/social/social_interactor.h"
#include "framework/ui/controls/buttons.h"
#include "framework/ui/popups/general_processing_view.h"
#include "framework/ui/popups/popups_manager.h"
#include "framework/ui/safearea/screen_orientation_listener.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/ads/ads_mediation_wrapper.h"
#include "game/ads/ads_service.h"
#include "game/ads/finish_level_reward_video_interactor.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/analytics/ab_test_analytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/attribution_events.h"
#include "game/analytics/performance_analytics.h"
#include "game/analytics/subscription_history_tracker.h"
#include "game/app/app_analytics.h"
#include "game/app/app_parts.h"
#include "game/app/boot/game_initializer.h"
#include "game/app/boot/loading.h"
#include "game/app/crash_handlers.h"
#include "game/app/link_navigation.h"
#include "game/app/player_settings.h"
#include "game/app/save/game_save.h"
#include "game/app/scene_flow.h"
#include "game/app/services/services_manager.h"
#include "game/app/session.h"
#include "game/app/sleep_timeout_controller.h"
#include "game/app/social_sign_in.h"
#include "game/app/user_identity.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/model/helps_to_reach_second_city.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/model/save_records.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/challenges/headshot/headshot_challenge.h"
#include "game/challenges/hitlist/hit_list_service_impl.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/upgrademania/upgrademania_service.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/store/clan_store_items_data.h"
#include "game/compliance/blood_disabler.h"
#include "game/economy/currency/currency_multiplier_manager.h"
#include "game/economy/performancerewards/performance_reward_offer_client.h"
#include "game/gear/gear_manager.h"
#include "game/graphics/monitor/teskel_setup_manager.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/home/menus_navigation_info.h"
#include "game/home/startup/startup_popup_queue.h"
#include "game/menus/menu_music.h"
#include "game/metagame/connection/health_check.h"
#include "game/metagame/core/connectors_factory.h"
#include "game/metagame/core/metagame_initializer.h"
#include "game/metagame/guard/connection_required_manager.h"
#include "game/metagame/guard/connection_required_presenter.h"
#include "game/metagame/handlers/monetization_configs_handler.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_manager.h"
#include "game/offers/banners/startup_banner_control.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/offers/firstiap/first_iap_double_client.h"
#include "game/offers/offers.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/profile/cloud/cloud_save.h"
#include "game/profile/cloud/cloud_save_reminder_scheduler.h"
#include "game/profile/profile.h"
#include "game/profile/profile_data.h"
#include "game/profile/tutorial.h"
#include "game/profilehub/facebook.h"
#include "game/profilehub/names/blacklist.h"
#include "game/profilehub/social/achievement_manager.h"
#include "game/profilehub/statistics/player_statistics.h"
#include "game/pvp/arena/arena_factory.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/arenachallenge/arena_challenge_notification.h"
#include "game/pvp/boosts/temporary_boosts_config.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/remoteconfig/apple_test.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/remoteconfig/eligibility_tool.h"
#include "game/store/bundle/subscription_bundle_popup.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "game/store/iap/iap_id_chooser.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/packstore/daily_deals_repository.h"
#include "game/store/packstore/pack_store_module.h"
#include "game/store/refund_service.h"
#include "game/store/reminders/silencer_reminders.h"
#include "game/store/remote_acquisitions.h"
#include "game/store/store.h"
#include "game/subscriptions/perks/perks_screen.h"
#include "game/subscriptions/popup/daily_bonus.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/subscriptions/subscription_store.h"
#include "game/support/cross_reward.h"
#include "game/support/store_presenter.h"
#include "game/support/support.h"
#include "game/weapons/model/fully_upgraded_weapons_handler.h"
#include "game/weapons/model/inventory_config.h"
#include "game/weapons/model/param_describers.h"
#include "game/weapons/model/rpg7_availability_checker.h"

namespace karvex::app {

namespace {

using analytics::Analytics;

/// The first one in the loaded scenes, or else a new one on an object named after its type. The new object is kept
/// across scene loads: what the App makes this way serves the whole run, as the App does. It is App's, but a template's
/// body cannot stand in App's header, which holds declarations only, so it stands beside the creation that uses it.
template <class T>
T& CreateUnique() {
    if (const Ref<T> existing = FindObjectOfType<T>()) return *existing;
    SceneObject& object = SceneObject::Create(TypeName<T>());
    object.KeepAcrossScenes();
    return object.AddComponent<T>();
}

class Creation {
public:
    Creation(App& app, AppParts& parts)
        : _app(app), _profileData(*parts.userProfileData), _parts(parts), _holdings(parts.holdings) {}

    void Run() {
        // The social network's wrapper comes first of all, right after the base's version bookkeeping.
        ListenToFacebook(_holdings.Make<profilehub::Facebook>());
        PublishComponents();
        MakePlainParts();
        // The analytics facade is made once in a process, by the first creation: the analytics module it is handed to
        // outlives a restart and keeps it.
        Analytics::Configure();
        // No handler follows the interface's event camera to switch its mouse input off: the engine has one pointer
        // for touches and the mouse alike, and no camera of its own to hand events through.
        ConfigureLocalization();
        // The client remote configuration is the framework's own static facade, which starts when first asked and
        // lives for the whole process, so the App makes none and has no getter of its own for it: only the regions
        // are set up here.
        _profileData.LoadRegions();
        Analytics::AppAnalytics().LogSetup(Time::RealtimeSinceStartup());
        _holdings.Make<SleepTimeoutController>();
        ConfigureDependencies();
        Analytics::AppAnalytics().LogConfigureDependencies(Time::RealtimeSinceStartup());
        StartSession();
        ConfigureClients();
        LoadGame();
        Analytics::AppAnalytics().LogLoadGame(Time::RealtimeSinceStartup());
        // Everything that follows stands on the profile; the application is quitting without one.
        if (!HasProfile()) return;
        ApplySettings();
        ConfigureMetagame();
        CreateServices();
        graphics::GameBenchMarkers::LogStopMarker(graphics::GameBenchMarkers::MarkerType::GameLoad);
        Analytics::AppAnalytics().LogAwakeEnd(Time::RealtimeSinceStartup());
        ConfigureInterface();
    }

private:
    /// Hands out the template's component of that type.
    template <class T>
    T& Publish() {
        const Ref<T> component = _app.GetComponentInChildren<T>(true);
        if (!component) throw MissingReferenceError("The App template has no " + TypeName<T>());
        return _holdings.Publish(*component);
    }

    void PublishComponents() {
        Publish<campaign::DailyMission>();
        Publish<campaign::HelpsToReachSecondCity>();
        Publish<challenges::TimeLimitedEventInteractor>();
        Publish<challenges::TournamentManager>();
        Publish<core::HapticShooter>();
        Publish<core::UpdatablesRunner>();
        Publish<economy::CurrencyMultiplierManager>();
        Publish<economy::PerformanceRewardOfferMetagameClient>();
        Publish<gear::GearManager>();
        Publish<menus::MenuMusic>();
        Publish<metagame::ConnectorsFactory>();
        Publish<net::CertificateValidationFactory>();
        Publish<profilehub::AchievementManager>();
        Publish<metagame::MetagameInitializer>();
        Publish<mods::ModManager>();
        Publish<mods::SpecialBulletManager>();
        Publish<offers::DezivesVaultInteractor>();
        Publish<offers::FirstIapDoubleClient>();
        Publish<offers::NewPiggyBankInteractor>();
        Publish<offers::Offers>();
        Publish<offers::SpecialOfferDependenciesHolder>();
        Publish<offers::StartupBannerControl>();
        Publish<profile::CloudSave>();
        Publish<profile::CloudSaveReminderScheduler>();
        Publish<pvp::MultiplayerManager>();
        Publish<store::CurrencyItemDataRepository>();
        Publish<store::LimitedTimeOfferFeedback>();
        Publish<store::Store>();
        Publish<subscriptions::MultiplayerSubscriptionInteractor>();
        Publish<subscriptions::SinglePlayerSubscriptionInteractor>();
        Publish<subscriptions::SubscriptionStore>();
        Publish<subscriptions::SubscriptionReferenceManager>();
        Publish<ui::GeneralProcessingView>();
        Publish<ui::ScreenOrientationListener>();
        Publish<weapons::ParamDescriberFactory>();
        Publish<weapons::RPG7AvailabilityChecker>();
    }

    /// What needs nothing else, made before the rest of the creation as the constructor makes its own fields.
    /// Some of them the template would carry as components, or the getters would make on first use; they are plain
    /// objects here, made at once, each for its reason below.
    void MakePlainParts() {
        core::TrustedClock::Set(&_holdings.Make<core::NaiveAppDateTime>());
        _holdings.Make<core::SaveableRepository>();
        _holdings.Make<PlayerSettings>();
        _holdings.Make<store::DailyDealsRepository>();
        // Made here, with the App's own fields; they hear the game server's configuration from the services on.
        _holdings.Make<weapons::InventoryRCSync>(std::make_shared<weapons::InventoryConfigGetter>());
        _holdings.Make<pvp::TemporaryBoostsConfigSync>();
        _holdings.Make<store::RemoteAcquisitionsConfigSync>();
        // The metagame's configuration hands the arena factory its matchmaking handler, so it must be there by then.
        _holdings.Make<pvp::ArenaFactory>();
        // The clans and the arena challenge are plain services over the game server rather than components: nothing
        // of theirs is drawn or placed in a scene. The clans' save section, like the leagues', is read by the load,
        // which finds only what exists by then.
        _holdings.Make<clans::ClansInteractor>(_holdings.Make<clans::ClansClient>());
        _holdings.Make<pvp::ArenaChallengeClient>();
        _holdings.Publish(*_parts.clanStoreItemsData);
        _holdings.Make<pvp::LeagueInteractor>();
        // Plain objects rather than template components, which draw nothing; made before the load, as the
        // template's components are, so that the offer's section is read into it.
        _holdings.Make<support::Notifications>();
        _holdings.Make<support::TurnOnNotificationsOfferInteractor>();
    }

    void ListenToFacebook(profilehub::Facebook& facebook) {
        // The network's layer here is ready as it is made, before anyone can hear it say so.
        if (facebook.IsInitialized()) return OnFacebookInitialized();
        facebook.Initialized.Subscribe(&_app, [&facebook, &app = _app] {
            facebook.Initialized.UnsubscribeAll(&app);
            OnFacebookInitialized();
        });
    }

    /// The player's consent to tracking, whenever the analytics report it, becomes the network's advertiser tracking.
    static void OnFacebookInitialized() {
        analytics::modules::Analytics::AddTrackingConsentListener(
            [](bool consented) { sdk::Get<sdk::SocialSignIn>().SetAdvertiserTracking(consented); });
    }

    static void ConfigureLocalization() {
        localization::Localization::Initialize(localization::LocalizationManager::MainLanguage());
        localization::LocalizationManager::ApplyMainLanguage();
        graphics::GameBenchMarkers::LogStartMarker(graphics::GameBenchMarkers::MarkerType::GameLoad);
        Analytics::AppAnalytics().LogApplyLocalization(Time::RealtimeSinceStartup());
        Analytics::AppAnalytics().LogAwake(Time::RealtimeSinceStartup());
    }

    void ConfigureDependencies() {
        ConfigureBundles();
        core::RoutineHelper::SetShared(&_holdings.Publish<core::IRoutineHelper>(CreateUnique<core::RoutineHelper>()));
        CreateSocialInitializer();
        _holdings.Make<store::SilencerReminders>();
        _holdings.Make<bundles::BundleDownloaderFactory>(App::Bundles());
        _holdings.Make<compliance::BloodDisabler>(_holdings.Make<localization::UserLocationGetter>());
        // The rating prompt keeps no state and nothing of it changes in the test mode, so it is not handed the switch.
        remoteconfig::AppleTest& appleTest = _holdings.Make<remoteconfig::AppleTest>();
        App::NewPiggyBankInteractor().AppleTest = &appleTest;
        App::MultiplayerSubscriptionInteractor().AppleTest = &appleTest;
        _holdings.Make<offers::BattleTokensInteractor>(appleTest, App::GearManager());
        // The ads wrapper and the two ad interactors are plain objects rather than a single instance and template
        // components; they are made here, before the save is read, so that their sections are loaded into them, and
        // the wrapper starts its providers later, in its own step.
        auto& ads = _holdings.Publish<ads::IAdsWrapper>(_holdings.Make<ads::AdsMediationWrapper>());
        _holdings.Make<ads::RewardedVideoLimiter>(ads);
        _holdings.Make<ads::FinishLevelRewardVideoInteractor>();
        // The tracker subscribes its own handler to MenusLoaded as it is made.
        _holdings.Make<analytics::SubscriptionHistoryTracker>();
        _holdings.Make<pvp::ArenaChallengeNotification>();
        App::ArenaChallengeClient().OnSync.Subscribe(&App::ArenaChallengeNotification(),
                                                     &pvp::ArenaChallengeNotification::OnSync);
        _holdings.Make<challenges::HeadshotChallenge>();
        _holdings.Make<profilehub::PlayerStatistics>();
        ConfigureCrossRewards();
        profilehub::BlacklistCheckerManager::Instance().Load();
        CreateProgressionRepository();
        App::TimeLimitedEventInteractor().Setup();
        _holdings.Make<achievements::AchievementsAppDelegate>();
        ApplyQualitySettings();
    }

    void ConfigureCrossRewards() {
        std::shared_ptr<support::ICampaignClient> client;
        if (analytics::modules::Analytics::IsEnabled()) {
            client = std::make_shared<support::PLVNCampaignClient>(analytics::modules::Analytics::AdId());
        } else {
            client = std::make_shared<support::NullCampaignClient>();
        }
        std::shared_ptr<support::ICrossRewardAdvertiser> advertiser = support::CrossRewardAdvertiserFactory().Create();
        auto& interactor =
            _holdings.Make<support::CrossRewardAdvertiserInteractor>(std::move(advertiser), std::move(client));
        // The advertiser's callbacks reach the interactor through this view, which stands where the platform's
        // callback receiver would sit on the template.
        _holdings.Make<support::CrossRewardAdvertiserView>(interactor);
    }

    void CreateSocialInitializer() {
        if (core::RuntimeInfo::IsAndroid()) {
            _holdings.Publish<platform::ISocialInitializer>(_holdings.Make<platform::GooglePlayInitializer>());
        } else {
            _holdings.Publish<platform::ISocialInitializer>(_holdings.Make<platform::DefaultSocialInitializer>());
        }
    }

    void ConfigureBundles() {
        auto& manager = _holdings.Publish(CreateUnique<bundles::Bundles>().Initialize());
        for (const auto& region : _profileData.regionsData) manager.AddBackgroundDownloadScheduler(region.Get());
        // The PvP manager is a source as soon as it exists, and it was made with the template, before the bundles.
        manager.AddBackgroundDownloadScheduler(&App::PvpManager());
    }

    void CreateProgressionRepository() {
        std::vector<campaign::RegionSaveStruct> regions;
        for (const auto& region : _profileData.regionsData) {
            if (!region->IsEmpty()) regions.push_back(region->ToSaveStruct());
        }
        _holdings.Make<campaign::SinglePlayerProgressionRepository>(regions);
    }

    void ApplyQualitySettings() {
        using graphics::KarvexBaseQuality;
        auto& quality = _holdings.Make<graphics::KarvexQualitySettings>();
        const auto fallback = core::RuntimeInfo::IsStandalone() ? KarvexBaseQuality::High : KarvexBaseQuality::Mid;
        quality.InitializeContextAndQuality(graphics::KarvexRuntimeContext::Menu,
                                            quality.TryGetPersistedOrDeviceQuality().value_or(fallback), true);
        graphics::KarvexQualitySettings::LogDeviceSettings();
    }

    void StartSession() {
        _holdings.Make<SceneFlow>(_app, _parts);
        _holdings.Make<Session>(_parts.pausedMinutesThreshold).StartSession(true);
        auto& identity = _holdings.Make<UserIdentity>();
        InitializeCrashReporter(_app, App::UserId(), [&holdings = _holdings] { holdings.Make<AppCrashHandlers>(); });
        identity.SettleCloudSaveId();
        core::PlayerProfile::SetPlayerId(App::UserId());
    }

    void ConfigureClients() {
        App::MetagameInitializer().ConfigureClients();
        _holdings.Make<remoteconfig::BackendRemoteConfig>(App::MetagameCommunication(), App::MetagameStatus(),
                                                          _holdings.Make<RoutineRunner>("backend-remote-config"));
        // The eligibility tool is no component of the template: the scene that needs it first makes it, and the
        // App finds or makes that one.
        _holdings.Publish(CreateUnique<liveops::EligibilityToolManager>());
        if (!core::ServiceLocator::IsServiceReady<store::IRefundService>()) {
            core::ServiceLocator::Register<store::IRefundService>(
                &_holdings.Make<store::RefundService>(App::MetagameCommunication(), App::MetagameStatus()));
        }
        auto& offerWall = _holdings.Make<ads::OfferWallReward>();
        App::MetagameStatus().ExecuteOnConnect(Guard(&offerWall, [&offerWall] { offerWall.OnMetagameConnected(); }));
        auto& monetization = _holdings.Make<metagame::MonetizationConfigsHandler>();
        App::MetagameStatus().ExecuteOnConnect([&monetization] { monetization.GetMonetizationConfigs(); });
        // Its catalogue refreshes wait in game time, as routines of the metagame initializer.
        auto& storeHandler = _holdings.Make<metagame::StoreHandler>(App::MetagameCommunication());
        App::MetagameStatus().ExecuteOnConnect(
            Guard(&storeHandler, [&storeHandler] { storeHandler.GetItems(App::MetagameInitializer()); }));
    }

    void LoadGame() {
        App::ModManager().InitStore();
        _holdings.Make<GameSave>().LoadGame();
    }

    /// Answers false, having told the application to quit, when the load has left no player profile.
    bool HasProfile() {
        if (Holdings::Find<profile::Profile>()) return true;
        core::Debuglytics::LogMessage("App:Awake", "UserProfile is null on game start.");
        App::QuitApplication();
        return false;
    }

    void ApplySettings() {
        CheckABTestOldUser();
        auto& settings = Holdings::Get<PlayerSettings>();
        settings.ReadPreferences();
        App::SetNotifyNewVersion(App::HasBuildNumberChanged() && !Holdings::Get<GameSave>().IsNewGame());
        Analytics::CreateSingleton();
        Analytics::UpdateUserId();
        // The analytics would otherwise go on reporting the old id after a cloud copy or a wipe replaces it.
        App::OnUserIdChanged().Subscribe(&_app, [](const std::string&) { Analytics::UpdateUserId(); });
        settings.UpdatedSettingAnalytics();
        _holdings.Make<support::CustomerSupport>();
        remoteconfig::RemoteConfig::Changed().Subscribe(&_app, &OnRemoteConfigChanged);

        campaign::RegionData& topRegion = *App::User().Regions().Top();
        topRegion.RequestPictures();
        if (!topRegion.IsCached()) topRegion.Cache();
        _holdings
            .Own<platform::ISocialInteractor>(platform::SocialInteractorFactory::Get(
                Holdings::Get<platform::ISocialInitializer>(), &App::SaveRepository(), SocialInteractorHooks()))
            .TryAutoConnect();
        App::User().Regions().RegionSelectedLevelChanged.Subscribe(&_app, &SceneFlow::OnRegionSelectedLevelChanged);
    }

    void ConfigureMetagame() {
        App::MetagameInitializer().ConfigureMetagame();
        App::AchievementsApplication().Awake();
        // The clans start once their handler has been handed to them by the metagame's configuration.
        App::ClansInteractor().Start();
        _holdings.Make<home::StartupPopupQueue>();
    }

    void CreateServices() {
        auto& services = _holdings.Make<ServicesManager>();
        services.ListenToMetagame(App::MetagameStatus());
        services.ListenToSceneChange();
        InitializeHitList();
        App::SpecialBulletManager().Init();
        remoteconfig::BackendRemoteConfig& config = App::BackendRemoteConfig();
        config.SubscribeChanged(&_app, &analytics::AbTestAnalytics::OnBackendRemoteConfigChange);
        config.SubscribeChanged(&_app, &graphics::TeskelSetupManager::OnBackendRemoteConfigChange);
        config.SubscribeChanged(&Holdings::Get<weapons::InventoryRCSync>(),
                                &weapons::InventoryRCSync::OnBackendRemoteConfigChange);
        config.SubscribeChanged(&Holdings::Get<pvp::TemporaryBoostsConfigSync>(),
                                &pvp::TemporaryBoostsConfigSync::OnBackendRemoteConfigChange);
        config.SubscribeChanged(&App::ServicesProvider().GetUpgrademaniaService(),
                                &challenges::UpgrademaniaService::OnBackendRemoteConfigChange);
        config.SubscribeChanged(&Holdings::Get<store::RemoteAcquisitionsConfigSync>(),
                                &store::RemoteAcquisitionsConfigSync::OnBackendRemoteConfigChange);
        _holdings.Make<weapons::FullyUpgradedWeaponsHandler>(App::MetagameCommunication());
        _holdings.Make<metagame::ConnectionRequiredManager>(*_parts.connectionRequiredPresenter, *_parts.loading,
                                                            Publish<core::ScreenOverlay>(), App::MetagameStatus(),
                                                            App::MetagameConnection());
        ConfigureHealthCheck();
        // There is no input event system to keep across scenes: the engine's input is one for the whole program.
        StartAds();
        LinkNavigation::Install(_app);
        platform::PlatformSDK::SetUserIdSource(&App::UserIdWithDashes);
        // A platform that refuses to be built (a user id that is no UUID) is logged and leaves the game without
        // attribution, rather than ending the application's creation halfway with the rest of it not made.
        Log::Catching([this] { _parts.attribution = platform::PlatformSDK::Instance().Adjust(); },
                      "Building the platform");
        // Opened links reach the attribution service that the App holds. The milestones' sender asks the platform
        // itself, since it also runs in a game mode's scene opened without an App.
        platform::DeepLinkListener::SetAttribution(&App::Attribution);
        // An info box that its screen opens by itself sounds like a press of its button.
        ui::AnimatedInfoButtonView::SetPressSound([] { App::MenuMusic().PlayButtonPressClip(); });
    }

    void ConfigureHealthCheck() {
        SceneObject& object = SceneObject::Create("HealthCheckMonitor");
        auto& runner = object.AddComponent<metagame::HealthCheckRunner>();
        object.KeepAcrossScenes();
        auto& check = _holdings.Make<metagame::MetagameHealthCheck>(App::MetagameCommunication());
        _holdings.Make<metagame::HealthCheckMonitor>(check, App::MetagameStatus(), App::MetagameConnection(), runner);
    }

    void InitializeHitList() {
        if (core::ServiceLocator::IsServiceReady<challenges::IHitListService>()) return;
        auto& hitList = _holdings.Make<challenges::hitlist::HitListService>(
            App::MetagameInitializer(), analytics::Analytics::ToolsAnalytics(), App::BackendRemoteConfig());
        core::ServiceLocator::Register<challenges::IHitListService>(&hitList);
    }

    static void ConfigureAttributionSessionDurationNotifier() {
        SceneObject& object = SceneObject::Create("SessionDurationNotifier");
        object.AddComponent<analytics::SessionDurationNotifier>();
        object.KeepAcrossScenes();
    }

    void StartAds() {
        ConfigureAttributionSessionDurationNotifier();
        auto& wrapper = Holdings::Get<ads::AdsMediationWrapper>();
        wrapper.InjectDependencies(&analytics::PerformanceAnalytics::DeviceAnalyticsInfo());
        auto& runner = _holdings.Make<RoutineRunner>("Ads");
        Log::Catching([&wrapper, &runner] { wrapper.InitializeProviders(runner); }, "Ads");
    }

    void ConfigureInterface() {
        auto& popups = _holdings.Make<ui::PopupsManager>([] { return App::IsInGame(); },
                                                         [] { return GameInitializer::IsRunning(); });
        // The gating popups' own closings are subscribed where each sets its gate; the popup tool's is here, since
        // the tool lives on across the scenes that set the others.
        liveops::EligibilityToolManager::PopupToolDismissed().Subscribe(&popups, &ui::PopupsManager::ShowPendingPopups);
        GameInitializer::OnDispose().Subscribe(&popups, &ui::PopupsManager::ShowPendingPopups);
        App::MenusLoaded().Subscribe(&popups, &ui::PopupsManager::ShowPendingPopups);
        popups.SetGate(ui::PopupsManager::Gate::StartupPopups, {.isShowing = [] {
                           auto* queue = Holdings::Find<home::StartupPopupQueue>();
                           return queue && queue->IsShowingPopup();
                       }});
        _holdings.Make<store::SubscriptionBundleTriggerListener>();
    }

    App& _app;
    profile::ProfileData& _profileData;
    AppParts& _parts;
    Holdings& _holdings;
};

}  // namespace

void CreateParts(App& app, AppParts& parts) {
    Creation(app, parts).Run();
}

}  // namespace karvex::app
