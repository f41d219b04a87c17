#include "game/analytics/facade/game_state.h"

#include <fmt/format.h>

#include <functional>

#include "base/culture.h"
#include "base/enum.h"
#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "game/analytics/ab_test_analytics.h"
#include "game/analytics/analytics.h"
#include "game/analytics/analytics_commons.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/routine_runner.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/economy/currency/currency_service.h"
#include "game/economy/reward_info.h"
#include "game/gear/gear_manager.h"
#include "game/level/scene/scenery_data.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::analytics {
namespace {

/// What the facade keeps of the running game between its calls.
struct GameState {
    Ref<campaign::LevelData> lastLevel;
    int playerEnergy = 0;
};

Global<GameState> state;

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

Routine SendWithLeagueProgress(Parameters properties) {
    constexpr float LeagueProgressTimeout = 5;
    const auto addLeagueKeys = [&properties](const pvp::LeagueProgress& progress) {
        properties[AnalyticsUserProperties::PlayerTrophies] = progress.currentTrophyCount;
        properties[AnalyticsUserProperties::PlayerHighestTrophies] = progress.allTimeHighestProgress;
        properties[AnalyticsUserProperties::PvpHighestLeague] = EnumName(progress.highestLeague);
    };
    if (App::IsValid()) {
        pvp::ILeagueProgressAsyncData& fetcher =
            App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher();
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
        }
        if (!App::IsValid()) co_return;
        const auto& progress = fetcher.GetLeagueProgress();
        if (progress) {
            addLeagueKeys(*progress);
        } else {
            Breadcrumb(
                "InitializeUserProperties - Error while accessing "
                "App.ServicesProvider.GetPvpInfoService().GetLeagueProgressDataFetcher().LeagueProgress");
            Breadcrumb("no league progress within 5 seconds");
        }
    }
    Analytics::ToolsAnalytics().SetUserProperties(properties);
}

void InitializeUserProperties() {
    Parameters properties;
    if (!App::IsValid()) {
        Breadcrumb("InitializeUserProperties: App.User is null");
        return Analytics::ToolsAnalytics().SetUserProperties(properties);
    }
    // The profile, its region list, the PvP manager and the gear manager last as long as App, and a weapon always
    // has its upgraded parameters: of the sources, only the top region and the selected weapon can be missing.
    const profile::Profile& user = App::User();
    properties[AnalyticsUserProperties::PlayerXp] = user.XP();
    properties[AnalyticsUserProperties::PlayerLevel] = user.XPLevel();
    properties[AnalyticsUserProperties::PvpPatent] = EnumName(user.Patent());
    properties[AnalyticsUserProperties::PvpLeague] = EnumName(pvp::LeagueOfLadder(user.CurrentLeague));
    properties[AnalyticsUserProperties::UserId] = App::UserId();
    // The account's creation on the game server, as the profile keeps it from the last sync; none before one.
    if (!user.CreatedAt.empty()) properties[AnalyticsUserProperties::AccountCreationDate] = user.CreatedAt;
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
    // The league keys wait for the PvP hub's league progress, for 5 seconds at most. Progress fetched before is read
    // at once: waiting for a fetch that has already ended would only hold the properties back 5 seconds and then
    // send them without the league keys, which are known.
    static Global<app::RoutineRunner> runner;
    runner->StartRoutine(SendWithLeagueProgress(std::move(properties)));
}

void OnAppLateStart() {
    metagame::IMetagameStatus& status = App::MetagameStatus();
    if (status.IsConnected()) return InitializeUserProperties();
    status.ExecuteOnConnect(&InitializeUserProperties);
}

/// The hard currency that a level-up granted, reported also when it is none.
void OnXPLevelChanged(int, int, const economy::RewardInfo& rewards) {
    Analytics::CurrencyVariation("Hard", "XpLevelUp", rewards.hardCurrency, App::User().HardCurrency());
}

void OnEnergyChanged(int, int energy) {
    state->playerEnergy = energy;
}

void HandleRegionSelectedLevelChanged(std::optional<campaign::LevelType>, Ref<campaign::LevelData>,
                                      Ref<campaign::LevelData> level) {
    state->lastLevel = level;
}

}  // namespace

void FollowCurrentGame() {
    *state = {};
    if (!App::IsValid()) return;
    profile::Profile& user = App::User();
    state->playerEnergy = user.Energy();
    // The profile and its regions end with their App, and these subscriptions with them.
    user.XPLevelChanged.Subscribe(&user, &OnXPLevelChanged);
    user.EnergyChanged.Subscribe(&user, &OnEnergyChanged);
    for (const Ref<campaign::RegionData>& region : user.Regions()) {
        region->SelectedLevelChanged.Subscribe(&user, &HandleRegionSelectedLevelChanged);
    }
    // The first-time sender lives as long as the facade, longer than one game, so its store and connection hooks are
    // made here for each game rather than once when it is made.
    App::Store().ItemBought.Subscribe(&user, [](store::IBuyable& item, int quantity, store::Currency currency) {
        Analytics::FTUE().StoreOnItemBought(item, quantity, currency);
    });
    App::MetagameStatus().ExecuteOnConnect([] {
        if (FTUEAnalytics::IsFirstTime(FTUEAnalytics::SaveTag::FirstConnection)) {
            Analytics::FTUE().AdditionalStepEvent(FTUEAnalytics::AdditionalStep::FirstConnection);
        }
    });
    App::OnAppLateStart().Subscribe(&OnAppLateStart);
}

