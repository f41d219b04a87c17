/*
 * Keeps the row of mod slots: which are open, which mod each holds, and how a slot is found by
 * index, entry or mod data. A slot's status and its entry depend on each other, so entries go in
 * through `SetModItem`, which updates both, and `UpdateSlotStatus` works the status out again from
 * the slot type and the gear rating. Losing rating can thus take a mod out of its slot, by way of
 * the mod manager.
 */
#include "game/mods/model/mod_slots.h"

#include <algorithm>

#include "base/errors.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/gear/gear_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"

namespace karvex::mods {

void ModSlot::Describe(Fields& fields) {
    fields("SlotType", _slotType);
    fields("UnlockThreshold", _unlockThreshold);
}

void ModSlot::SetModItem(ModItemPtr item) {
    // A locked slot drops whatever it is given and stays locked, so a caller that wants to fill it
    // has to change its status first.
    if (_slotStatus == ModSlotStatus::Locked) {
        _modItem.reset();
        return;
    }
    _modItem = std::move(item);
    _slotStatus = _modItem ? ModSlotStatus::Equipped : ModSlotStatus::Empty;
}

void ModSlotInfoList::Describe(Fields& fields) {
    fields("_modSlotList", _modSlotList);
}

// The pointers lead into the row's own vector, so they hold only until slots are added to it or
// removed.
std::vector<ModSlot*> ModSlotInfoList::AvailableSlotsList() {
    std::vector<ModSlot*> slots;
    for (ModSlot& slot : _modSlotList) {
        if (slot.SlotStatus() != ModSlotStatus::Locked) slots.push_back(&slot);
    }
    return slots;
}

int ModSlotInfoList::AvailableSlotsCount() const {
    return static_cast<int>(std::ranges::count_if(
        _modSlotList, [](const ModSlot& slot) { return slot.SlotStatus() != ModSlotStatus::Locked; }));
}

std::vector<ModItemPtr> ModSlotInfoList::EquippedMods() const {
    std::vector<ModItemPtr> mods;
    for (const ModSlot& slot : _modSlotList) {
        if (slot.ModItem()) mods.push_back(slot.ModItem());
    }
    return mods;
}

// Locked and empty slots leave gaps: with mods in the first and third slots the result is 0 and 2.
std::vector<int> ModSlotInfoList::EquippedModsSlotIndexes() const {
    std::vector<int> indexes;
    for (int i = 0; i < MaxModSlots(); ++i) {
        if (_modSlotList[i].ModItem()) indexes.push_back(i);
    }
    return indexes;
}

ModSlot& ModSlotInfoList::GetSlot(int index) {
    // An empty row has no slot to clamp the index to.
    if (_modSlotList.empty()) throw InvalidOperationError("There are no mod slots");
    // In a row of four slots, index 7 gives slot 3 and index -1 gives slot 0, so a caller can't
    // tell from the result that its index was out of range.
    return _modSlotList[std::clamp(index, 0, MaxModSlots() - 1)];
}

const ModSlot& ModSlotInfoList::GetSlot(int index) const {
    return const_cast<ModSlotInfoList&>(*this).GetSlot(index);
}

ModSlot* ModSlotInfoList::GetSlot(const mods::ModItem& modItem) {
    for (ModSlot& slot : _modSlotList) {
        if (slot.ModItem().get() == &modItem) return &slot;
    }
    return nullptr;
}

ModSlot* ModSlotInfoList::GetSlot(const ModData& modInfo) {
    for (ModSlot& slot : _modSlotList) {
        if (slot.ModItem() && slot.ModItem()->ModInfo().Get() == &modInfo) return &slot;
    }
    return nullptr;
}

// Compares addresses, so the argument must be a slot of this row; a copy of one gives -1.
int ModSlotInfoList::GetSlotIndex(const ModSlot& modSlot) const {
    for (int i = 0; i < MaxModSlots(); ++i) {
        if (&_modSlotList[i] == &modSlot) return i;
    }
    return -1;
}

bool ModSlotInfoList::IsSlotUnlocked(int index) const {
    // As for `GetSlot`: an empty row has no slot to answer for, and none of it is open.
    return !_modSlotList.empty() && GetSlot(index).SlotStatus() != ModSlotStatus::Locked;
}

void ModSlotInfoList::Clear() {
    for (ModSlot& slot : _modSlotList) slot.SetModItem(nullptr);
}

void ModSlotInfoList::InitSlotStatus() {
    // Emptying comes first, so the update finds no held mods and has nothing to unequip through
    // the manager.
    Clear();
    UpdateSlotStatus();
}

void ModSlotInfoList::UpdateSlotStatus() {
    for (ModSlot& slot : _modSlotList) {
        switch (slot.SlotType()) {
            case ModSlotType::Available:
                slot.SetSlotStatus(slot.ModItem() ? ModSlotStatus::Equipped : ModSlotStatus::Empty);
                break;
            case ModSlotType::Unlockable: {
                // Without gear there is no rating: the slot counts as unreached.
                const gear::GearManager* gear = app::Holdings::Find<gear::GearManager>();
                const int rating = gear ? gear->GearRating() : 0;
                // Reaching the threshold is enough: with a threshold of 50, a rating of 49 locks
                // the slot and 50 opens it.
                if (rating < slot.UnlockThreshold()) {
                    slot.SetSlotStatus(ModSlotStatus::Locked);
                    // The local copy keeps the entry alive while the manager and the slot let go
                    // of it.
                    if (const ModItemPtr held = slot.ModItem()) {
                        if (ModManager* manager = app::Holdings::Find<ModManager>()) {
                            manager->UnequipMod(held, false);
                        }
                        // A row without its manager (read on its own) lets go of the entry itself: a locked slot
                        // holds none.
                        slot.SetModItem(nullptr);
                    }
                } else if (slot.SlotStatus() == ModSlotStatus::Locked) {
                    slot.SetSlotStatus(ModSlotStatus::Empty);
                    slot.SetModItem(nullptr);
                } else {
                    slot.SetSlotStatus(slot.ModItem() ? ModSlotStatus::Equipped : ModSlotStatus::Empty);
                }
                break;
            }
            default: throw OutOfRangeError("ModSlotType out of range");
        }
    }
}

}  // namespace karvex::mods
