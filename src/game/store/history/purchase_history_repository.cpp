/*
 * Turns real-money transactions into order records, converts those to and from save values, and
 * answers questions about the accumulated log. The repository keeps two views of the same
 * purchases: the list of orders, which the counts and dates are computed from by scanning, and a
 * set of product ids for quick membership tests. Both the constructor and Add fill the two
 * together, and they must stay in step.
 */
#include "game/store/history/purchase_history_repository.h"

#include <algorithm>
#include <set>

#include "base/numbers.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::store {
namespace {

KARVEX_ENUM(SaveTag, Sku, Description, BoughtAt, TransactionId, Price, SoftCurrencyGain, HardCurrencyGain,
            PvpCurrencyGain);

}  // namespace

// The gains are copied from the pack at this moment, so a later change to the pack leaves the
// recorded order as it was. A null item also fails the cast and gives the empty record.
IapOrderInfo IapOrderInfo::Parse(const IapTransaction& transaction, const IBuyable* item) {
    // The tier is that of the id the transaction was made under, which the pack's chooser may no longer pick; a
    // transaction without an id has none to read and is recorded empty, as one for any item but a pack.
    const auto* pack = dynamic_cast<const StoreItemPackData*>(item);
    if (!pack || !transaction.Id) return {};
    return {
        .Sku = (*transaction.Id)[transaction.Quantity],
        .Description = pack->Title(),
        .BoughtAt = core::TrustedClock::UtcNow(),
        .TransactionId = transaction.TransactionId,
        .PriceTier = transaction.Id->ExpectedPriceTier(),
        .SoftCurrencyGain = pack->TotalSoftCurrency(),
        .HardCurrencyGain = static_cast<int>(pack->TotalHardCurrency()),
        .PvpCurrencyGain = static_cast<int>(pack->TotalPvpCurrency()),
    };
}

// Numbers are stored as text. One that cannot be parsed becomes 0 and an unreadable date becomes
// the minimum, so a damaged field does not cost the whole record; such an order ranks as the
// oldest.
IapOrderInfo IapOrderInfo::Load(const core::SaveValue& value) {
    const core::SaveObject& save = value.AsObject();
    return {
        .Sku = save[SaveTag::Sku].AsString(),
        .Description = save[SaveTag::Description].AsString(),
        .BoughtAt = DateTime::TryParse(save[SaveTag::BoughtAt].AsString()).value_or(DateTime::MinValue()),
        .TransactionId = save[SaveTag::TransactionId].AsString(),
        .PriceTier = TryParseInt(save[SaveTag::Price].AsString()).value_or(0),
        .SoftCurrencyGain = TryParseInt64(save[SaveTag::SoftCurrencyGain].AsString()).value_or(0),
        .HardCurrencyGain = TryParseInt(save[SaveTag::HardCurrencyGain].AsString()).value_or(0),
        .PvpCurrencyGain = TryParseInt(save[SaveTag::PvpCurrencyGain].AsString()).value_or(0),
    };
}

core::SaveValue IapOrderInfo::Save() const {
    core::SaveObject save;
    save.Set(SaveTag::Sku, Sku);
    save.Set(SaveTag::Description, Description);
    save.Set(SaveTag::BoughtAt, BoughtAt.ToString("O"));
    save.Set(SaveTag::TransactionId, TransactionId);
    // The tier goes under the Price tag, which Load reads back into PriceTier.
    save.Set(SaveTag::Price, std::to_string(PriceTier));
    save.Set(SaveTag::SoftCurrencyGain, std::to_string(SoftCurrencyGain));
    save.Set(SaveTag::HardCurrencyGain, std::to_string(HardCurrencyGain));
    save.Set(SaveTag::PvpCurrencyGain, std::to_string(PvpCurrencyGain));
    return save;
}

PurchaseHistoryRepository::PurchaseHistoryRepository(std::vector<IapOrderInfo> transactions)
    : _transactions(std::move(transactions)) {
    for (const IapOrderInfo& order : _transactions) _purchasedSkus.insert(order.Sku);
}

void PurchaseHistoryRepository::Add(IapOrderInfo order) {
    // Must come before the move below, which takes the string out of the order.
    _purchasedSkus.insert(order.Sku);
    _transactions.push_back(std::move(order));
}

int PurchaseHistoryRepository::GetCount(std::string_view sku) const {
    return static_cast<int>(std::ranges::count(_transactions, sku, &IapOrderInfo::Sku));
}

// The pointer refers into the log, so a later Add may invalidate it.
const IapOrderInfo* PurchaseHistoryRepository::GetLastPurchase(std::string_view sku) const {
    const IapOrderInfo* last = nullptr;
    for (const IapOrderInfo& order : _transactions) {
        // On equal times the later entry wins, because of >=.
        if (order.Sku == sku && (!last || order.BoughtAt >= last->BoughtAt)) last = &order;
    }
    return last;
}

std::int64_t PurchaseHistoryRepository::DaysSinceLastPurchase() const {
    if (_transactions.empty()) return -1;
    // The early return above guarantees an element to dereference here.
    const DateTime latest = std::ranges::max_element(_transactions, {}, &IapOrderInfo::BoughtAt)->BoughtAt;
    return (core::TrustedClock::UtcNow() - latest).Days();
}

int PurchaseHistoryRepository::DaysWithPurchases() const {
    // Times are cut to their date, so two orders on one day and one on another give 2.
    std::set<DateTime> days;
    for (const IapOrderInfo& order : _transactions) days.insert(order.BoughtAt.Date());
    return static_cast<int>(days.size());
}

}  // namespace karvex::store
