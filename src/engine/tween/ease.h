#pragma once

#include "base/enum.h"

namespace karvex {

// After Linear, each family comes as In, Out, InOut.
// clang-format off
KARVEX_ENUM(Ease, Linear,
    InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce, InFlash, OutFlash, InOutFlash);
// clang-format on

/// Bends a progress in 0..1. Both ends are exact; the Back and Elastic eases overshoot between them. The Flash eases
/// blink: they fall back to the start between flashes, each flash reaching further than the one before.
float Eased(Ease ease, float progress);

}  // namespace karvex
