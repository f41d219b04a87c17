/*
 * Starts the slot table at 32, then doubles it, and places each taken slot again by its stored
 * hash, so no key is read.
 */
#include "framework/core/save/key_index.h"

namespace karvex::core {

void KeyIndex::Grow() {
    constexpr std::size_t FirstSize = 32;
    std::vector<Slot> slots(_slots.empty() ? FirstSize : 2 * _slots.size());
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : _slots) {
        if (slot.placeAfter == 0) continue;
        // With 64 slots instead of 32, hash 40 moves from slot 8 to slot 40.
        std::size_t number = slot.hash & mask;
        while (slots[number].placeAfter != 0) number = (number + 1) & mask;
        slots[number] = slot;
    }
    _slots = std::move(slots);
}

}  // namespace karvex::core
