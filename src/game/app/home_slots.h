#pragma once

#include "game/home/slots/slot_table.h"

namespace karvex::app {

/// Every card that the home screen can show, by slot id. The cards of squad wars, special offers, the piggy bank, the
/// shooting range, the login rewards, PvP, live events, the hit list and the zivaz aru live in their features' folders
/// and namespaces, beside the clients, services and tests they share with those features; the others live under the
/// home screen's slots.
const home::SlotTable& HomeSlots();

}  // namespace karvex::app
