/*
 * Binds the reward and milestone records to their field names and answers questions about them:
 * what a reward holds, where a progress value falls on the track, and whether a claim id is well
 * formed. The track lookups keep no state; they scan from the front on each call and rely on
 * ascending thresholds.
 */
#include "game/liveevents/model/rewards.h"

#include <algorithm>
#include <cctype>

#include "base/fields.h"

namespace karvex::liveevents {

void RewardMod::Describe(Fields& fields) {
    fields("id", id);
    fields("level", level);
}

// A map whose amounts are all 0 or less counts as no currency reward, in line with the filter in
// RetrieveGenericCurrencyRewards.
bool Reward::HasCurrencyRewards() const {
    return std::ranges::any_of(currencies, [](const auto& entry) { return entry.second > 0; });
}

// A new kind of reward has to be added here too, or a reward of that kind alone would count as
// empty. Temporary boosts count, so a reward that is not empty can still give an empty view list.
bool Reward::IsEmpty() const {
    return !HasGearRewards() && !HasModsRewards() && !HasTemporaryBoostsRewards() && !HasWeaponRewards() &&
           !HasGoldRewards() && !HasGemRewards() && !HasTokenRewards() && !HasCurrencyRewards() && !HasSpecialBullets();
}

void Reward::Describe(Fields& fields) {
    fields("gears", gears);
    fields("mods", mods);
    fields("temporaryBoosts", temporaryBoosts);
    fields("weapons", weapons);
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
    fields("currencies", currencies);
    fields("specialBullets", specialBullets);
}

MilestoneEventHubConfig::MilestoneLayout MilestoneEventHubConfig::GetStyle() const {
    return TryParseEnum<MilestoneEventHubConfig::MilestoneLayout>(layoutType, true)
        .value_or(MilestoneEventHubConfig::MilestoneLayout::MultipleRewards);
}

void MilestoneEventHubConfig::Describe(Fields& fields) {
    fields("layoutType", layoutType);
}

void Milestone::Describe(Fields& fields) {
    fields("reward", reward).OmitNull();
    fields("premiumReward", premiumReward).OmitNull();
    fields("eventHubConfig", eventHubConfig).OmitNull();
    fields("pointsToReach", pointsToReach);
    fields("claimableId", claimableId);
    fields("premiumClaimableId", premiumClaimableId);
    fields("claimed", claimed);
    fields("premiumClaimed", premiumClaimed);
}

const Milestone* MilestoneInfo::GetCurrentMilestone(std::int64_t progress) const {
    if (milestones.empty()) return nullptr;
    for (const Milestone& milestone : milestones) {
        // Reaching a threshold exactly completes it, as in IsMilestoneCompleted. With thresholds
        // 100 and 200, progress 100 gives the second milestone. The returned pointer aims into the
        // vector and is valid only until that changes.
        if (milestone.pointsToReach > progress) return &milestone;
    }
    return &milestones.back();
}

int MilestoneInfo::GetCurrentMilestoneNumber(std::int64_t progress) const {
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        // The same comparison as in GetCurrentMilestone keeps number and pointer in step: with 100
        // and 200, progress 99 gives 1, and both 100 and 250 give 2.
        if (milestones[i].pointsToReach > progress) return static_cast<int>(i) + 1;
    }
    return static_cast<int>(milestones.size());
}

void MilestoneInfo::Describe(Fields& fields) {
    fields("milestones", milestones);
    fields("hasMilestones", hasMilestones);
}

bool MilestoneExtensions::IsValidClaimableId(std::string_view id) {
    constexpr std::size_t length = 36;
    // The length check comes first so that the loop can index freely. The empty id needs its own
    // test, since zeros are hex digits and would pass the loop.
    if (id.size() != length || id == EmptyId) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // std::isxdigit is undefined for negative values, which a plain char can hold for
        // non-ASCII bytes, hence the cast.
        if (hyphen ? id[i] != '-' : !std::isxdigit(static_cast<unsigned char>(id[i]))) return false;
    }
    return true;
}

}  // namespace karvex::liveevents
