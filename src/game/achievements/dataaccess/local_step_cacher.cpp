#include "game/achievements/dataaccess/local_step_cacher.h"

#include "game/achievements/core/achievement_step.h"
#include "game/achievements/dataaccess/achievement_progress_cache.h"

namespace karvex::achievements {

void LocalAchievementStepCacher::ListenToStepChanges(AchievementStep& step, StepIdentifier stepId) {
    step.ProgressChanged.Subscribe(
        this, [this, stepId](AchievementStep& changed) { _cacheWriter.SetProgress(stepId, changed.Progress()); });
    step.StatusChanged.Subscribe(
        this, [this, stepId](AchievementStep& changed) { _cacheWriter.SetStatus(stepId, changed.Status()); });
}

}  // namespace karvex::achievements
