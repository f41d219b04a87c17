#pragma once

#include <array>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/core/save/save_value.h"
#include "framework/core/save/saveable.h"

namespace karvex::mods {

class SpecialBulletData;

/// The three slots of special bullets that the player takes into PvP matches.
class SpecialBulletLoadout {
public:
    static constexpr int UNLOCKED_SLOTS_COUNT = 3;
    KARVEX_ENUM(SaveTag, EquippedSpecialBullets);

    class Slot {
    public:
        Signal<Ref<SpecialBulletData>> EquippedBulletChanged;
        Signal<bool> UnlockedChanged;

        bool Unlocked() const { return _unlocked; }
        void SetUnlocked(bool value);
        const Ref<SpecialBulletData>& EquippedBullet() const { return _equippedBullet; }
        void SetEquippedBullet(const Ref<SpecialBulletData>& value);
        void Swap(Slot& other);

    private:
        bool _unlocked = false;
        Ref<SpecialBulletData> _equippedBullet;
    };

    std::array<Slot, UNLOCKED_SLOTS_COUNT>& Slots() { return _slots; }
    const std::array<Slot, UNLOCKED_SLOTS_COUNT>& Slots() const { return _slots; }
    /// The first unlocked empty slot, or -1.
    int NextSpecialBulletSlotAvailable() const;
    /// In slot order, without the empty slots.
    std::vector<Ref<SpecialBulletData>> GetEquippedSpecialBullets() const;
    void SanitizeEquippedBullets();
    void UnequipHiddenBullets();
    void SanitizeEmptySlots();
    /// Throws ArgumentError and changes nothing when the move is not allowed.
    void EquipBullet(const Ref<SpecialBulletData>& bullet, int slotIndex);
    void UnequipBulletAtSlot(int slotIndex);

    void Save(core::SaveObject& saveObject, const core::SaveDocument& document) const;
    void Load(const core::SaveObject& saveObject, const core::SaveDocument& document);

private:
    std::array<Slot, UNLOCKED_SLOTS_COUNT> _slots;
};

}  // namespace karvex::mods
