#include "game/metagame/profile/local_profile_builder.h"

#include <map>
#include <set>

#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_upgrade.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::metagame {

namespace {

/// The store's pending orders for items of that type, by the unique id of the item; the store keeps at most one
/// order an item.
template <class Item>
std::map<std::string, store::Store::OrderPtr, std::less<>> OrdersByItem(const store::Store& store) {
    std::map<std::string, store::Store::OrderPtr, std::less<>> orders;
    for (const auto& order : store.GetOrdersForType<Item>()) orders[order->Item()->UniqueId()] = order;
    return orders;
}

/// When the order of the item is ready, in Unix seconds; `NoDelivery` when it has none.
std::int64_t DeliveryTimeIn(const std::map<std::string, store::Store::OrderPtr, std::less<>>& orders,
                            const std::string& itemId) {
    const auto order = orders.find(itemId);
    return order == orders.end() ? NoDelivery : order->second->ReadyTime().ToUnixSeconds();
}

}  // namespace

PlayerHandler::PlayerCampaignRequest CampaignProgressOf(const profile::Profile& profile) {
    const auto topOf = [](const campaign::LevelList& list) { return list.Top() ? list.Top()->Number() : -1; };
    const campaign::RegionData& region = *profile.Regions().Top();
    return {region.Number(), topOf(region.SpecialLevels()), topOf(region.NormalLevels())};
}

LocalProfileBuilder::LocalProfileBuilder(profile::Profile& profile, store::Store& store, gear::GearManager& gearManager,
                                         mods::ModManager& modManager)
    : _profile(&profile), _gearManager(&gearManager), _store(&store), _modManager(&modManager) {}

std::string LocalProfileBuilder::UserId() const {
    return App::UserIdWithDashes();
}

PlayerCreationProfile LocalProfileBuilder::BuildLocalPlayerCreationProfile() const {
    return {CreatePrivatePlayerInfo(), GetPlayerWeaponInfos()};
}

PlayerProfile LocalProfileBuilder::BuildLocalPlayerProfile() const {
    PrivatePlayerInfo player = CreatePrivatePlayerInfo();
    std::vector<PlayerGearInfo> gears = GetPlayerGearInfos();
    std::vector<PlayerWeaponInfo> weapons = GetPlayerWeaponInfos();
    std::vector<TemporaryBoostInfo> boosts = GetTemporaryBoostInfos();
    return {std::move(player), std::move(gears), std::move(weapons), std::move(boosts), GetPlayerModInfos()};
}

PrivatePlayerInfo LocalProfileBuilder::CreatePrivatePlayerInfo() const {
    const profile::Profile& user = *_profile;
    return {
        .userId = App::UserIdWithDashes(),
        .name = user.PlayerName(),
        .countryCode = App::PvpManager().Player().Flag(),
        .gold = user.SoftCurrency(),
        .gems = user.HardCurrency(),
        .tokens = user.PVPCurrency(),
        .rank = user.Rank(),
        .currentPatent = static_cast<int>(user.Patent()),
        .topRegion = user.Regions().Top()->Number(),
        .xpLevel = user.XPLevel(),
    };
}

std::vector<PlayerWeaponInfo> LocalProfileBuilder::GetPlayerWeaponInfos() const {
    const auto orders = OrdersByItem<weapons::UpgradablePart>(*_store);
    std::vector<PlayerWeaponInfo> infos;
    for (const auto& weapon : _profile->OwnedWeapons()) {
        PlayerWeaponInfo info{.weaponId = weapon->UniqueId()};
        OrderedMap<std::string, PlayerWeaponPartInfo> upgrades;
        for (const auto& part : weapon->PartsUpgrades())
            upgrades[part->PartName()] = {part->Level(), DeliveryTimeIn(orders, part->UniqueId())};
        info.SetUpgradesPerPart(std::move(upgrades));
        infos.push_back(std::move(info));
    }
    return infos;
}

std::vector<PlayerGearInfo> LocalProfileBuilder::GetPlayerGearInfos() const {
    const auto orders = OrdersByItem<gear::GearUpgrade>(*_store);
    std::vector<PlayerGearInfo> infos;
    for (const auto& gear : _gearManager->OwnedGear()) {
        infos.push_back({gear->UniqueId(), _gearManager->IsEquipped(*gear), gear->Upgrade().CurrentLevel(),
                         DeliveryTimeIn(orders, gear->Upgrade().UniqueId())});
    }
    return infos;
}

std::vector<TemporaryBoostInfo> LocalProfileBuilder::GetTemporaryBoostInfos() const {
    std::vector<TemporaryBoostInfo> infos;
    infos.reserve(2);
    const auto add = [&](const gear::TemporaryBoostData* boost, const char* type) {
        if (boost) infos.push_back({boost->UniqueId(), type, boost->ExpiresAt().ToUnixSeconds()});
    };
    add(_gearManager->CurrentAppliedDecal(), "decal");
    add(_gearManager->CurrentAppliedPattern(), "pattern");
    return infos;
}

/// An owned entry a record; an equipped one carries its slot and, when timed, its expiry. The server keeps a record
/// for each mod and level, so an equipped entry is found by both, not by its mod alone, and only the record of that
/// level carries the slot. A timed mod's clock runs only in a slot (taking it out uses its copy up), so an entry that
/// is not equipped has no expiry to send. Of two slots that hold the same entry the later one is sent, and a slot goes
/// to the first record that matches it only.
std::vector<PlayerModInfo> LocalProfileBuilder::GetPlayerModInfos() const {
    mods::ModSlotInfoList& slots = _modManager->ModSlotListContainer();
    std::set<int> claimedSlots;
    std::vector<PlayerModInfo> infos;
    for (const mods::ModItemPtr& mod : _modManager->OwnedMods()) {
        PlayerModInfo info{.modId = mod->ModInfo()->UniqueId(),
                           .level = mod->CurrentLevel(),
                           .xp = mod->CurrentXp(),
                           .quantity = mod->Amount()};
        int slot = -1;
        for (const int index : slots.EquippedModsSlotIndexes()) {
            if (slots.GetSlot(index).ModItem()->Equals(*mod)) slot = index;
        }
        if (slot != -1 && claimedSlots.insert(slot).second) {
            info.equippedSlot = slot;
            if (mod->IsTemporary() && mod->HasExpireTime()) info.expireDateUnix = mod->ExpireTime().ToUnixSeconds();
        }
        infos.push_back(std::move(info));
    }
    return infos;
}

}  // namespace karvex::metagame
