#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "engine/widgets/sprite.h"
#include "game/economy/lootboxes/loot_box_records.h"
#include "game/economy/lootboxes/loot_box_reward_group_info.h"

namespace karvex::ui {
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::economy {

class ApplyAndDeliverClaimableReceiptRewards;

/// What a loot box can give, as the player reads it.
struct LootBoxUtils {
    static constexpr const char* WeaponItemType = "weapon";
    static constexpr const char* GearItemType = "gear";
    static constexpr const char* GoldItemType = "gold";
    static constexpr const char* GemsItemType = "gems";
    static constexpr const char* TokenItemType = "token";
    static constexpr const char* GenericCurrencyItemType = "generic-currency";
    static constexpr const char* PatternItemType = "pattern";
    static constexpr const char* DecalItemType = "decal";
    static constexpr const char* SpecialBulletType = "specialBullet";
    static const std::set<std::string>& TicketNames();
    /// The group icons in the bundle "loot-box".
    static constexpr const char* WeaponTypeIcon = "weaponTypeIcon";
    static constexpr const char* GearTypeIcon = "gearTypeIcon";
    static constexpr const char* ShardsTypeIcon = "shardsTypeIcon";
    static constexpr const char* PatternGroupIcon = "loot-box-pattern-group-icon";
    static constexpr const char* DecalGroupIcon = "loot-box-decal-group-icon";
    static constexpr const char* SpecialBulletGroupIcon = "loot-box-special-bullet-group-icon";

    /// One group for each kind; tickets keep one each.
    static std::vector<RewardGroupInfo> FilterGroupInfos(const LootBox& lootBox);
    /// By type, in text order; equal types keep their order.
    static std::vector<RewardGroupInfo> SortRewardGroupInfos(std::vector<RewardGroupInfo> groups);

    /// The key of the group's name; empty for a kind that has none.
    static std::string GetGroupNameKey(const LootBoxItemType& itemType);
    static std::string GetGroupName(const LootBoxItemType& itemType);
    static std::optional<std::string> GetItemName(const LootBoxItemType& itemType, const std::string& itemID);
    static std::optional<std::string> GetSingularLocalizedName(const LootBoxItemType& itemType);
    static std::optional<std::string> GetPluralLocalizedName(const LootBoxItemType& itemType);
    static bool IsGenericCurrencyShard(const RewardGroupInfo& group);
    static bool IsTicket(const std::string& subType) { return TicketNames().contains(subType); }
    /// The kinds whose picture a store card draws itself.
    static bool IsItemIncluded(const LootBoxItemType& itemType);
    /// As the player sees it.
    static std::array<std::int64_t, 2> CalculateMinMax(const LootBoxItemType& itemType, const LootBoxMinMax& minMax);
    static std::optional<std::vector<float>> CalculateGenericCurrencyPercentage(const LootBox& lootBox);
    static OrderedMap<std::string, std::vector<std::pair<LootBoxMinMax, float>>> ShardsPercentageInfo(
        const LootBox& lootBox);

    /// The picture of one reward: a currency's own thumbnail, or the item's picture as the box bundles give it, as a
    /// sprite for the reason the bundle provider gives. The currency thumbnails come from the one currency provider
    /// that these helpers keep, so that its table is loaded once.
    static Sprite GetItemTexture(const std::string& itemID, const LootBoxItemType& itemType);
    /// The picture of a kind of reward: a currency's, or one from the box bundle.
    static Sprite GetGroupTexture(const LootBoxItemType& itemType);
    /// No reward is a jackpot yet.
    static OrderedMap<std::string, bool> GetJackpotRewardInfo() { return {}; }
    /// Shows what a box gave on the rewards screen, over a picture of the box bundle.
    static std::unique_ptr<ApplyAndDeliverClaimableReceiptRewards> CreateApplyAndDeliverClaimableReceiptRewards(
        ui::WindowFactory& windowFactory, ui::PopupFactory& popupFactory);
};

}  // namespace karvex::economy
