#include "game/subscriptions/state/reward_giver.h"

#include <algorithm>
#include "game/gear/store/gear_store_widgets.h"

#include "base/guard.h"
#include "base/log.h"
#include "game/analytics/purchase_analytics.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_interfaces.h"
#include "game/metagame/handlers/item_handler.h"
#include "game/metagame/records/rewards.h"
#include "game/mods/model/mod_manager.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/store_items.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::subscriptions {

namespace {

/// The pack as the kind it must be. One of another kind is told, and the giver goes on without it, rather than
/// ending the game for a mistake in the application's data: the reward it would stand for then shows no pack, rather
/// than one that nothing fills. An empty pack stays empty.
template <class Pack>
Ref<Pack> AsPack(const Ref<store::StoreItemPackData>& pack, std::string_view kind) {
    if (!pack) return nullptr;
    if (Pack* converted = pack.As<Pack>()) return Ref<Pack>(converted);
    Log::Error("The pack {} is not a {} pack", pack->UniqueId(), kind);
    return nullptr;
}

}  // namespace

MultiplayerSubscriptionRewardGiver::MultiplayerSubscriptionRewardGiver(
    metagame::IItemHandler& handler, gear::IGearManager& gearManager, mods::IModManager& modManager,
    Ref<store::StoreItemPackData> modPack, Ref<store::StoreItemPackData> largeModPack,
    Ref<store::StoreItemPackData> gearPack, std::unique_ptr<store::IProfileRewardApplier> profileRewardApplier)
    : _modPack(AsPack<mods::StoreModPackData>(modPack, "mod")),
      _largeModPack(AsPack<mods::StoreModPackData>(largeModPack, "mod")),
      _gearPack(AsPack<gear::StoreGearPackData>(gearPack, "gear")),
      _itemHandler(&handler),
      _gearManager(&gearManager),
      _modManager(&modManager),
      _rewardTypeMap{{"mod", _modPack}, {"gear", _gearPack}, {"largeMod", _largeModPack}},
      _profileRewardApplier(std::move(profileRewardApplier)) {}

MultiplayerSubscriptionRewardGiver::~MultiplayerSubscriptionRewardGiver() = default;

Ref<store::StoreItemPackData> MultiplayerSubscriptionRewardGiver::PackOfType(const std::string& rewardType) const {
    const auto found = _rewardTypeMap.find(rewardType);
    return found == _rewardTypeMap.end() ? nullptr : found->second;
}

void MultiplayerSubscriptionRewardGiver::HasReward(AvailableCallback callback) {
    _itemHandler->HasSubscriptionReward(
        Guard(this, [this, callback](bool success, bool hasReward, const std::string& rewardType) {
            if (success && callback) callback(hasReward, PackOfType(rewardType));
        }));
}

bool MultiplayerSubscriptionRewardGiver::IsGearReward(const metagame::SubscriptionReward& reward) {
    return reward.gear.has_value();
}

bool MultiplayerSubscriptionRewardGiver::IsLargeModPack(const metagame::SubscriptionReward& reward) {
    return reward.mods.size() > 1 || reward.weapon.has_value();
}

bool MultiplayerSubscriptionRewardGiver::IsSmallModPack(const metagame::SubscriptionReward& reward) {
    return reward.mods.size() == 1;
}

Ref<store::StoreItemPackData> MultiplayerSubscriptionRewardGiver::UpdateCurrentStoreItemPack(
    const metagame::SubscriptionReward& reward) const {
    if (IsGearReward(reward)) return Ref<store::StoreItemPackData>(_gearPack);
    if (IsLargeModPack(reward)) return Ref<store::StoreItemPackData>(_largeModPack);
    if (IsSmallModPack(reward)) return Ref<store::StoreItemPackData>(_modPack);
    return nullptr;
}

void MultiplayerSubscriptionRewardGiver::ConsumeReward(ConsumedCallback callback) {
    _itemHandler->ReceiveSubscriptionReward(
        Guard(this, [this, callback](bool success, const metagame::SubscriptionReward& reward) {
            if (!success || !reward.IsValid()) {
                if (callback) callback(nullptr, std::nullopt);
                return;
            }
            Grant(reward);
            const Ref<store::StoreItemPackData> pack = UpdateCurrentStoreItemPack(reward);
            if (callback) callback(pack, reward.currency);
        }));
}

void MultiplayerSubscriptionRewardGiver::Grant(const metagame::SubscriptionReward& reward) {
    std::unique_ptr<store::StoreItemPackBuyable> currencyBuyable;
    if (reward.gear) {
        const auto& all = _gearManager->AllGearList();
        const auto found = std::ranges::find_if(all, [&reward](const Ref<gear::GearData>& gear) {
            return gear && gear->UniqueId() == reward.gear->gearId;
        });
        // A gear id that the game does not know awards nothing, and the pack then stands for no gear, not for the one
        // that an earlier reward gave.
        const Ref<gear::GearData> awarded = found != all.end() ? *found : nullptr;
        // An application authored without the gear pack shows nothing for the reward; the gear is awarded all the same.
        if (_gearPack) _gearPack->SetAwardedGear(awarded);
        if (awarded) _gearManager->AwardGear(awarded);
    } else if (reward.currency) {
        _profileRewardApplier->GiveDiamonds(reward.currency->gems);
        _profileRewardApplier->GiveBattleTokens(reward.currency->tokens);
        // The gold is the server's to grant: only the others are given here.
        currencyBuyable = std::make_unique<store::StoreItemPackBuyable>(
            "multiplayerSubscriptionReward", std::nullopt, std::nullopt, 0.0F, std::string(), std::string(), false,
            store::StoreItems(reward.currency->gold, reward.currency->gems, reward.currency->tokens,
                              std::vector<std::string>(), std::vector<std::string>(), {}, std::vector<std::string>(),
                              {}, std::vector<metagame::ItemAmount>()),
            1.0F, std::nullopt, std::nullopt, false);
    } else {
        Ref<weapons::WeaponData> weapon;
        std::vector<mods::ModItemPtr> mods;
        _modManager->GiveModPack(reward.mods, reward.weapon, weapon, mods);
        // An application authored without the pack shows nothing for the reward; what it gave is the player's all the
        // same.
        if (const Ref<mods::StoreModPackData> modPack = IsLargeModPack(reward) ? _largeModPack : _modPack) {
            modPack->SetAwardedMods(mods);
            modPack->SetGotWeapon(static_cast<bool>(weapon));
        }
    }
    const Ref<store::StoreItemPackData> pack = UpdateCurrentStoreItemPack(reward);
    if (currencyBuyable) {
        analytics::PurchaseAnalytics::ItemRewarded(currencyBuyable.get(), "CollectedSubscriptionReward");
    } else if (pack) {
        analytics::PurchaseAnalytics::ItemRewarded(pack.Get(), "CollectedSubscriptionReward");
    }
}

}  // namespace karvex::subscriptions
