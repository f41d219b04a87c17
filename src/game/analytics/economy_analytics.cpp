/*
 * Collects currency moves, items and upgrades into one protobuf message and sends it as a single
 * event when the transaction ends. Writers reach the message through TransactionData, which opens
 * a transaction on demand, so StartTransaction is needed only to cut off what came before. User
 * properties gather beside the message in two queues, which go out with the next transaction that
 * has something to report and outlive those that have not.
 */
#include "game/analytics/economy_analytics.h"

#include <fmt/core.h>

#include <cmath>
#include <utility>

#include "base/guid.h"
#include "base/numbers.h"
#include "framework/analytics/catalog/games/karvex/economy_transaction.pb.h"
#include "framework/analytics/catalog_maps.h"
#include "game/analytics/analytics_user_properties.h"
#include "game/analytics/facade/game_state.h"
#include "game/analytics/vocabulary.h"

namespace karvex::analytics {
namespace {

using catalog::games::karvex::EconomyTransaction;

// An empty text is ignored even with overwrite, so a filled field can be replaced here but not
// cleared.
void SetText(std::string* field, std::string_view text, bool overwrite) {
    if (!text.empty() && (overwrite || field->empty())) *field = text;
}

void AppendEntry(std::string* list, std::string_view entry) {
    if (!list->empty()) *list += ',';
    *list += entry;
}

// Rounds up, so 1.2 seconds gives "2" and a positive wait never reads as "0". A zero wait gives
// "0", which is still text and so fills the field in SetText.
std::string WholeSeconds(TimeSpan duration) {
    return std::to_string(static_cast<std::int64_t>(std::ceil(duration.TotalSeconds())));
}

}  // namespace

// A feature, a source, a delivery time or a multiplier does not count, so EndTransaction drops a
// transaction that holds nothing else.
bool EconomyAnalyticsExtensions::HasValue(const EconomyTransaction& transaction) {
    return transaction.currency_gained_size() > 0 || transaction.currency_spent_size() > 0 ||
           !transaction.item_received_type().empty() || !transaction.item_received_name().empty() ||
           !transaction.upgrade_received_type().empty() || !transaction.upgrade_received_name().empty();
}

void EconomyAnalyticsExtensions::AddItemReceived(EconomyTransaction& transaction, std::string_view type,
                                                 std::string_view name, std::int64_t amount) {
    AppendEntry(transaction.mutable_item_received_type(), type);
    // The three lists are matched by position, so a nameless item needs a placeholder to keep
    // later names beside their own types and amounts.
    AppendEntry(transaction.mutable_item_received_name(), name.empty() ? "None" : name);
    AppendEntry(transaction.mutable_item_received_amount(), std::to_string(amount));
}

void EconomyAnalyticsExtensions::AddUpgradeReceived(EconomyTransaction& transaction, std::string_view type,
                                                    std::string_view name, int level, std::string_view maniaId,
                                                    TimeSpan deliveryTime) {
    AppendEntry(transaction.mutable_upgrade_received_type(), type);
    AppendEntry(transaction.mutable_upgrade_received_name(), fmt::format("{}_{}", name, level));
    // Unlike the delivery time, the id is replaced on each call, even by an empty one, so the last
    // one written stays.
    transaction.set_upgrademania_id(std::string(maniaId));
    SetDeliveryTime(transaction, deliveryTime, deliveryTime);
}

void EconomyAnalyticsExtensions::SetDeliveryTime(EconomyTransaction& transaction, TimeSpan total, TimeSpan remaining) {
    SetText(transaction.mutable_total_delivery_time(), WholeSeconds(total), false);
    SetText(transaction.mutable_remaining_delivery_time(), WholeSeconds(remaining), false);
}

EconomyAnalytics::EconomyAnalytics(IAnalytics& toolsAnalytics) : _toolsAnalytics(toolsAnalytics) {}

// Defined here because the header only declares the message type, and the unique_ptr needs the
// complete type to delete it. A transaction still open is discarded unlogged.
EconomyAnalytics::~EconomyAnalytics() = default;

void EconomyAnalytics::StartTransaction() {
    EndTransaction();
    TransactionData();
}

void EconomyAnalytics::EndTransaction() {
    // Moving the message out closes the transaction first, so even one with nothing to send leaves
    // none open.
    const std::unique_ptr<EconomyTransaction> transaction = std::move(_transactionData);
    if (!transaction || !EconomyAnalyticsExtensions::HasValue(*transaction)) return;

    // Both queues are emptied only past the check above, so properties gathered during a dropped
    // transaction go out with a later one.
    if (!_userProperties.empty()) _toolsAnalytics.SetUserProperties(std::exchange(_userProperties, {}));
    for (const auto& [key, text] : std::exchange(_eventUserProperties, {})) {
        SetStructField(*transaction->mutable_user_properties(), key, text);
    }
    _toolsAnalytics.LogEvent(*transaction);
}

// The reference is good only until the transaction ends, as EndTransaction destroys the message.
EconomyTransaction& EconomyAnalytics::TransactionData() {
    if (!_transactionData) {
        _transactionData = std::make_unique<EconomyTransaction>();
        _transactionData->set_economy_transaction_id(Guid::New().ToString());
    }
    return *_transactionData;
}

// Asking for the id opens a transaction if none is open, whereas AddEconomyTransactionId only
// looks.
std::string EconomyAnalytics::GetEconomyTransactionId() {
    return TransactionData().economy_transaction_id();
}

void EconomyAnalytics::AddEconomyTransactionId(Parameters& eventData) const {
    if (_transactionData) eventData["economy_transaction_id"] = _transactionData->economy_transaction_id();
}

void EconomyAnalytics::Setup(std::string_view featureName, std::string_view featureAction,
                             std::string_view transactionSource, bool overwrite) {
    SetFeatureName(featureName, overwrite);
    SetFeatureAction(featureAction, overwrite);
    SetTransactionSource(transactionSource, overwrite);
}

void EconomyAnalytics::SetFeatureName(std::string_view text, bool overwrite) {
    SetText(TransactionData().mutable_feature_name(), text, overwrite);
}

void EconomyAnalytics::SetFeatureAction(std::string_view text, bool overwrite) {
    SetText(TransactionData().mutable_feature_action(), text, overwrite);
}

void EconomyAnalytics::SetTransactionSource(std::string_view text, bool overwrite) {
    SetText(TransactionData().mutable_transaction_source(), text, overwrite);
}

void EconomyAnalytics::SetTransactionCostType(std::string_view text, bool overwrite) {
    SetText(TransactionData().mutable_transaction_cost_type(), text, overwrite);
}

void EconomyAnalytics::SetIapTransactionId(std::string_view id) {
    SetText(TransactionData().mutable_iap_transaction_id(), id, true);
}

void EconomyAnalytics::SetDeliveryTime(TimeSpan total, TimeSpan remaining) {
    EconomyAnalyticsExtensions::SetDeliveryTime(TransactionData(), total, remaining);
}

void EconomyAnalytics::AddCurrencyMultiplierInfo(bool isAffected, float multiplier) {
    TransactionData().set_is_affected_by_multiplier(isAffected);
    TransactionData().set_currency_multiplier(multiplier);
    QueueProgressUserProperties();
}

// Weapons come before gear and both write the upgrademania id, so the last gear's id stays, or the
// last weapon's if there is no gear.
void EconomyAnalytics::AddVariation(const EconomyVariation& variation) {
    for (const auto& [currencyType, delta] : variation.Currencies) CurrencyVariation(currencyType, delta);
    for (const auto& weapon : variation.Weapons) AddWeapon(*weapon);
    for (const auto& item : variation.Gears) AddGear(*item);
    for (const auto& mod : variation.Mods) AddMod(*mod);
    for (const auto& decal : variation.Decals) AddDecal(*decal);
    for (const auto& pattern : variation.Patterns) AddPattern(*pattern);
}

void EconomyAnalytics::CurrencyVariation(std::string_view currencyType, std::int64_t delta) {
    // The first call queues the whole round of balances, even for a zero delta. EndTransaction
    // does not clear the flag, so later calls queue only the currency that moved.
    if (!std::exchange(_currencyBalanceUpdated, true)) QueueAllBalances();
    // Returning here keeps a zero change from opening a transaction.
    if (delta == 0) return;

    // Gains and payments go to separate maps and do not cancel out: a delta of -50 is recorded as
    // 50 spent.
    if (delta > 0) {
        AddToMapEntry(TransactionData(), EconomyTransaction::kCurrencyGainedFieldNumber, currencyType, delta);
    } else {
        // The most negative delta has no positive counterpart; it wraps instead of overflowing.
        AddToMapEntry(TransactionData(), EconomyTransaction::kCurrencySpentFieldNumber, currencyType,
                      WrappingMultiply(delta, -1));
    }
    QueueBalance(currencyType);
}

void EconomyAnalytics::AddItemReceived(std::string_view type, std::string_view name, std::int64_t amount) {
    EconomyAnalyticsExtensions::AddItemReceived(TransactionData(), type, name, amount);
}

void EconomyAnalytics::AddUpgradeReceived(std::string_view type, std::string_view name, int level,
                                          std::string_view maniaId, TimeSpan deliveryTime) {
    EconomyAnalyticsExtensions::AddUpgradeReceived(TransactionData(), type, name, level, maniaId, deliveryTime);
}

void EconomyAnalytics::QueueAllBalances() {
    for (const char* currencyType : {Currencies::Soft, Currencies::Hard, Currencies::Pvp}) QueueBalance(currencyType);
    for (const std::string& currencyType : GenericCurrencyTypes()) {
        // Left out of the full round only: a change in this currency still queues its balance
        // through CurrencyVariation.
        if (currencyType != "legacyTrophies") QueueBalance(currencyType);
    }
}

// A newer balance replaces the one queued for the same currency, so the last one read is sent.
void EconomyAnalytics::QueueBalance(std::string_view currencyType) {
    _userProperties[AnalyticsUserProperties::CurrencyBalance(currencyType)] = CurrencyBalance(currencyType);
}

}  // namespace karvex::analytics
