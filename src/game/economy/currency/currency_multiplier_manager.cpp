/*
 * Fetches the cost, reward and purchase factors that belong to the player's top region and patent,
 * and hands them out on request. The manager asks the server on connection and again whenever the
 * patent changes or a region is unlocked, and sorts the answer into a region list and a patent
 * list. The getters read those lists behind the remote configuration's switches and give 1, which
 * changes nothing in a product, whenever a switch is off or no entry is held. The analytics at the
 * end report the same factors when a celebration is shown.
 */
#include "game/economy/currency/currency_multiplier_manager.h"

#include <algorithm>
#include <utility>

#include "base/guard.h"
#include "engine/sdk/monitoring.h"
#include "framework/analytics/analytics_sender.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"

namespace karvex::economy {
namespace {

using CurrencyType = CurrencyMultiplierManager::CurrencyType;
using MultiplierType = CurrencyMultiplierManager::MultiplierType;

using CurrencyMultiplierConfigs = CurrencyMultiplierHandler::CurrencyMultiplierConfigs;

/// Counted from 1.
int TopRegion() {
    // A top region whose `Number()` is 0 is therefore sent and logged as 1.
    return App::User().Regions().Top()->Number() + 1;
}

}  // namespace

KARVEX_COMPONENT(CurrencyMultiplierManager);

void CurrencyMultiplierHandler::CurrencyMultiplierConfigs::Describe(Fields& fields) {
    fields("property_type", property_type);
    fields("property_value", property_value);
    fields("currency_type", currency_type);
    fields("cost", cost);
    fields("reward", reward);
    fields("iap", iap);
}

void CurrencyMultiplierHandler::GetCurrencyMultiplierConfigResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("currencyMultiplierConfigs", currencyMultiplierConfigs);
}

void GetCurrencyMultiplierConfigPayload::Describe(Fields& fields) {
    fields("topRegion", topRegion);
}

CurrencyMultiplierHandler::CurrencyMultiplierHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

void CurrencyMultiplierHandler::GetConfigsForPlayer(Callback<std::vector<CurrencyMultiplierConfigs>> callbackOk,
                                                    std::function<void()> callbackFailed) {
    using Response = GetCurrencyMultiplierConfigResponse;
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(getConfigsForPlayer),
        net::JsonObjectInterfaceAdapter::FromClass(GetCurrencyMultiplierConfigPayload{TopRegion()}),
        metagame::TypedAnswer<Response>([callbackOk, callbackFailed](bool success, const Response& answer) {
            // Success hands over the list even when it is empty; the manager then holds no entries
            // and its factors are 1.
            if (success) return callbackOk(answer.currencyMultiplierConfigs);
            // A missing or unreadable answer reads as a record without a code; a failure
            // code runs neither path.
            if (answer.code.empty()) callbackFailed();
        }));
}

// The three triggers share one method, so each of them drops the held factors and asks afresh. A
// player who changes patent and unlocks a region has two requests under way, and the answer that
// arrives last is the one kept.
void CurrencyMultiplierManager::OnStart() {
    constexpr auto populate = &CurrencyMultiplierManager::PopulateCurrencyMultiplierConfig;
    App::MetagameStatus().ExecuteOnConnect(Guard(this, populate));
    App::User().PatentChanged.Subscribe(this, populate);
    App::User().Regions().RegionUnlocked.Subscribe(this, populate);
}

void CurrencyMultiplierManager::PopulateCurrencyMultiplierConfig() {
    // Dropped before the request, so that the factors of the former rank are not applied while the
    // answer is awaited: until then the getters give 1. They stay at 1 if the request ends in a
    // failure code, as neither callback runs.
    _regionMultipliers.clear();
    _patentMultipliers.clear();
    _handler.value().GetConfigsForPlayer(Guard(this, &CurrencyMultiplierManager::OnFetched),
                                         Guard(this, &CurrencyMultiplierManager::OnFetchFailed));
}

void CurrencyMultiplierManager::OnFetched(const std::vector<CurrencyMultiplierConfigs>& entries) {
    // A success restores the full allowance, so the limit counts failures in a row rather than
    // failures since the launch.
    _retries = MaxRetries;
    // An earlier request may have been answered meanwhile, with the factors of the rank that the player has left.
    _regionMultipliers.clear();
    // Clearing both lists again also keeps a second answer from being appended to the first.
    _patentMultipliers.clear();
    for (const CurrencyMultiplierConfigs& entry : entries) {
        // Entries of another property type are dropped, and the server's order is kept, which
        // matters because the getters take the first that fits.
        if (entry.property_type == TopRegionPropertyType) _regionMultipliers.push_back(entry);
        if (entry.property_type == PatentPropertyType) _patentMultipliers.push_back(entry);
    }
}

void CurrencyMultiplierManager::OnFetchFailed() {
    sdk::Get<sdk::Monitoring>().LogMessage("CM-001: Retrieve the currency multiplier config fail", sdk::Severity::Error,
                                           {{"retries-remaining", std::to_string(_retries)}});
    // With one retry left, a failure logs 1, counts down to 0 and asks again; the next failure
    // logs 0 and stops here. A later trigger still sends its request, but gets no retries until an
    // answer succeeds.
    if (_retries == 0) return;
    // Counted down before the request rather than after: offline, the request fails before it returns, and would
    // otherwise retry with the same count for ever.
    --_retries;
    PopulateCurrencyMultiplierConfig();
}

