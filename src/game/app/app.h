#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "game/app/app_base.h"
#include "game/app/app_state.h"
#include "game/app/feature_types.h"
#include "game/app/services/service_provider.h"

namespace karvex {
struct Culture;
}

namespace karvex::app {

struct AppParts;

/// The composition root: it builds every manager and service, loads and writes the save, and changes scenes.
/// Its getters throw when their object does not exist, rather than answer null; code that can run without an App asks
/// `App::IsValid()` first. Every getter is static and reads the one App there is, so the instance has no twins of them
/// (the profile, the tutorial, the state, the bundles, the session's length and first-session flag) to read the same
/// fields again.
/// The App's state and its instance operations are kept, under their own names, by the parts it holds, one part for
/// each concern: `SceneFlow` the scene changes and the state, `GameSave` the save and its load, `Session` pauses and
/// sessions, `PlayerSettings` the player's switches, `UserIdentity` the ids. The static members here act on them.
/// The features are found by type among what the App holds, rather than looked up as components of its object:
/// the template's components are handed out once, as the creation begins, and the rest are plain objects.
class App : public AppBase<App> {
public:
    static constexpr std::string_view ProductName = "karvex";

    App();
    ~App() override;
    void Describe(Fields& fields) override;

    // The player
    static profile::Profile& User();
    static profile::TutorialProfile& Tutorial();
    static profile::CloudSave& CloudSave();
    static profile::CloudSaveReminderScheduler& CloudSaveReminderScheduler();
    static core::SaveableRepository& SaveRepository();
    static profilehub::PlayerStatistics& PlayerStats();

    // Campaign
    static campaign::SinglePlayerProgressionRepository& SinglePlayerProgressionRepository();
    static campaign::DailyMission& DailyMission();
    static campaign::HelpsToReachSecondCity& HelpsToReachSecondCity();

    // Equipment
    static gear::GearManager& GearManager();
    static mods::ModManager& ModManager();
    static mods::SpecialBulletManager& SpecialBulletManager();
    static weapons::RPG7AvailabilityChecker& RPG7AvailabilityChecker();
    static weapons::ParamDescriberFactory& ParamDescriberFactory();
    static weapons::FullyUpgradedWeaponsHandler& FullyUpgradedWeaponsHandler();

    // Store and economy
    static store::Store& Store();
    static store::CurrencyItemDataRepository& CurrencyItemDataRepository();
    static store::IapSoftCurrencyMultiplier& IapSoftCurrencyMultiplier();
    static store::WeaponHardCurrencyMultiplier& WeaponHardCurrencyMultiplier();
    static store::UiHardCurrencyMultiplier& UiHardCurrencyMultiplier();
    static store::LimitedTimeOfferFeedback& LimitedTimeOfferFeedback();
    static store::SilencerReminders& SilencerReminders();
    static store::SubscriptionBundleTriggerListener& SubscriptionBundleTriggerListener();
    static store::DailyDealsRepository& DailyDealsRepository();
    static store::PackStoreModule& PackStoreModule();
    static economy::CurrencyMultiplierManager& CurrencyMultiplierManager();
    static economy::PerformanceRewardOfferMetagameClient& PerformanceRewardOfferMetagameClient();

    // Offers, subscriptions and ads
    static offers::Offers& Offers();
    static offers::StartupBannerControl& StartupBanner();
    static offers::NewPiggyBankInteractor& NewPiggyBankInteractor();
    static offers::DezivesVaultInteractor& DezivesVaultInteractor();
    static offers::BattleTokensInteractor& BattleTokensInteractor();
    static void InjectBattleTokensInteractor(menus::IDependent<offers::BattleTokensInteractor>& dependent);
    static offers::FirstIapDoubleClient& FirstIapDoubleClient();
    static offers::SpecialOfferDependenciesHolder& SpecialOfferDependenciesHolder();
    static subscriptions::SinglePlayerSubscriptionInteractor& SinglePlayerSubscriptionInteractor();
    static subscriptions::MultiplayerSubscriptionInteractor& MultiplayerSubscriptionInteractor();
    static subscriptions::SubscriptionStore& SubscriptionStore();
    static subscriptions::SubscriptionReferenceManager& SubscriptionReferenceManager();
    static analytics::SubscriptionHistoryTracker& SubscriptionHistoryTracker();
    static ads::IAdsWrapper& Ads();
    static ads::RewardedVideoLimiter& RewardedVideoLimiter();
    static ads::FinishLevelRewardVideoInteractor& FinishLevelRewardVideoInteractor();
    static ads::OfferWallReward& OfferWallReward();
    /// The attribution service, taken from the platform near the end of the App's creation; none before that, nor
    /// when the platform runs without one.
    static platform::IAdjust* Attribution();

