#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/achievements/core/achievement_groups.h"
#include "game/achievements/core/achievement_types.h"
#include "game/store/currency.h"

namespace karvex::campaign {
class LevelData;
}

namespace karvex::pvp {
struct MatchEndResult;
}

namespace karvex::store {
class IBuyable;
}

namespace karvex::achievements {

class IAchievementsFeatureFlag;

/// Decides when to ask the server for which achievements.
class IAchievementUpdatePolicy {
public:
    virtual ~IAchievementUpdatePolicy() = default;

    virtual Signal<std::vector<AchievementType>>& TriggerUpdate() = 0;
    /// Attaches to what exists only while a match runs.
    virtual void UpdatePolicyEvents() = 0;
};

class AchievementUpdatePolicyArray final : public Tracked, public IAchievementUpdatePolicy {
public:
    explicit AchievementUpdatePolicyArray(std::vector<std::unique_ptr<IAchievementUpdatePolicy>> policies);
    ~AchievementUpdatePolicyArray() override;

    Signal<std::vector<AchievementType>>& TriggerUpdate() override { return _triggerUpdate; }
    void UpdatePolicyEvents() override;

private:
    /// Passes a policy's list on unchanged.
    void OnUpdateTriggered(std::vector<AchievementType> list);

    Signal<std::vector<AchievementType>> _triggerUpdate;
    std::vector<std::unique_ptr<IAchievementUpdatePolicy>> _policies;
};

/// Back in the menus after a level: the single-player or the zivaz-aru group; after an arena match's result, the PvP
/// group.
class PostGamePlayedUpdatePolicy final : public Tracked, public IAchievementUpdatePolicy {
public:
    PostGamePlayedUpdatePolicy();
    ~PostGamePlayedUpdatePolicy() override;

    Signal<std::vector<AchievementType>>& TriggerUpdate() override { return _triggerUpdate; }
    void UpdatePolicyEvents() override;

private:
    void OnMenusLoaded();
    /// The zivaz-aru group after a tournament level, the single-player group after any other.
    static std::vector<AchievementType> GetAchievementsToUpdateBasedOnLevelTypePlayed(const campaign::LevelData& level);
    /// The result itself is not read: any result of an arena match may have moved the PvP achievements.
    void OnMatchResultReceived(const pvp::MatchEndResult& matchResult);

    Signal<std::vector<AchievementType>> _triggerUpdate;
};

/// Each purchase in the store while the menus are up: the purchase group.
class PurchaseUpdatePolicy final : public Tracked, public IAchievementUpdatePolicy {
public:
    PurchaseUpdatePolicy();
    ~PurchaseUpdatePolicy() override;

    Signal<std::vector<AchievementType>>& TriggerUpdate() override { return _triggerUpdate; }
    void UpdatePolicyEvents() override {}

private:
    /// Purchases count only while the menus are up.
    void OnLevelLoaded(const std::string& /*levelName*/, int /*levelNumber*/) { UnsubscribeFromStoreBuy(); }
    void OnMenusLoaded() { SubscribeToStoreBuy(); }
    void SubscribeToStoreBuy();
    void UnsubscribeFromStoreBuy();
    /// Whatever was bought and however it was paid.
    void OnItemBought(store::IBuyable& buyable, int cost, store::Currency currencyType);

    Signal<std::vector<AchievementType>> _triggerUpdate;
};

class UpdatePolicyThatNeverTriggers final : public IAchievementUpdatePolicy {
public:
    Signal<std::vector<AchievementType>>& TriggerUpdate() override { return _never; }
    void UpdatePolicyEvents() override {}

private:
    /// The policies hand out their event as a signal object that the caller subscribes to itself, so even this one
    /// must hold a signal to hand out; it is never raised, so a handler added to it is never called.
    Signal<std::vector<AchievementType>> _never;
};

/// The triggering policies while achievements are enabled, else the one that never triggers.
class UpdatePolicyFactory {
public:
    explicit UpdatePolicyFactory(IAchievementsFeatureFlag& achievementsFeatureFlag)
        : _achievementsFeatureFlag(achievementsFeatureFlag) {}

    std::unique_ptr<IAchievementUpdatePolicy> Get() const;

private:
    IAchievementsFeatureFlag& _achievementsFeatureFlag;
};

}  // namespace karvex::achievements
