/*
 * Keeps one paid order from purchase to delivery and moves it in and out of the save. The ready
 * time is worked out on demand, from a custom time or else from the purchase time and the item,
 * and readiness, remaining wait and skip cost all build on it. Update marks the delivery through
 * SetDelivered and paces notifications.
 */
#include "game/store/order.h"

#include <algorithm>

#include "engine/device/preferences.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "game/store/store.h"

namespace karvex::store {
Order::Order(Ref<IBuyable> item, DateTime boughtTime, int quantity, std::optional<DateTime> customReadyTime)
    : _item(std::move(item)),
      _boughtTime(boughtTime),
      _quantity(quantity),
      _customReadyTime(customReadyTime),
      _lastNotificationTime(boughtTime) {}

Order::Order(DateTime boughtTime, std::optional<DateTime> customReadyTime)
    : Order(nullptr, boughtTime, 0, customReadyTime) {}

void Order::Load(const core::SaveValue& value) {
    if (!value.IsObject()) return;
    const core::SaveObject& save = value.AsObject();
    const std::string& id = save[SaveTag::Item].AsString();
    if (!id.empty()) {
        const std::vector<Ref<IBuyable>>& items = *ItemsMap;
        const auto found =
            std::ranges::find_if(items, [&](const Ref<IBuyable>& item) { return item && item->UniqueId() == id; });
        _item = found == items.end() ? nullptr : *found;
    }
    if (save.Has(SaveTag::BoughtTime)) {
        _boughtTime = core::SaveUtils::LoadDateTime(save[SaveTag::BoughtTime], _boughtTime);
        _lastNotificationTime = _boughtTime;
    }
    _quantity = save[SaveTag::Quantity].AsInt();
    _isReady = save[SaveTag::IsReady].AsBool();
    if (save.Has(SaveTag::CustomReadyTime)) {
        // The smallest date-time is how an order says that it has no ready time of its own.
        const DateTime readyTime = core::SaveUtils::LoadDateTime(save[SaveTag::CustomReadyTime], DateTime::MinValue());
        if (readyTime != DateTime::MinValue()) _customReadyTime = readyTime;
    }
}

core::SaveValue Order::Save() const {
    core::SaveObject save;
    save.Set(SaveTag::Item, _item->UniqueId());
    save.Set(SaveTag::BoughtTime, core::SaveUtils::SaveDateTime(_boughtTime));
    save.Set(SaveTag::Quantity, _quantity);
    save.Set(SaveTag::IsReady, _isReady);
    if (_customReadyTime) save.Set(SaveTag::CustomReadyTime, core::SaveUtils::SaveDateTime(*_customReadyTime));
    return save;
}

DateTime Order::ReadyTime() const {
    return _customReadyTime ? *_customReadyTime : _boughtTime + _item->DeliveryTime();
}

// Asks the clock and not the _isReady flag, which records that SetDelivered has run.
bool Order::IsReady() const {
    return WillBeReadyAt(core::TrustedClock::UtcNow());
}

std::optional<int> Order::GetInstantDeliveryCost(DateTime now) const {
    return _item->RemainingSkipDeliveryCost(GetRemainingTime(now));
}

bool Order::Update(DateTime now) {
    if (!_item) return false;
    // A clock found behind the purchase pulls the purchase back to now: bought at 12:00 with a
    // 30-minute item and updated at 11:00, the order is due at 11:30, not 12:30. A custom ready
    // time stays put.
    if (now < _boughtTime) _boughtTime = now;
    if (!_isReady && WillBeReadyAt(now)) SetDelivered(now);

    // A shorter step leaves the last time untouched, so steps add up: calls 0.4, 0.8 and 1.2
    // seconds after it give false, false, true. The absolute value lets a clock set back notify
    // too.
    if (std::abs((now - _lastNotificationTime).TotalSeconds()) < 1) return false;
    _lastNotificationTime = now;
    return true;
}

void Order::SetDelivered(DateTime now) {
    _isReady = true;
    _remainingTimeWhenDelivered = GetRemainingTime(now);
    Preferences::DeleteKey("SpeedUpUpgradeDelivery" + _item->UniqueId());
}

}  // namespace karvex::store
