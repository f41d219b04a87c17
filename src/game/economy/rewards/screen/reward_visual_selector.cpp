/*
 * Loads a list of animation settings as an asset and hands out the entry for a visual type, copied
 * so that the caller does not depend on the list.
 */
#include "game/economy/rewards/screen/reward_visual_selector.h"

#include <algorithm>

namespace karvex::economy {

KARVEX_ASSET(RewardVisualSelector);

// The two title values are used by the popup for its heading; the type is the search key, and the
// others drive the single reward views.
void RewardVisualSelector::RewardAnimation::Describe(Fields& fields) {
    fields("type", type);
    fields("rewardInitialScale", rewardInitialScale);
    fields("rewardFinalScale", rewardFinalScale);
    fields("rewardScaleAnimDuration", rewardScaleAnimDuration);
    fields("rewardIncrementalDelay", rewardIncrementalDelay);
    fields("rewardScaleAnimEase", rewardScaleAnimEase);
    fields("titleAnimationDuration", titleAnimationDuration);
    fields("titleAnimationDelay", titleAnimationDelay);
    fields("rewardThumbnailAnimDuration", rewardThumbnailAnimDuration);
    fields("rewardTextAnimDuration", rewardTextAnimDuration);
    fields("rewardGlowAnimDuration", rewardGlowAnimDuration);
    fields("rewardCompensationAnimDuration", rewardCompensationAnimDuration);
    fields("rewardCompensationBorderAnimDuration", rewardCompensationBorderAnimDuration);
    fields("jackpotGlowAnimInterval", jackpotGlowAnimInterval);
}

void RewardVisualSelector::Describe(Fields& fields) {
    fields("rewardAnimations", _rewardAnimations);
}

RewardVisualSelector::RewardAnimation RewardVisualSelector::SelectRewardVisual(RewardVisualType type) const {
    // Compares the type member of each entry in list order, so of two entries with the same type
    // the later one is never returned.
    const auto found = std::ranges::find(_rewardAnimations, type, &RewardAnimation::type);
    return found == _rewardAnimations.end() ? RewardAnimation{} : *found;
}

}  // namespace karvex::economy
