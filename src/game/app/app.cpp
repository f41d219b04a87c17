#include "game/app/app.h"
#include "game/compliance/regional_rules.h"
#include "game/gear/store/special_gears.h"

#include "base/errors.h"
#include "engine/scene/time.h"
#include "framework/core/app/build_info.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/platform/platform_sdk.h"
#include "game/analytics/analytics.h"
#include "game/analytics/performance_analytics.h"
#include "game/app/app_analytics.h"
#include "game/app/app_config.h"
#include "game/app/app_parts.h"
#include "game/app/boot/loading.h"
#include "game/app/save/game_save.h"
#include "game/app/services/services_manager.h"
#include "game/app/session.h"
#include "game/app/sleep_timeout_controller.h"
#include "game/clans/store/clan_store_items_data.h"
#include "game/metagame/guard/connection_required_presenter.h"
#include "game/profile/profile.h"
#include "game/profile/profile_data.h"
#include "game/profilehub/facebook.h"

namespace karvex::app {

namespace {

/// The events that end with each App.
struct Events {
    Signal<> onAppLateStart;
    Signal<> onAppResume;
    Signal<> sessionStarted;
    Signal<const std::string&, int> levelLoaded;
    Signal<> menusLoaded;
    Signal<> willLeaveMenus;
    Signal<> willLeaveLevels;
    Signal<> onDependenciesConfigured;
    Signal<> onSelectedLevelChanged;
    Signal<GameMode, GameMode> onGameModeChanged;
    Signal<const std::string&> onUserIdChanged;
};

Global<Events> events;
Global<Signal<>> onAppLateAwake;
Global<GameMode> currentGameMode{GameMode::Default};
Global<GameMode> lastGameMode{GameMode::Default};

constexpr const char* FallbackBuildNumber = "2901";

}  // namespace

// Before the features on its template, so that they find everything in place.
KARVEX_COMPONENT(App, 1000);

App::App() : _parts(std::make_unique<AppParts>()) {}

App::~App() = default;

void App::Describe(Fields& fields) {
    AppBase::Describe(fields);
    fields("_mainSceneName", _parts->mainSceneName);
    fields("_menusSceneName", _parts->menusSceneName);
    fields.Required("_loading", _parts->loading);
    fields.Required("connectionRequiredPresenter", _parts->connectionRequiredPresenter);
    fields("_pausedMinutesThreshold", _parts->pausedMinutesThreshold);
    fields.Required("_userProfileData", _parts->userProfileData);
    fields("_startMissionAudio", _parts->startMissionAudio);
    fields.Required("clanStoreItemsData", _parts->clanStoreItemsData);
}

void App::OnCreate() {
    AppBase::OnCreate();
    _parts->holdings.Publish(*_parts);
    CreateParts(*this, *_parts);
    OnAppLateAwake()();
}

void App::OnStart() {
    // A duplicate, refused at its creation, or a creation that failed part-way has made no services and has nothing to
    // start.
    if (!Holdings::Find<ServicesManager>()) return;
    app::SleepTimeoutController& sleepTimeout = SleepTimeoutController();
    if (sleepTimeout.IsSleepTimeConfigEnabled()) sleepTimeout.ApplySleepTimeoutNever();
    analytics::Analytics::AppAnalytics().LogStart(Time::RealtimeSinceStartup());
    compliance::ChinaAnalytics::LogComplianceStatus();
    Holdings::Get<ServicesManager>().CreateServicesOnAppStart();
    OnAppLateStart()();
}

void App::OnUpdate() {
    // Until the save is read, and again once App is being destroyed, there is no profile to tick and nothing to write.
    if (!GameSave::IsLoaded()) return;
    User().Update();
    Holdings::Get<GameSave>().SaveGameOncePerFrame();
}

void App::OnApplicationPause(bool paused) {
    // A creation that failed before the save was read, or an App being destroyed, has no session to pause or resume.
    if (!GameSave::IsLoaded()) return;
    if (paused) {
        Holdings::Get<Session>().Pause();
    } else {
        Holdings::Get<Session>().Resume();
    }
}

void App::OnApplicationQuit() {
    // Without a controller, as after a start that failed, nothing has kept the screen on.
    if (auto* sleepTimeout = Holdings::Find<app::SleepTimeoutController>()) sleepTimeout->RestoreSleepTimeout();
    // Written now rather than asked of a next frame, which a quitting application does not run: everything since the
    // last write would be lost with it. A quit that App asks for has already stopped all saving.
    ForceSaveGame();
    AppBase::OnApplicationQuit();
}

// The engine tells every component of low memory through this callback, so App has no notification to subscribe to
// at its creation or to leave at its destruction.
void App::OnLowMemory() {
    analytics::PerformanceAnalytics::LogDeviceMemoryLow(IsInGame());
}

// The special gears and the platform go first, by name, since they outlive the App's holdings. Everything else the App
// made goes with its holdings, in the reverse order of its making: each object leaves the events it subscribed to as
// it ends, the services registered with the service locator count as withdrawn once they are gone, and the player
// profile, the popups manager and the services manager end with the rest. The events are emptied last.
void App::OnDestroy() {
    // A duplicate has created nothing, and must leave the real one's subscribers alone.
    if (Holdings::Find<AppParts>() != _parts.get()) return;
    // Its fetcher asks through this App's game-server client.
    gear::SpecialGearsManager::Dispose();
    // The platform owns the attribution service.
    _parts->attribution = nullptr;
    platform::PlatformSDK::Dispose();
    AppBase::OnDestroy();
    // The social network's wrapper lets go of everyone that follows its log-in before the holdings end.
    if (profilehub::Facebook* facebook = Holdings::Find<profilehub::Facebook>()) facebook->Clear();
    _parts->holdings.Clear();
    *events = {};
}

const IServiceProvider& App::ServicesProvider() {
    static const ServiceProvider provider;
    return provider;
}

core::IAppDateTimeKarvex& App::DateTime() {
    return core::TrustedClock::Get();
}

// clang-format off
Signal<>& App::OnAppLateAwake() { return *onAppLateAwake; }
Signal<>& App::OnAppLateStart() { return events->onAppLateStart; }
Signal<>& App::OnAppResume() { return events->onAppResume; }
Signal<>& App::SessionStarted() { return events->sessionStarted; }
Signal<const std::string&, int>& App::LevelLoaded() { return events->levelLoaded; }
Signal<>& App::MenusLoaded() { return events->menusLoaded; }
Signal<>& App::WillLeaveMenus() { return events->willLeaveMenus; }
Signal<>& App::WillLeaveLevels() { return events->willLeaveLevels; }
Signal<>& App::OnDependenciesConfigured() { return events->onDependenciesConfigured; }
Signal<>& App::OnSelectedLevelChanged() { return events->onSelectedLevelChanged; }
Signal<GameMode, GameMode>& App::OnGameModeChanged() { return events->onGameModeChanged; }
Signal<const std::string&>& App::OnUserIdChanged() { return events->onUserIdChanged; }
// clang-format on

GameMode App::CurrentGameMode() {
    return *currentGameMode;
}

GameMode App::LastGameMode() {
    return *lastGameMode;
}

void App::SetCurrentGameMode(GameMode mode) {
    if (mode != *currentGameMode && OnGameModeChanged().HasSubscribers()) {
        *lastGameMode = *currentGameMode;
        OnGameModeChanged()(*lastGameMode, mode);
    }
    *currentGameMode = mode;
}

std::string App::BuildNumber() {
    const std::string buildNumber = core::BuildInfo::BuildNumber();
    return buildNumber.empty() ? FallbackBuildNumber : buildNumber;
}

const Culture& App::GetCurrentCulture() {
    try {
        return localization::Localization::CurrentCulture();
    } catch (const Error&) {
        // A language that the table does not know has no culture.
        return Culture::Get("en-US");
    }
}

bool App::NotifyNewVersion() {
    return AppParts::Current().wishes._notifyNewVersion;
}

void App::SetNotifyNewVersion(bool notify) {
    AppParts::Current().wishes._notifyNewVersion = notify;
}

bool App::NotifyEnergyRecharged() {
    return AppParts::Current().wishes._notifyEnergyRecharge;
}

void App::SetNotifyEnergyRecharged(bool notify) {
    AppParts::Current().wishes._notifyEnergyRecharge = notify;
}

bool App::NotifyStoreDeliver() {
    return AppParts::Current().wishes._notifyStoreDeliver;
}

void App::SetNotifyStoreDeliver(bool notify) {
    AppParts::Current().wishes._notifyStoreDeliver = notify;
}

bool App::NotifyDailyBonus() {
    return AppParts::Current().wishes._notifyDailyBonus;
}

void App::SetNotifyDailyBonus(bool notify) {
    AppParts::Current().wishes._notifyDailyBonus = notify;
}

bool App::SuperiorTierWeaponsOnlyBuyableWithHard() {
    return AppParts::Current().rules.superiorTierWeaponsOnlyBuyableWithHard;
}

void App::SetSuperiorTierWeaponsOnlyBuyableWithHard(bool onlyHard) {
    AppParts::Current().rules.superiorTierWeaponsOnlyBuyableWithHard = onlyHard;
}

bool App::BlockUseWeaponTiers() {
    return AppParts::Current().rules.blockUseWeaponTiers;
}

void App::SetBlockUseWeaponTiers(bool block) {
    AppParts::Current().rules.blockUseWeaponTiers = block;
}

bool App::UseRepetitionNoRequired() {
    return AppParts::Current().rules.useNewRepetitionRequirement;
}

void App::SetUseRepetitionNoRequired(bool use) {
    AppParts::Current().rules.useNewRepetitionRequirement = use;
}

const std::vector<campaign::BannedLevels::LevelBan>& App::BannedLevels() {
    return AppConfig::Get().BannedLevels;
}

std::string App::AppealURL() {
    return AppConfig::Get().AppealURL;
}

std::string App::CodeOfConductURL() {
    return AppConfig::Get().CodeOfConductURL;
}

}  // namespace karvex::app
