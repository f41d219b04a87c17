#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "game/achievements/core/achievement_types.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/records/rewards.h"

namespace karvex::achievements {

class AchievementTiers;

/// The step rewards of each tier, keyed by the tier itself; the four tiers are shared constants that outlive every
/// map of them, so the map holds references to them and orders them as the tiers order.
using RewardsByTier = std::map<std::reference_wrapper<const AchievementRarity>, std::vector<metagame::CurrencyReward>,
                               std::less<AchievementRarity>>;

/// The tier lists of the server, by type number.
struct AchievementTiersSerialized {
    std::vector<int> copperAchievements;
    std::vector<int> silverAchievements;
    std::vector<int> goldAchievements;
    std::vector<int> diamondAchievements;

    /// A type listed twice keeps its first tier.
    AchievementTiers ToAchievementTiers() const;
    void Describe(Fields& fields);

private:
    /// The types of one list, each with the tier unless it has one already; numbers of no type are left out.
    static void AddToDictionary(std::map<AchievementType, const AchievementRarity*>& tiers,
                                const std::vector<int>& types, const AchievementRarity& rarity);
};

/// The game server's view of the achievements.
///
/// The answer records are nested here rather than in AchievementsHandler because the operations below take them; the
/// handler inherits them, so AchievementsHandler::GetAchievementsResponse names the same record.
class IAchievementsHandler {
public:
    struct PlayerAchievementStepStatus {
        int stepNumber = 0;
        /// 0 to 1.
        float progress = 0;
        int stepStatus = 0;

        /// Named with a verb because a member called StepStatus would hide the enumeration of that name in this record.
        StepStatus GetStepStatus() const { return static_cast<StepStatus>(stepStatus); }
        void Describe(Fields& fields);
    };

    struct PlayerAchievementStatus {
        std::vector<PlayerAchievementStepStatus> steps;
        bool badgeClaimAvailable = false;
        bool badgeClaimed = false;
        bool isBadgeEquipped = false;

        void Describe(Fields& fields);
    };

    /// Entry i of a tier is the reward of step i of every achievement of that tier.
    struct AchievementsRewardsSerialized {
        OrderedMap<std::string, std::vector<metagame::CurrencyReward>> rewardsByTier;

        void Describe(Fields& fields);
    };

    struct GetAchievementsResponse : metagame::BasePayloadResponse {
        /// By type number written in decimal.
        OrderedMap<std::string, PlayerAchievementStatus> achievements;

        /// The keys that are known types, in the answer's order.
        std::vector<AchievementType> Keys() const;
        /// Null when the answer does not list the type.
        const PlayerAchievementStatus* GetStatus(AchievementType type) const;
        const PlayerAchievementStatus* GetAchievementStatus(AchievementType type) const { return GetStatus(type); }
        /// For a type that the answer does not list: no steps, and every flag false. The four readers by type below
        /// have no caller yet: the synchroniser merges each listed status whole.
        std::vector<PlayerAchievementStepStatus> GetStepsStatus(AchievementType type) const;
        bool BadgeClaimAvailable(AchievementType type) const;
        bool BadgeClaimed(AchievementType type) const;
        bool IsBadgeEquipped(AchievementType type) const;
        void Describe(Fields& fields);
    };
    struct CollectAchievementResponse : metagame::BasePayloadResponse {
        PlayerAchievementStatus achievementStatus;
        metagame::CurrencyReward prize;
        void Describe(Fields& fields);
    };
    struct EquipBadgeResponse : metagame::BasePayloadResponse {
        int previouslyEquippedBadge = -1;
        bool HadPreviousBadge() const { return previouslyEquippedBadge != -1; }
        AchievementType GetPreviouslyEquippedBadge() const {
            return static_cast<AchievementType>(previouslyEquippedBadge);
        }
        void Describe(Fields& fields);
    };
    struct FeatureFlagResponse : metagame::BasePayloadResponse {
        bool enabled = false;
        void Describe(Fields& fields);
    };
    struct AchievementsTiersAndRewardsResponse : metagame::BasePayloadResponse {
        AchievementTiersSerialized achievementTiers;
        AchievementsRewardsSerialized achievementsRewards;

