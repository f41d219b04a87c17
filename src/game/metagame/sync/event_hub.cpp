/*
 * Translates what the profile, the store and the gear manager announce into the signals of the
 * hub's interface, with store currencies turned into the server's. Weapon and gear events are
 * passed on almost directly, while store purchases and finished orders go through two tables keyed
 * by the item's exact type and the operation. Energy purchases have their own handler on the same
 * store signal, as their currency depends on whether a free refill was used. The constructor makes
 * the subscriptions and fills the tables.
 */
#include "game/metagame/sync/event_hub.h"

#include "game/economy/energy/energy_refill_store_item.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/profile/profile.h"
#include "game/store/items/consumable_item_data.h"
#include "game/store/items/store_energy_pack_data.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::metagame {

namespace {

// A currency without a case here becomes None, the value that unpaid energy is also reported with.
Currency ToServerCurrency(store::Currency currency) {
    switch (currency) {
        case store::Currency::Soft: return Currency::Gold;
        case store::Currency::Hard: return Currency::Gem;
        case store::Currency::PVP: return Currency::Token;
        case store::Currency::Generic: return Currency::GenericCurrency;
        default: return Currency::None;
    }
}

// One positive price is enough: costs of 0 soft, 5 hard and 0 PVP give true, and all zeros give
// false.
bool HasPrice(const store::IBuyable& item) {
    return item.SoftCurrencyCost() > 0 || item.HardCurrencyCost() > 0 || item.PVPCurrencyCost() > 0;
}

}  // namespace

MetagameEventHub::MetagameEventHub(profile::Profile& profile, store::Store& store, gear::GearManager& gearManager)
    : _profile(&profile), _store(&store), _gearManager(&gearManager) {
    profile.SoftCurrencyChanged.Subscribe(
        this, [this](std::int64_t before, std::int64_t after) { SoftCurrencyChanged(before, after); });
    // The purchase table's handler runs before the energy handling on one purchase.
    store.ItemBought.Subscribe(this, &MetagameEventHub::OnItemBought);
    store.ItemBought.Subscribe(this, &MetagameEventHub::OnEnergyBought);
    store.OrderUpdated.Subscribe(this, &MetagameEventHub::OnOrderUpdated);
    FollowGear(gearManager);
    FollowProfile(profile);
    BuildEventTables();
}

// Each key names a concrete type, so a cast to that same type cannot fail once a lookup has
// matched. The reference form of dynamic_cast throws std::bad_cast on a mismatch, so a type listed
// with the shared consumable handler must implement IConsumableItem.
void MetagameEventHub::BuildEventTables() {
    const auto consumable = [this](store::IBuyable& item, Currency currency) {
        ConsumableBought(dynamic_cast<store::IConsumableItem&>(item), currency);
    };
    _eventByOperationTypeBuyable = {
        {{typeid(weapons::UpgradablePart), Operation::Buy},
         [this](store::IBuyable& item, Currency currency) {
             WeaponUpgradeBought(dynamic_cast<weapons::UpgradablePart&>(item), currency);
         }},
        {{typeid(gear::GearUpgrade), Operation::Buy},
         [this](store::IBuyable& item, Currency currency) {
             GearUpgradeBought(dynamic_cast<gear::GearUpgrade&>(item), currency);
         }},
        {{typeid(gear::DecalData), Operation::Buy}, consumable},
        {{typeid(gear::PatternData), Operation::Buy}, consumable},
        {{typeid(mods::SpecialBulletData), Operation::Buy}, consumable},
        {{typeid(store::ConsumableItemData), Operation::Buy}, consumable},
        {{typeid(store::SpecialBulletsPackBuyable), Operation::Buy},
         [this](store::IBuyable& item, Currency currency) { SpecialBulletOfferBought(item, currency); }},
    };
    _eventByOperationTypeOrder = {
        {{typeid(weapons::UpgradablePart), Operation::Delivery},
         [this](store::Order& order, TimeSpan remaining, Currency currency) {
             // The pointer needs no check here: OnOrderUpdated has already returned for an order
             // without an item, and the key matched this exact type.
             WeaponUpgradeDelivered(*order.Item().As<weapons::UpgradablePart>(), currency, remaining);
         }},
        {{typeid(gear::GearUpgrade), Operation::Delivery},
         [this](store::Order& order, TimeSpan remaining, Currency currency) {
             GearUpgradeDelivered(*order.Item().As<gear::GearUpgrade>(), currency, remaining);
         }},
    };
}

