#pragma once

#include "game/menus/shell/screen_table.h"

namespace karvex::app {

/// Every screen of the menus and the missions.
const menus::ScreenTable& Screens();

}  // namespace karvex::app
