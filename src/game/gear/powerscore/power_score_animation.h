#pragma once

#include <algorithm>
#include <cstdint>

namespace karvex::gear {

/// How long a shown power score counts up to a higher value: 0.2 s, up to 1 s for a rise of 2990 or more; 0.2 s for a
/// fall.
struct PowerScoreAnimation {
    static constexpr float MinNumericAnimationTime = 0.2F;
    static constexpr float MaxNumericAnimationTime = 1.0F;
    static constexpr std::int64_t MinDeltaPowerScore = 10;
    static constexpr std::int64_t MaxDeltaPowerScore = 3000;

    static float GetAnimationTime(std::int64_t deltaPowerScore) {
        const float t =
            static_cast<float>(deltaPowerScore) / static_cast<float>(MaxDeltaPowerScore - MinDeltaPowerScore);
        if (t < 0) return MinNumericAnimationTime;
        return MinNumericAnimationTime + (MaxNumericAnimationTime - MinNumericAnimationTime) * std::min(t, 1.0F);
    }
};

}  // namespace karvex::gear
