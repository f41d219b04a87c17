#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/ordered_map.h"
#include "game/weapons/model/special_bullets_config.h"

namespace karvex {
class Fields;
}

namespace karvex::liveevents {

/// A weapon mod granted by an event, at a level.
struct RewardMod {
    std::string id;
    int level = 0;

    void Describe(Fields& fields);
};

/// So many special bullets of one kind: the special bullets configuration's record of an id and an amount.
using RewardBullets = weapons::SpecialBulletsConfig::CardConfigs::BulletInfos;

/// What a milestone, a leaderboard position or a tug-of-war step grants.
struct Reward {
    /// The mod record is written at namespace level, since the hub's views and the squad-wars collector name it
    /// without the reward, and the reward records' header declares it ahead, which a nested type cannot be;
    /// `Reward::Mod` is the same type.
    using Mod = RewardMod;

    std::vector<std::string> gears;
    std::vector<Mod> mods;
    std::vector<std::string> temporaryBoosts;
    std::vector<std::string> weapons;
    std::int64_t gold = 0;
    int gems = 0;
    int tokens = 0;
    OrderedMap<std::string, int> currencies;
    std::vector<RewardBullets> specialBullets;

    bool HasGearRewards() const { return !gears.empty(); }
    bool HasModsRewards() const { return !mods.empty(); }
    bool HasTemporaryBoostsRewards() const { return !temporaryBoosts.empty(); }
    bool HasWeaponRewards() const { return !weapons.empty(); }
    bool HasGoldRewards() const { return gold > 0; }
    bool HasGemRewards() const { return gems > 0; }
    bool HasTokenRewards() const { return tokens > 0; }
    bool HasCurrencyRewards() const;
    bool HasSpecialBullets() const { return !specialBullets.empty(); }
    bool IsEmpty() const;

    void Describe(Fields& fields);
};

/// How the hub draws one milestone.
struct MilestoneEventHubConfig {
    KARVEX_ENUM(MilestoneLayout, MultipleRewards, PremiumRewards, SpecialReward, CrowReward, WinterReward);

    std::string layoutType;

    /// MultipleRewards when the text names no layout.
    MilestoneLayout GetStyle() const;
    void Describe(Fields& fields);
};

/// One points threshold of an event's track, with a free and a premium reward.
struct Milestone {
    std::optional<Reward> reward;
    std::optional<Reward> premiumReward;
    std::optional<MilestoneEventHubConfig> eventHubConfig;
    std::int64_t pointsToReach = 0;
    std::string claimableId;
    std::string premiumClaimableId;
    bool claimed = false;
    bool premiumClaimed = false;

    void Describe(Fields& fields);
};

/// The track of an event, in ascending order of thresholds.
struct MilestoneInfo {
    /// The milestone and its hub record are written at namespace level, since the views and the handlers name them
    /// on their own and the event screen's header declares the milestone ahead, which a nested type cannot be; these
    /// are the same types under the track's names.
    using Milestone = liveevents::Milestone;
    using EventHubConfig = MilestoneEventHubConfig;

    std::vector<Milestone> milestones;
    bool hasMilestones = false;

    /// The first milestone not reached yet, the last one when all are; null for an empty track.
    const Milestone* GetCurrentMilestone(std::int64_t progress) const;
    /// 1-based; the count when all are reached; 0 for an empty track.
    int GetCurrentMilestoneNumber(std::int64_t progress) const;
    static bool IsMilestoneCompleted(std::int64_t progress, const Milestone& milestone) {
        return progress >= milestone.pointsToReach;
    }
    static float GetMilestoneProgress(std::int64_t progress, const Milestone& milestone) {
        return static_cast<float>(progress) / static_cast<float>(milestone.pointsToReach);
    }

    void Describe(Fields& fields);
};

/// The claim ids of milestones and results.
struct MilestoneExtensions {
    /// Stands for "nothing to claim"; the event's `emptyUUID` is this text.
    static constexpr std::string_view EmptyId = "00000000-0000-0000-0000-000000000000";

    /// Present, not the empty id, and a hyphenated 8-4-4-4-12 GUID without braces. The two milestone checks use it;
    /// the leaderboard's result, which has a claim id of its own, is checked with it directly.
    static bool IsValidClaimableId(std::string_view id);
    static bool IsClaimableIdValid(const Milestone* milestone) {
        return milestone && IsValidClaimableId(milestone->claimableId);
    }
    static bool IsPremiumClaimableIdValid(const Milestone* milestone) {
        return milestone && IsValidClaimableId(milestone->premiumClaimableId);
    }
};

}  // namespace karvex::liveevents