    // Competition and company
    static pvp::MultiplayerManager& PvpManager();
    static pvp::LeagueInteractor& LeagueInteractor();
    static pvp::ArenaFactory& ArenaFactory();
    static pvp::ArenaChallengeClient& ArenaChallengeClient();
    static pvp::ArenaChallengeNotification& ArenaChallengeNotification();
    static challenges::TournamentManager& TournamentManager();
    static challenges::TimeLimitedEventInteractor& TimeLimitedEventInteractor();
    static challenges::HeadshotChallenge& HeadshotChallenge();
    static clans::ClansInteractor& ClansInteractor();
    static clans::ClanStoreItemsData& ClanStoreItemsData();
    static achievements::AchievementsAppDelegate& AchievementsApplication();
    static profilehub::AchievementManager& Achievements();
    static profilehub::Facebook& Facebook();
    static platform::ISocialInteractor& SocialInteractor();
    /// The application's one name blacklist, which masks squad names; filled once at start-up.
    static profilehub::BlacklistChecker& NameBlacklistChecker();

    // The game server
    static metagame::MetagameInitializer& MetagameInitializer();
    static metagame::ConnectorsFactory& ConnectorsFactory();
    /// Makes the check that knows the chat broker by the keys of the certificates shipped on it.
    static net::CertificateValidationFactory& CertificateValidationFactory();
    static metagame::IMetagameCommunication& MetagameCommunication();
    static metagame::IMetagameStatus& MetagameStatus();
    static metagame::IMetagameConnection& MetagameConnection();
    static metagame::ICriticalCommunication& CriticalCommunication();
    static metagame::IAuthenticationListenerRegister& AuthenticationListenerRegister();
    static metagame::MetagamePlayerHolder& MetagamePlayerHolder();
    static metagame::MetagameServerSync& MetagameServerSync();
    static metagame::MetagameEventHub& MetagameEventHub();
    static metagame::StoreHandler& StoreHandler();
    static metagame::PelornTimeHandler& PelornTime();
    static metagame::PelornClock& PelornClock();
    static metagame::ConnectionRequiredManager& ConnectionRequiredManager();
    static remoteconfig::BackendRemoteConfig& BackendRemoteConfig();
    static remoteconfig::AppleTest& AppleTest();
    static liveops::EligibilityToolManager& EligibilityToolManager();

    // Interface
    static ui::PopupsManager& PopupsManager();
    static ui::ScreenOrientationListener& ScreenOrientationListener();
    static ui::GeneralProcessingView& GeneralProcessingUi();
    static menus::MenuMusic& MenuMusic();
    static home::StartupPopupQueue& StartupPopupQueue();
    static home::AppMenusNavigationInfo& MenusNavigationInfo();

    // Content and device
    static bundles::Bundles& Bundles();
    static bundles::BundleDownloaderFactory& BundleDownloaderFactory();
    static graphics::KarvexQualitySettings& Quality();
    static core::IRoutineHelper& RoutineHelper();
    static core::UpdatablesRunner& UpdateRunner();
    static core::HapticShooter& HapticShooter();
    static app::SleepTimeoutController& SleepTimeoutController();
    static localization::UserLocationGetter& UserLocationGetter();
    static compliance::BloodDisabler& BloodDisabler();
    static support::CustomerSupport& CustomerSupport();
    /// What hears the cross-promotion's advertiser on a phone: here the view that hands its rewards and clicks on. The
    /// advertiser and its interactor have no getters: only this view reaches them, through the interactor it is made
    /// over.
    static support::CrossRewardAdvertiserView& CrossRewardAdvertiserAndroidCallbackReceiver();
    static support::IStorePresenter& StorePresenter();
    static support::Notifications& Notifications();
    static support::TurnOnNotificationsOfferInteractor& TurnOnNotificationsOfferInteractor();

    static const IServiceProvider& ServicesProvider();
    /// The clock of every timed rule.
    static core::IAppDateTimeKarvex& DateTime();

    // Events. A restart drops the subscribers of all but OnAppLateAwake.
    static Signal<>& OnAppLateAwake();
    static Signal<>& OnAppLateStart();
    /// After a short pause; a long one raises SessionStarted instead.
    static Signal<>& OnAppResume();
    static Signal<>& SessionStarted();
    /// The level's name and number.
    static Signal<const std::string&, int>& LevelLoaded();
    static Signal<>& MenusLoaded();
    static Signal<>& WillLeaveMenus();
    static Signal<>& WillLeaveLevels();
    static Signal<>& OnDependenciesConfigured();
    static bool OnDependenciesConfiguredExecuted();
    static Signal<>& OnSelectedLevelChanged();
    /// Previous mode, new mode.
    static Signal<GameMode, GameMode>& OnGameModeChanged();
    static Signal<const std::string&>& OnUserIdChanged();

    // Scenes. PlayLevel and GotoMenus do nothing during a scene change.
    static void PlayLevel(campaign::LevelData& level);
    static void GotoMenus(menus::MenusScreen screen, std::any screenParameter = {});
    static void GotoPlaytimeOver();
    static void Restart();
    static Routine LoadFirstScene();
    /// Makes App from its template, once a run; the boot waits for it.
    static Routine CreateSingletonAsync() { return CreateAsync(); }
    static void UnloadUnusedAssets();
    static void DeleteUnusedBundles();
    /// False, spending nothing, during the tutorial.
    static bool SpendEnergy(campaign::LevelData& level);