float CurrencyMultiplierManager::GetMultiplierBasedOnRegion(MultiplierType multiplierType, Feature feature) const {
    // `Feature::none` skips both the feature list and its master switch, leaving the decision to
    // the region switch below. A named feature has to pass both.
    if (feature != Feature::none && !IsFeatureEnabled(feature)) return 1;
    if (!CurrencyMultiplierRemoteConfig::Get().RegionCurrency) return 1;
    // The first region entry serves for all currencies: its `currency_type` is not looked at,
    // unlike in the patent's case.
    return GetMultiplier(_regionMultipliers.empty() ? nullptr : &_regionMultipliers.front(), multiplierType);
}

float CurrencyMultiplierManager::GetMultiplierBasedOnPatent(CurrencyType currencyType, MultiplierType multiplierType,
                                                            Feature feature) const {
    if (feature != Feature::none && !IsFeatureEnabled(feature)) return 1;
    if (!CurrencyMultiplierRemoteConfig::Get().PatentCurrency) return 1;
    // Patent factors differ by currency, so the entry is chosen by the enumerator's name, which
    // has to equal the server's `currency_type` exactly. A currency without an entry gets 1.
    const auto entry =
        std::ranges::find(_patentMultipliers, EnumName(currencyType), &CurrencyMultiplierConfigs::currency_type);
    return GetMultiplier(entry == _patentMultipliers.end() ? nullptr : &*entry, multiplierType);
}

bool CurrencyMultiplierManager::IsFeatureEnabled(Feature feature) {
    const CurrencyMultiplierRemoteConfig& config = CurrencyMultiplierRemoteConfig::Get();
    // The configuration's own `IsFeatureEnabled` ignores the master switch, so it is joined in
    // here: a listed feature is still off while `Enabled` is false.
    return config.Enabled && config.IsFeatureEnabled(feature);
}

float CurrencyMultiplierManager::GetMultiplier(const CurrencyMultiplierConfigs* entry, MultiplierType multiplierType) {
    // Null is how both getters say that no entry fits. An entry that holds a cost of 1.5 and a
    // reward of 2 gives 1.5 for `Cost` and 2 for `Reward`.
    if (!entry) return 1;
    switch (multiplierType) {
        case MultiplierType::Cost: return entry->cost;
        case MultiplierType::Reward: return entry->reward;
        case MultiplierType::Iap: return entry->iap;
    }
    // Reached only by a value outside the enumeration; the switch has no default case, so a
    // compiler can warn when a new enumerator is not handled.
    return 1;
}

// The factors are read at the moment of logging. If the region has just been unlocked and its
// request is unanswered, the lists are empty and all three are logged as 1.
void CurrencyMultiplierAnalytics::LogNewRegionCelebratoryScreenShow() {
    const auto factor = [](MultiplierType type) {
        return App::CurrencyMultiplierManager().GetMultiplierBasedOnRegion(type);
    };
    analytics::Analytics::ToolsAnalytics().LogEvent(
        "CelebratoryScreenShow", {{"celebrationType", "region"},
                                  {"region", TopRegion()},
                                  {"newCoinsCostMultiplier", factor(MultiplierType::Cost)},
                                  {"newCoinsFeatureRewardsMultiplier", factor(MultiplierType::Reward)},
                                  {"newCoinsIAPRewardsMultiplier", factor(MultiplierType::Iap)}});
}

// Shares the event's name with the region's celebration, and `celebrationType` tells them apart.
// The factors are asked for per currency, as the patent entries are: `Hard` is reported under the
// "Diamond" keys and `Token` under the "Tokens" keys.
void CurrencyMultiplierAnalytics::LogNewPatentCelebratoryScreenShow() {
    const auto factor = [](CurrencyType currency, MultiplierType type) {
        return App::CurrencyMultiplierManager().GetMultiplierBasedOnPatent(currency, type);
    };
    analytics::Analytics::ToolsAnalytics().LogEvent(
        "CelebratoryScreenShow",
        {{"celebrationType", "patent"},
         {"patent", App::User().Patent()},
         {"newDiamondCostMultiplier", factor(CurrencyType::Hard, MultiplierType::Cost)},
         {"newDiamondFeatureRewardsMultiplier", factor(CurrencyType::Hard, MultiplierType::Reward)},
         {"newDiamondIAPRewardsMultiplier", factor(CurrencyType::Hard, MultiplierType::Iap)},
         {"newTokensCostMultiplier", factor(CurrencyType::Token, MultiplierType::Cost)},
         {"newTokensFeatureRewardsMultiplier", factor(CurrencyType::Token, MultiplierType::Reward)},
         {"newTokensIAPRewardsMultiplier", factor(CurrencyType::Token, MultiplierType::Iap)}});
}

}  // namespace karvex::economy
