/*
 * Flattens a reward into the list of entries that prize views draw, in one fixed order of kinds.
 * BuildViewInfo walks the kinds and keeps a single count of free places, which it hands to the
 * list helpers as their limit. Gems, tokens and gold take one entry each, while the other kinds
 * take one per listed element that passes its helper's test. Item ids are resolved through App's
 * managers and inventory, so those kinds are entered only when App::IsValid() holds.
 */
#include "game/liveevents/model/reward_view_info.h"

#include <limits>
#include <string>
#include <utility>

#include "framework/core/utils/big_numbers.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/liveevents/model/rewards.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents {

using RewardViewInfo = EventHubRewardsViewDataBuilder::RewardViewInfo;

namespace {

const core::BigNumberFormatter& Formatter() {
    // A function-local static is built when control first reaches it, so nothing here depends on
    // the initialisation order of globals.
    static const core::BigNumberFormatter formatter;
    return formatter;
}

}  // namespace

std::vector<RewardViewInfo> EventHubRewardsViewDataBuilder::BuildViewInfo(const Reward& reward,
                                                                          int numberOfRetrievedRewards) {
    // A negative count becomes the largest int, so the rest of the method needs no separate
    // unlimited case. A count of 0 makes every room() test fail and returns an empty list.
    const std::size_t limit = numberOfRetrievedRewards < 0 ? static_cast<std::size_t>(std::numeric_limits<int>::max())
                                                           : static_cast<std::size_t>(numberOfRetrievedRewards);
    std::vector<RewardViewInfo> infos;
    // The subtraction is unsigned and would wrap to a huge number if infos ever outgrew limit.
    // That cannot happen while each single push is guarded by room() > 0 and each helper receives
    // room() as its own limit. With a limit of 3 and two gears listed, weapons get 1.
    const auto room = [&] { return limit - infos.size(); };
    const auto append = [&](std::vector<RewardViewInfo> more) {
        for (RewardViewInfo& info : more) infos.push_back(std::move(info));
    };
    // A reward's temporary boosts make no entry: the hub's slots and thumbnails have no picture for a boost, so the
    // kind is only ever a caller's own, and a prize of boosts alone lists nothing.
    // Without the game's managers no item is known.
    const bool managers = App::IsValid();
    // The order of these tests is both the display order and the priority when places run short.
    // With a limit of 2, a reward of one known gear, one known mod and some gold lists the gear
    // and the mod and drops the gold.
    if (reward.HasGearRewards() && room() > 0 && managers) append(RetrieveGearRewards(reward.gears, room()));
    if (reward.HasWeaponRewards() && room() > 0 && managers) append(RetrieveWeaponRewards(reward.weapons, room()));
    if (reward.HasModsRewards() && room() > 0 && managers) append(RetrieveModsRewards(reward.mods, room()));
    if (reward.HasGemRewards() && room() > 0) infos.push_back(RetrieveGemRewards(reward.gems));
    if (reward.HasTokenRewards() && room() > 0) infos.push_back(RetrieveTokenRewards(reward.tokens));
    if (reward.HasGoldRewards() && room() > 0) infos.push_back(RetrieveGoldRewards(reward.gold));
    if (reward.HasCurrencyRewards() && room() > 0) append(RetrieveGenericCurrencyRewards(reward.currencies, room()));
    // Bullets come after the currencies although they need a lookup like the items, so they are
    // the first to be dropped from a small slot.
    if (reward.HasSpecialBullets() && room() > 0 && managers) {
        append(RetrieveSpecialBulletRewards(reward.specialBullets, room()));
    }
    return infos;
}

std::vector<RewardViewInfo> EventHubRewardsViewDataBuilder::RetrieveGearRewards(const std::vector<std::string>& gears,
                                                                                std::size_t limit) {
    std::vector<RewardViewInfo> infos;
    for (const std::string& id : gears) {
        if (infos.size() >= limit) break;
        // Only pushed entries count towards the limit. With a limit of 1 and an unknown first id,
        // the second id is still looked up and can fill the place.
        if (const Ref<gear::GearData> gear = App::GearManager().GetGearFromId(id)) {
            infos.push_back({id, gear->Title(), 1, RewardType::Gear});
        }
    }
    return infos;
}

