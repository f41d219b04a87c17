#include "game/store/history/in_game_purchase_history.h"

#include <algorithm>
#include <array>

#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "game/gear/temporary_boost_data.h"
#include "game/store/store.h"

namespace karvex::store {
namespace {

using core::TrustedClock;

KARVEX_ENUM(SaveTag, Description, BoughtAt, ExpirationDate, CurrencyType, Sku, CurrencyPrice, CurrencyAfter,
            QuantityBought);

/// The items that are bought so often that a day's purchases share one entry.
constexpr std::array<std::string_view, 5> ElemsToConcat{"033f52a8", "0ac88b2d", "a0b53532", "d98f72ca", "45b693c2"};

CurrencyType TypeFromCurrency(Currency currency) {
    switch (currency) {
        case Currency::Soft: return CurrencyType::SoftCurrency;
        case Currency::Hard: return CurrencyType::HardCurrency;
        case Currency::PVP: return CurrencyType::PVPCurrency;
        case Currency::Generic: return CurrencyType::Generic;
        case Currency::Iap: break;
    }
    return CurrencyType::Invalid;
}

std::string DescriptionOf(const IBuyable& item) {
    const auto* reported = dynamic_cast<const core::IReportTitled*>(&item);
    return reported ? reported->ReportTitle() : item.DisplayTitle();
}

std::string GetExpirationDate(const IBuyable& item) {
    const auto* boost = dynamic_cast<const gear::TemporaryBoostData*>(&item);
    return boost ? (TrustedClock::UtcNow() + boost->Duration()).ToString() : "-";
}

}  // namespace

InGameOrderInfo InGameOrderInfo::Parse(const IBuyable& item, CurrencyType currencyType, std::int64_t currencyPrice,
                                       std::int64_t currencyAfter, std::string_view titlePrefix) {
    return {
        .sku = item.UniqueId(),
        .boughtAt = TrustedClock::UtcNow().ToString("O"),
        .currencyType = std::string(EnumName(currencyType)),
        .currencyPrice = currencyPrice,
        .currencyAfter = currencyAfter,
        .description = std::string(titlePrefix) + DescriptionOf(item),
        .expirationDate = GetExpirationDate(item),
        .quantityBought = 1,
    };
}

InGameOrderInfo InGameOrderInfo::Load(const core::SaveValue& value) {
    const core::SaveObject& save = value.AsObject();
    return {
        .sku = save[SaveTag::Sku].AsString(),
        .boughtAt = save[SaveTag::BoughtAt].AsString(),
        .currencyType = save[SaveTag::CurrencyType].AsString(),
        .currencyPrice = save[SaveTag::CurrencyPrice].AsLong(),
        .currencyAfter = save[SaveTag::CurrencyAfter].AsLong(),
        .description = save[SaveTag::Description].AsString(),
        .expirationDate = save[SaveTag::ExpirationDate].AsString(),
        .quantityBought = save[SaveTag::QuantityBought].AsLong(),
    };
}

core::SaveValue InGameOrderInfo::Save() const {
    core::SaveObject save;
    save.Set(SaveTag::Description, description);
    save.Set(SaveTag::BoughtAt, boughtAt);
    save.Set(SaveTag::ExpirationDate, expirationDate);
    save.Set(SaveTag::CurrencyType, currencyType);
    save.Set(SaveTag::Sku, sku);
    save.Set(SaveTag::CurrencyPrice, currencyPrice);
    save.Set(SaveTag::CurrencyAfter, currencyAfter);
    save.Set(SaveTag::QuantityBought, quantityBought);
    return save;
}

void InGameOrderInfo::IncreaseQuantity(std::int64_t currAdded, std::int64_t currAfter) {
    ++quantityBought;
    boughtAt = TrustedClock::UtcNow().ToString("O");
    currencyPrice += currAdded;
    currencyAfter = currAfter;
}

void InGamePurchaseHistory::SubscribeInItemBought(Store& store) {
    store.ItemBought.Subscribe(this, &InGamePurchaseHistory::OnItemBought);
}

void InGamePurchaseHistory::OnItemBought(IBuyable& item, int quantity, Currency currency) {
    if (currency == Currency::Iap) return;
    SaveItemInPurchaseHistory(InGameOrderInfo::Parse(
        item, TypeFromCurrency(currency), item.TotalCostIn(currency, quantity), Store::BalanceFor(item, currency)));
}

void InGamePurchaseHistory::SaveItemInPurchaseHistory(InGameOrderInfo entry) {
    if (TryConcatItem(entry)) return;
    _entries.push_back(std::move(entry));
    CheckReduceHistory();
}

bool InGamePurchaseHistory::TryConcatItem(const InGameOrderInfo& entry) {
    if (std::ranges::count(ElemsToConcat, entry.sku) == 0) return false;
    const auto last = std::ranges::find(_entries.rbegin(), _entries.rend(), entry.sku, &InGameOrderInfo::sku);
    if (last == _entries.rend()) return false;
    const std::optional<DateTime> boughtAt = DateTime::TryParse(last->boughtAt);
    if (!boughtAt || boughtAt->Date() != TrustedClock::UtcNow().Date()) return false;
    last->IncreaseQuantity(entry.currencyPrice, entry.currencyAfter);
    return true;
}

void InGamePurchaseHistory::CheckReduceHistory() {
    const DateTime now = TrustedClock::UtcNow();
    std::erase_if(_entries, [&](const InGameOrderInfo& entry) {
        const std::optional<DateTime> boughtAt = DateTime::TryParse(entry.boughtAt);
        return boughtAt && (now - *boughtAt).TotalDays() > EntryLifetimeInDays;
    });
    if (std::ssize(_entries) > MaxHistorySize) _entries.erase(_entries.begin(), _entries.end() - MaxHistorySize);
}

core::SaveValue InGamePurchaseHistory::Save() const {
    return core::SaveExtensions::ToSaveArray(_entries);
}

void InGamePurchaseHistory::Load(const core::SaveValue& value) {
    for (const core::SaveValue& entry : value.AsArray()) _entries.push_back(InGameOrderInfo::Load(entry));
    std::ranges::stable_sort(_entries, {}, [](const InGameOrderInfo& entry) {
        return DateTime::TryParse(entry.boughtAt).value_or(DateTime::MinValue());
    });
}

}  // namespace karvex::store
