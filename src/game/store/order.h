#pragma once

#include <optional>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/ref.h"
#include "framework/core/save/save_value.h"

namespace karvex::store {

class IBuyable;
class Store;

/// A purchase that is paid and waits to be delivered. Its times are UTC, by the trusted clock. A saved order is read
/// by Load, which finds its item in the store that it is given: that stands in for a static map of the registry set
/// around the loading and for a constructor that makes the order before its item is known.
class Order {
public:
    Order(Ref<IBuyable> item, DateTime boughtTime, int quantity, std::optional<DateTime> customReadyTime = {});

    /// Empty when the saved item is not registered in that store.
    static std::optional<Order> Load(const core::SaveValue& value, const Store& store, DateTime now);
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
