#include "game/profile/inventory.h"

#include <algorithm>

#include "framework/core/items/upgrades.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profile {

void Inventory::InventoryData::InitialItem::Describe(Fields& fields) {
    fields.Required("item", item);
    fields("amount", amount);
}

void Inventory::InventoryData::Describe(Fields& fields) {
    fields("initialItems", initialItems);
    fields("items", items);
}

Inventory::Inventory(const InventoryData& data, store::Store& store) : _data(&data), _items(data.items) {
    for (const Ref<core::ItemData>& item : _items) {
        const auto initial = std::ranges::find(data.initialItems, item, &InventoryData::InitialItem::item);
        if (initial != data.initialItems.end()) item->SetAmount(initial->amount);

        Follow(*item);
        // Each item's activation step, the one it takes as its asset comes in; a weapon prepares itself there.
        item->OnLoaded();
        if (auto* weapon = item.As<weapons::WeaponData>()) {
            for (const Ref<store::IBuyable>& buyable : weapon->Buyables()) store.Register(*buyable);
        } else if (auto* buyable = item.As<store::IBuyable>()) {
            // An item sold on its own, as a consumable is, is known to the store through the inventory alone: nothing
            // else registers it, and an unregistered item cannot be bought.
            store.Register(*buyable);
        }
    }
}

void Inventory::Follow(core::ItemData& item) {
    item.AmountChanged.Subscribe(
        this, [this, &item](int oldAmount, int amount) { ItemAmountChanged(item, oldAmount, amount); });
    if (auto* upgradable = dynamic_cast<core::IUpgradable*>(&item)) {
        upgradable->Upgrades().Changed().Subscribe(this,
                                                   [this, &item](const std::string& part, int oldLevel, int level) {
                                                       ItemUpgradeChanged(item, part, oldLevel, level);
                                                   });
    }
}

Ref<core::ItemData> Inventory::FindUniqueId(std::string_view id) const {
    const auto found = std::ranges::find_if(_items, [id](const auto& item) { return item->UniqueId() == id; });
    return found == _items.end() ? nullptr : *found;
}

core::SaveValue Inventory::Save(const core::SaveDocument& document) {
    core::SaveObject items;
    for (const Ref<core::ItemData>& item : _items) {
        if (item->Owned() || !item.As<weapons::WeaponData>()) items.Set(item->UniqueId(), item->Save(document));
    }
    return core::SaveObject().Set(SaveTag::Items, std::move(items));
}

void Inventory::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    for (const auto& [id, entry] : value.AsObject()[SaveTag::Items].AsObject()) {
        if (const Ref<core::ItemData> item = FindUniqueId(id)) item->Load(entry, document);
    }
}

void Inventory::Clear() {
    for (const Ref<core::ItemData>& item : _items) {
        // When the application shuts down its assets may go before the profile does, and such an item is gone.
        if (item) item->Clear();
    }
}

}  // namespace karvex::profile
