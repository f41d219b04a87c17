#pragma once

#include "base/enum.h"

namespace karvex::level {

/// Why the HUD warns that a target has become aware of the player. It stands beside the HUD's warnings rather than
/// inside them, so that the people and targets that raise warnings can declare it ahead without the HUD's header.
KARVEX_ENUM(WarningType, None, CautionRunning, CautionMissed, CautionBody, CautionKill, CautionDamage, Spotted);

}  // namespace karvex::level
