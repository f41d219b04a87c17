/*
 * Models an achievement as a chain of steps plus a badge, with a separate aggregate that watches a
 * set of badges. Badges put each question to the badges cache and forward its updates, while an
 * achievement raises Completed and Collected as its steps move on. The aggregate owns its badges,
 * listens to them and remembers which one is equipped. The cache and the analytics are held by
 * reference and must outlive the objects that use them.
 */
#pragma once

#include <memory>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/achievements/core/achievement_step.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex::achievements {

class IBadgesCacheReader;
class IAnalytics;

/// An achievement's badge; it keeps no state and answers from the badges cache.
class AchievementBadge final : public Tracked {
public:
    AchievementBadge(AchievementType achievementType, IBadgesCacheReader& cacheReader);
    ~AchievementBadge() override;

    /// With the badge and its previous state.
    Signal<AchievementBadge&, BadgeState> StatusUpdate;

    AchievementType GetAchievementType() const { return _achievementType; }
    bool IsClaimAvailable() const;
    /// True for an equipped badge too.
    bool IsClaimed() const;
    bool IsEquipped() const;
    std::string ToString() const { return EnumName(_achievementType); }

private:
    void BadgeStatusUpdate(AchievementType achievement, BadgeState previous);

    AchievementType _achievementType;
    IBadgesCacheReader& _cacheReader;
};

class IAchievement {
public:
    virtual ~IAchievement() = default;

    virtual Signal<StepIdentifier>& Completed() = 0;
    virtual Signal<StepIdentifier>& Collected() = 0;
    virtual Signal<AchievementBadge&, BadgeState>& BadgeStatusChanged() = 0;
    virtual AchievementType Type() const = 0;
    virtual AchievementBadge& Badge() const = 0;
    virtual void SetStepCollected(StepIdentifier stepId) = 0;
    virtual void UpdateCurrentStep() = 0;
    virtual bool IsEntirelyCollected() const = 0;
    virtual std::vector<AchievementStepReport> CollectStepStateList() const = 0;
};

class Achievement final : public Tracked, public IAchievement {
public:
    // Takes ownership of both; the step chain must not be null, for the constructor subscribes to
    // it at once.
    Achievement(std::unique_ptr<AchievementStepChain> stepChain, AchievementType type,
                std::unique_ptr<AchievementBadge> badge);
    ~Achievement() override;

    Signal<StepIdentifier>& Completed() override { return _completed; }
    Signal<StepIdentifier>& Collected() override { return _collected; }
    // The badge's own signal, so a subscriber here hears the same updates as one on
    // Badge().StatusUpdate.
    Signal<AchievementBadge&, BadgeState>& BadgeStatusChanged() override { return _badge->StatusUpdate; }
    AchievementType Type() const override { return _achievementType; }
    AchievementBadge& Badge() const override { return *_badge; }
    // Hands the step number to the chain; Collected is raised from the chain's StatusChanged, not
    // by this method.
    void SetStepCollected(StepIdentifier stepId) override;
    /// Refreshes the chain's current step.
    void UpdateCurrentStep() override { _stepChain->Update(); }
    bool IsEntirelyCollected() const override;
    // One report per step, in chain order, with the status and progress at the time of the call.
    std::vector<AchievementStepReport> CollectStepStateList() const override;

private:
    void OnStatusChanged(AchievementStep& step);
    void OnStepCompleted(StepIdentifier stepId);

    // The achievement listens to this itself, through OnStepCompleted, to refresh the chain after
    // a step completes.
    Signal<StepIdentifier> _completed;
    Signal<StepIdentifier> _collected;
    AchievementType _achievementType;
    std::unique_ptr<AchievementStepChain> _stepChain;
    std::unique_ptr<AchievementBadge> _badge;
};

/// One badge object per type, apart from those of the achievements; tells which one is equipped.
class AchievementBadgesAggregate final : public Tracked {
public:
    AchievementBadgesAggregate(std::vector<std::unique_ptr<AchievementBadge>> badges, IAnalytics& analytics);
    ~AchievementBadgesAggregate() override;

    struct EquippedBadgeChangedData {
        /// Null when none is equipped.
        AchievementBadge* Current = nullptr;
    };
    struct BadgeUnlockedData {
        // A reference, since a claim always concerns an existing badge, whereas the equipped badge
        // above may be null.
        AchievementBadge& Current;
    };

    /// With the badge now equipped, or none; after every badge change.
    Signal<const EquippedBadgeChangedData&> EquippedBadgeChanged;
    /// With the badge just claimed.
    Signal<const BadgeUnlockedData&> BadgeUnlocked;

    /// The first badge, in order, that is equipped now.
    AchievementBadge* GetCurrentlyEquippedBadge() const;
    const std::vector<std::unique_ptr<AchievementBadge>>& Badges() const { return _badges; }

private:
    // Updates the equipped badge first and raises EquippedBadgeChanged last, so listeners get the
    // new value, even when it is the same badge as before.
    void OnStatusChanged(AchievementBadge& badge, BadgeState previous);
    void CheckIfJustUnlocked(const AchievementBadge& badge);
    void CheckIfJustClaimed(AchievementBadge& badge, BadgeState previous);

    std::vector<std::unique_ptr<AchievementBadge>> _badges;
    IAnalytics& _analytics;
    // Points into _badges and owns nothing. It is kept between updates so that OnStatusChanged can
    // tell whether the badge that changed was the equipped one; GetCurrentlyEquippedBadge asks the
    // badges instead.
    AchievementBadge* _currentlyEquipped = nullptr;
};

struct AchievementBadgesAggregateFactory {
    static std::unique_ptr<AchievementBadgesAggregate> Create(const std::vector<AchievementType>& types,
                                                              IBadgesCacheReader& badgesCacheReader,
                                                              IAnalytics& analytics);
};

}  // namespace karvex::achievements