void MetagameEventHub::FollowProfile(profile::Profile& profile) {
    profile.WeaponBought.Subscribe(this, [this](weapons::WeaponData& weapon, store::Currency currency) {
        WeaponBought(weapon, ToServerCurrency(currency));
    });
    profile.WeaponAssembled.Subscribe(this, [this](const std::string& weaponId) {
        if (!weaponId.empty()) WeaponAssembled(weaponId);
    });
    profile.SelectedWeaponChanged.Subscribe(this, [this](const auto&, const Ref<weapons::WeaponData>& weapon) {
        // The reference can be empty, so it is tested before the id is read through it.
        if (weapon && !weapon->UniqueId().empty()) WeaponEquipped(weapon->UniqueId());
    });
}

void MetagameEventHub::FollowGear(gear::GearManager& gearManager) {
    gearManager.GearBought.Subscribe(
        this, [this](gear::GearData& gear, store::Currency currency) { GearBought(gear, ToServerCurrency(currency)); });
    gearManager.GearEquipped.Subscribe(this, [this](gear::GearSlot, gear::GearData& gear) { GearEquipped(gear); });
    gearManager.PatternEquipped().Subscribe(this, [this](gear::IPattern& pattern) { PatternEquipped(pattern); });
    gearManager.DecalEquipped().Subscribe(this, [this](gear::IDecal& decal) { DecalEquipped(decal); });
}

/// Weapons and gear are not among these: the profile and the gear manager report them.
void MetagameEventHub::OnItemBought(store::IBuyable& item, int, store::Currency currency) {
    // Applied to a reference, typeid gives the type of the actual object, not IBuyable. Items of
    // types missing from the table, such as energy packs, go unreported here.
    const auto event = _eventByOperationTypeBuyable.find({typeid(item), Operation::Buy});
    if (event != _eventByOperationTypeBuyable.end()) event->second(item, ToServerCurrency(currency));
}

void MetagameEventHub::OnEnergyBought(store::IBuyable& item, int, store::Currency currency) {
    const auto report = [&](const std::string& energyType, bool usedFreeRefill) {
        // A free refill counts as unpaid even if the item has a price: an item costing 5 hard is
        // reported with None when the free refill was used, and with Gem when it was bought with
        // hard currency.
        const bool isPaid = !usedFreeRefill && HasPrice(item);
        EnergyBought(item, energyType, isPaid ? ToServerCurrency(currency) : Currency::None);
    };
    // The pointer form of dynamic_cast yields null on a mismatch, so an item that is neither kind
    // of energy is passed over. Unlike the table lookup, it also accepts derived types.
    if (const auto* pack = dynamic_cast<store::StoreEnergyPackData*>(&item)) {
        report(pack->EnergyType().value_or(""), pack->BuyApplyFree());
    } else if (const auto* refill = dynamic_cast<economy::EnergyRefillStoreItem*>(&item)) {
        report(refill->EnergyType(), refill->BuyApplyFree());
    }
}

void MetagameEventHub::OnOrderUpdated(store::Order& order, bool isReady) {
    if (!isReady) return;
    const store::IBuyable* item = order.Item().Get();
    // The reference lapses when the item's object is gone (a catalogue reloaded under a waiting order); such an
    // order has no kind left to report.
    if (!item) return;
    const auto event = _eventByOperationTypeOrder.find({typeid(*item), Operation::Delivery});
    if (event == _eventByOperationTypeOrder.end()) return;
    const TimeSpan remaining = order.RemainingTimeWhenDelivered();
    // Time left over means that the delivery was hurried: with 90 seconds remaining the event
    // carries Gem, with zero it carries None.
    event->second(order, remaining, remaining > TimeSpan::Zero() ? Currency::Gem : Currency::None);
}

}  // namespace karvex::metagame
