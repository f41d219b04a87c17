/*
 * Keeps the slots in the order added and makes one token for each id.
 */
#include "game/home/slots/slot_table.h"

#include <algorithm>

namespace karvex::home {

bool SlotTable::Has(std::string_view slotID) const {
    return std::ranges::any_of(_slots, [slotID](const auto& slot) { return slot.first == slotID; });
}

SlotRCValidator::Tokens SlotTable::MakeTokens(const SlotInputs& inputs) const {
    SlotRCValidator::Tokens tokens;
    for (const auto& [slotID, create] : _slots) {
        // For an id added twice the later entry wins; the function holds copies, not references.
        tokens.insert_or_assign(
            slotID, SlotControllerToken(slotID, [id = slotID, create = create, inputs] { return create(id, inputs); }));
    }
    return tokens;
}

}  // namespace karvex::home
