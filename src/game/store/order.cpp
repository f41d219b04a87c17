#include "game/store/order.h"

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

std::optional<Order> Order::Load(const core::SaveValue& value, const Store& store, DateTime now) {
    const core::SaveObject& save = value.AsObject();
    const Ref<IBuyable> item = store.FindItemById(save[SaveTag::Item].AsString());
    if (!item) return std::nullopt;

    Order order(item, core::SaveUtils::LoadDateTime(save[SaveTag::BoughtTime], now), save[SaveTag::Quantity].AsInt());
    order._isReady = save[SaveTag::IsReady].AsBool();
    const DateTime readyTime = core::SaveUtils::LoadDateTime(save[SaveTag::CustomReadyTime], DateTime::MinValue());
    if (readyTime != DateTime::MinValue()) order._customReadyTime = readyTime;
    return order;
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

bool Order::IsReady() const {
    return WillBeReadyAt(core::TrustedClock::UtcNow());
}

std::optional<int> Order::GetInstantDeliveryCost(DateTime now) const {
    return _item->RemainingSkipDeliveryCost(GetRemainingTime(now));
}

bool Order::Update(DateTime now) {
    if (!_item) return false;
    if (now < _boughtTime) _boughtTime = now;
    if (!_isReady && WillBeReadyAt(now)) SetDelivered(now);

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
