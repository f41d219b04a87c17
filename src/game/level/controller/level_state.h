/*
 * Names the phases of a level and the outcomes of its mission.
 */
#pragma once

#include "base/enum.h"

namespace karvex::level {

KARVEX_ENUM(LevelState, Briefing, Sniping, KillCam, Ended, Paused);
KARVEX_ENUM(MissionResultState, None, Win, Fail);

}  // namespace karvex::level
