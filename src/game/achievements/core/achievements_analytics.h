#pragma once

#include <memory>
#include <vector>

#include "framework/analytics/analytics_sender.h"
#include "game/achievements/core/achievement_types.h"
#include "game/metagame/records/rewards.h"

namespace karvex::analytics {
class EconomyAnalytics;
}

namespace karvex::achievements {

class IAchievement;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    virtual void LogStatus(const std::vector<std::unique_ptr<IAchievement>>& achievements) = 0;
    virtual void BadgeUnlocked(AchievementType type) = 0;
    virtual void StepCollected(StepIdentifier identifier, const metagame::CurrencyReward& rewards) = 0;
    virtual void BadgeClaimed(AchievementType type) = 0;
    virtual void StepCompleted(StepIdentifier identifier) = 0;
};

/// The five events of the achievements, and the economy transaction of a collected step.
class Analytics final : public analytics::AnalyticsSender, public IAnalytics {
public:
    /// Not sent when no step is completed or collected.
    void LogStatus(const std::vector<std::unique_ptr<IAchievement>>& achievements) override;
    void BadgeUnlocked(AchievementType type) override;
    void StepCollected(StepIdentifier identifier, const metagame::CurrencyReward& rewards) override;
    void BadgeClaimed(AchievementType type) override;
    void StepCompleted(StepIdentifier identifier) override;

private:
    /// The game's one economy-transaction builder.
    static analytics::EconomyAnalytics& EconomyAnalytics();
    static void LogRewardEconomyTransaction(const metagame::CurrencyReward& reward);
};

}  // namespace karvex::achievements
