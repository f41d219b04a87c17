#pragma once

#include "base/enum.h"

namespace karvex::campaign {

/// The kind of a mission. `Normal` is a city's story, `Special` its spec ops, and `WorldTour` a tournament's.
KARVEX_ENUM(LevelType, Normal, Special, Repetition, Daily, WorldTour, TimeEvent, Pvp, Arena, Detached);

}  // namespace karvex::campaign
