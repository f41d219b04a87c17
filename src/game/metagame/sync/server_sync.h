#pragma once

#include <optional>
#include <string>

#include "game/metagame/handlers/item_handler.h"
#include "game/metagame/sync/event_hub.h"

namespace karvex::profile {
class IPurchaser;
}

namespace karvex::weapons {
class MaterialsHandler;
}

namespace karvex::metagame {

class PlayerHandler;

/// What the server said of the weapons bought on the device.
class IMetagameServerSync {
public:
    virtual ~IMetagameServerSync() = default;

    /// The flag tells whether the server accepted.
    Signal<bool, weapons::WeaponData&> WeaponBought;
    /// Raised after WeaponBought when the server answered the purchase with a refusal, with what the game charged for
    /// it. A report lost with the connection is no refusal: the next sync uploads the weapon and its charge stands.
    Signal<weapons::WeaponData&, const Cost&> WeaponPurchaseRefused;
};

/// Tells the game server about each change that the event hub reports, and raises the server's verdict. It never undoes
/// anything: a refusal makes the client reconnect, and the profile sync then sets things right.
/// Raising a signal with no subscriber does nothing, so its events need no placeholder subscriber. As a tracked owner,
/// its fourteen subscriptions to the hub end when it is destroyed, and answers that come after it are dropped.
class MetagameServerSync : public Tracked, public IMetagameServerSync {
public:
    /// Reports with the purchaser's balances.
    MetagameServerSync(IMetagameEventHub& eventHub, IItemHandler& itemHandler, PlayerHandler& playerHandler,
                       weapons::MaterialsHandler& materialsHandler, const profile::IPurchaser& defaultPurchaser);

    // The flag tells whether the server accepted. WeaponBought is the interface's, where its listeners reach it.
    Signal<bool, gear::GearData&> GearBought;
    Signal<bool, const std::optional<PlayerGearInfo>&> GearUpgradeBought;
    Signal<bool, const std::optional<PlayerGearInfo>&> GearUpgradeDelivered;
    Signal<bool, const std::optional<PlayerWeaponInfo>&> WeaponUpgradeBought;
    Signal<bool, const std::optional<PlayerWeaponInfo>&> WeaponUpgradeDelivered;

    /// The player has watched a video to shorten the delivery of a weapon part or a gear upgrade.
    void OnSpeedUpUpgradeDeliveryUsed(store::IBuyable& upgradableItem, bool isWeapon);

private:
    void OnWeaponBought(weapons::WeaponData& weapon, Currency currency);
    void OnWeaponUpgradeBought(weapons::UpgradablePart& part, Currency currency);
    void OnWeaponUpgradeDelivered(weapons::UpgradablePart& part, Currency currency, TimeSpan remaining);
    void OnGearBought(gear::GearData& gear, Currency currency);
    void OnGearUpgradeBought(gear::GearUpgrade& upgrade, Currency currency);
    void OnGearUpgradeDelivered(gear::GearUpgrade& upgrade, Currency currency, TimeSpan remaining);
    void OnConsumableBought(store::IConsumableItem& item, Currency currency);
    void OnSpecialBulletOfferBought(store::IBuyable& offer, Currency currency);

    /// The item's prices, of which the request carries only the one paid.
    static CostFilter NewCostFilterForIBuyable(const store::IBuyable& item, Currency currency);
    /// With the purchaser's balances as they are now, after the store has taken the price.
    ItemPurchase NewItemPurchase(std::string itemId, std::string offerId, std::string requirementChangerId,
                                 const CostFilter& costFilter) const;

    Ref<const profile::IPurchaser> _purchaser;
    IMetagameEventHub& _eventHub;
    IItemHandler& _itemHandler;
    PlayerHandler& _playerHandler;
    weapons::MaterialsHandler& _materialsHandler;
};

}  // namespace karvex::metagame
