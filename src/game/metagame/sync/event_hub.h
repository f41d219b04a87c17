#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "base/signal.h"
#include "base/time_span.h"
#include "game/metagame/records/cost.h"

namespace karvex::gear {
class DecalData;
class GearData;
class GearManager;
class GearUpgrade;
class PatternData;
}  // namespace karvex::gear

namespace karvex::profile {
class Profile;
}

namespace karvex::store {
class IBuyable;
class IConsumableItem;
class Order;
class Store;
enum class Currency;
}  // namespace karvex::store

namespace karvex::weapons {
class UpgradablePart;
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::metagame {

/// The changes of ownership that the game server cares about, each after it has happened locally. Raising a signal
/// with no subscriber does nothing, so none of them needs a placeholder subscriber to be raised safely. A pattern and a
/// decal are told as their own final classes, which stand for the marker kinds of either.
class IMetagameEventHub {
public:
    virtual ~IMetagameEventHub() = default;

    Signal<std::int64_t, std::int64_t> SoftCurrencyChanged;
    Signal<weapons::WeaponData&, Currency> WeaponBought;
    Signal<const std::string&> WeaponAssembled;
    Signal<const std::string&> WeaponEquipped;
    Signal<weapons::UpgradablePart&, Currency> WeaponUpgradeBought;
    /// With the time that was left, which is positive, and paid for in gems, when the delivery was hurried.
    Signal<weapons::UpgradablePart&, Currency, TimeSpan> WeaponUpgradeDelivered;
    /// With the energy type.
    Signal<store::IBuyable&, const std::string&, Currency> EnergyBought;
    Signal<gear::GearData&, Currency> GearBought;
    Signal<gear::GearUpgrade&, Currency> GearUpgradeBought;
    Signal<gear::GearUpgrade&, Currency, TimeSpan> GearUpgradeDelivered;
    Signal<gear::GearData&> GearEquipped;
    Signal<gear::PatternData&> PatternEquipped;
    Signal<gear::DecalData&> DecalEquipped;
    Signal<store::IConsumableItem&, Currency> ConsumableBought;
    Signal<store::IBuyable&, Currency> SpecialBulletOfferBought;
};

/// Sorts what the profile, the store and the gear manager report into those changes. The hub itself sends nothing.
class MetagameEventHub : public Tracked, public IMetagameEventHub {
public:
    /// The three sources are not kept: nothing reads them after construction, and as a tracked owner the hub's
    /// eleven subscriptions to them end when it is destroyed.
    MetagameEventHub(profile::Profile& profile, store::Store& store, gear::GearManager& gearManager);

private:
    using BuyableEvent = std::function<void(store::IBuyable& item, Currency currency)>;
    using OrderEvent = std::function<void(store::Order& order, TimeSpan remaining, Currency currency)>;

    void BuildEventTables();
    void FollowProfile(profile::Profile& profile);
    void FollowGear(gear::GearManager& gearManager);
    void OnItemBought(store::IBuyable& item, int quantity, store::Currency currency);
    void OnEnergyBought(store::IBuyable& item, int quantity, store::Currency currency);
    void OnOrderUpdated(store::Order& order, bool isReady);

    // By the exact kind of the item: one that only derives from a kind here is not the server's concern. Each table
    // serves one operation (a purchase, a delivery), so its key is the kind alone.
    std::unordered_map<std::type_index, BuyableEvent> _eventByOperationTypeBuyable;
    std::unordered_map<std::type_index, OrderEvent> _eventByOperationTypeOrder;
};

}  // namespace karvex::metagame
