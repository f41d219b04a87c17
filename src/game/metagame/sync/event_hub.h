#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "game/metagame/records/cost.h"

namespace karvex::gear {
class DecalData;
class GearData;
class GearManager;
class GearUpgrade;
class IDecal;
class IPattern;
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
/// with no subscriber does nothing, so none of them needs a placeholder subscriber to be raised safely.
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
    Signal<gear::IPattern&> PatternEquipped;
    Signal<gear::IDecal&> DecalEquipped;
    Signal<store::IConsumableItem&, Currency> ConsumableBought;
    Signal<store::IBuyable&, Currency> SpecialBulletOfferBought;
};

/// Sorts what the profile, the store and the gear manager report into those changes. The hub itself sends nothing. As
/// a tracked owner, its eleven subscriptions to the three sources end when it is destroyed.
class MetagameEventHub : public Tracked, public IMetagameEventHub {
public:
    enum class Operation { Buy = 0, Delivery = 1 };

    MetagameEventHub(profile::Profile& profile, store::Store& store, gear::GearManager& gearManager);

private:
    using BuyableEvent = std::function<void(store::IBuyable& item, Currency currency)>;
    using OrderEvent = std::function<void(store::Order& order, TimeSpan remaining, Currency currency)>;

    /// The exact kind of an item and the operation. The kind is its type index rather than the text of its class's
    /// name, which C++ gives no portable form of; an item of a kind that only derives from one here matches nothing.
    struct EventKey {
        std::type_index kind;
        Operation operation;

        bool operator==(const EventKey&) const = default;
    };
    struct EventKeyHash {
        std::size_t operator()(const EventKey& key) const {
            return key.kind.hash_code() * 2 + static_cast<std::size_t>(key.operation);
        }
    };

    void BuildEventTables();
    void FollowProfile(profile::Profile& profile);
    void FollowGear(gear::GearManager& gearManager);
    void OnItemBought(store::IBuyable& item, int quantity, store::Currency currency);
    void OnEnergyBought(store::IBuyable& item, int quantity, store::Currency currency);
    void OnOrderUpdated(store::Order& order, bool isReady);

    Ref<profile::Profile> _profile;
    Ref<store::Store> _store;
    Ref<gear::GearManager> _gearManager;
    std::unordered_map<EventKey, BuyableEvent, EventKeyHash> _eventByOperationTypeBuyable;
    std::unordered_map<EventKey, OrderEvent, EventKeyHash> _eventByOperationTypeOrder;
};

}  // namespace karvex::metagame