const campaign::LevelData* LastLevel() {
    return state->lastLevel.Get();
}

int PlayerEnergy() {
    return state->playerEnergy;
}

const campaign::LevelData* SelectedLevel() {
    return App::IsValid() ? App::SelectedLevel().Get() : nullptr;
}

bool IsConnectedToGameServer() {
    return App::IsValid() && App::MetagameStatus().IsConnected();
}

std::optional<std::int64_t> CurrencyBalance(std::string_view currencyType) {
    if (!App::IsValid()) return std::nullopt;
    const profile::Profile& user = App::User();
    if (currencyType == "Soft") return user.SoftCurrency();
    if (currencyType == "Hard") return user.HardCurrency();
    if (currencyType == "Pvp" || currencyType == "PVP" || currencyType == "PvP") return user.PVPCurrency();
    // The generic currencies that the game server holds, as last fetched.
    if (const auto* service = app::Holdings::Find<economy::CurrencyService>()) {
        const economy::CurrencyValues& values = service->PlayerCurrencies();
        if (const auto found = values.find(std::string(currencyType)); found != values.end()) {
            return found->second.value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> GenericCurrencyTypes() {
    std::vector<std::string> names;
    if (!App::IsValid()) return names;
    if (const auto* service = app::Holdings::Find<economy::CurrencyService>()) {
        for (const auto& [name, value] : service->PlayerCurrencies()) names.push_back(name);
    }
    return names;
}

std::int64_t MoneyNeededFor(const weapons::WeaponData& offer) {
    // A discounted gem price is what the offer is about; otherwise the coins.
    const auto hard = offer.HardCurrencyCost();
    if (hard && hard != offer.IntegralHardCurrencyCost()) return *hard - CurrencyBalance("Hard").value_or(0);
    return offer.SoftCurrencyCost().value_or(0) - CurrencyBalance("Soft").value_or(0);
}

void AddStoreItemDetails(Parameters& parameters, const store::IBuyable& item) {
    if (const auto* weapon = dynamic_cast<const weapons::WeaponData*>(&item)) {
        std::string discount = fmt::format("{:.2f}", weapon->Discount());
        if (const std::size_t point = discount.find('.'); point != std::string::npos) {
            discount.replace(point, 1, Culture::Current().decimalSeparator);
        }
        parameters["Discount"] = discount;
    }
    const auto* part = dynamic_cast<const weapons::UpgradablePart*>(&item);
    parameters["ItemBought"] = part ? fmt::format("{}{}", item.Name(), part->Level() + 1) : item.Name();
    if (App::IsValid()) parameters["Energy"] = App::User().Energy();
}

std::string TimeLimitedEventCode(const campaign::LevelData& level) {
    const auto* events = app::Holdings::Find<challenges::TimeLimitedEventInteractor>();
    if (!events) return {};
    for (const Ref<challenges::TimeLimitedEventData>& event : events->AllEvents()) {
        if (!event) continue;
        for (const challenges::TimeLimitedSubEventData& stage : event->Subevents()) {
            const campaign::LevelData* played = stage.LevelData().Get();
            if (played == &level) return event->AnalyticsCode();
        }
    }
    return {};
}

int TimeLimitedEventsPlayCount() {
    const auto* events = app::Holdings::Find<challenges::TimeLimitedEventInteractor>();
    return events ? events->TotalPlayCount() : 0;
}

int TournamentsPlayCount() {
    const auto* tournament = app::Holdings::Find<challenges::TournamentManager>();
    return tournament ? tournament->TotalPlayCount() : 0;
}

int PvpPlayCount() {
    const auto* pvp = app::Holdings::Find<pvp::MultiplayerManager>();
    return pvp ? pvp->PlayCount() : 0;
}

std::string SceneryIndex(const campaign::LevelData& level) {
    const Ref<level::SceneryData> scenery = level.Scenery();
    return scenery ? scenery->GetSceneryIndex() : std::string();
}

std::string TournamentCurrentDifficultyKey() {
    const auto* tournament = app::Holdings::Find<challenges::TournamentManager>();
    if (!tournament) return {};
    const std::optional<challenges::TournamentDifficultyData> difficulty = tournament->CurrentDifficultyData();
    return difficulty ? difficulty->AnalyticsKey() : std::string();
}

}  // namespace karvex::analytics
