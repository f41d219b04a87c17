#include "game/metagame/profile/profile_rebuild.h"

#include "base/log.h"
#include "game/metagame/profile/local_profile_sync.h"
#include "game/mods/model/mod_item.h"

#include <algorithm>
#include <map>

#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/items/consumable_item_data.h"
#include "game/store/items/temporary_item_data.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::metagame {

namespace {

using BestGearBySlot = std::map<gear::GearSlot, Ref<gear::GearData>>;

/// Every item of the list by its unique id. An entry whose item has gone (a reference that now reads as empty) is left
/// out, as it has no id to key.
template <class Item>
std::map<std::string, Ref<Item>, std::less<>> ById(const std::vector<Ref<Item>>& items) {
    std::map<std::string, Ref<Item>, std::less<>> byId;
    for (const Ref<Item>& item : items) {
        if (item) byId.emplace(item->UniqueId(), item);
    }
    return byId;
}

/// The map's item of that id, or none: an item that the map was made with and that has gone since counts as unknown.
template <class Map>
auto Known(const Map& byId, std::string_view id) -> typename Map::mapped_type {
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : found->second;
}

/// The boost that the record names takes its expiry and is the one to show; none when the record is missing, its
/// expiry has passed or the game does not know the boost.
template <class Map>
auto ActiveBoost(const Map& byId, const TemporaryBoostInfo* applied) -> typename Map::mapped_type {
    if (!applied || applied->expireDateUnix <= core::TrustedClock::UtcNow().ToUnixSeconds()) return nullptr;
    auto boost = Known(byId, applied->boostId);
    if (boost) boost->UpdateTime(DateTime::FromUnixSeconds(applied->expireDateUnix));
    return boost;
}

}  // namespace

LocalProfileConsumablesSyncer::LocalProfileConsumablesSyncer(profile::IConsumableManager& consumableManager)
    : _consumableManager(&consumableManager) {}

void LocalProfileConsumablesSyncer::SyncConsumables(const PlayerProfile& serverProfile) {
    if (!_consumablesDict) _consumablesDict = ById(_consumableManager->AllConsumables());
    std::map<std::string, int, std::less<>> amounts;
    for (const ConsumableInfo& consumable : serverProfile.consumables)
        amounts.emplace(consumable.id, consumable.amount);
    for (const auto& [id, consumable] : *_consumablesDict) {
        // An item that has gone since the map was made has no amount to take.
        if (!consumable) continue;
        const auto amount = amounts.find(id);
        consumable->SetAmount(amount == amounts.end() ? 0 : amount->second);
    }
}

void LocalProfileSync::RebuildLocalProfileFromServer(const PlayerProfile& serverProfile) {
    SyncCurrencyAndRankProfile(serverProfile);
    ClearAllGearsAndWeaponOrders();
    SyncWeapons(serverProfile);
    SyncGears(serverProfile);
    SyncTemporaryBoosts(serverProfile);
    SyncMods(serverProfile);
    _kept->localProfileConsumablesSyncer->SyncConsumables(serverProfile);
    SyncSubscription(serverProfile.player);
    SyncEnergies(serverProfile.player);
    _profile->RaiseUpdatedFromServer();
}

void LocalProfileSync::SyncCurrencyAndRankProfile(const PlayerProfile& serverProfile) {
    const PrivatePlayerInfo& player = serverProfile.player;
    _profile->SetCurrenciesSilently(player.gold, player.gems, player.tokens);
    _profile->SetRank(player.rank);
}

// No kind of item derives from a weapon part or a gear upgrade, so matching by cast is matching the exact type.
bool LocalProfileSync::ShouldDeleteWeaponOrder(const store::Store::OrderPtr& order) {
    return static_cast<bool>(Ref<store::IBuyable>(order->Item()).As<weapons::UpgradablePart>());
}

bool LocalProfileSync::ShouldDeleteGearOrder(const store::Store::OrderPtr& order) {
    return static_cast<bool>(Ref<store::IBuyable>(order->Item()).As<gear::GearUpgrade>());
}

