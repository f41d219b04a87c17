#include "game/achievements/dataaccess/local_step_cacher.h"

#include "game/achievements/core/achievement_step.h"
#include "game/achievements/dataaccess/achievement_progress_cache.h"

namespace karvex::achievements {

void LocalAchievementStepCacher::ListenToStepChanges(AchievementStep& step, StepIdentifier stepId) {
    _stepIds[&step] = stepId;
    step.ProgressChanged.Subscribe(this, &LocalAchievementStepCacher::OnStepProgressChanged);
    step.StatusChanged.Subscribe(this, &LocalAchievementStepCacher::OnStepStatusChanged);
}

void LocalAchievementStepCacher::OnStepProgressChanged(AchievementStep& step) {
    if (const auto found = _stepIds.find(&step); found != _stepIds.end())
        _cacheWriter.SetProgress(found->second, step.Progress());
}

void LocalAchievementStepCacher::OnStepStatusChanged(AchievementStep& step) {
    if (const auto found = _stepIds.find(&step); found != _stepIds.end())
        _cacheWriter.SetStatus(found->second, step.Status());
}

}  // namespace karvex::achievements
