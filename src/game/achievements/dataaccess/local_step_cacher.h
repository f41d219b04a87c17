#pragma once

#include <map>

#include "base/tracked.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex::achievements {

class AchievementStep;
class IAchievementProgressCacheWriter;

/// Mirrors the progress and status of the device's own steps into the progress cache.
class LocalAchievementStepCacher final : public Tracked {
public:
    explicit LocalAchievementStepCacher(IAchievementProgressCacheWriter& cacheWriter) : _cacheWriter(cacheWriter) {}

    void ListenToStepChanges(AchievementStep& step, StepIdentifier stepId);

private:
    void OnStepProgressChanged(AchievementStep& step);
    void OnStepStatusChanged(AchievementStep& step);

    IAchievementProgressCacheWriter& _cacheWriter;
    std::map<const AchievementStep*, StepIdentifier> _steps;
};

}  // namespace karvex::achievements
