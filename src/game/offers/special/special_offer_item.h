#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ref.h"
#include "game/store/special_offer_data.h"

namespace karvex::core {
class ItemData;
}

namespace karvex::offers {

/// One thing that a special offer holds: its id and amount, and what it is in the game once it is looked up.
/// The special offers' types (this one, the row of item cards, the card and its presenter) live in the offers'
/// namespace beside the other offers, their folder keeping them together, rather than in a namespace of their own.
class OfferItem {
public:
    OfferItem() = default;
    OfferItem(std::string id, std::int64_t quantity) : UniqueID(std::move(id)), Quantity(quantity) {}
    OfferItem(const Ref<core::ItemData>& itemData, std::int64_t quantity);

    /// The player's weapons, gear and currencies, by unique id; null for anything else.
    Ref<core::ItemData> GetItemData() const;
    template <class T>
    T* GetItemData() const {
        return dynamic_cast<T*>(GetItemData().Get());
    }
    bool IsWeapon() const;
    bool IsGear() const;
    bool IsCurrency() const;

    /// Weapons, then gear, then gems, gold and tokens, then the generic currencies.
    static std::vector<OfferItem> CreateFromSpecialOfferContents(const store::SpecialOfferContents& contents);

    std::string UniqueID;
    std::int64_t Quantity = 0;

private:
    mutable Ref<core::ItemData> _itemData;
};

}  // namespace karvex::offers
