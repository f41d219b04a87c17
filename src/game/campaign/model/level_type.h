#pragma once

#include "base/enum.h"

namespace karvex::campaign {

/// The kind of a mission, `LevelData::Type`. `Normal` is a city's story, `Special` its spec ops, and `WorldTour` a
/// tournament's. It is declared apart from the level so that the code that only tests a kind (the menus, tutorials
/// and analytics) needs no level header.
KARVEX_ENUM(LevelType, Normal, Special, Repetition, Daily, WorldTour, TimeEvent, Pvp, Arena, Detached);

}  // namespace karvex::campaign
