#pragma once

#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/ref.h"
#include "engine/scene/global.h"
#include "framework/core/save/save_value.h"

namespace karvex::store {

class IBuyable;
class Store;

/// A purchase that is paid and waits to be delivered. Its times are UTC, by the trusted clock.
class Order {
public:
    /// The store's registry while it loads its orders, in which a loading order finds its item; empty otherwise.
    static inline Global<std::vector<Ref<IBuyable>>> ItemsMap;

    Order(Ref<IBuyable> item, DateTime boughtTime, int quantity, std::optional<DateTime> customReadyTime = {});
    /// An order about to be loaded: its item comes with Load.
    Order(DateTime boughtTime, std::optional<DateTime> customReadyTime);

    /// Reads a saved order over this one. Its item is none when ItemsMap holds no item of the saved id.
    void Load(const core::SaveValue& value);
    core::SaveValue Save() const;

    const Ref<IBuyable>& Item() const { return _item; }
    DateTime BoughtTime() const { return _boughtTime; }
    int Quantity() const { return _quantity; }
    /// Follows the item's delivery time until it is set.
    DateTime ReadyTime() const;
    void SetReadyTime(DateTime time) { _customReadyTime = time; }
    bool IsReady() const;
    bool WillBeReadyAt(DateTime now) const { return now >= ReadyTime(); }
    /// Negative once it is ready.
    TimeSpan GetRemainingTime(DateTime now) const { return ReadyTime() - now; }
    /// In hard currency; empty when the wait cannot be skipped.
    std::optional<int> GetInstantDeliveryCost(DateTime now) const;
    /// Positive when it was delivered early.
    TimeSpan RemainingTimeWhenDelivered() const { return _remainingTimeWhenDelivered; }

    /// True, at most once a second, when listeners should hear of it.
    bool Update(DateTime now);
    void SetDelivered(DateTime now);

    /// Shows a rewarded video, after which the game server shortens the wait.
    void SpeedUpDeliveryTime(bool isWeapon) const;
    void OnSuccessfulWatchSpeedUpDeliveryTimeVideo(bool isWeapon) const;

private:
    /// The keys of a saved order.
    KARVEX_ENUM(SaveTag, Item, BoughtTime, Quantity, IsReady, CustomReadyTime);

    Ref<IBuyable> _item;
    DateTime _boughtTime;
    int _quantity = 0;
    bool _isReady = false;
    std::optional<DateTime> _customReadyTime;
    TimeSpan _remainingTimeWhenDelivered;
    DateTime _lastNotificationTime;
};

}  // namespace karvex::store
