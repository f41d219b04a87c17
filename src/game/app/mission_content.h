#pragma once

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "game/app/feature_types.h"

namespace karvex::app {

Routine WaitForManifest();

/// Makes the mission's weapon and scenes ready. Gives false when a download takes too long.
ValueRoutine<bool> CacheAndLoadMissionAssets(Ref<campaign::LevelData> level);

}  // namespace karvex::app
