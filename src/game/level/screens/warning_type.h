#pragma once

#include "base/enum.h"

namespace karvex::level {

/// Why the HUD warns that a target has become aware of the player.
KARVEX_ENUM(WarningType, None, CautionRunning, CautionMissed, CautionBody, CautionKill, CautionDamage, Spotted);

}  // namespace karvex::level
