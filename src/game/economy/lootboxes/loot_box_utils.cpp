/*
 * Works out what is shown for a loot box's rewards: groups merged and sorted by type, localized
 * names, amounts, chances and pictures. Most helpers branch on the item type's string; generic
 * currency also needs the subtype, which tells tickets from shards. Names come from localization,
 * the inventory and the gear and bullet managers, pictures from the currency provider or the loot
 * box service's bundle provider, so the app's services must be up before these are called. The
 * last function builds the object through which the store controller presents claimed rewards.
 */
#include "game/economy/lootboxes/loot_box_utils.h"

#include <algorithm>
#include <cmath>

#include "base/format.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/lootboxes/loot_box_bundles.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/rewards/screen/apply_and_deliver_claimable_receipt_rewards.h"
#include "game/economy/rewards/screen/rewards_screen_popup_view.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {
namespace {

using localization::Localization;

/// The currency thumbnails' provider of every loot-box helper; it keeps its table once loaded, and loads it again
/// should that table go.
const CurrencyBundleProvider& CurrencyProvider() {
    static const CurrencyBundleProvider provider;
    return provider;
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference can be held.
const std::set<std::string>& LootBoxUtils::TicketNames() {
    static const std::set<std::string> names{"alphaCurrency", "bravoCurrency", "charlieCurrency"};
    return names;
}

// Gives one group per item type, except that each ticket leaves the generic currency and becomes a
// group of its own, keyed by its subtype. Two weapon groups, one alphaCurrency group and two shard
// groups come out as three: weapons, shards and alphaCurrency.
std::vector<RewardGroupInfo> LootBoxUtils::FilterGroupInfos(const LootBox& lootBox) {
    OrderedMap<std::string, std::vector<RewardGroupInfo>> byType;
    for (const RewardGroupInfo& group : lootBox.rewardGroupInfos) byType[group.itemType.type].push_back(group);
    if (const auto generic = byType.find(GenericCurrencyItemType); generic != byType.end()) {
        // A copy, because the loop adds ticket entries to the map it came from, which may move the
        // stored vector. For the same reason the shards are written back by key and not through
        // the iterator.
        const std::vector<RewardGroupInfo> copy = generic->second;
        std::vector<RewardGroupInfo> shards;
        for (const RewardGroupInfo& group : copy) {
            if (!IsTicket(group.itemType.subType)) {
                shards.push_back(group);
            } else if (!byType.contains(group.itemType.subType)) {
                // The first group of a ticket stands for it; a later one with the same subtype
                // adds nothing.
                byType[group.itemType.subType] = {group};
            }
        }
        byType[GenericCurrencyItemType] = shards;
    }
    std::vector<RewardGroupInfo> merged;
    for (const auto& [type, groups] : byType) {
        // Generic currency that held only tickets is left with an empty list, and front() on an
        // empty vector is undefined.
        if (groups.empty()) continue;
        // The merged group carries the type and subtype of its first member, so shards of several
        // subtypes go under the first one's. Ranges and percentages are appended in the same group
        // order: percentages {60, 30} and {10} become {60, 30, 10}, with the ranges following the
        // same sequence.
        RewardGroupInfo group{groups.front().itemType, {}};
        for (const RewardGroupInfo& each : groups) {
            group.groupInfo.minMax.insert(group.groupInfo.minMax.end(), each.groupInfo.minMax.begin(),
                                          each.groupInfo.minMax.end());
            group.groupInfo.percentages.insert(group.groupInfo.percentages.end(), each.groupInfo.percentages.begin(),
                                               each.groupInfo.percentages.end());
        }
        merged.push_back(std::move(group));
    }
    return merged;
}

std::vector<RewardGroupInfo> LootBoxUtils::SortRewardGroupInfos(std::vector<RewardGroupInfo> groups) {
    // Stable, because the shards and the tickets that FilterGroupInfos splits still share one type
    // string; they keep the order in which they came.
    std::ranges::stable_sort(groups, {}, [](const RewardGroupInfo& group) { return group.itemType.type; });
    return groups;
}

// Tickets use their own subtype as the key, while all shards share one. A type that is not listed
// gives an empty key, which GetGroupName turns into an empty name without a lookup.
std::string LootBoxUtils::GetGroupNameKey(const LootBoxItemType& itemType) {
    const std::string& type = itemType.type;
    if (type == WeaponItemType) return "Weapon";
    if (type == GearItemType) return "GearButton";
    if (type == PatternItemType) return "Patterns";
    if (type == DecalItemType) return "Decals";
    if (type == SpecialBulletType) return "SpecialBullets";
    if (type == GoldItemType) return "SoftCurrencyName";
    if (type == GemsItemType) return "HardCurrencyName";
    if (type == TokenItemType) return "PvPCurrencyName";
    if (type == GenericCurrencyItemType) return IsTicket(itemType.subType) ? itemType.subType : "Shards";
    return {};
}

std::string LootBoxUtils::GetGroupName(const LootBoxItemType& itemType) {
    const std::string key = GetGroupNameKey(itemType);
    return key.empty() ? std::string() : Localization::Get(key);
}

// Tells two misses apart: an empty string means a known type whose id was not found, nullopt a
// type that is not handled here. For the currencies the id is ignored, and generic currency is
// named by its subtype, so a shard gets its own name here but the shared one in GetGroupName.
std::optional<std::string> LootBoxUtils::GetItemName(const LootBoxItemType& itemType, const std::string& itemID) {
    const std::string& type = itemType.type;
    if (type == WeaponItemType) {
        const Ref<core::ItemData> weapon = App::User().Inventory().FindUniqueId(itemID);
        return weapon ? weapon->Title() : std::string();
    }
    if (type == GearItemType) {
        const Ref<gear::GearData> gear = App::GearManager().GetGearFromId(itemID);
        return gear ? gear->Title() : std::string();
    }
    if (type == PatternItemType) {
        const Ref<gear::PatternData> pattern = App::GearManager().GetPatternById(itemID);
        return pattern ? pattern->Title() : std::string();
    }
    if (type == DecalItemType) {
        const Ref<gear::DecalData> decal = App::GearManager().GetDecalById(itemID);
        return decal ? decal->Title() : std::string();
    }
    if (type == SpecialBulletType) {
        const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(itemID);
        return bullet ? bullet->Title() : std::string();
    }
    if (type == GoldItemType) return Localization::Get("SoftCurrencyName");
    if (type == GemsItemType) return Localization::Get("HardCurrencyName");
    if (type == TokenItemType) return Localization::Get("PvPCurrencyName");
    if (type == GenericCurrencyItemType) return Localization::Get(itemType.subType);
    return std::nullopt;
}

// Covers the item types only; the currencies give nullopt, as unknown types do.
std::optional<std::string> LootBoxUtils::GetSingularLocalizedName(const LootBoxItemType& itemType) {
    const std::string& type = itemType.type;
    if (type == WeaponItemType) return Localization::Get("Weapon");
    if (type == GearItemType) return Localization::Get("GearButton");
    if (type == PatternItemType) return Localization::Get("Patterns");
    if (type == DecalItemType) return Localization::Get("Decals");
    if (type == SpecialBulletType) return Localization::Get("SpecialBullets");
    return std::nullopt;
}

// Only weapons and gear have a separate plural text. The rest take the singular's result,
// including its nullopt for currencies.
std::optional<std::string> LootBoxUtils::GetPluralLocalizedName(const LootBoxItemType& itemType) {
    const std::string& type = itemType.type;
    if (type == WeaponItemType) return Localization::Get("WeaponNamePlural");
    if (type == GearItemType) return Localization::Get("GearsFirstIntroTitle");
    return GetSingularLocalizedName(itemType);
}

// Looks at the subtype alone, so the caller must first check that the type is generic currency: a
// weapon group whose subtype is no ticket would also give true.
bool LootBoxUtils::IsGenericCurrencyShard(const RewardGroupInfo& group) {
    return !IsTicket(group.itemType.subType);
}

// True for the currency types, false for single items such as weapons or decals and for unknown
// types.
bool LootBoxUtils::IsItemIncluded(const LootBoxItemType& itemType) {
    const std::string& type = itemType.type;
    return type == GenericCurrencyItemType || type == TokenItemType || type == GoldItemType || type == GemsItemType;
}

// Gems and gold are turned into displayed amounts by the app's multipliers, each end of the range
// on its own. Other types pass unchanged: tokens from 5 to 10 give {5, 10}.
std::array<std::int64_t, 2> LootBoxUtils::CalculateMinMax(const LootBoxItemType& itemType,
                                                          const LootBoxMinMax& minMax) {
    if (itemType.type == GemsItemType) {
        return {App::UiHardCurrencyMultiplier().GetDisplayValue(minMax.min),
                App::UiHardCurrencyMultiplier().GetDisplayValue(minMax.max)};
    }
    if (itemType.type == GoldItemType) {
        const store::IapSoftCurrencyMultiplier& multiplier = App::IapSoftCurrencyMultiplier();
        return {multiplier.GetMultipliedValue(minMax.min), multiplier.GetMultipliedValue(minMax.max)};
    }
    return {minMax.min, minMax.max};
}

// Takes the first shard group and stops. With alphaCurrency at {10}, then shards at {30} and {20},
// the result is {30}. The nullopt means that the box has no shard group, which differs from a
// group with an empty list.
std::optional<std::vector<float>> LootBoxUtils::CalculateGenericCurrencyPercentage(const LootBox& lootBox) {
    for (const RewardGroupInfo& group : lootBox.rewardGroupInfos) {
        if (group.itemType.type == GenericCurrencyItemType && IsGenericCurrencyShard(group)) {
            return group.groupInfo.percentages;
        }
    }
    return std::nullopt;
}

OrderedMap<std::string, std::vector<std::pair<LootBoxMinMax, float>>> LootBoxUtils::ShardsPercentageInfo(
    const LootBox& lootBox) {
    OrderedMap<std::string, std::vector<std::pair<LootBoxMinMax, float>>> shards;
    for (const RewardTable& entry : lootBox.rewardTableInstances) {
        // The item type is optional in a table entry, so its presence is tested before it is read.
        if (!entry.itemType || entry.itemType->type != GenericCurrencyItemType || IsTicket(entry.itemType->subType)) {
            continue;
        }
        // The first entry of a subtype wins, so each list in the result holds exactly one pair. An
        // entry without a range still counts, with a default range beside its percentage.
        if (shards.contains(entry.itemType->subType)) continue;
        shards[entry.itemType->subType] = {{entry.minMax.value_or(LootBoxMinMax{}), entry.percentage}};
    }
    return shards;
}

Sprite LootBoxUtils::GetItemTexture(const std::string& itemID, const LootBoxItemType& itemType) {
    const std::string& type = itemType.type;
    if (type == GenericCurrencyItemType) return CurrencyProvider().GetThumbnailSprite(itemType.subType);
    if (type == GemsItemType) return CurrencyProvider().GetThumbnailSprite("HardCurrency");
    if (type == TokenItemType) return CurrencyProvider().GetThumbnailSprite("PvpCurrency");
    if (type == GoldItemType) return CurrencyProvider().GetThumbnailSprite("SoftCurrency");
    // Any type that is not a currency ends here, unknown ones too, and the bundle provider decides
    // by id and type.
    return App::ServicesProvider().GetLootBoxService().GetLootBoxBundleProvider().GetItemTexture(itemID, itemType);
}

Sprite LootBoxUtils::GetGroupTexture(const LootBoxItemType& itemType) {
    const std::string& type = itemType.type;
    // Asks for the service only when called, so the groups that use currency thumbnails do not
    // touch it.
    const auto fromBox = [](const char* name) -> Sprite {
        return App::ServicesProvider().GetLootBoxService().GetLootBoxBundleProvider().GetAssetFromLootBoxBundle(name);
    };
    if (type == GenericCurrencyItemType) {
        // A ticket shows its own thumbnail, while shards of every subtype share one icon from the
        // box bundle.
        return IsTicket(itemType.subType) ? CurrencyProvider().GetThumbnailSprite(itemType.subType)
                                          : fromBox(ShardsTypeIcon);
    }
    if (type == WeaponItemType) return fromBox(WeaponTypeIcon);
    if (type == GearItemType) return fromBox(GearTypeIcon);
    if (type == PatternItemType) return fromBox(PatternGroupIcon);
    if (type == DecalItemType) return fromBox(DecalGroupIcon);
    if (type == SpecialBulletType) return fromBox(SpecialBulletGroupIcon);
    if (type == GemsItemType) return CurrencyProvider().GetThumbnailSprite("HardCurrency");
    if (type == TokenItemType) return CurrencyProvider().GetThumbnailSprite("PvpCurrency");
    if (type == GoldItemType) return CurrencyProvider().GetThumbnailSprite("SoftCurrency");
    // An unknown type gets an empty sprite, unlike in GetItemTexture, where it is passed on to the
    // bundle provider.
    return {};
}

std::unique_ptr<ApplyAndDeliverClaimableReceiptRewards> LootBoxUtils::CreateApplyAndDeliverClaimableReceiptRewards(
    ui::WindowFactory& windowFactory, ui::PopupFactory& popupFactory) {
    bundles::Bundles& bundles = App::Bundles();
    bundles::BundleSet set;
    // A bundle that is not found is left out, so the set never holds a null pointer but may be
    // empty when the downloader takes it over.
    if (bundles::IBundle* box = bundles.GetBundle(LootBoxBundleProvider::LootBoxBundleName)) set.push_back(box);
    return std::make_unique<ApplyAndDeliverClaimableReceiptRewards>(
        popupFactory.GetLazy<RewardsScreenPopupView>(), windowFactory.GetLazy<home::TopBarView>(),
        store::ProfileRewardApplier(), std::make_shared<bundles::CompositeBundleDownloader>(bundles, std::move(set)));
}

}  // namespace karvex::economy
