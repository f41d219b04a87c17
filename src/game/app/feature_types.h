/*
 * Declares the feature classes by name alone, so that a header can return or accept references and
 * pointers to them without including each feature's own header. That is enough for Holdings::Find
 * and Holdings::Get, which handle only a T* and name T* in typeid. Code that constructs an object,
 * calls its members or converts it to a base class must include the full definition, and so must a
 * call to Holdings::Publish, which tests whether the type is polymorphic. Each name has to stay in
 * the namespace of its definition, since the same name in another namespace would be a different
 * type.
 */
#pragma once

// The types that App and its services provider hand out.

namespace karvex::achievements {
class AchievementsAppDelegate;
class BattlePassService;
class LoginRewardsService;
}  // namespace karvex::achievements

namespace karvex::ads {
class AdsService;
class FinishLevelRewardVideoInteractor;
class IAdsWrapper;
class OfferWallReward;
class RewardedVideoLimiter;
}  // namespace karvex::ads

namespace karvex::analytics {
class SubscriptionHistoryTracker;
}

namespace karvex::app {
class SleepTimeoutController;
}

namespace karvex::bundles {
class BundleDownloaderFactory;
// Mission loading repeats Request on a bundle set once a frame until it answers true, and gives up
// after 120 seconds.
class Bundles;
}  // namespace karvex::bundles

namespace karvex::campaign {
class DailyMission;
class HelpsToReachSecondCity;
class LevelData;
// App::GetNumberOfLevelsWon stops at the first locked region in this repository's order: with
// regions unlocked, unlocked, locked, unlocked, only the first two count.
class SinglePlayerProgressionRepository;
namespace BannedLevels {
struct LevelBan;
}
}  // namespace karvex::campaign

namespace karvex::challenges {
class HeadshotChallenge;
class TimeLimitedEventInteractor;
class TournamentManager;
class UpgrademaniaService;
}  // namespace karvex::challenges

namespace karvex::chat {
// Can be absent while App is valid, because it is created only once its conditions hold, so the
// result of App::ChatService() needs a null test.
class ChatService;
}

namespace karvex::clans {
class ClanStoreItemsData;
class ClansInteractor;
class SquadWarsLiveEventService;
}  // namespace karvex::clans

namespace karvex::compliance {
class BloodDisabler;
class IPlaytimeService;
}  // namespace karvex::compliance

namespace karvex::core {
class HapticShooter;
class IAppDateTimeKarvex;
class IRoutineHelper;
class ISaveable;
class SaveDocument;
class SaveObject;
class SaveableRepository;
class ScreenOverlay;
class UpdatablesRunner;
}  // namespace karvex::core

namespace karvex::economy {
class CurrencyMultiplierManager;
class CurrencyService;
class EnergyService;
class GenericCurrencyService;
class LootBoxService;
class PerformanceRewardOfferMetagameClient;
}  // namespace karvex::economy

namespace karvex::gear {
class GearManager;
class PowerScoreService;
}  // namespace karvex::gear

namespace karvex::graphics {
class KarvexQualitySettings;
}

namespace karvex::home {
class AppMenusNavigationInfo;
class StartupPopupQueue;
}  // namespace karvex::home

namespace karvex::leaderboards::power {
class PowerLeaderboardsService;
}

namespace karvex::leaderboards::trophies {
class LegendaryTrophiesLeaderboardsService;
}

namespace karvex::liveevents {
class LiveEventsService;
}

namespace karvex::liveevents::halloween {
class HalloweenLiveEventService;
}

namespace karvex::liveevents::christmas {
class ChristmasLiveEventService;
}

namespace karvex::liveevents::zivazaru {
class ZivazAruLiveEventService;
}

namespace karvex::liveops {
class EligibilityToolManager;
class PersonalOffersRewardsService;
}  // namespace karvex::liveops

namespace karvex::localization {
class UserLocationGetter;
}