/// The running upgrades come back from the server's delivery times; every other order keeps its place.
void LocalProfileSync::ClearAllGearsAndWeaponOrders() {
    store::Store& store = *_store;
    for (int index = static_cast<int>(store.PendingOrders().size()) - 1; index >= 0; --index) {
        const store::Store::OrderPtr& order = store.PendingOrders()[index];
        if (ShouldDeleteWeaponOrder(order) || ShouldDeleteGearOrder(order)) store.RemoveOrderAtIndex(index);
    }
}

void LocalProfileSync::UpdateOrderWithDeliveryTime(store::IBuyable* item, std::int64_t deliveryTimeSeconds) {
    if (!item) return;
    _store->GetOrCreatePendinOrderForItem(*item)->SetReadyTime(DateTime::FromUnixSeconds(deliveryTimeSeconds));
}

void LocalProfileSync::SyncWeapons(const PlayerProfile& serverProfile) {
    profile::Profile& user = *_profile;
    if (!_kept->weaponsDict) _kept->weaponsDict = ById(user.AllWeapons());
    for (const auto& weapon : user.AllWeapons()) weapon->SetAmount(0);
    for (const PlayerWeaponInfo& owned : serverProfile.weapons) {
        // A weapon the server names that this version of the game does not know is passed over.
        const Ref<weapons::WeaponData> weapon = Known(*_kept->weaponsDict, owned.weaponId);
        if (!weapon) continue;
        weapon->SetAmount(1);
        for (const auto& [name, state] : owned.GetUpgradesPerPart()) {
            const Ref<weapons::UpgradablePart> part = weapon->GetPartUpgrade(name);
            // A part that the weapon does not have has no level to take.
            if (!part) continue;
            // Guards against a level from the server that the part does not have.
            weapon->Upgrades().SetLevel(name, std::clamp(state.level, 0, part->LevelCount()));
            if (state.deliveryTimeUnix > 0) UpdateOrderWithDeliveryTime(part.Get(), state.deliveryTimeUnix);
        }
    }
    if (!user.SelectedWeapon() || !user.SelectedWeapon()->Owned()) user.SetSelectedWeapon(user.FirstSelectableWeapon());
}

void LocalProfileSync::SyncGears(const PlayerProfile& serverProfile) {
    gear::GearManager& gears = *_gearManager;
    std::map<std::string, const PlayerGearInfo*, std::less<>> serverGears;
    for (const PlayerGearInfo& owned : serverProfile.gears) serverGears.emplace(owned.gearId, &owned);

    BestGearBySlot bestNew;
    for (const auto& gear : gears.AllGearList()) {
        const bool wasOwned = gear->Owned();
        gear->SetAmount(0);
        const auto known = serverGears.find(gear->UniqueId());
        if (known == serverGears.end()) continue;
        gear->SetAmount(1);
        gear->Upgrade().SetCurrentLevel(known->second->upgradeLevel);
        if (known->second->upgradeDeliveryTimeUnix > 0) {
            UpdateOrderWithDeliveryTime(&gear->Upgrade(), known->second->upgradeDeliveryTimeUnix);
        }
        Ref<gear::GearData>& best = bestNew[gear->Slot()];
        if (!wasOwned && gear->Tier() > (best ? best->Tier() : 0)) best = gear;
    }

    std::vector<gear::GearSlot> toUnequip;
    std::vector<Ref<gear::GearData>> toEquip;
    for (const auto& [slot, gear] : gears.EquippedGear()) {
        if (!gear) continue;
        if (!gear->Owned()) toUnequip.push_back(slot);
        if (const auto found = bestNew.find(slot);
            found != bestNew.end() && found->second && found->second->Tier() > gear->Tier()) {
            toEquip.push_back(found->second);
        }
    }
    for (const gear::GearSlot slot : toUnequip) gears.UnequipGear(slot);
    for (const Ref<gear::GearData>& gear : toEquip) gears.EquipGear(gear);
}

