#include "game/analytics/analytics.h"

#include <fmt/core.h>

#include <utility>

#include "base/guard.h"
#include "base/json.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"
#include "framework/analytics/analytics_module.h"
#include "framework/analytics/analytics_sender.h"
#include "framework/analytics/monitoring_behavior.h"
#include "framework/core/time/app_date_time.h"
#include "framework/core/utils/json_helper.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/attribution_events.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/user_identity.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/reward_info.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/store/store.h"

namespace karvex::analytics {

KARVEX_COMPONENT(Analytics);

namespace {

constexpr std::string_view UserAttributesKey = "Analytics_UserAttributes";

/// What `Economy` and `FTUE` answer when there is no component: after the application has begun to quit.
Global<EconomyAnalytics> economyAfterQuit{[] { return EconomyAnalytics(Analytics::ToolsAnalytics()); }};
Global<FTUEAnalytics> ftueAfterQuit{[] { return FTUEAnalytics(Analytics::ToolsAnalytics()); }};

/// The profile of the running application, once it has one.
profile::Profile* CurrentUser() {
    return App::IsValid() ? app::Holdings::Find<profile::Profile>() : nullptr;
}

}  // namespace

Global<std::unique_ptr<AttributionEvents>> Analytics::weaponUpgradeLogger;
Global<std::shared_ptr<IAnalytics>> Analytics::_toolsAnalytics;

Analytics::Analytics() = default;
Analytics::~Analytics() = default;

void Analytics::Configure() {
    if (!*_toolsAnalytics) SetToolsAnalytics(std::make_shared<AnalyticsKarvexWrapper>());
}

void Analytics::CreateSingleton() {
    const Ref<Analytics> existing = core::Singleton<Analytics>::Instance();
    if (!existing) return Create();
    // A restart keeps the component but brings a new profile, store and connection, and App's events lose their
    // subscribers: a component from the previous run, or one that a first use made before the profile existed,
    // follows this application's from now on.
    existing->FollowNewApp();
}

void Analytics::OnCreate() {
    AutoCreateManager::OnCreate();
    FollowProfile();
    LoadUserAttributes();
    UpdateUserIdImpl();
    _economy = std::make_unique<EconomyAnalytics>(ToolsAnalytics());
    _ftue = std::make_unique<FTUEAnalytics>(ToolsAnalytics());
    FollowStoreAndConnection();
    App::OnAppLateStart().Subscribe(this, &Analytics::OnAppLateStart);
    // The trusted clock belongs to the core, which cannot reach this facade, so the facade follows the clock's sources
    // itself: each one that becomes ready is logged as validated, whoever made the clock.
    core::AppDateTimeKarvex::NtpClockReady().Subscribe(this, [] { AppDateTimeNtpValidation(true); });
    core::AppDateTimeKarvex::HttpClockReady().Subscribe(this, [] { AppDateTimeHttpValidation(true); });
}

void Analytics::OnStart() {
    *weaponUpgradeLogger = std::make_unique<AttributionEvents>();
}

void Analytics::OnDestroy() {
    if (App::IsValid() && _followedUser) {
        _followedUser->XPLevelChanged.Unsubscribe(this, &Analytics::OnXPLevelChanged);
        _followedUser->EnergyChanged.Unsubscribe(this, &Analytics::OnEnergyChanged);
        _followedUser->Regions().RegionSelectedLevelChanged.Unsubscribe(this,
                                                                        &Analytics::HandleRegionSelectedLevelChanged);
    }
    AutoCreateManager::OnDestroy();
}

void Analytics::FollowProfile() {
    profile::Profile* user = CurrentUser();
    if (!user || _followedUser == user) return;
    _followedUser = user;
    user->XPLevelChanged.Subscribe(this, &Analytics::OnXPLevelChanged);
    user->EnergyChanged.Subscribe(this, &Analytics::OnEnergyChanged);
    user->Regions().RegionSelectedLevelChanged.Subscribe(this, &Analytics::HandleRegionSelectedLevelChanged);
    _playerEnergy = user->Energy();
}

/// The first-time sender's hooks, which it is given when it is made, and again with each new application.
void Analytics::FollowStoreAndConnection() {
    if (!CurrentUser()) return;
    App::Store().ItemBought.Subscribe(this, [](store::IBuyable& item, int quantity, store::Currency currency) {
        FTUE().StoreOnItemBought(item, quantity, currency);
    });
    App::MetagameStatus().ExecuteOnConnect(Guard(this, [] {
        if (FTUEAnalytics::IsFirstTime(FTUEAnalytics::SaveTag::FirstConnection)) {
            FTUE().AdditionalStepEvent(FTUEAnalytics::AdditionalStep::FirstConnection);
        }
    }));
}

void Analytics::FollowNewApp() {
    if (!CurrentUser() || _followedUser == CurrentUser()) return;
    FollowProfile();
    FollowStoreAndConnection();
    App::OnAppLateStart().Unsubscribe(this, &Analytics::OnAppLateStart);
    App::OnAppLateStart().Subscribe(this, &Analytics::OnAppLateStart);
}

void Analytics::LoadUserAttributes() {
    const JsonValue stored = core::JsonHelper::DictionaryFromJson(Preferences::GetString(UserAttributesKey));
    _userAttributes.clear();
    for (const JsonMember& member : stored.Members()) {
        _userAttributes[member.key] = member.value.ToText();
        modules::Analytics::SetHeaderModifier(member.key, _userAttributes[member.key]);
    }
}

IAnalytics& Analytics::ToolsAnalytics() {
    // What reports before the application has made the wrapper, as a test or a tool does, gets the one the application
    // would make, rather than nowhere to report to.
    Configure();
    return **_toolsAnalytics;
}

void Analytics::SetToolsAnalytics(std::shared_ptr<IAnalytics> toolsAnalytics) {
    *_toolsAnalytics = toolsAnalytics;
    AnalyticsSender::InitializeStatic(std::move(toolsAnalytics));
}

void Analytics::UpdateUserAttribute(std::string_view key, const Value& value) {
    // After the application has begun to quit there is no component, and the attribute is neither kept nor sent.
    if (const Ref<Analytics> analytics = Instance()) analytics->UpdateUserAttributeImpl(key, value);
}

void Analytics::UpdateUserAttributeImpl(std::string_view key, const Value& value) {
    if (key.empty() || !value.Text()) return;
    if (const auto found = _userAttributes.find(key); found != _userAttributes.end() && found->second == value) return;
    _userAttributes[std::string(key)] = value;
    WriteUserAttributes();
    modules::Analytics::SetHeaderModifier(key, value);
}

void Analytics::SaveUserAttributes() {
    if (const Ref<Analytics> analytics = core::Singleton<Analytics>::Instance()) analytics->WriteUserAttributes();
}

void Analytics::WriteUserAttributes() const {
    JsonValue map = JsonValue::Object();
    for (const auto& [key, value] : _userAttributes) map.Set(key, *value.Text());
    Preferences::SetString(UserAttributesKey, core::JsonHelper::ToJson(map));
}

void Analytics::UpdateUserId() {
    if (const Ref<Analytics> analytics = Instance()) analytics->UpdateUserIdImpl();
}

void Analytics::UpdateUserIdImpl() {
    // Before the application has its user id there is none, and the attribute stays as it is.
    if (!App::IsValid() || !app::Holdings::Find<app::UserIdentity>()) return;
    const std::string userId = App::UserId();
    UpdateUserAttributeImpl(AnalyticsUserProperties::UserId, userId);
    // The crash and log monitoring component lies below the game and cannot hear App's user id change; it learns the
    // id from here.
    MonitoringBehavior::SetUserId(userId);
}

EconomyAnalytics& Analytics::Economy() {
    const Ref<Analytics> analytics = Instance();
    return analytics ? *analytics->_economy : *economyAfterQuit;
}

FTUEAnalytics& Analytics::FTUE() {
    const Ref<Analytics> analytics = Instance();
    return analytics ? *analytics->_ftue : *ftueAfterQuit;
}

/// The hard currency that a level-up granted, reported also when it is none.
void Analytics::OnXPLevelChanged(int, int, const ::karvex::economy::RewardInfo& rewards) {
    CurrencyVariation("Hard", "XpLevelUp", rewards.hardCurrency, App::User().HardCurrency());
}

void Analytics::OnEnergyChanged(int, int newEnergy) {
    _playerEnergy = newEnergy;
}

void Analytics::HandleRegionSelectedLevelChanged(campaign::RegionData&, std::optional<campaign::LevelType>,
                                                 Ref<campaign::LevelData>, Ref<campaign::LevelData> newLevel) {
    _lastLevel = std::move(newLevel);
}

void Analytics::LogOneTimeEvent(std::string_view eventName, const Parameters& uniqueParams,
                                const Parameters& otherParams) {
    const std::string key = EventIdForOneTimeEvent(eventName, uniqueParams);
    if (Preferences::GetInt(key) > 0) return;

    Parameters parameters = uniqueParams;
    for (const auto& [name, value] : otherParams) parameters[name] = value;
    ToolsAnalytics().LogEvent(fmt::format("OneTime_{}", eventName), parameters);
    Preferences::SetInt(key, 1);
}

std::string Analytics::EventIdForOneTimeEvent(std::string_view eventName, const Parameters& uniqueParams) {
    std::string id(eventName);
    for (const auto& [key, value] : uniqueParams) id += fmt::format("_{}_{}", key, value.Text().value_or(""));
    return id;
}

// An initial value below 1 or a ratio below 2 has no steps to climb (the logarithm has no base, or every bucket is
// 0); the value is answered as it is.
int Analytics::GetBucket(int value, int initialValue, int ratio) {
    if (value < initialValue || initialValue < 1 || ratio < 2) return value;
    int bucket = initialValue;
    while (bucket <= value / ratio) bucket *= ratio;
    return bucket;
}

}  // namespace karvex::analytics
