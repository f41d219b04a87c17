/*
 * Forwards each change of a watched step to the cache writer, using the step's address to find the
 * identifier to write under.
 */
#include "game/achievements/dataaccess/local_step_cacher.h"

#include "game/achievements/core/achievement_step.h"
#include "game/achievements/dataaccess/achievement_progress_cache.h"

namespace karvex::achievements {

void LocalAchievementStepCacher::ListenToStepChanges(AchievementStep& step, StepIdentifier stepId) {
    // Recorded before subscribing, because both handlers look the step up with at(), which throws
    // for an unknown one.
    _steps[&step] = stepId;
    step.ProgressChanged.Subscribe(this, &LocalAchievementStepCacher::OnStepProgressChanged);
    step.StatusChanged.Subscribe(this, &LocalAchievementStepCacher::OnStepStatusChanged);
}

void LocalAchievementStepCacher::OnStepProgressChanged(AchievementStep& step) {
    _cacheWriter.SetProgress(_steps.at(&step), step.Progress());
}

void LocalAchievementStepCacher::OnStepStatusChanged(AchievementStep& step) {
    _cacheWriter.SetStatus(_steps.at(&step), step.Status());
}

}  // namespace karvex::achievements
