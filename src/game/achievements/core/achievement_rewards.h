/*
 * Answers which rewards an achievement's steps earn, and gives access to the player's funds and
 * campaign progress. AchievementRewards starts with a retriever that answers none;
 * RequestInformation asks the server, and a successful answer replaces that retriever with one
 * holding the tiers and rewards. Lookups go from type to tier, from tier to a list of rewards, and
 * from there to the entry of the step. Until InformationAvailable has been raised, an answer of
 * none does not mean that there is no reward.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "game/achievements/core/achievement_types.h"
#include "game/achievements/core/feature_flag.h"
#include "game/achievements/dataaccess/achievements_handler.h"
#include "game/metagame/records/rewards.h"

namespace karvex::profile {
class RegionList;
}

namespace karvex::achievements {

/// The rewards of each tier's steps. Every question may answer none.
class IRewardsRetrieverProxy {
public:
    virtual ~IRewardsRetrieverProxy() = default;

    // The list stays with the retriever; the caller must not free it or keep the pointer beyond
    // the retriever's life.
    virtual const std::vector<metagame::CurrencyReward>* GetRewardsForTier(const AchievementRarity& tier) const = 0;
    virtual const std::vector<metagame::CurrencyReward>* GetRewardsForAchievement(AchievementType type) const = 0;
    virtual std::optional<metagame::CurrencyReward> GetRewardsForAchievementStep(AchievementType type,
                                                                                 int step) const = 0;
    /// The same question by step identifier.
    virtual std::optional<metagame::CurrencyReward> GetRewardsForAchievementStep(StepIdentifier stepId) const = 0;
    virtual const AchievementRarity* GetAchievementTier(AchievementType achievementType) const = 0;
};

// Lets AchievementRewards forward each question without testing for null before the fetch has
// succeeded.
class NullRewardsRetriever final : public IRewardsRetrieverProxy {
public:
    const std::vector<metagame::CurrencyReward>* GetRewardsForTier(const AchievementRarity&) const override {
        return nullptr;
    }
    const std::vector<metagame::CurrencyReward>* GetRewardsForAchievement(AchievementType) const override {
        return nullptr;
    }
    std::optional<metagame::CurrencyReward> GetRewardsForAchievementStep(AchievementType, int) const override {
        return std::nullopt;
    }
    std::optional<metagame::CurrencyReward> GetRewardsForAchievementStep(StepIdentifier) const override {
        return std::nullopt;
    }
    const AchievementRarity* GetAchievementTier(AchievementType) const override { return nullptr; }
};

class CachedRewardsRetriever final : public IRewardsRetrieverProxy {
public:
    CachedRewardsRetriever(RewardsByTier rewardsByTier, AchievementTiers achievementTiers)
        : _rewardsByTier(std::move(rewardsByTier)), _achievementTiers(std::move(achievementTiers)) {}

    const std::vector<metagame::CurrencyReward>* GetRewardsForTier(const AchievementRarity& tier) const override;
    // Null when the type has no tier, or when the tier has no entry among the rewards.
    const std::vector<metagame::CurrencyReward>* GetRewardsForAchievement(AchievementType type) const override;
    /// None past the tier's list.
    std::optional<metagame::CurrencyReward> GetRewardsForAchievementStep(AchievementType type, int step) const override;
    // Step numbers count from zero: with a list of three rewards, steps 0 to 2 get an answer,
    // while 3 and -1 get none.
    std::optional<metagame::CurrencyReward> GetRewardsForAchievementStep(StepIdentifier stepId) const override {
        return GetRewardsForAchievementStep(stepId.Type, stepId.StepNumber);
    }
    const AchievementRarity* GetAchievementTier(AchievementType achievementType) const override {
        return _achievementTiers.GetTierForAchievement(achievementType);
    }

private:
    RewardsByTier _rewardsByTier;
    AchievementTiers _achievementTiers;
};

/// The server's tiers and step rewards, fetched once a run when first asked for.
class AchievementRewards final : public Tracked, public IRewardsRetrieverProxy {
public:
    explicit AchievementRewards(IAchievementsHandler& handler);

    // Subscribe before calling RequestInformation, for either signal may be raised before that
    // call returns: this one when the answer is already known, the failure when offline.
    Signal<> InformationAvailable;
    Signal<> InformationFetchFailed;

    /// At once when known; one request at a time otherwise.
    void RequestInformation();

    const std::vector<metagame::CurrencyReward>* GetRewardsForTier(const AchievementRarity& tier) const override {
        return _rewardsProxy->GetRewardsForTier(tier);
    }
    const std::vector<metagame::CurrencyReward>* GetRewardsForAchievement(AchievementType type) const override {
        return _rewardsProxy->GetRewardsForAchievement(type);
    }
    std::optional<metagame::CurrencyReward> GetRewardsForAchievementStep(AchievementType type,
                                                                         int step) const override {
        return _rewardsProxy->GetRewardsForAchievementStep(type, step);
    }
    std::optional<metagame::CurrencyReward> GetRewardsForAchievementStep(StepIdentifier stepId) const override {
        return _rewardsProxy->GetRewardsForAchievementStep(stepId);
    }
    const AchievementRarity* GetAchievementTier(AchievementType achievementType) const override {
        return _rewardsProxy->GetAchievementTier(achievementType);
    }

private:
    // Installs the new retriever before it raises InformationAvailable, so listeners can ask for
    // rewards at once.
    void InfoFetchSuccess(const IAchievementsHandler::AchievementsTiersAndRewardsResponse& response);
    void InfoFetchFailed();

    IAchievementsHandler& _handler;
    // True from just before the request until its answer; calls in between start no second request
    // and learn the outcome from the signals.
    bool _fetching = false;
    bool _available = false;
    // Replaced on success alone, so after a failed fetch the questions still get none and
    // RequestInformation may be called again.
    std::unique_ptr<IRewardsRetrieverProxy> _rewardsProxy = std::make_unique<NullRewardsRetriever>();
};

/// Pays a collected step into the player's profile.
class IPlayerFunds {
public:
    virtual ~IPlayerFunds() = default;

    virtual void AddGold(std::int64_t gold) = 0;
    virtual void AddGems(int gems) = 0;
    virtual void AddTokens(int tokens) = 0;
};

// Each call adds to the balance in the current user's profile and then asks for a save. Gold goes
// to the soft currency, gems to the hard currency and tokens to the PvP currency.
class PlayerFundsWrapper final : public IPlayerFunds {
public:
    void AddGold(std::int64_t gold) override;
    void AddGems(int gems) override;
    void AddTokens(int tokens) override;
};

/// How far the campaign of the given region list has come.
class PlayerRegionProgressWrapper final : public IPlayerRegionProgress {
public:
    explicit PlayerRegionProgressWrapper(profile::RegionList& regionList);
    ~PlayerRegionProgressWrapper() override;

    /// Read at each call.
    int TopRegion() const override;

private:
    // TopRegion answers with the tier of this list's top region, or 1 while the list has none.
    Ref<profile::RegionList> _regionList;
};

}  // namespace karvex::achievements
