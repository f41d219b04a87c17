#pragma once

#include "backend/routes.h"

namespace karvex::backend {

/// Opens the loot boxes that a purchase's items hold ("lootBoxes": [{"lootBoxID", "lootBoxVisualID", "amount"}]):
/// each box of each entry gives a receipt drawn as a box bought for gems would, granted to the player at once and
/// listed under the entry's "receipts", the form in which the game opens the boxes for the player to see. A box that
/// is not on offer gives nothing.
void OpenLootBoxes(const Call& call, Player& player, JsonValue& items);

}  // namespace karvex::backend
