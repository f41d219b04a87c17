#pragma once

#include <vector>

#include "base/fields.h"
#include "game/mods/model/mod_item.h"

namespace karvex::mods {

/// One place in the row of equipped mods.
class ModSlot {
public:
    void Describe(Fields& fields);

    ModSlotType SlotType() const { return _slotType; }
    int UnlockThreshold() const { return _unlockThreshold; }
    ModSlotStatus SlotStatus() const { return _slotStatus; }
    void SetSlotStatus(ModSlotStatus status) { _slotStatus = status; }
    const ModItemPtr& ModItem() const { return _modItem; }
    /// A locked slot only lets go of its entry.
    void SetModItem(ModItemPtr item);

private:
    ModSlotType _slotType = ModSlotType::Available;
    int _unlockThreshold = 0;
    ModSlotStatus _slotStatus = ModSlotStatus::Empty;
    ModItemPtr _modItem;
};

/// The row of slots in display order; the always-open slots come first. Indexes are what the server keeps.
class ModSlotInfoList {
public:
    void Describe(Fields& fields);

    int MaxModSlots() const { return static_cast<int>(_modSlotList.size()); }
    std::vector<ModSlot*> AvailableSlotsList();
    int AvailableSlotsCount() const;
    std::vector<ModItemPtr> EquippedMods() const;
    std::vector<int> EquippedModsSlotIndexes() const;
    /// Clamped to the list.
    ModSlot& GetSlot(int index);
    const ModSlot& GetSlot(int index) const;
    /// The slot of this very entry object.
    ModSlot* GetSlot(const mods::ModItem& modItem);
    ModSlot* GetSlot(const ModData& modInfo);
    int GetSlotIndex(const ModSlot& modSlot) const;
    bool IsSlotUnlocked(int index) const;
    void Clear();
    void InitSlotStatus();
    /// Locks the slots whose threshold the gear rating misses, unequipping what they hold.
    void UpdateSlotStatus();

    std::vector<ModSlot>& Slots() { return _modSlotList; }

private:
    std::vector<ModSlot> _modSlotList;
};

}  // namespace karvex::mods
