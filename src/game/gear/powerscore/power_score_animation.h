#pragma once

#include <algorithm>
#include <cstdint>

namespace karvex::gear {

/// How long a shown power score counts to its new value.
struct PowerScoreAnimation {
    /// 0.2 s and up to 0.8 s more for a rise of 2,990 or more; 0.2 s for a fall.
    static float GetAnimationTime(std::int64_t deltaPowerScore) {
        if (deltaPowerScore < 0) return 0.2f;
        return 0.2f + 0.8f * std::min(static_cast<float>(deltaPowerScore) / 2990.0f, 1.0f);
    }
};

}  // namespace karvex::gear
