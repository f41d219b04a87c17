#include "game/achievements/dataaccess/achievements_synchronizer.h"
#include "base/guard.h"

#include <algorithm>
#include <cmath>

#include "game/achievements/dataaccess/achievement_progress_cache.h"
#include "game/achievements/dataaccess/badges_cache.h"

namespace karvex::achievements {

AchievementsSynchronizer::AchievementsSynchronizer(IAchievementProgressCacheWriter& stepsCacheWriter,
                                                   IBadgesCacheWriter& badgesCacheWriter, IAchievementsHandler& handler)
    : _stepsCacheWriter(stepsCacheWriter), _badgesCacheWriter(badgesCacheWriter), _handler(handler) {}

// Each answer is guarded: a synchroniser let go of before its answer came (a test's, or the game shutting down)
// has no caches left to write to.
void AchievementsSynchronizer::Update(const std::vector<AchievementType>& achievements, std::function<void()> success) {
    _handler.GetAchievements(
        achievements,
        Guard(this,
              [this, success = std::move(success)](const IAchievementsHandler::GetAchievementsResponse& answer) {
                  for (const AchievementType type : answer.Keys())
                      SyncAchievementStatus(type, *answer.GetAchievementStatus(type));
                  if (success) success();
              }),
        [] {});
}

void AchievementsSynchronizer::SyncAchievementStatus(AchievementType type,
                                                     const IAchievementsHandler::PlayerAchievementStatus& status) {
    for (const IAchievementsHandler::PlayerAchievementStepStatus& step : status.steps) {
        // The answer is outside input: a status that is no step status or a negative step names nothing the steps
        // could show, and is left out; a progress outside 0 to 1, or not a number, is brought back into that range.
        if (step.stepStatus < 0 || step.stepStatus > static_cast<int>(StepStatus::Collected) || step.stepNumber < 0)
            continue;
        const float progress = std::isnan(step.progress) ? 0.0f : std::clamp(step.progress, 0.0f, 1.0f);
        const StepIdentifier stepId{type, step.stepNumber};
        _stepsCacheWriter.SetProgress(stepId, progress);
        _stepsCacheWriter.SetStatus(stepId, step.GetStepStatus());
    }
    if (status.badgeClaimed) _badgesCacheWriter.SetBadgeClaimed(type);
    if (status.badgeClaimAvailable) _badgesCacheWriter.SetBadgeClaimAvailable(type);
    if (status.isBadgeEquipped) _badgesCacheWriter.SetBadgeEquipped(type);
}

void AchievementsSynchronizer::CollectStepRewards(
    StepIdentifier stepId, std::function<void(StepIdentifier, const metagame::CurrencyReward&)> success) {
    _handler.CollectStepRewards(stepId.Type, stepId.StepNumber,
                                Guard(this,
                                      [this, stepId, success = std::move(success)](
                                          const IAchievementsHandler::CollectAchievementResponse& answer) {
                                          SyncAchievementStatus(stepId.Type, answer.achievementStatus);
                                          if (success) success(stepId, answer.prize);
                                      }),
                                [] {});
}

void AchievementsSynchronizer::CollectBadge(AchievementType type, std::function<void(AchievementType)> success) {
    _handler.CollectBadge(type, Guard(this, [this, type, success = std::move(success)](bool result) {
                              if (result) _badgesCacheWriter.SetBadgeClaimed(type);
                              if (success) success(type);
                          }));
}

void AchievementsSynchronizer::UnequipBadge(AchievementType type, std::function<void(AchievementType)> success) {
    _handler.UnequipBadge(type, Guard(this, [this, type, success = std::move(success)](bool result) {
                              if (result) _badgesCacheWriter.SetBadgeClaimed(type);
                              if (success) success(type);
                          }));
}

void AchievementsSynchronizer::EquipBadge(AchievementType type, std::function<void(AchievementType)> success) {
    _handler.EquipBadge(type, Guard(this, [this, type, success = std::move(success)](AchievementType previousBadge) {
                            // The previous badge comes from the server: a number that is no achievement names no
                            // badge to put back, and is left out like the "none" of -1.
                            if (previousBadge != AchievementType::None && IsDefined(previousBadge))
                                _badgesCacheWriter.SetBadgeClaimed(previousBadge);
                            _badgesCacheWriter.SetBadgeEquipped(type);
                            if (success) success(type);
                        }));
}

}  // namespace karvex::achievements