        /// Only the keys that name a tier exactly.
        RewardsByTier GetRewardsByTier() const;
        void Describe(Fields& fields);
    };

    virtual ~IAchievementsHandler() = default;

    /// `callbackFailed` is never called: a refused collect calls nothing.
    virtual void CollectStepRewards(AchievementType achievement, int step,
                                    std::function<void(const CollectAchievementResponse&)> callbackOk,
                                    std::function<void()> callbackFailed) = 0;
    virtual void CollectBadge(AchievementType type, std::function<void(bool)> complete) = 0;
    /// Given the previously equipped type, None for none; only after a success.
    virtual void EquipBadge(AchievementType type, std::function<void(AchievementType)> complete) = 0;
    virtual void UnequipBadge(AchievementType type, std::function<void(bool)> complete) = 0;
    virtual void GetAchievements(const std::vector<AchievementType>& achievementsToGet,
                                 std::function<void(const GetAchievementsResponse&)> success,
                                 std::function<void()> fail) = 0;
    virtual void GetAchievementsTiersAndRewards(std::function<void(const AchievementsTiersAndRewardsResponse&)> success,
                                                std::function<void()> fail) = 0;
    /// False when refused or failed.
    virtual void CheckFeatureFlag(std::function<void(bool)> result) = 0;
};

/// The actions of the game server's "achievementsHandler", all queued. Its communication (`socketHandler`) and route
/// builder (`routesBuilder`) are the two fields of its sending base.
class AchievementsHandler final : public IAchievementsHandler {
public:
    static constexpr std::string_view handlerName = "achievementsHandler";
    static constexpr std::string_view update = "updateAchievements";
    static constexpr std::string_view collectStepRewards = "collectStepRewards";
    static constexpr std::string_view collectBadge = "collectBadge";
    static constexpr std::string_view equipBadge = "equipBadge";
    static constexpr std::string_view unequipBadge = "unequipBadge";
    static constexpr std::string_view achievementsRewardsAndTiers = "getAchievementsTiersAndRewards";
    static constexpr std::string_view checkFeatureFlag = "getFeatureFlag";

    explicit AchievementsHandler(metagame::IMetagameCommunication& communication);

    void CollectStepRewards(AchievementType achievement, int step,
                            std::function<void(const CollectAchievementResponse&)> callbackOk,
                            std::function<void()> callbackFailed) override;
    void CollectBadge(AchievementType type, std::function<void(bool)> complete) override;
    void EquipBadge(AchievementType type, std::function<void(AchievementType)> complete) override;
    void UnequipBadge(AchievementType type, std::function<void(bool)> complete) override;
    void GetAchievements(const std::vector<AchievementType>& achievementsToGet,
                         std::function<void(const GetAchievementsResponse&)> success,
                         std::function<void()> fail) override;
    void GetAchievementsTiersAndRewards(std::function<void(const AchievementsTiersAndRewardsResponse&)> success,
                                        std::function<void()> fail) override;
    void CheckFeatureFlag(std::function<void(bool)> result) override;

private:
    /// {"achievementTypes": [type numbers]}, in the caller's order.
    static JsonValue AchievementListPayload(const std::vector<AchievementType>& achievements);
    /// {"achievementType": type number}.
    static JsonValue AchievementTypePayload(AchievementType type);
    /// {"achievement": type number, "step": step number}.
    static JsonValue AchievementStepIdPayload(AchievementType achievement, int step);

    Ref<metagame::IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routesBuilder{metagame::ServerNames::Metagame, handlerName};
};

/// The tier that the server gives each achievement.
class AchievementTiers {
public:
    AchievementTiers() = default;
    /// The tiers are the four shared constants, which outlive every map of them.
    explicit AchievementTiers(std::map<AchievementType, const AchievementRarity*> tierByType)
        : _tierByType(std::move(tierByType)) {}

    /// Null when the type has no tier.
    const AchievementRarity* GetTierForAchievement(AchievementType type) const;

private:
    std::map<AchievementType, const AchievementRarity*> _tierByType;
};

}  // namespace karvex::achievements
