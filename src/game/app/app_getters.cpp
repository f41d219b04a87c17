/*
 * Answers the getters of App and ServiceProvider, mostly by looking up the object of the getter's
 * return type in the holdings of the live App. The menus' navigation info, the pack store module
 * and the store presenter are made by their getters on the first request and are held from then
 * on. The currency multipliers come from globals and the name blacklist checker from a singleton
 * of its own, outside the holdings. Getters that return a reference expect their object to be
 * there, while those that return a pointer can answer null, which the caller has to test.
 */
#include "framework/ui/toasts/toast_service.h"
#include "game/app/app.h"
#include "game/app/app_parts.h"
#include "game/app/holdings.h"
#include "game/compliance/regional_rules.h"
#include "game/home/menus_navigation_info.h"
#include "game/menus/shell/dependent.h"
#include "game/profilehub/names/blacklist.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/pack_store_module.h"
#include "game/subscriptions/subscription_store.h"
#include "game/support/cross_reward.h"
#include "game/support/store_presenter.h"

namespace karvex::app {

namespace {

/// The held object of that type, which the application makes on this first request and keeps from then on. It ends
/// with the App's holdings at a restart rather than living on into the next App: the screens queued to follow a
/// mission belong to the run that queued them.
template <class T>
T& MadeOnFirstUse() {
    // Looking first keeps it to one object per App: a second request finds what the first one made
    // and does not reach Make.
    if (T* held = Holdings::Find<T>()) return *held;
    // A first request needs a live App, since Current() throws without one. T is made without
    // arguments, so a type that needs some has the same two steps written out in its own getter,
    // as PackStoreModule has.
    return AppParts::Current().holdings.Make<T>();
}

// The currency multipliers are the application's static fields, each made on first use: they answer with no App, so
// that an amount is still shown or priced while the App is being made or taken down, and they outlive a restart.
Global<store::IapSoftCurrencyMultiplier> iapSoftCurrencyMultiplier;
Global<store::WeaponHardCurrencyMultiplier> weaponHardCurrencyMultiplier;
Global<store::UiHardCurrencyMultiplier> uiHardCurrencyMultiplier;

}  // namespace

// clang-format off
profile::Profile& App::User() { return Held(); }
// Held() is given no type, so the return type alone selects the object: this getter asks for
// profile::TutorialProfile. Changing a getter's return type therefore changes what is looked up,
// not just how the result is seen.
profile::TutorialProfile& App::Tutorial() { return Held(); }
profile::CloudSave& App::CloudSave() { return Held(); }
profile::CloudSaveReminderScheduler& App::CloudSaveReminderScheduler() { return Held(); }
core::SaveableRepository& App::SaveRepository() { return Held(); }
profilehub::PlayerStatistics& App::PlayerStats() { return Held(); }

campaign::SinglePlayerProgressionRepository& App::SinglePlayerProgressionRepository() { return Held(); }
campaign::DailyMission& App::DailyMission() { return Held(); }
campaign::HelpsToReachSecondCity& App::HelpsToReachSecondCity() { return Held(); }

gear::GearManager& App::GearManager() { return Held(); }
mods::ModManager& App::ModManager() { return Held(); }
mods::SpecialBulletManager& App::SpecialBulletManager() { return Held(); }
weapons::RPG7AvailabilityChecker& App::RPG7AvailabilityChecker() { return Held(); }
weapons::ParamDescriberFactory& App::ParamDescriberFactory() { return Held(); }
weapons::FullyUpgradedWeaponsHandler& App::FullyUpgradedWeaponsHandler() { return Held(); }

store::Store& App::Store() { return Held(); }
store::CurrencyItemDataRepository& App::CurrencyItemDataRepository() { return Held(); }
// This getter and the next two dereference their globals and do not touch the holdings, which is
// what lets them answer while no App lives. Turning them into Held() would tie prices and amounts
// to the App's lifetime.
store::IapSoftCurrencyMultiplier& App::IapSoftCurrencyMultiplier() { return *iapSoftCurrencyMultiplier; }
store::WeaponHardCurrencyMultiplier& App::WeaponHardCurrencyMultiplier() { return *weaponHardCurrencyMultiplier; }
store::UiHardCurrencyMultiplier& App::UiHardCurrencyMultiplier() { return *uiHardCurrencyMultiplier; }
store::LimitedTimeOfferFeedback& App::LimitedTimeOfferFeedback() { return Held(); }
store::SilencerReminders& App::SilencerReminders() { return Held(); }
store::SubscriptionBundleTriggerListener& App::SubscriptionBundleTriggerListener() { return Held(); }
store::DailyDealsRepository& App::DailyDealsRepository() { return Held(); }
// Does the work of MadeOnFirstUse by hand, because the module's constructor is given the daily
// deals repository. That repository has to be held before the first call here; later calls return
// at the lookup and do not ask for it.
store::PackStoreModule& App::PackStoreModule() {
    // The type needs its store:: prefix: inside App's members the bare name PackStoreModule means
    // this getter. The same goes for the other getters that are named after their type.
    if (store::PackStoreModule* held = Holdings::Find<store::PackStoreModule>()) return *held;
    return AppParts::Current().holdings.Make<store::PackStoreModule>(DailyDealsRepository());
}
economy::CurrencyMultiplierManager& App::CurrencyMultiplierManager() { return Held(); }
economy::PerformanceRewardOfferMetagameClient& App::PerformanceRewardOfferMetagameClient() { return Held(); }

offers::Offers& App::Offers() { return Held(); }
offers::StartupBannerControl& App::StartupBanner() { return Held(); }
offers::NewPiggyBankInteractor& App::NewPiggyBankInteractor() { return Held(); }
offers::DezivesVaultInteractor& App::DezivesVaultInteractor() { return Held(); }
offers::BattleTokensInteractor& App::BattleTokensInteractor() { return Held(); }
offers::FirstIapDoubleClient& App::FirstIapDoubleClient() { return Held(); }
offers::SpecialOfferDependenciesHolder& App::SpecialOfferDependenciesHolder() { return Held(); }
subscriptions::SinglePlayerSubscriptionInteractor& App::SinglePlayerSubscriptionInteractor() { return Held(); }
subscriptions::MultiplayerSubscriptionInteractor& App::MultiplayerSubscriptionInteractor() { return Held(); }
subscriptions::SubscriptionStore& App::SubscriptionStore() { return Held(); }
subscriptions::SubscriptionReferenceManager& App::SubscriptionReferenceManager() { return Held(); }
analytics::SubscriptionHistoryTracker& App::SubscriptionHistoryTracker() { return Held(); }
ads::IAdsWrapper& App::Ads() { return Held(); }
ads::RewardedVideoLimiter& App::RewardedVideoLimiter() { return Held(); }
ads::FinishLevelRewardVideoInteractor& App::FinishLevelRewardVideoInteractor() { return Held(); }
ads::OfferWallReward& App::OfferWallReward() { return Held(); }

pvp::MultiplayerManager& App::PvpManager() { return Held(); }
pvp::LeagueInteractor& App::LeagueInteractor() { return Held(); }
pvp::ArenaFactory& App::ArenaFactory() { return Held(); }
pvp::ArenaChallengeClient& App::ArenaChallengeClient() { return Held(); }
pvp::ArenaChallengeNotification& App::ArenaChallengeNotification() { return Held(); }
challenges::TournamentManager& App::TournamentManager() { return Held(); }
challenges::TimeLimitedEventInteractor& App::TimeLimitedEventInteractor() { return Held(); }
challenges::HeadshotChallenge& App::HeadshotChallenge() { return Held(); }
clans::ClansInteractor& App::ClansInteractor() { return Held(); }
clans::ClanStoreItemsData& App::ClanStoreItemsData() { return Held(); }
achievements::AchievementsAppDelegate& App::AchievementsApplication() { return Held(); }
// A different object from the one that AchievementsApplication() gives: this is
// profilehub::AchievementManager, that one achievements::AchievementsAppDelegate.
profilehub::AchievementManager& App::Achievements() { return Held(); }
profilehub::Facebook& App::Facebook() { return Held(); }
platform::ISocialInteractor& App::SocialInteractor() { return Held(); }
// Goes through the manager's own singleton, so there is nothing to find in the holdings under
// BlacklistChecker.
profilehub::BlacklistChecker& App::NameBlacklistChecker() { return profilehub::BlacklistCheckerManager::Instance().NameBlacklistChecker(); }

metagame::MetagameInitializer& App::MetagameInitializer() { return Held(); }
metagame::ConnectorsFactory& App::ConnectorsFactory() { return Held(); }
net::CertificateValidationFactory& App::CertificateValidationFactory() { return Held(); }
// From here to AuthenticationListenerRegister() the return types are interfaces, and Held() is
// asked for the interface itself. Whatever implements one has to be held so that it can be found
// under that interface.
metagame::IMetagameCommunication& App::MetagameCommunication() { return Held(); }
metagame::IMetagameStatus& App::MetagameStatus() { return Held(); }
// Connect() is called on this object, but its outcome arrives through the Connected and
// ConnectionProcessFailed signals of MetagameStatus(). GameInitializer subscribes to those before
// it connects, so that an answer raised during the call is not missed.
metagame::IMetagameConnection& App::MetagameConnection() { return Held(); }
metagame::ICriticalCommunication& App::CriticalCommunication() { return Held(); }
metagame::IAuthenticationListenerRegister& App::AuthenticationListenerRegister() { return Held(); }
metagame::MetagamePlayerHolder& App::MetagamePlayerHolder() { return Held(); }
metagame::MetagameServerSync& App::MetagameServerSync() { return Held(); }
metagame::MetagameEventHub& App::MetagameEventHub() { return Held(); }
metagame::StoreHandler& App::StoreHandler() { return Held(); }
metagame::PelornTimeHandler& App::PelornTime() { return Held(); }
metagame::PelornClock& App::PelornClock() { return Held(); }
metagame::ConnectionRequiredManager& App::ConnectionRequiredManager() { return Held(); }
// During the boot, GameInitializer looks at the state first: if IsFetched() it moves on at once,
// if IsFetching() it only waits for the signals, and otherwise it calls FetchConfig(). An answer
// can come after the App has gone, so its handler checks App::IsValid() before it uses this
// getter.
remoteconfig::BackendRemoteConfig& App::BackendRemoteConfig() { return Held(); }
remoteconfig::AppleTest& App::AppleTest() { return Held(); }
liveops::EligibilityToolManager& App::EligibilityToolManager() { return Held(); }

ui::PopupsManager& App::PopupsManager() { return Held(); }
ui::ScreenOrientationListener& App::ScreenOrientationListener() { return Held(); }
ui::GeneralProcessingView& App::GeneralProcessingUi() { return Held(); }
menus::MenuMusic& App::MenuMusic() { return Held(); }
home::StartupPopupQueue& App::StartupPopupQueue() { return Held(); }
// Made here on demand, so a caller needs only a live App and no earlier set-up step.
home::AppMenusNavigationInfo& App::MenusNavigationInfo() { return MadeOnFirstUse<home::AppMenusNavigationInfo>(); }

bundles::Bundles& App::Bundles() { return Held(); }
bundles::BundleDownloaderFactory& App::BundleDownloaderFactory() { return Held(); }
graphics::KarvexQualitySettings& App::Quality() { return Held(); }
core::IRoutineHelper& App::RoutineHelper() { return Held(); }
core::UpdatablesRunner& App::UpdateRunner() { return Held(); }
core::HapticShooter& App::HapticShooter() { return Held(); }
app::SleepTimeoutController& App::SleepTimeoutController() { return Held(); }
localization::UserLocationGetter& App::UserLocationGetter() { return Held(); }
compliance::BloodDisabler& App::BloodDisabler() { return Held(); }
support::CustomerSupport& App::CustomerSupport() { return Held(); }
support::CrossRewardAdvertiserView& App::CrossRewardAdvertiserAndroidCallbackReceiver() { return Held(); }
support::IStorePresenter& App::StorePresenter() {
    // The lookup is by the interface, since the concrete presenter is the factory's choice and is
    // not known here.
    if (support::IStorePresenter* held = Holdings::Find<support::IStorePresenter>()) return *held;
    // Own takes over an object that is already built, where Make would construct one from a named
    // type. The factory is a temporary, needed only for this one call in an App's life.
    return AppParts::Current().holdings.Own(support::StorePresenterFactory().CreateStorePresenter());
}
support::Notifications& App::Notifications() { return Held(); }
support::TurnOnNotificationsOfferInteractor& App::TurnOnNotificationsOfferInteractor() { return Held(); }

// ServiceProvider answers from the same holdings as App, not from members of its own. That is why
// these const methods can hand out references through which a service may be changed, and why a
// service should be asked for again after a restart rather than kept.
economy::CurrencyService& ServiceProvider::GetCurrencyService() const { return Held(); }
economy::EnergyService& ServiceProvider::GetEnergyService() const { return Held(); }
economy::GenericCurrencyService& ServiceProvider::GetGenericCurrencyService() const { return Held(); }
economy::LootBoxService& ServiceProvider::GetLootBoxService() const { return Held(); }
// Names the concrete ToastService, and the result converts to the interface. Held() would ask for
// ui::IToastService here, which is a different lookup.
ui::IToastService& ServiceProvider::GetToastService() const { return Holdings::Get<ui::ToastService>(); }
remoteconfig::PlayerSegmentationService& ServiceProvider::GetPlayerSegmentationService() const { return Held(); }
gear::PowerScoreService& ServiceProvider::GetPowerScoreService() const { return Held(); }
leaderboards::power::PowerLeaderboardsService& ServiceProvider::GetPowerLeaderboardsService() const { return Held(); }
leaderboards::trophies::LegendaryTrophiesLeaderboardsService& ServiceProvider::GetLegendaryTrophiesLeaderboardsService() const { return Held(); }
mods::SpecialBulletsService& ServiceProvider::GetSpecialBulletsService() const { return Held(); }
challenges::UpgrademaniaService& ServiceProvider::GetUpgrademaniaService() const { return Held(); }
store::StoreService& ServiceProvider::GetStoreService() const { return Held(); }
store::NewPlayerBundleService& ServiceProvider::GetNewPlayerBundleService() const { return Held(); }
achievements::LoginRewardsService& ServiceProvider::GetLoginRewardsService() const { return Held(); }
achievements::BattlePassService& ServiceProvider::GetBattlePassService() const { return Held(); }
liveevents::LiveEventsService& ServiceProvider::GetLiveEventsService() const { return Held(); }
liveevents::halloween::HalloweenLiveEventService& ServiceProvider::GetHalloweenLiveEventService() const { return Held(); }
liveevents::headhunters::HeadHuntersLiveEventService& ServiceProvider::GetHeadHuntersLiveEventService() const {
    return Held();
}
liveevents::christmas::ChristmasLiveEventService& ServiceProvider::GetChristmasLiveEventService() const { return Held(); }
liveevents::zivazaru::ZivazAruLiveEventService& ServiceProvider::GetZivazAruLiveEventService() const { return Held(); }
// Looked up by its concrete type for the same reason as the toast service.
pvp::IPvpInfoService& ServiceProvider::GetPvpInfoService() const { return Holdings::Get<pvp::PvpInfoService>(); }
subscriptions::SubscriptionService& ServiceProvider::GetSubscriptionService() const { return Held(); }
ads::AdsService& ServiceProvider::GetAdsService() const { return Held(); }
// This service and the two after it are optional. Find gives null where there is none, so a caller
// tests the pointer on each use instead of counting on the service being there.
clans::SquadWarsLiveEventService* ServiceProvider::GetSquadWarsLiveEventService() const { return Holdings::Find<clans::SquadWarsLiveEventService>(); }
liveops::PersonalOffersRewardsService* ServiceProvider::GetPersonalOfferRewards() const { return Holdings::Find<liveops::PersonalOffersRewardsService>(); }
compliance::IPlaytimeService* ServiceProvider::GetPlaytimeService() const { return Holdings::Find<compliance::IPlaytimeService>(); }
// clang-format on

platform::IAdjust* App::Attribution() {
    // Uses Find rather than AppParts::Current(), which throws when there is no App, so that
    // attribution can be asked for at any time.
    const AppParts* parts = Holdings::Find<AppParts>();
    // Null has two meanings here: no App lives, or the App has not taken the platform's service
    // yet. A null answer early in a run can therefore turn into a service later.
    return parts ? parts->attribution : nullptr;
}

void App::InjectBattleTokensInteractor(menus::IDependent<offers::BattleTokensInteractor>& dependent) {
    // BattleTokensInteractor() calls the getter above and does not construct a new object, so the
    // dependent gets the held interactor that the rest of the game uses.
    dependent.Inject(BattleTokensInteractor());
}

}  // namespace karvex::app
