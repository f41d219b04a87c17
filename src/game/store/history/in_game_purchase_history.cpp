/*
 * Keeps a history of purchases paid with in-game currency. The store's ItemBought signal leads to
 * GenerateItem, which builds an entry from the price paid and the balance left. TryConcatItem then
 * tries to merge it into an entry of the same day, and otherwise it is appended and the history is
 * trimmed by age and size. New entries go to the end, which is why merging searches from the back
 * and trimming cuts from the front. Times are kept as text and parsed again whenever they are
 * compared.
 */
#include "game/store/history/in_game_purchase_history.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/economy/currency/currency_service.h"
#include "game/gear/temporary_boost_data.h"
#include "game/profile/profile.h"
#include "game/store/store.h"

namespace karvex::store {
namespace {

using core::TrustedClock;

KARVEX_ENUM(SaveTag, Description, BoughtAt, ExpirationDate, CurrencyType, Sku, CurrencyPrice, CurrencyAfter,
            QuantityBought);

std::string FirstDescription(const IBuyable& item) {
    // The first name that is present wins, even if its text is empty. The loop owns the temporary
    // list, so the string can be moved out of it.
    for (std::optional<std::string>& name : InGameOrderInfo::DescriptionPreference(item)) {
        if (name) return std::move(*name);
    }
    return {};
}

}  // namespace

// Ordered from most to least preferred: the report title, the title, then the plain name. The
// first two come from interfaces an item may not implement, and such a slot is left empty.
std::vector<std::optional<std::string>> InGameOrderInfo::DescriptionPreference(const core::INamed& item) {
    const auto* reported = dynamic_cast<const core::IReportTitled*>(&item);
    const auto* titled = dynamic_cast<const core::ITitled*>(&item);
    return {reported ? std::optional(reported->ReportTitle()) : std::nullopt,
            titled ? std::optional(titled->Title()) : std::nullopt, item.Name()};
}

// Only a temporary boost has an end, counted from the moment the entry is made; other items get a
// dash.
std::string InGameOrderInfo::GetExpirationDate(const IBuyable& item) {
    const auto* boost = dynamic_cast<const gear::TemporaryBoostData*>(&item);
    return boost ? (TrustedClock::UtcNow() + boost->Duration()).ToString() : "-";
}

// The time must stay in a form that DateTime::TryParse reads, as merging, trimming and sorting
// depend on it. The currency is stored by name, so reordering the enum leaves saved entries
// correct.
InGameOrderInfo InGameOrderInfo::Parse(const IBuyable& item, CurrencyType currencyType, std::int64_t currencyPrice,
                                       std::int64_t currencyAfter, std::string_view titlePrefix) {
    return {
        .sku = item.UniqueId(),
        .boughtAt = TrustedClock::UtcNow().ToString("O"),
        .currencyType = std::string(EnumName(currencyType)),
        .currencyPrice = currencyPrice,
        .currencyAfter = currencyAfter,
        .description = std::string(titlePrefix) + FirstDescription(item),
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

// Writes the same eight tags that Load reads; a new field has to be added to both.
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

// The price adds up while the balance is replaced. An entry of 100 with 900 left, followed by a
// purchase of 100 leaving 800, becomes quantity 2, price 200 and balance 800.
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
    SaveItemInPurchaseHistory(item, quantity, currency);
}

void InGamePurchaseHistory::SaveItemInPurchaseHistory(const IBuyable& item, int quantity, Currency currency) {
    // Real-money purchases are not recorded here.
    if (currency == Currency::Iap) return;
    InGameOrderInfo entry = GenerateItem(item, quantity, currency);
    // The balance that the entry was made with rather than GetTotalCurrency(TypeFromCurrency(currency)): that has no
    // type for a generic currency and would read 0, so a merged generic entry would lose its balance.
    const std::int64_t balance = entry.currencyAfter;
    SaveItemInPurchaseHistory(std::move(entry), balance);
}

InGameOrderInfo InGamePurchaseHistory::GenerateItem(const IBuyable& item, int quantity, Currency currency) {
    // Generic is picked out first because TypeFromCurrency has no case for it and would give
    // Invalid.
    const CurrencyType type = currency == Currency::Generic ? CurrencyType::Generic : TypeFromCurrency(currency);
    // A generic purchase is paid from the currency its price names, which need not be the one selected in the
    // currency service (Store::BalanceFor says why), so the balance left is read from that currency.
    const std::int64_t after =
        type == CurrencyType::Generic ? Store::BalanceFor(item, currency) : GetTotalCurrency(type);
    // The price that was paid, not the item's price now: an upgrade that has been granted already asks for its next
    // level's.
    const Prices paid = App::Store().PricesPaidFor(item);
    return InGameOrderInfo::Parse(item, type, paid.TotalIn(currency, quantity), after);
}

CurrencyType InGamePurchaseHistory::TypeFromCurrency(Currency currency) {
    switch (currency) {
        case Currency::Soft: return CurrencyType::SoftCurrency;
        case Currency::Hard: return CurrencyType::HardCurrency;
        case Currency::PVP: return CurrencyType::PVPCurrency;
        default: return CurrencyType::Invalid;
    }
}

// Types without a balance of their own, such as Invalid and None, read as 0.
std::int64_t InGamePurchaseHistory::GetTotalCurrency(CurrencyType currencyType) {
    const profile::Profile& user = App::User();
    switch (currencyType) {
        case CurrencyType::SoftCurrency: return user.SoftCurrency();
        case CurrencyType::HardCurrency: return user.HardCurrency();
        case CurrencyType::PVPCurrency: return user.PVPCurrency();
        case CurrencyType::Generic: return App::ServicesProvider().GetCurrencyService().GetCurrentCurrencyValue();
        default: return 0;
    }
}

void InGamePurchaseHistory::SaveItemInPurchaseHistory(InGameOrderInfo entry, std::int64_t currAfter) {
    // A merged purchase leaves the list's length unchanged, so the new entry is dropped and
    // trimming is skipped.
    if (TryConcatItem(entry.sku, entry.currencyPrice, currAfter)) return;
    _inGamePurchaseHistoryCompleteInfo.push_back(std::move(entry));
    CheckReduceHistory();
}

void InGamePurchaseHistory::SaveItemInPurchaseHistory(const IBuyable& item, CurrencyType currencyType,
                                                      std::int64_t currencyPrice, std::int64_t currencyAfter,
                                                      std::string_view titlePrefix) {
    if (currencyType == CurrencyType::Invalid) return;
    SaveItemInPurchaseHistory(InGameOrderInfo::Parse(item, currencyType, currencyPrice, currencyAfter, titlePrefix),
                              GetTotalCurrency(currencyType));
}

// Merges only a sku listed in _elemsToConcat, and looks only at the entry of that sku nearest the
// end. Purchases at 09:00 and 21:00 UTC on one day become one entry; 23:50 and 00:10 the next day
// stay two. A stored time that cannot be parsed also means a separate entry.
bool InGamePurchaseHistory::TryConcatItem(std::string_view sku, std::int64_t currencyPrice, std::int64_t currAfter) {
    if (std::ranges::count(_elemsToConcat, sku) == 0) return false;
    const auto last = std::ranges::find(_inGamePurchaseHistoryCompleteInfo.rbegin(),
                                        _inGamePurchaseHistoryCompleteInfo.rend(), sku, &InGameOrderInfo::sku);
    if (last == _inGamePurchaseHistoryCompleteInfo.rend()) return false;
    // Both days are UTC: a time read in the device's zone beside today's UTC date would merge or part purchases by
    // where the phone is.
    const std::optional<DateTime> boughtAt = DateTime::TryParse(last->boughtAt);
    if (!boughtAt || boughtAt->ToUniversalTime().Date() != TrustedClock::UtcNow().Date()) return false;
    last->IncreaseQuantity(currencyPrice, currAfter);
    return true;
}

void InGamePurchaseHistory::CheckReduceHistory() {
    const DateTime now = TrustedClock::UtcNow();
    std::vector<InGameOrderInfo>& entries = _inGamePurchaseHistoryCompleteInfo;
    // Age is checked before size, so outdated entries don't push out recent ones. An entry exactly
    // at the lifetime stays, and one with an unreadable time can leave only through the size
    // limit.
    std::erase_if(entries, [&](const InGameOrderInfo& entry) {
        const std::optional<DateTime> boughtAt = DateTime::TryParse(entry.boughtAt);
        return boughtAt && (now - *boughtAt).TotalDays() > entryLifetimeInDays;
    });
    // Keeps the last maxHistorySize entries: with three too many, the first three go.
    if (std::ssize(entries) > maxHistorySize) entries.erase(entries.begin(), entries.end() - maxHistorySize);
}

core::SaveValue InGamePurchaseHistory::Save() const {
    return core::SaveExtensions::ToSaveArray(_inGamePurchaseHistoryCompleteInfo);
}

void InGamePurchaseHistory::Load(const core::SaveValue& value) {
    std::vector<InGameOrderInfo> loaded;
    for (const core::SaveValue& entry : value.AsArray()) loaded.push_back(InGameOrderInfo::Load(entry));
    // Restores the order by time that trimming and merging count on. Entries with an unreadable
    // time sort first and so are the first to go when the list is too long; equal times keep their
    // saved order.
    std::ranges::stable_sort(loaded, {}, [](const InGameOrderInfo& entry) {
        return DateTime::TryParse(entry.boughtAt).value_or(DateTime::MinValue());
    });
    std::ranges::move(loaded, std::back_inserter(_inGamePurchaseHistoryCompleteInfo));
}

}  // namespace karvex::store
