#pragma once

#include <cstdint>
#include <string>

#include "base/ref.h"
#include "framework/core/items/item_data.h"

namespace karvex::offers {

/// One item of an offer's display: a weapon or a currency, with its amount.
struct OfferItem {
    OfferItem(core::LongItemData& itemData, std::int64_t quantity)
        : UniqueID(itemData.UniqueId()), Quantity(quantity), _itemData(&itemData) {}

    std::string UniqueID;
    std::int64_t Quantity = 0;

    /// None when the item is not of that kind.
    template <class T>
    Ref<T> GetItemData() const {
        return Ref<T>(dynamic_cast<T*>(_itemData.Get()));
    }
    bool IsWeapon() const;
    bool IsCurrency() const;

private:
    Ref<core::LongItemData> _itemData;
};

}  // namespace karvex::offers
