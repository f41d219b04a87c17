#pragma once

#include <cstdint>
#include <vector>

#include "base/enum.h"
#include "base/enum_over.h"
#include "engine/content/asset.h"
#include "engine/math/vector.h"
#include "engine/tween/ease.h"

namespace karvex::economy {

KARVEX_ENUM_OVER(RewardVisualType, std::uint8_t, Default);

/// The animation settings of the rewards screen, by visual type.
class RewardVisualSelector : public Asset {
public:
    /// How the reward views of the rewards screen come in. Durations and delays are in seconds.
    struct RewardAnimation {
        RewardVisualType type = RewardVisualType::Default;
        Vector2 rewardInitialScale;
        Vector2 rewardFinalScale;
        float rewardScaleAnimDuration = 0;
        /// Between one view and the next.
        float rewardIncrementalDelay = 0;
        Ease rewardScaleAnimEase = Ease::Linear;
        float titleAnimationDuration = 0;
        float titleAnimationDelay = 0;
        float rewardThumbnailAnimDuration = 0;
        float rewardTextAnimDuration = 0;
        /// Both halves together.
        float rewardGlowAnimDuration = 0;
        float rewardCompensationAnimDuration = 0;
        float rewardCompensationBorderAnimDuration = 0;
        float jackpotGlowAnimInterval = 0;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    /// The first entry of that type, or else one of all zeros.
    RewardAnimation SelectRewardVisual(RewardVisualType type) const;

private:
    std::vector<RewardAnimation> _rewardAnimations;
};

}  // namespace karvex::economy
