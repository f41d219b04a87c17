#pragma once

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace karvex {

/// Shows a thin line in the world for that much game time, and for this frame at least.
void DrawDebugLine(Vector3 from, Vector3 to, Color color, float duration = 0);

}  // namespace karvex
