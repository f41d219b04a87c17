#pragma once

#include "game/home/slots/slot_table.h"

namespace karvex::app {

/// Every card that the home screen can show, by slot id.
const home::SlotTable& HomeSlots();

}  // namespace karvex::app
