#include "game/metagame/profile/local_profile_builder.h"

#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::metagame {

namespace {

/// When the upgrade that the store is delivering is ready, in Unix seconds; `NoDelivery` when none is under way.
std::int64_t GetDeliveryTimeForUpgrade(const store::IBuyable& upgrade) {
    const auto order = App::Store().GetPendingOrderForItem(&upgrade);
    return order ? order->ReadyTime().ToUnixSeconds() : NoDelivery;
}

std::vector<PlayerGearInfo> GetPlayerGearInfos() {
    const gear::GearManager& gears = App::GearManager();
    std::vector<PlayerGearInfo> infos;
    for (const auto& gear : gears.OwnedGear()) {
        infos.push_back({gear->UniqueId(), gears.IsEquipped(*gear), gear->Upgrade().CurrentLevel(),
                         GetDeliveryTimeForUpgrade(gear->Upgrade())});
    }
    return infos;
}

std::vector<TemporaryBoostInfo> GetTemporaryBoostInfos() {
    std::vector<TemporaryBoostInfo> infos;
    const auto add = [&](const gear::TemporaryBoostData* boost, const char* type) {
        if (boost) infos.push_back({boost->UniqueId(), type, boost->ExpiresAt().ToUnixSeconds()});
    };
    add(App::GearManager().CurrentAppliedDecal(), "decal");
    add(App::GearManager().CurrentAppliedPattern(), "pattern");
    return infos;
}

}  // namespace

namespace {

/// An owned entry a record; an equipped one carries its slot and, when timed, its expiry. The server keeps a record
/// for each mod and level, so an equipped entry is found by both, not by its mod alone, and only the record of that
/// level carries the slot. A timed mod's clock runs only in a slot (taking it out uses its copy up), so an entry that
/// is not equipped has no expiry to send.
std::vector<PlayerModInfo> GetPlayerModInfos() {
    mods::ModManager& manager = App::ModManager();
    mods::ModSlotInfoList& slots = manager.ModSlotListContainer();
    std::vector<PlayerModInfo> infos;
    for (const mods::ModItemPtr& mod : manager.OwnedMods()) {
        PlayerModInfo info{.modId = mod->ModInfo()->UniqueId(),
                           .level = mod->CurrentLevel(),
                           .xp = mod->CurrentXp(),
                           .quantity = mod->Amount()};
        for (const int index : slots.EquippedModsSlotIndexes()) {
            if (!slots.GetSlot(index).ModItem()->Equals(*mod)) continue;
            info.equippedSlot = index;
            if (mod->IsTemporary() && mod->HasExpireTime()) info.expireDateUnix = mod->ExpireTime().ToUnixSeconds();
            break;
        }
        infos.push_back(std::move(info));
    }
    return infos;
}

}  // namespace

PlayerCreationProfile LocalProfileBuilder::BuildLocalPlayerCreationProfile() {
    return {CreatePrivatePlayerInfo(), GetPlayerWeaponInfos()};
}

PlayerProfile LocalProfileBuilder::BuildLocalPlayerProfile() {
    return {CreatePrivatePlayerInfo(), GetPlayerGearInfos(), GetPlayerWeaponInfos(), GetTemporaryBoostInfos(),
            GetPlayerModInfos()};
}

PrivatePlayerInfo LocalProfileBuilder::CreatePrivatePlayerInfo() {
    const profile::Profile& user = App::User();
    return {
        .userId = App::UserIdWithDashes(),
        .name = user.PlayerName(),
        .countryCode = App::PvpManager().Player().Flag(),
        .gold = user.SoftCurrency(),
        .gems = user.HardCurrency(),
        .tokens = user.PVPCurrency(),
        .rank = user.Rank(),
        .currentPatent = static_cast<int>(user.Patent()),
        .topRegion = GetCampaignProgress().topRegion,
        .xpLevel = user.XPLevel(),
    };
}

std::vector<PlayerWeaponInfo> LocalProfileBuilder::GetPlayerWeaponInfos() {
    std::vector<PlayerWeaponInfo> infos;
    for (const auto& weapon : App::User().OwnedWeapons()) {
        infos.push_back(PlayerWeaponInfo{weapon->UniqueId(), false, BuildUpgradesJson(*weapon)});
    }
    return infos;
}

OrderedMap<std::string, PlayerWeaponPartInfo> LocalProfileBuilder::BuildUpgradesJson(
    const weapons::WeaponData& weapon) {
    OrderedMap<std::string, PlayerWeaponPartInfo> upgrades;
    for (const auto& part : weapon.PartsUpgrades())
        upgrades[part->PartName()] = {part->Level(), GetDeliveryTimeForUpgrade(*part)};
    return upgrades;
}

EquippedItems LocalProfileBuilder::GetEquippedItems() {
    EquippedItems equipped;
    if (const auto weapon = App::User().SelectedWeapon()) equipped.weaponId = weapon->UniqueId();
    for (const auto& [slot, gear] : App::GearManager().EquippedGear()) {
        if (!gear) continue;
        equipped.gearIds.push_back(gear->UniqueId());
        if (!gear->IsDefault()) equipped.ownedGearIds.push_back(gear->UniqueId());
    }
    return equipped;
}

PlayerCampaignRequest LocalProfileBuilder::GetCampaignProgress() {
    const auto topOf = [](const campaign::LevelList& list) { return list.Top() ? list.Top()->Number() : -1; };
    const campaign::RegionData& region = *App::User().Regions().Top();
    return {region.Number(), topOf(region.SpecialLevels()), topOf(region.NormalLevels())};
}

}  // namespace karvex::metagame
