/*
 * Turns one reward group of a box into what the player reads: a text and a chance for each tier.
 * Weapons, gear, patterns and decals are shown as a count, other kinds as a range of amounts
 * scaled by the store's multiplier. Tickets take their chances from the box's reward table instead
 * of from the group.
 */
#include "game/economy/lootboxes/loot_box_reward_group_info.h"

#include <cstdint>

#include "base/format.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/economy/lootboxes/loot_box_utils.h"
#include "game/store/multipliers.h"

namespace karvex::economy {
namespace {

using U = LootBoxUtils;

// Types missing here, such as tokens and generic currencies, are shown as a range.
bool IsCountedItem(const std::string& type) {
    return type == U::WeaponItemType || type == U::GearItemType || type == U::PatternItemType ||
           type == U::DecalItemType;
}

}  // namespace

std::vector<std::string> LootBoxRewardGroupInfoData::GetMinMaxFormatted() const {
    std::vector<std::string> texts;
    const std::string& type = _rewardGroupInfo.itemType.type;
    for (std::size_t i = 0; i < _rewardGroupInfo.groupInfo.minMax.size(); ++i) {
        const LootBoxMinMax& tier = _rewardGroupInfo.groupInfo.minMax[i];
        if (IsCountedItem(type)) {
            const auto name = i == 0 ? LootBoxUtils::GetSingularLocalizedName(_rewardGroupInfo.itemType)
                                     : LootBoxUtils::GetPluralLocalizedName(_rewardGroupInfo.itemType);
            // A counted tier shows its minimum alone; the maximum is not read.
            texts.push_back(Format("{0} {1}", tier.min, name.value_or("")));
            continue;
        }
        const float multiplier = GetMultiplier();
        const auto scaled = [multiplier](std::int64_t value) {
            // The cast drops the fraction: with a multiplier of 1.5, an amount of 5 becomes 7.5
            // and is shown as 7.
            return static_cast<std::int64_t>(static_cast<float>(value) * multiplier);
        };
        texts.push_back(core::FormattedString(scaled(tier.min)) + " - " + core::FormattedString(scaled(tier.max)) +
                        " " + LootBoxUtils::GetGroupName(_rewardGroupInfo.itemType));
    }
    return texts;
}

std::vector<float> LootBoxRewardGroupInfoData::GetPercentages() const {
    // A ticket's chances come one for each table entry of the same subtype, in table order, and
    // the list is empty when none matches.
    if (!LootBoxUtils::IsTicket(_rewardGroupInfo.itemType.subType)) return _rewardGroupInfo.groupInfo.percentages;
    std::vector<float> chances;
    for (const RewardTable& entry : _rewardTableInstances) {
        if (entry.itemType && entry.itemType->subType == _rewardGroupInfo.itemType.subType)
            chances.push_back(entry.truePercentage);
    }
    return chances;
}

// Only gold and gems are scaled; 1 leaves the other amounts as the server sent them.
float LootBoxRewardGroupInfoData::GetMultiplier() const {
    if (_rewardGroupInfo.itemType.type == LootBoxUtils::GoldItemType)
        return App::IapSoftCurrencyMultiplier().GetMultiplier();
    if (_rewardGroupInfo.itemType.type == LootBoxUtils::GemsItemType)
        return App::UiHardCurrencyMultiplier().GetMultiplier();
    return 1;
}

}  // namespace karvex::economy
