/*
 * Passes changes in the badges cache and in an achievement's step chain on as signals. A cache
 * update reaches a badge, which forwards it only for its own type; the aggregate then brings its
 * equipped badge up to date, reports unlocks and claims to analytics and raises its own signals.
 * On the other path, a status change in the chain becomes Completed or Collected with a step
 * identifier, and a completed step makes the chain refresh its current step.
 */
#include "game/achievements/core/achievement.h"

#include "game/achievements/core/achievements_analytics.h"
#include "game/achievements/dataaccess/badges_cache.h"

namespace karvex::achievements {

AchievementBadge::AchievementBadge(AchievementType achievementType, IBadgesCacheReader& cacheReader)
    : _achievementType(achievementType), _cacheReader(cacheReader) {
    // The destructor calls the cache again to unsubscribe, so the cache must outlive the badge.
    _cacheReader.BadgeStateUpdate().Subscribe(this, &AchievementBadge::BadgeStatusUpdate);
}

AchievementBadge::~AchievementBadge() {
    _cacheReader.BadgeStateUpdate().UnsubscribeAll(this);
}

bool AchievementBadge::IsClaimAvailable() const {
    return _cacheReader.IsClaimAvailable(_achievementType);
}

bool AchievementBadge::IsClaimed() const {
    // An equipped badge counts as claimed whatever the cache's claimed answer is, so a badge that
    // goes from claimable straight to equipped still passes CheckIfJustClaimed.
    return _cacheReader.IsClaimed(_achievementType) || _cacheReader.IsEquipped(_achievementType);
}

bool AchievementBadge::IsEquipped() const {
    return _cacheReader.IsEquipped(_achievementType);
}

void AchievementBadge::BadgeStatusUpdate(AchievementType achievement, BadgeState previous) {
    if (achievement == _achievementType) StatusUpdate(*this, previous);
}

Achievement::Achievement(std::unique_ptr<AchievementStepChain> stepChain, AchievementType type,
                         std::unique_ptr<AchievementBadge> badge)
    : _achievementType(type), _stepChain(std::move(stepChain)), _badge(std::move(badge)) {
    _stepChain->StatusChanged.Subscribe(this, &Achievement::OnStatusChanged);
    _completed.Subscribe(this, &Achievement::OnStepCompleted);
}

Achievement::~Achievement() {
    _stepChain->StatusChanged.UnsubscribeAll(this);
    _completed.UnsubscribeAll(this);
}

void Achievement::OnStatusChanged(AchievementStep& step) {
    // Built once, before any signal, so both signals name the same step even if a listener moves
    // the chain on.
    const StepIdentifier stepId{_achievementType, _stepChain->IndexOf(step)};
    if (step.Status() == StepStatus::Completed) _completed(stepId);
    // Read again: a listener of Completed may have collected the step meanwhile.
    if (step.Status() == StepStatus::Collected) _collected(stepId);
}

void Achievement::OnStepCompleted(StepIdentifier) {
    UpdateCurrentStep();
}

void Achievement::SetStepCollected(StepIdentifier stepId) {
    // Only the step number is used; the type is not compared with this achievement's, so the
    // caller must pick the right achievement.
    _stepChain->SetStepCollected(stepId.StepNumber);
}

bool Achievement::IsEntirelyCollected() const {
    for (const auto& step : *_stepChain) {
        if (step->Status() != StepStatus::Collected) return false;
    }
    // An empty chain gets here too and counts as entirely collected.
    return true;
}

std::vector<AchievementStepReport> Achievement::CollectStepStateList() const {
    std::vector<AchievementStepReport> reports;
    for (const auto& step : *_stepChain) reports.push_back({step->Status(), step->Progress()});
    return reports;
}

AchievementBadgesAggregate::AchievementBadgesAggregate(std::vector<std::unique_ptr<AchievementBadge>> badges,
                                                       IAnalytics& analytics)
    : _badges(std::move(badges)), _analytics(analytics) {
    // A badge equipped from the start is found here without an update, and EquippedBadgeChanged is
    // not raised for it.
    _currentlyEquipped = GetCurrentlyEquippedBadge();
    for (const auto& badge : _badges) badge->StatusUpdate.Subscribe(this, &AchievementBadgesAggregate::OnStatusChanged);
}

AchievementBadgesAggregate::~AchievementBadgesAggregate() {
    for (const auto& badge : _badges) badge->StatusUpdate.UnsubscribeAll(this);
}

AchievementBadge* AchievementBadgesAggregate::GetCurrentlyEquippedBadge() const {
    for (const auto& badge : _badges) {
        if (badge->IsEquipped()) return badge.get();
    }
    return nullptr;
}

void AchievementBadgesAggregate::OnStatusChanged(AchievementBadge& badge, BadgeState previous) {
    // The two updates of a swap may come in either order. From A to B with B first, B is stored
    // and A's update no longer matches the pointer; with A first, the pointer is cleared and then
    // set to B.
    if (badge.IsEquipped()) {
        _currentlyEquipped = &badge;
    } else if (_currentlyEquipped == &badge && badge.IsClaimed()) {
        _currentlyEquipped = nullptr;
    }
    CheckIfJustUnlocked(badge);
    CheckIfJustClaimed(badge, previous);
    EquippedBadgeChanged({_currentlyEquipped});
}

void AchievementBadgesAggregate::CheckIfJustUnlocked(const AchievementBadge& badge) {
    if (badge.IsClaimAvailable()) _analytics.BadgeUnlocked(badge.GetAchievementType());
}

// Only a claim-available badge counts as just claimed. A badge with no entry before (None) that arrives
// claimed or equipped comes from the server's state, after a reinstall or on another device: it was
// claimed in an earlier run and already reported then, so treating every not-claimed state as a claim
// would send "BadgeClaimed" again for each such badge.
void AchievementBadgesAggregate::CheckIfJustClaimed(AchievementBadge& badge, BadgeState previous) {
    // ClaimAvailable to Claimed, or straight to Equipped, passes; Claimed to Equipped and back
    // does not.
    if (previous != BadgeState::ClaimAvailable || !badge.IsClaimed()) return;
    _analytics.BadgeClaimed(badge.GetAchievementType());
    BadgeUnlocked({badge});
}

std::unique_ptr<AchievementBadgesAggregate> AchievementBadgesAggregateFactory::Create(
    const std::vector<AchievementType>& types, IBadgesCacheReader& badgesCacheReader, IAnalytics& analytics) {
    std::vector<std::unique_ptr<AchievementBadge>> badges;
    // One badge per entry, in the order given. A type listed twice would get two badges that both
    // forward the same update, and its analytics would be sent twice.
    for (const AchievementType type : types)
        badges.push_back(std::make_unique<AchievementBadge>(type, badgesCacheReader));
    return std::make_unique<AchievementBadgesAggregate>(std::move(badges), analytics);
}

}  // namespace karvex::achievements
