#pragma once

#include "base/enum.h"

namespace karvex {

/// The bones of a humanoid skeleton, whose objects carry these names.
KARVEX_ENUM(HumanBone, Hips, Spine, Chest, Neck, Head, LeftUpperArm, LeftLowerArm, LeftHand, RightUpperArm,
            RightLowerArm, RightHand, LeftUpperLeg, LeftLowerLeg, LeftFoot, RightUpperLeg, RightLowerLeg, RightFoot);

}  // namespace karvex
