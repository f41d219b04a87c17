#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/widgets/sprite.h"
#include "game/offers/range_properties.h"

namespace karvex::store {

class StoreItemPackData;

/// The packs of one currency, smallest first.
class StoreItemPackTable : public Asset {
public:
    /// A pack and its picture.
    struct StoreItemPackInfo {
        Ref<store::StoreItemPackData> StoreItemPackData;
        Sprite StoreItemTexture;

        void Describe(Fields& fields);
        /// The override when it is above 0, else the amount of the pack's first currency; 0 for a pack without one
        /// (it is only asked of currency packs).
        std::int64_t GetAmount(std::int64_t overrideAmount) const;
    };

    void Describe(Fields& fields) override;

    const Sprite& CurrencyIconSprite() const { return _currencyIcon; }
    const std::vector<StoreItemPackInfo>& StoreItemPackInfoList() const { return _storeItemPackInfoList; }
    Ref<StoreItemPackData> GetStoreItemPackData(std::string_view packDataUId) const;

private:
    const StoreItemPackInfo* FindInfo(std::string_view packDataUId) const;

    Sprite _currencyIcon;
    std::vector<StoreItemPackInfo> _storeItemPackInfoList;
};

using StoreItemPackInfo = StoreItemPackTable::StoreItemPackInfo;

/// Packs by their product id, for offers whose contents the server decides.
class GenericIapPackTable : public Asset {
public:
    void Describe(Fields& fields) override;

    Ref<StoreItemPackData> GetStoreItemPackData(std::string_view sku) const;

private:
    std::vector<Ref<StoreItemPackData>> _genericIapPackList;
};

/// The picture and text for the amounts from `RangeFrom` up to, but not including, `RangeTo`.
struct CurrencyRangeData : offers::SerializedIntRange {
    Sprite Thumbnail;
    std::string LocalizationKey;

    void Describe(Fields& fields);
    std::string LocalizedText() const;
};

/// Picks the picture for an amount of a currency.
class CurrencyRangeProperties : public offers::RangeProperties<CurrencyRangeData> {
public:
    void SortByRangeFrom();
};

}  // namespace karvex::store
