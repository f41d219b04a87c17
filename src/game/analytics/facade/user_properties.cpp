#include <functional>

#include "base/enum.h"
#include "base/guard.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "game/analytics/ab_test_analytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_commons.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/economy_analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_manager.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/weapons/model/weapon_data.h"

// The user properties sent once after start-up.

namespace karvex::analytics {
namespace {

void Breadcrumb(std::string_view text) {
    sdk::Get<sdk::Monitoring>().LogBreadcrumb(text);
}

/// Runs `block`; an error in it is reported and the keys that it has added stay.
void Guarded(std::string_view what, const std::function<void()>& block) {
    try {
        block();
    } catch (const std::exception& error) {
        Breadcrumb(what);
        Breadcrumb(error.what());
    }
}

void AddLeagueKeys(Parameters& properties, const pvp::LeagueProgress& progress) {
    properties[AnalyticsUserProperties::PlayerTrophies] = progress.CurrentTrophyCount;
    properties[AnalyticsUserProperties::PlayerHighestTrophies] = progress.AllTimeHighestProgress;
    properties[AnalyticsUserProperties::PvpHighestLeague] = EnumName(progress.HighestLeague);
}

/// Everything before the league keys.
void AddProfileKeys(Parameters& properties) {
    // The profile, its region list, the PvP manager and the gear manager last as long as App, and a weapon always
    // has its upgraded parameters: of the sources, only the top region and the selected weapon can be missing.
    const profile::Profile& user = App::User();
    properties[AnalyticsUserProperties::PlayerXp] = user.XP();
    properties[AnalyticsUserProperties::PlayerLevel] = user.XPLevel();
    properties[AnalyticsUserProperties::PvpPatent] = EnumName(user.Patent());
    properties[AnalyticsUserProperties::PvpLeague] = EnumName(pvp::LeagueOfLadder(user.CurrentLeague));
    properties[AnalyticsUserProperties::UserId] = App::UserId();
    // The account's creation on the game server, as the profile keeps it from the last sync: empty before one.
    properties[AnalyticsUserProperties::AccountCreationDate] = user.CreatedAt;
    if (const Ref<campaign::RegionData> top = user.Regions().Top()) {
        properties[AnalyticsUserProperties::CurrentCity] = top->Number() + 1;
    } else {
        Breadcrumb("InitializeUserProperties: App.User.Regions.Top is null");
    }
    if (const Ref<weapons::WeaponData> weapon = user.SelectedWeapon()) {
        properties[AnalyticsUserProperties::EquippedWeaponName] = weapon->Name();
        properties[AnalyticsUserProperties::EquippedWeaponDamage] = weapon->UpgradedParams().Damage();
    } else {
        Breadcrumb("InitializeUserProperties: App.User.SelectedWeapon is null");
    }
    properties[AnalyticsUserProperties::PlayerMu] = App::PvpManager().Mu();
    properties[AnalyticsUserProperties::PlayerSigma] = App::PvpManager().Sigma();
    properties[AnalyticsUserProperties::EquippedGearRating] = App::GearManager().GearRating();
    Guarded("InitializeUserProperties - Error while calc analytics metrics", [&] {
        properties[AnalyticsUserProperties::MaxGearTier] = EconomyAnalytics::CalcMaxGearTier();
        properties[AnalyticsUserProperties::MaxWeaponTier] = EconomyAnalytics::CalcMaxWeaponTier();
        properties[AnalyticsUserProperties::EquippedGears] = AnalyticsCommons::EquippedGears();
        properties[AnalyticsUserProperties::GearInventory] = EconomyAnalytics::CalcGearInventory();
        properties[AnalyticsUserProperties::AbTests] = AbTestAnalytics::CalcAbTests();
        properties[AnalyticsUserProperties::AbTestsServer] = AbTestAnalytics::CalcAbTestsServer();
        properties[AnalyticsUserProperties::WeaponInventory] = EconomyAnalytics::CalcWeaponInventory();
        properties[AnalyticsUserProperties::ConsumablesInventory] = EconomyAnalytics::CalcConsumablesInventory();
    });
}

}  // namespace

void Analytics::OnAppLateStart() {
    App::OnAppLateStart().Unsubscribe(this, &Analytics::OnAppLateStart);
    metagame::IMetagameStatus& status = App::MetagameStatus();
    if (status.IsConnected()) {
        StartRoutine(InitializeUserProperties());
    } else {
        status.ExecuteOnConnect(Guard(this, [this] { StartRoutine(InitializeUserProperties()); }));
    }
}

Routine Analytics::InitializeUserProperties() {
    Parameters properties;
    if (!App::IsValid()) {
        Breadcrumb("InitializeUserProperties: App.User is null");
        ToolsAnalytics().SetUserProperties(properties);
        co_return;
    }
    AddProfileKeys(properties);

    // The league keys wait for the PvP hub's league progress, for 5 seconds at most. Progress fetched before is read
    // at once: waiting for a fetch that has already ended would only hold the properties back 5 seconds and then
    // send them without the league keys, which are known.
    constexpr float LeagueProgressTimeout = 5;
    pvp::ILeagueProgressAsyncData& fetcher = App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher();
    bool timedOut = false;
    if (!fetcher.IsDataFetched()) {
        bool done = false;
        Tracked waiter;
        fetcher.FetchSucceeded.Subscribe(&waiter, [&done] { done = true; });
        float waited = 0;
        while (!done && waited < LeagueProgressTimeout && App::IsValid()) {
            co_await NextFrame();
            waited += Time::UnscaledDeltaTime();
        }
        if (App::IsValid()) fetcher.FetchSucceeded.UnsubscribeAll(&waiter);
        timedOut = !done;
    }
    // A restart during the wait has taken the fetcher with its application.
    if (!App::IsValid()) co_return;
    if (timedOut) {
        Breadcrumb(
            "InitializeUserProperties - Error while accessing "
            "App.ServicesProvider.GetPvpInfoService().GetLeagueProgressDataFetcher().LeagueProgress");
        Breadcrumb("no league progress within 5 seconds");
    } else if (const auto& progress = fetcher.LeagueProgress()) {
        AddLeagueKeys(properties, *progress);
    }
    ToolsAnalytics().SetUserProperties(properties);
}

}  // namespace karvex::analytics
