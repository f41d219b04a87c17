/*
 * Answers the questions that the event and descriptor code asks about the running game: balances,
 * play counts, the selected level and the details of a store item. Values come either from App and
 * its profile, once App is known to be valid, or from a service looked up through Holdings, where
 * a null result becomes a neutral answer. Nothing is kept between calls, so each answer is the
 * value of that moment and the functions may be called in any order.
 */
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

// Every reader here may be asked while a restart has taken the application away, or before the manager it reads has
// been made (a report from start-up or from a test): it then answers none, 0 or an empty text, which the wrapper sends
// as "none", so that the event is still sent rather than lost with the report that needed it.

const campaign::LevelData* SelectedLevel() {
    // The raw pointer carries no ownership; callers hand it straight to the descriptors and do not
    // keep it.
    return App::IsValid() ? App::SelectedLevel().Get() : nullptr;
}

bool IsConnectedToGameServer() {
    return App::IsValid() && App::MetagameStatus().IsConnected();
}

// The profile's currencies are matched by exact, case-sensitive name before the service is asked,
// so a service currency under one of those names is not reached. An empty result means that the
// balance is unknown, which is not the same as a balance of 0.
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

// Names come in the order of the service's own container. The profile's currencies are not added,
// so a caller that wants every balance asks for those by name.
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
    // A gem price that differs from the integral one is the sign of a discount. With a price of 80
    // against 100 and a balance of 50 gems the answer is 30. When both prices agree the coins
    // decide, even though a gem price exists.
    if (hard && hard != offer.IntegralHardCurrencyCost()) return *hard - CurrencyBalance("Hard").value_or(0);
    // A weapon without a coin price counts as costing 0, so the result is then the negated coin
    // balance.
    return offer.SoftCurrencyCost().value_or(0) - CurrencyBalance("Soft").value_or(0);
}

void AddStoreItemDetails(Parameters& parameters, const store::IBuyable& item) {
    if (const auto* weapon = dynamic_cast<const weapons::WeaponData*>(&item)) {
        // The format writes a point whatever the locale, and the point is then replaced by the
        // culture's separator: 0.25 becomes "0,25" where that is a comma. A value that is not
        // finite has no point, hence the check.
        std::string discount = fmt::format("{:.2f}", weapon->Discount());
        if (const std::size_t point = discount.find('.'); point != std::string::npos) {
            discount.replace(point, 1, Culture::Current().decimalSeparator);
        }
        parameters["Discount"] = discount;
    }
    const auto* part = dynamic_cast<const weapons::UpgradablePart*>(&item);
    // An upgrade is named with its level plus one, so a part called "Scope" at level 2 is sent as
    // "Scope3". LogNonIapItemReceived counts its "UpgradeLevel" the same way, and the two must
    // stay in step.
    parameters["ItemBought"] = part ? fmt::format("{}{}", item.Name(), part->Level() + 1) : item.Name();
    if (App::IsValid()) parameters["Energy"] = App::User().Energy();
}

std::string TimeLimitedEventCode(const campaign::LevelData& level) {
    const auto* events = app::Holdings::Find<challenges::TimeLimitedEventInteractor>();
    if (!events) return {};
    for (const Ref<challenges::TimeLimitedEventData>& event : events->AllEvents()) {
        if (!event) continue;
        for (const challenges::TimeLimitedSubEventData& stage : event->Subevents()) {
            // Levels are compared by address, so the argument must be the very object that the
            // stage refers to; an equal copy would find no event. The first event with a match
            // wins.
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
