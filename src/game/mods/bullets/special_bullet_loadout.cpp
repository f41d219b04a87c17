#include "game/mods/bullets/special_bullet_loadout.h"

#include "base/errors.h"
#include "base/format.h"
#include "base/json.h"
#include "base/log.h"
#include "framework/core/save/save_value.h"
#include "game/app/holdings.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"

namespace karvex::mods {

void SpecialBulletLoadout::Slot::SetUnlocked(bool value) {
    if (_unlocked == value) return;
    _unlocked = value;
    UnlockedChanged(value);
}

void SpecialBulletLoadout::Slot::SetEquippedBullet(const Ref<SpecialBulletData>& value) {
    if (_equippedBullet.Get() == value.Get()) return;
    // The slot may have been empty, or be emptied.
    const Ref<SpecialBulletData> old = std::exchange(_equippedBullet, value);
    if (old) old->TriggerIsEquippedChanged();
    if (value) value->TriggerIsEquippedChanged();
    EquippedBulletChanged(value);
}

void SpecialBulletLoadout::Slot::Swap(Slot& other) {
    const Ref<SpecialBulletData> mine = _equippedBullet;
    SetEquippedBullet(other._equippedBullet);
    other.SetEquippedBullet(mine);
}

int SpecialBulletLoadout::NextSpecialBulletSlotAvailable() const {
    for (int i = 0; i < UNLOCKED_SLOTS_COUNT; ++i) {
        if (_slots[i].Unlocked() && !_slots[i].EquippedBullet()) return i;
    }
    return -1;
}

std::vector<Ref<SpecialBulletData>> SpecialBulletLoadout::GetEquippedSpecialBullets() const {
    std::vector<Ref<SpecialBulletData>> bullets;
    for (const Slot& slot : _slots) {
        if (slot.EquippedBullet()) bullets.push_back(slot.EquippedBullet());
    }
    return bullets;
}

void SpecialBulletLoadout::SanitizeEquippedBullets() {
    // Without the manager (the application torn down) no bullet is visible, and every slot locks.
    const SpecialBulletManager* manager = app::Holdings::Find<SpecialBulletManager>();
    const int visible = manager ? static_cast<int>(manager->AllUnhiddenSpecialBullets().size()) : 0;
    for (int i = 0; i < UNLOCKED_SLOTS_COUNT; ++i) _slots[i].SetUnlocked(i < visible);
    UnequipHiddenBullets();
    SanitizeEmptySlots();
}

void SpecialBulletLoadout::UnequipHiddenBullets() {
    for (int i = UNLOCKED_SLOTS_COUNT - 1; i >= 0; --i) {
        const Ref<SpecialBulletData>& bullet = _slots[i].EquippedBullet();
        if (bullet && bullet->Hidden() && bullet->LongAmount() <= 0) _slots[i].SetEquippedBullet(nullptr);
    }
}

void SpecialBulletLoadout::SanitizeEmptySlots() {
    for (int i = 0; i < UNLOCKED_SLOTS_COUNT - 1; ++i) {
        if (_slots[i].EquippedBullet()) continue;
        for (int j = i + 1; j < UNLOCKED_SLOTS_COUNT; ++j) {
            if (!_slots[j].EquippedBullet()) continue;
            _slots[i].SetEquippedBullet(_slots[j].EquippedBullet());
            _slots[j].SetEquippedBullet(nullptr);
            break;
        }
    }
}

void SpecialBulletLoadout::EquipBullet(const Ref<SpecialBulletData>& bullet, int slotIndex) {
    if (slotIndex < 0 || slotIndex >= UNLOCKED_SLOTS_COUNT)
        throw ArgumentError(Format("{0} must be between 0 and 2", slotIndex));
    int index = -1;
    for (int i = 0; i < UNLOCKED_SLOTS_COUNT; ++i) {
        if (_slots[i].EquippedBullet().Get() == bullet.Get()) {
            index = i;
            break;
        }
    }
    const int nextFree = NextSpecialBulletSlotAvailable();
    if (index == -1 && nextFree < slotIndex)
        throw ArgumentError(Format("{0} must be at most the first empty slot, which is {1}", slotIndex, nextFree));
    if (index == -1) {
        _slots[slotIndex].SetEquippedBullet(bullet);
        return;
    }
    if (!_slots[slotIndex].EquippedBullet())
        throw ArgumentError(Format("You are trying to switch bullets in an empty slot at index {0}", slotIndex));
    _slots[slotIndex].Swap(_slots[index]);
}

void SpecialBulletLoadout::UnequipBulletAtSlot(int slotIndex) {
    if (slotIndex < 0 || slotIndex >= UNLOCKED_SLOTS_COUNT)
        throw ArgumentError(Format("{0} must be between 0 and 2", slotIndex));
    if (!_slots[slotIndex].EquippedBullet()) return;
    _slots[slotIndex].SetEquippedBullet(nullptr);
    SanitizeEmptySlots();
}

void SpecialBulletLoadout::Save(core::SaveObject& saveObject, const core::SaveDocument&) const {
    // The slots themselves, whatever the feature's switches say today: with the feature read as off the manager
    // reports no bullet, and without the inventory every visible one, and neither is what the player chose.
    JsonValue ids = JsonValue::Array();
    for (const Ref<SpecialBulletData>& bullet : GetEquippedSpecialBullets()) ids.Append(JsonValue(bullet->UniqueId()));
    saveObject.Set(SaveTag::EquippedSpecialBullets, ids.ToText());
}

void SpecialBulletLoadout::Load(const core::SaveObject& saveObject, const core::SaveDocument&) {
    if (!saveObject.Has(SaveTag::EquippedSpecialBullets)) return;
    const core::SaveValue* value = &saveObject[SaveTag::EquippedSpecialBullets];
    // A save edited by hand or broken on the disk may hold anything here: what is not the text leaves the slots empty.
    if (!value->IsString()) return;
    const std::optional<JsonValue> parsed = JsonValue::TryParse(value->AsString());
    // Anything but an array of texts is an empty loadout.
    if (!parsed || !parsed->IsArray()) {
        Log::Warning("The saved special-bullet loadout is not a list: {}", value->AsString());
        return;
    }
    // The manager owns the loadout and reads the save through it, so it is there; the check keeps a loadout read on
    // its own from failing.
    const SpecialBulletManager* manager = app::Holdings::Find<SpecialBulletManager>();
    if (!manager) return;
    const std::vector<JsonValue> entries = parsed->Items();
    for (int i = 0; i < UNLOCKED_SLOTS_COUNT && i < static_cast<int>(entries.size()); ++i) {
        if (!entries[i].IsString()) continue;  // stays as it was
        if (const Ref<SpecialBulletData> bullet = manager->GetBulletById(entries[i].AsString()))
            _slots[i].SetEquippedBullet(bullet);
    }
}

}  // namespace karvex::mods
