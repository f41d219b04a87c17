/*
 * Finds store packs in authored tables, by the pack's unique id or by its SKU, and describes
 * ranges of currency amounts. The lookups scan their list in authored order, return the first
 * match and give null when there is none.
 */
#include "game/store/items/pack_tables.h"

#include <algorithm>

#include "framework/localization/localization.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::store {

KARVEX_ASSET(StoreItemPackTable);
KARVEX_ASSET(GenericIapPackTable);
KARVEX_ASSET(CurrencyRangeProperties);

void StoreItemPackInfo::Describe(Fields& fields) {
    // Required because GetAmount and FindInfo use the pack without a null check.
    fields.Required("StoreItemPackData", StoreItemPackData);
    fields("StoreItemTexture", StoreItemTexture);
}

// An override of 500 gives 500; 0 or less means no override, and the pack's first currency item
// decides. A pack without currency gives 0.
std::int64_t StoreItemPackInfo::GetAmount(std::int64_t overrideAmount) const {
    if (overrideAmount > 0) return overrideAmount;
    const std::optional<PackItem> entry = StoreItemPackData->GetFirstItemOfType<CurrencyItemData>();
    return entry ? entry->Amount() : 0;
}

void StoreItemPackTable::Describe(Fields& fields) {
    fields("currencyIcon", _currencyIcon);
    fields("storeItemPackInfoList", _storeItemPackInfoList);
}

const StoreItemPackInfo* StoreItemPackTable::FindInfo(std::string_view packDataUId) const {
    for (const StoreItemPackInfo& info : _storeItemPackInfoList) {
        // The pointer leads into the table's own list, so it must not be kept past a change to
        // that list.
        if (info.StoreItemPackData->UniqueId() == packDataUId) return &info;
    }
    return nullptr;
}

Ref<StoreItemPackData> StoreItemPackTable::GetStoreItemPackData(std::string_view packDataUId) const {
    const StoreItemPackInfo* info = FindInfo(packDataUId);
    return info ? info->StoreItemPackData : nullptr;
}

void GenericIapPackTable::Describe(Fields& fields) {
    fields("genericIapPackList", _genericIapPackList);
}

Ref<StoreItemPackData> GenericIapPackTable::GetStoreItemPackData(std::string_view sku) const {
    for (const Ref<StoreItemPackData>& pack : _genericIapPackList) {
        // Packs without a real-money id are skipped. DefaultSku follows the edition but not the
        // platform, so an id found only in a platform entry does not match.
        if (pack->IapId() && pack->IapId()->DefaultSku() == sku) return pack;
    }
    return nullptr;
}

void CurrencyRangeData::Describe(Fields& fields) {
    SerializedIntRange::Describe(fields);
    fields("Thumbnail", Thumbnail);
    fields("LocalizationKey", LocalizationKey);
}

std::string CurrencyRangeData::LocalizedText() const {
    return localization::Localization::Get(LocalizationKey);
}

void CurrencyRangeProperties::SortByRangeFrom() {
    // Stable, so ranges with the same start keep their authored order: starts of 100, 0, 100
    // become 0, 100, 100 with the two 100s in their former order.
    std::ranges::stable_sort(_rangeProps, {}, &CurrencyRangeData::RangeFrom);
}

}  // namespace karvex::store