    /// True once the first scene is up.
    static bool IsInitialized();
    static AppState State();
    static bool IsInGame();
    /// Empty outside the menus.
    static std::string CurrentScreenName();
    static GameMode CurrentGameMode();
    static void SetCurrentGameMode(GameMode mode);
    static GameMode LastGameMode();
    /// The level that was loaded last; it stays when the menus return.
    static Ref<campaign::LevelData> CurrentLevel();
    static void SetCurrentLevel(const Ref<campaign::LevelData>& level);
    /// The level that the next start plays.
    static Ref<campaign::LevelData> SelectedLevel();
    static void SetSelectedLevel(const Ref<campaign::LevelData>& level);
    static Ref<weapons::WeaponData> MissionWeapon();

    // The save.
    /// Asks for a save in the next frame. During active play the request is dropped.
    static void SaveGame();
    /// The pending request of `SaveGame`, which the next frame takes.
    static bool SaveNextFrame();
    static void SetSaveNextFrame(bool save);
    static void ForceSaveGame();
    static core::SaveDocument CreateGameSaveDocument();
    /// Without the extension.
    static std::string SaveFilePath();
    static std::string SaveGameKey();
    static void UploadGame(bool solvingConflict = false);
    static void UploadLocalData(bool solvingConflict);
    /// Has the next load report that it was restored from the cloud.
    static void SetCloudSaveLogging();
    /// Installs the document as the save of that user, and restarts. False, changing nothing, when it cannot.
    static bool SaveAndReset(const core::SaveDocument* document, const std::string& saveId);
    static void ResetAllData();
    static void ResetAllDataAndQuit();
    /// Quits without saving.
    static void QuitApplication();

    // Sessions and identity.
    static bool IsFirstSession();
    static float SessionLength();
    /// 32 hexadecimal digits.
    static std::string UserId();
    static std::string UserIdWithDashes();
    /// A new id: a GUID as 32 lower-case hexadecimal digits.
    static std::string CreateUserId();
    static std::string CloudSaveId();
    static void SetUserId(const std::string& userId);
    static void ResetUserId();
    static std::string BuildNumber();
    static const Culture& GetCurrentCulture();

    // The player's settings.
    /// False while there is no App.
    static bool AudioEnabled();
    static void SetAudioEnabled(bool enabled);
    static bool MusicEnabled();
    static void SetMusicEnabled(bool enabled);
    static bool InvertYAxis();
    static void SetInvertYAxis(bool inverted);
    static bool YAxisIsSet();
    static void SetYAxisIsSet(bool isSet);
    static void CloseYAxisChoice(bool choice);
    /// Aiming by touch rather than by tilt.
    static bool UseTouchControl();
    static void SetUseTouchControl(bool useTouch);

    /// Which notifications the player wants in this run; none of them is stored. A new version's is worked out as App
    /// is made. Nothing reads them yet: the local notifications say nothing of which wish each of them answers to.
    static bool NotifyNewVersion();
    static void SetNotifyNewVersion(bool notify);
    static bool NotifyEnergyRecharged();
    static void SetNotifyEnergyRecharged(bool notify);
    static bool NotifyStoreDeliver();
    static void SetNotifyStoreDeliver(bool notify);
    static bool NotifyDailyBonus();
    static void SetNotifyDailyBonus(bool notify);

    // Rules.
    static bool DisableBallistics() { return false; }
    static bool AllowMods() { return true; }
    static bool NewWeaponEvolution() { return true; }
    static bool BuyUpgradesWithHardCurrencyEnabled() { return false; }
    static bool IsIPad() { return false; }
    static bool SuperiorTierWeaponsOnlyBuyableWithHard();
    static void SetSuperiorTierWeaponsOnlyBuyableWithHard(bool onlyHard);
    static bool BlockUseWeaponTiers();
    static void SetBlockUseWeaponTiers(bool block);
    static bool UseRepetitionNoRequired();
    static void SetUseRepetitionNoRequired(bool use);
    static bool ShowVideoBonusOnMenu();
    static int GetNumberOfLevelsWon();
    /// The missions withdrawn by the remote configuration; empty without its "App" record.
    static const std::vector<campaign::BannedLevels::LevelBan>& BannedLevels();
    static std::string AppealURL();
    static std::string CodeOfConductURL();

    // Help for single features.
    static std::vector<Ref<support::INotificationScheduler>> NotificationSchedulers();
    /// Null while it has not been made.
    static chat::ChatService* ChatService();
    /// Makes it first when chat has become available; null while it is not.
    static chat::ChatService* GetOrCreateChatService();
    static void GuaranteeMetagameConnection();
    static void SocialConnect(std::function<void(bool signedIn)> callback);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnLowMemory() override;

    /// Makes the chat service once PvP can show and chat is on, and tries again at each menus load until then.
    static void CreateChatServiceIfAvailable();

    std::unique_ptr<AppParts> _parts;
};

}  // namespace karvex::app

namespace karvex {
using app::App;
}
