#pragma once

#include <functional>
#include <vector>

#include "base/tracked.h"
#include "game/achievements/core/achievement_types.h"
#include "game/achievements/dataaccess/achievements_handler.h"
#include "game/metagame/records/rewards.h"

namespace karvex::achievements {

class IAchievementProgressCacheWriter;
class IBadgesCacheWriter;

/// Sends the achievements' requests and writes what the server answers into the caches; the model follows them.
/// A success handler left out is not called.
class IAchievementsSynchronizer {
public:
    virtual ~IAchievementsSynchronizer() = default;

    virtual void Update(const std::vector<AchievementType>& achievements, std::function<void()> success = {}) = 0;
    virtual void CollectStepRewards(
        StepIdentifier stepId, std::function<void(StepIdentifier, const metagame::CurrencyReward&)> success = {}) = 0;
    virtual void CollectBadge(AchievementType type, std::function<void(AchievementType)> success = {}) = 0;
    virtual void UnequipBadge(AchievementType type, std::function<void(AchievementType)> success = {}) = 0;
    virtual void EquipBadge(AchievementType type, std::function<void(AchievementType)> success = {}) = 0;
};

class AchievementsSynchronizer final : public Tracked, public IAchievementsSynchronizer {
public:
    AchievementsSynchronizer(IAchievementProgressCacheWriter& stepsCacheWriter, IBadgesCacheWriter& badgesCacheWriter,
                             IAchievementsHandler& handler);

    void Update(const std::vector<AchievementType>& achievements, std::function<void()> success = {}) override;
    void CollectStepRewards(StepIdentifier stepId,
                            std::function<void(StepIdentifier, const metagame::CurrencyReward&)> success = {}) override;
    void CollectBadge(AchievementType type, std::function<void(AchievementType)> success = {}) override;
    void UnequipBadge(AchievementType type, std::function<void(AchievementType)> success = {}) override;
    void EquipBadge(AchievementType type, std::function<void(AchievementType)> success = {}) override;

private:
    /// Steps whose status is no known number are skipped; progress is kept within 0..1.
    void SyncAchievementStatus(AchievementType type, const IAchievementsHandler::PlayerAchievementStatus& status);

    IAchievementProgressCacheWriter& _stepsCacheWriter;
    IBadgesCacheWriter& _badgesCacheWriter;
    /// Held through its interface so that a test can answer in its place; the root hands it its one handler.
    IAchievementsHandler& _handler;
};

}  // namespace karvex::achievements