std::vector<RewardViewInfo> EventHubRewardsViewDataBuilder::RetrieveWeaponRewards(
    const std::vector<std::string>& weapons, std::size_t limit) {
    std::vector<RewardViewInfo> infos;
    for (const std::string& id : weapons) {
        if (infos.size() >= limit) break;
        // The Ref is held in a named local so that it outlasts the raw pointer taken from it on
        // the next line.
        const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(id);
        // The cast yields null both for a null item and for an item that is not a weapon, so the
        // one test below skips either case.
        const auto* weapon = dynamic_cast<const weapons::WeaponData*>(item.Get());
        if (weapon) infos.push_back({weapon->UniqueId(), weapon->Title(), 1, RewardType::Weapon});
    }
    return infos;
}

std::vector<RewardViewInfo> EventHubRewardsViewDataBuilder::RetrieveModsRewards(const std::vector<RewardMod>& mods,
                                                                                std::size_t limit) {
    std::vector<RewardViewInfo> infos;
    for (const RewardMod& mod : mods) {
        if (infos.size() >= limit) break;
        // The mod's level is not carried into the entry: two records of one id at different levels
        // give two equal lines.
        if (const Ref<mods::ModData> data = App::ModManager().GetModFromId(mod.id)) {
            infos.push_back({mod.id, data->Title(), 1, RewardType::Mod});
        }
    }
    return infos;
}

std::vector<RewardViewInfo> EventHubRewardsViewDataBuilder::RetrieveGenericCurrencyRewards(
    const OrderedMap<std::string, int>& currencies, std::size_t limit) {
    std::vector<RewardViewInfo> infos;
    for (const auto& [id, amount] : currencies) {
        if (infos.size() >= limit) break;
        // BuildViewInfo comes here when at least one amount is positive, so the others still have
        // to be filtered. Amounts of 0 and 50 give one entry, for the 50, and the skipped one uses
        // up no place.
        if (amount > 0) infos.push_back({id, Formatter().Format(amount), amount, RewardType::GenericCurrency});
    }
    return infos;
}

std::vector<RewardViewInfo> EventHubRewardsViewDataBuilder::RetrieveSpecialBulletRewards(
    const std::vector<RewardBullets>& specialBullets, std::size_t limit) {
    std::vector<RewardViewInfo> infos;
    for (const RewardBullets& bullets : specialBullets) {
        if (infos.size() >= limit) break;
        if (const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(bullets.id)) {
            // The whole amount, without the big-number form's suffixes, but with its thousands grouped as the
            // player's language writes every quantity: a bare "1500" beside a gold prize's "1,500" would read as
            // another kind of figure.
            infos.push_back(
                {bullet->UniqueId(), localization::Number(bullets.amount), bullets.amount, RewardType::SpecialBullets});
        }
    }
    return infos;
}

// The title and Amount can differ: if the display value of 5 gems is 50, the title is written from
// 50 while Amount stays 5. The id is empty, as for tokens and gold, so RewardType alone tells
// these entries apart.
RewardViewInfo EventHubRewardsViewDataBuilder::RetrieveGemRewards(int gems) {
    // Hard currency is shown multiplied.
    return {"", Formatter().Format(App::UiHardCurrencyMultiplier().GetDisplayValue(gems)), gems, RewardType::Gem};
}

RewardViewInfo EventHubRewardsViewDataBuilder::RetrieveTokenRewards(int tokens) {
    return {"", Formatter().Format(tokens), tokens, RewardType::Token};
}

// Gold is 64-bit in the reward and in Amount, so large sums pass through without narrowing.
RewardViewInfo EventHubRewardsViewDataBuilder::RetrieveGoldRewards(std::int64_t gold) {
    return {"", Formatter().Format(gold), gold, RewardType::Gold};
}

}  // namespace karvex::liveevents
