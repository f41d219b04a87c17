#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/core/items/item_data.h"
#include "game/profile/profile_types.h"

namespace karvex::profile {

/// The fixed list of the player's items, owned or not: it relays their changes and saves their state.
class Inventory : public Tracked, public core::ISaveable {
public:
    /// Every item that the player can own, and what a new player starts with. Like the profile's record it is authored
    /// data whose fields are public and read as they are, so no properties stand over them.
    struct InventoryData {
        struct InitialItem {
            Ref<core::ItemData> item;
            int amount = 0;

            void Describe(Fields& fields);
        };

        std::vector<InitialItem> initialItems;
        std::vector<Ref<core::ItemData>> items;

        void Describe(Fields& fields);
    };

    /// The one member of the inventory's save section.
    KARVEX_ENUM(SaveTag, Items);

    Inventory(const InventoryData& data, store::Store& store);

    /// Item, old amount, new amount.
    Signal<core::ItemData&, int, int> ItemAmountChanged;
    /// Item, part name, old level, new level.
    Signal<core::ItemData&, const std::string&, int, int> ItemUpgradeChanged;

    /// The record it was built from.
    const InventoryData& Data() const { return *_data; }
    int Count() const { return static_cast<int>(_items.size()); }
    core::ItemData& operator[](int index) const { return *_items.at(index); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

    Ref<core::ItemData> FindUniqueId(std::string_view id) const;

    template <class T>
    std::vector<Ref<T>> OfType() const {
        std::vector<Ref<T>> found;
        for (const auto& item : _items) {
            if (T* typed = item.template As<T>()) found.push_back(typed);
        }
        return found;
    }

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;
    void Clear();

private:
    void Follow(core::ItemData& item);

    const InventoryData* _data;
    std::vector<Ref<core::ItemData>> _items;
};

}  // namespace karvex::profile
