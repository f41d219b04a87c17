#include "game/metagame/profile/profile_rebuild.h"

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

void SyncCurrencyAndRankProfile(profile::Profile& user, const PrivatePlayerInfo& player) {
    user.SetCurrenciesSilently(player.gold, player.gems, player.tokens);
    user.SetRank(player.rank);
}

bool ShouldDeleteWeaponOrder(const store::Store::OrderPtr& order) {
    return static_cast<bool>(Ref<store::IBuyable>(order->Item()).As<weapons::UpgradablePart>());
}

bool ShouldDeleteGearOrder(const store::Store::OrderPtr& order) {
    return static_cast<bool>(Ref<store::IBuyable>(order->Item()).As<gear::GearUpgrade>());
}

/// The running upgrades come back from the server's delivery times; every other order keeps its place.
void ClearAllGearsAndWeaponOrders(store::Store& store) {
    for (int index = static_cast<int>(store.PendingOrders().size()) - 1; index >= 0; --index) {
        const store::Store::OrderPtr& order = store.PendingOrders()[index];
        if (ShouldDeleteWeaponOrder(order) || ShouldDeleteGearOrder(order)) store.RemoveOrderAtIndex(index);
    }
}

void SyncMods(mods::ModManager& manager, const std::vector<PlayerModInfo>& records) {
    std::vector<mods::ModManager::EquippedRecord> equipped;
    std::vector<mods::ModItemPtr> owned;
    mods::ModManager::ReadServerRecords(records, equipped, owned);
    manager.SyncModsFromServer(equipped, owned);
}

/// A delivery time of 0 or less is none.
void UpdateOrderWithDeliveryTime(store::IBuyable& item, std::int64_t deliveryTimeSeconds) {
    if (deliveryTimeSeconds <= 0) return;
    App::Store().GetOrCreatePendinOrderForItem(item)->SetReadyTime(DateTime::FromUnixSeconds(deliveryTimeSeconds));
}

// Each local item is looked up in the server's list, so ids that the game does not know drop out by themselves and
// no maps of the local items by id need building or keeping.
void SyncWeapons(profile::Profile& user, const std::vector<PlayerWeaponInfo>& owned) {
    for (const auto& weapon : user.AllWeapons()) {
        const auto known = std::ranges::find(owned, weapon->UniqueId(), &PlayerWeaponInfo::weaponId);
        weapon->SetAmount(known == owned.end() ? 0 : 1);
        if (known == owned.end()) continue;
        for (const auto& [name, state] : known->upgrades) {
            const Ref<weapons::UpgradablePart> part = weapon->GetPartUpgrade(name);
            if (!part) continue;
            // Guards against a level from the server that the part does not have.
            weapon->Upgrades().SetLevel(name, std::clamp(state.level, 0, part->LevelCount()));
            UpdateOrderWithDeliveryTime(*part, state.deliveryTimeUnix);
        }
    }
    if (!user.SelectedWeapon() || !user.SelectedWeapon()->Owned()) user.SetSelectedWeapon(user.FirstSelectableWeapon());
}

/// Answers the best of the gear that the player did not own before.
BestGearBySlot SyncOwnedGear(gear::GearManager& gears, const std::vector<PlayerGearInfo>& owned) {
    BestGearBySlot bestNew;
    for (const auto& gear : gears.AllGearList()) {
        const bool wasOwned = gear->Owned();
        const auto known = std::ranges::find(owned, gear->UniqueId(), &PlayerGearInfo::gearId);
        gear->SetAmount(known == owned.end() ? 0 : 1);
        if (known == owned.end()) continue;
        gear->Upgrade().SetCurrentLevel(known->upgradeLevel);
        UpdateOrderWithDeliveryTime(gear->Upgrade(), known->upgradeDeliveryTimeUnix);

        Ref<gear::GearData>& best = bestNew[gear->Slot()];
        if (!wasOwned && gear->Tier() > (best ? best->Tier() : 0)) best = gear;
    }
    return bestNew;
}