void LocalProfileSync::SyncTemporaryBoosts(const PlayerProfile& serverProfile) {
    gear::GearManager& gears = *_gearManager;
    gears.SetCurrentDecalSilent(nullptr);
    gears.SetCurrentPatternSilent(nullptr);
    if (!_kept->decalsDict) _kept->decalsDict = ById(gears.AllDecals());
    if (!_kept->patternsDict) _kept->patternsDict = ById(gears.AllPatterns());
    gears.SetCurrentDecalSilent(ActiveBoost(*_kept->decalsDict, serverProfile.Decal()));
    gears.SetCurrentPatternSilent(ActiveBoost(*_kept->patternsDict, serverProfile.Pattern()));
}

void LocalProfileSync::SyncMods(const PlayerProfile& serverProfile) {
    mods::ModManager& manager = *_modManager;
    if (!_kept->modsDict) _kept->modsDict = ById(manager.AllModInfos());
    std::vector<mods::ModItemPtr> owned;
    std::vector<mods::ModManager::EquippedRecord> equipped;
    for (const PlayerModInfo& record : serverProfile.mods) {
        if (record.quantity < 1) continue;
        const Ref<mods::ModData> mod = Known(*_kept->modsDict, record.modId);
        if (!mod) {
            Log::Warning("The server's profile holds a mod that the game does not know: {}", record.modId);
            continue;
        }
        const bool expired = record.Expired();
        const int count = expired ? record.quantity - 1 : record.quantity;
        // Guards against a level or an experience from the server that no mod of this kind can have.
        const int level = std::clamp(record.level, 1, mod->MaxLevel());
        for (int index = 0; index < count; ++index) {
            mods::ModItemPtr item = mods::ModItem::Create(mod, level, 0, 1, -1);
            item->SetCurrentXp(std::max(record.xp, 0));
            // A timed mod's clock runs only in a slot (taking it out uses its copy up), so only an equipped record
            // has an expiry to take.
            if (index == 0 && !expired && record.IsEquipped()) {
                if (record.HasExpirationDate()) {
                    item->SetExpireTime(DateTime::UnixEpoch().AddSeconds(static_cast<double>(record.expireDateUnix)));
                    // Marked as set, or the mod's timer would start it afresh for a full duration when it is slotted.
                    item->SetExpireTimeDirty(false);
                }
                equipped.emplace_back(item, record.equippedSlot);
            }
            owned.push_back(std::move(item));
        }
    }
    manager.SyncModsFromServer(equipped, owned);
}

/// The server's word on both subscriptions, earlier or later. A player who never subscribed gets its zero, the start
/// of 1970: from then on the item has had an expiry, and a first purchase is heard of as a change.
void LocalProfileSync::SyncSubscription(const PrivatePlayerInfo& player) {
    App::SinglePlayerSubscriptionInteractor().SetPremiumExpiresAtHard(DateTime::FromUnixSeconds(player.premiumExpiry));
    // The item is the interactor's content reference: the interactor reads a missing one as no subscription, and so
    // there is no end to set here.
    if (const Ref<store::TemporaryItemData>& plus = App::MultiplayerSubscriptionInteractor().Item()) {
        plus->SetExpiresAtHard(DateTime::FromUnixSeconds(player.premiumPlusExpiry));
    }
    // The server keeps Premium's own end, which a Devevar Idad purchase leaves as it was, so the hard set above takes
    // away the Premium that Devevar Idad carries. Devevar Idad's check would give it back only at its next change,
    // which an unchanged end never makes, or at the next start, before the next sync takes it again: a subscriber
    // would go without Premium's perks from the first sync on. The check is run again here.
    App::SinglePlayerSubscriptionInteractor().CheckMultiplayerSubscription();
}

void LocalProfileSync::SyncEnergies(const PrivatePlayerInfo& player) {
    App::PvpManager().EnergyItem().SyncDateFromServer(player.pvpEnergy, player.pvpEnergyStartDate);
    App::TournamentManager().EnergyItem().SyncDateFromServer(player.zivazAruEnergy, player.zivazAruEnergyStartDate);
}

}  // namespace karvex::metagame
