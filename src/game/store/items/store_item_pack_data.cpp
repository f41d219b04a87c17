#include "game/store/items/store_item_pack_data.h"

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "base/numbers.h"
#include "engine/content/content_check.h"
#include "framework/core/items/upgrades.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/iap/iap_id_chooser.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/multipliers.h"

namespace karvex::store {

KARVEX_ASSET(StoreItemPackData);
KARVEX_ASSET(DiscountItemPackData);

void PackItem::Describe(Fields& fields) {
    fields("_item", _item);
    fields("_amount", _amount);
}

std::int64_t PackItem::Amount() const {
    if (!_grows) return _amount;
    const bool isSoftCurrency = _item.Get() == &App::User().SoftCurrencyData();
    const float multiplier = isSoftCurrency ? App::IapSoftCurrencyMultiplier().GetMultiplier() : 1;
    // Ties go to the even integer; a product beyond the 64-bit range, which a plain conversion leaves undefined, is
    // held at its end.
    return SaturatingCast<std::int64_t>(std::nearbyint(double{multiplier * static_cast<float>(_amount)}));
}

void StoreItemPackData::Describe(Fields& fields) {
    fields("_title", _title);
    fields("_uniqueId", _uniqueId);
    fields("_storeInfo", _storeInfo);
    fields("_allowPartialApply", _allowPartialApply);
    fields("Free", _free);
    fields("_items", _items);
}

// An asset of ours has no enabling of its own: it starts watching its contents when it is loaded. Nothing undoes this
// at unloading: a pack is unloaded only by being destroyed, and a signal drops a subscriber as its owner dies, so the
// items forget the pack, and the pack's own listeners go with it.
void StoreItemPackData::OnLoaded() {
    // Entries are values, never none: only one without an item can be wrong, and it is reported and left out.
    std::erase_if(_items, [this](const PackItem& entry) {
        if (!entry.Item()) Log::Error("Null item on pack item: {}", Name());
        return !entry.Item();
    });
    for (const PackItem& entry : _items) {
        entry.Item()->LongAmountChanged.Subscribe(this, &StoreItemPackData::OnContentsChanged);
        if (auto* upgradable = dynamic_cast<core::IUpgradable*>(entry.Item().Get())) {
            upgradable->Upgrades().Changed().Subscribe(this, &StoreItemPackData::OnContentsChanged);
        }
    }
}

void StoreItemPackData::CheckContent(ContentReport& report) {
    report.RequireText(_title);
}

std::string StoreItemPackData::Title() const {
    return localization::Localization::Get(_title);
}

std::optional<economy::CurrencyCost> StoreItemPackData::GenericCurrencyCost() const {
    return _storeInfo.GenericCurrencyCost();
}

void StoreItemPackData::SetIdChooser(const IapIdChooserFactory& factory) {
    _storeInfo.SetIapIdChooser(CreateIdChooser(factory));
}

std::shared_ptr<const IapIdChooser> StoreItemPackData::CreateIdChooser(const IapIdChooserFactory& factory) const {
    return factory.CreateDefault();
}

std::vector<PackItem> StoreItemPackData::Items() const {
    return _items;
}

void StoreItemPackData::Open(int quantity) {
    for (int opened = 0; opened < quantity; ++opened) {
        for (const PackItem& entry : Items()) entry.Item()->SetLongAmount(entry.Item()->LongAmount() + entry.Amount());
    }
}

bool StoreItemPackData::CanOpen(int) const {
    return std::ranges::all_of(
        Items(), [&](const PackItem& entry) { return entry.Item()->CanAdd(_allowPartialApply ? 1 : entry.Amount()); });
}

std::int64_t StoreItemPackData::SumOfItems(const core::LongItemData& item) const {
    std::int64_t sum = 0;
    for (const PackItem& entry : Items()) {
        if (entry.Item().Get() == &item) sum += entry.Amount();
    }
    return sum;
}

std::int64_t StoreItemPackData::TotalSoftCurrency() const {
    return SumOfItems(App::User().SoftCurrencyData());
}
std::int64_t StoreItemPackData::TotalHardCurrency() const {
    return SumOfItems(App::User().HardCurrencyData());
}
std::int64_t StoreItemPackData::TotalPvpCurrency() const {
    return SumOfItems(App::User().PVPCurrencyData());
}

economy::RewardInfo StoreItemPackData::TotalRewards() const {
    return economy::RewardInfo::PvpReward(TotalSoftCurrency(), static_cast<int>(TotalHardCurrency()),
                                          static_cast<int>(TotalPvpCurrency()), 0, 0);
}

bool StoreItemPackData::ContainsItemOfType(const std::type_info& itemType) const {
    return std::ranges::any_of(Items(), [&](const PackItem& entry) {
        const core::LongItemData& item = *entry.Item();
        return typeid(item) == itemType;
    });
}

CurrencyType StoreItemPackData::GetCurrencyTypeRewarded() const {
    const std::optional<PackItem> entry = GetFirstItemOfType<CurrencyItemData>();
    return entry ? CurrencyTypeUtils::CurrencyTypeFromItem(entry->Item().Get()) : CurrencyType::None;
}

void DiscountItemPackData::Describe(Fields& fields) {
    StoreItemPackData::Describe(fields);
    fields("original", _original);
}

void DiscountItemPackData::BuyApply(int quantity) {
    // A discounted pack authored without its full-price pack grants its own list, as Items shows it, rather than
    // failing on the missing pack.
    if (_original) {
        _original->BuyApply(quantity);
    } else {
        Open(quantity);
    }
}

std::vector<PackItem> DiscountItemPackData::Items() const {
    return _original ? _original->Items() : StoreItemPackData::Items();
}

}  // namespace karvex::store