void SyncGears(gear::GearManager& gears, const std::vector<PlayerGearInfo>& owned) {
    BestGearBySlot bestNew = SyncOwnedGear(gears, owned);
    const gear::GearSet worn = gears.EquippedGear();
    for (const auto& [slot, gear] : worn) {
        if (gear && !gear->Owned()) gears.UnequipGear(slot);
    }
    for (const auto& [slot, gear] : worn) {
        if (gear && bestNew[slot] && bestNew[slot]->Tier() > gear->Tier()) gears.EquipGear(bestNew[slot]);
    }
}

/// The boost that the record names, given its expiry; empty once that has passed.
template <class Boost>
Ref<Boost> ActiveBoost(const std::vector<Ref<Boost>>& boosts, const TemporaryBoostInfo* applied) {
    if (!applied || applied->expireDateUnix <= core::TrustedClock::UtcNow().ToUnixSeconds()) return nullptr;
    const auto boost =
        std::ranges::find_if(boosts, [&](const auto& known) { return known->UniqueId() == applied->boostId; });
    if (boost == boosts.end()) return nullptr;
    (*boost)->UpdateTime(DateTime::FromUnixSeconds(applied->expireDateUnix));
    return *boost;
}

void SyncTemporaryBoosts(gear::GearManager& gears, const PlayerProfile& serverProfile) {
    gears.SetCurrentDecalSilent(ActiveBoost(gears.AllDecals(), serverProfile.Decal()));
    gears.SetCurrentPatternSilent(ActiveBoost(gears.AllPatterns(), serverProfile.Pattern()));
}

/// The server's word on both subscriptions, earlier or later. A player who never subscribed gets its zero, the start
/// of 1970: from then on the item has had an expiry, and a first purchase is heard of as a change.
void SyncSubscription(const PrivatePlayerInfo& player) {
    App::SinglePlayerSubscriptionInteractor().SetPremiumExpiresAtHard(DateTime::FromUnixSeconds(player.premiumExpiry));
    if (const Ref<store::TemporaryItemData>& plus = App::MultiplayerSubscriptionInteractor().Item()) {
        plus->SetExpiresAtHard(DateTime::FromUnixSeconds(player.premiumPlusExpiry));
    }
}

void SyncEnergies(const PrivatePlayerInfo& player) {
    App::PvpManager().EnergyItem().SyncDateFromServer(player.pvpEnergy, player.pvpEnergyStartDate);
    App::TournamentManager().EnergyItem().SyncDateFromServer(player.zivazAruEnergy, player.zivazAruEnergyStartDate);
}

}  // namespace

LocalProfileConsumablesSyncer::LocalProfileConsumablesSyncer(profile::Profile& consumableManager)
    : _consumableManager(&consumableManager) {}

void LocalProfileConsumablesSyncer::SyncConsumables(const PlayerProfile& serverProfile) {
    const std::vector<ConsumableInfo>& amounts = serverProfile.consumables;
    for (const auto& consumable : _consumableManager->AllConsumables()) {
        const auto known = std::ranges::find(amounts, consumable->UniqueId(), &ConsumableInfo::id);
        consumable->SetAmount(known == amounts.end() ? 0 : known->amount);
    }
}

void RebuildLocalProfileFromServer(const PlayerProfile& serverProfile) {
    profile::Profile& user = App::User();
    gear::GearManager& gears = App::GearManager();
    const PrivatePlayerInfo& player = serverProfile.player;

    SyncCurrencyAndRankProfile(user, player);
    ClearAllGearsAndWeaponOrders(App::Store());
    SyncWeapons(user, serverProfile.weapons);
    SyncGears(gears, serverProfile.gears);
    SyncTemporaryBoosts(gears, serverProfile);
    SyncMods(App::ModManager(), serverProfile.mods);
    LocalProfileConsumablesSyncer(user).SyncConsumables(serverProfile);
    SyncSubscription(player);
    SyncEnergies(player);
    user.RaiseUpdatedFromServer();
}

}  // namespace karvex::metagame