namespace karvex::menus {
// The parameter list must match the template's definition, and a default argument may be given in
// only one of the two.
template <class T>
class IDependent;
class MenuMusic;
// An opaque enum declaration, with int as its underlying type; the definition must agree. Values
// can be passed around with this alone, but naming an enumerator such as PacksStore needs the full
// header.
enum class MenusScreen;
}  // namespace karvex::menus

namespace karvex::net {
class CertificateValidationFactory;
}

namespace karvex::metagame {
class ConnectionRequiredManager;
class ConnectorsFactory;
class IAuthenticationListenerRegister;
class ICriticalCommunication;
class IMetagameCommunication;
class IMetagameConnection;
// Holdings keeps one slot per exact type, so publishing an implementing class does not make it
// findable under this interface. The interface has to be published as itself.
class IMetagameStatus;
class MetagameEventHub;
class MetagameInitializer;
class MetagamePlayerHolder;
class MetagameServerSync;
class PelornClock;
class PelornTimeHandler;
class StoreHandler;
}  // namespace karvex::metagame

namespace karvex::mods {
class ModManager;
class SpecialBulletManager;
class SpecialBulletsService;
}  // namespace karvex::mods

namespace karvex::offers {
class BattleTokensInteractor;
class DezivesVaultInteractor;
class FirstIapDoubleClient;
class NewPiggyBankInteractor;
class Offers;
class SpecialOfferDependenciesHolder;
class StartupBannerControl;
}  // namespace karvex::offers

namespace karvex::platform {
class IAdjust;
class ISocialInteractor;
}  // namespace karvex::platform

namespace karvex::profile {
class CloudSave;
class CloudSaveReminderScheduler;
class Profile;
class TutorialProfile;
}  // namespace karvex::profile

namespace karvex::profilehub {
class AchievementManager;
class BlacklistChecker;
class Facebook;
class PlayerStatistics;
}  // namespace karvex::profilehub

namespace karvex::pvp {
class ArenaChallengeClient;
class ArenaChallengeNotification;
class ArenaFactory;
class LeagueInteractor;
// Loading a PvP or arena mission calls Request once and then polls IsReady, unlike
// TournamentManager, whose Request is itself repeated until it answers true.
class MultiplayerManager;
class IPvpInfoService;
class PvpInfoService;
}  // namespace karvex::pvp

namespace karvex::remoteconfig {
class AppleTest;
class BackendRemoteConfig;
class PlayerSegmentationService;
}  // namespace karvex::remoteconfig

namespace karvex::store {
class CurrencyItemDataRepository;
class DailyDealsRepository;
class IapSoftCurrencyMultiplier;
class LimitedTimeOfferFeedback;
class NewPlayerBundleService;
class PackStoreModule;
class SilencerReminders;
class Store;
class StoreService;
class SubscriptionBundleTriggerListener;
class UiHardCurrencyMultiplier;
class WeaponHardCurrencyMultiplier;
}  // namespace karvex::store

namespace karvex::subscriptions {
class MultiplayerSubscriptionInteractor;
class SinglePlayerSubscriptionInteractor;
class SubscriptionReferenceManager;
class SubscriptionService;
class SubscriptionStore;
}  // namespace karvex::subscriptions

namespace karvex::support {
class CrossRewardAdvertiserView;
class CustomerSupport;
// App::NotificationSchedulers converts feature objects to this base, which compiles only where
// their full definitions are included.
class INotificationScheduler;
class IStorePresenter;
class Notifications;
class TurnOnNotificationsOfferInteractor;
}  // namespace karvex::support

namespace karvex::ui {
class GeneralProcessingView;
class PopupsManager;
class ScreenOrientationListener;
class IToastService;
class ToastService;
}  // namespace karvex::ui

namespace karvex::weapons {
class FullyUpgradedWeaponsHandler;
class ParamDescriberFactory;
class RPG7AvailabilityChecker;
// App::MissionWeapon can return null: without a selected weapon it falls back on the mission's
// override, which may be missing too. Mission loading tests for that before it asks IsReady.
class WeaponData;
}  // namespace karvex::weapons
