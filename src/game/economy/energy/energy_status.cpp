/*
 * Holds an energy count in two ways behind one interface. The first works its count out from a
 * start time and an interval: each update credits the time that has passed, then applies a grant
 * or spend. The second keeps no count of its own, but reads and writes a store item and passes on
 * that item's events.
 */
#include "game/economy/energy/energy_status.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/numbers.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "game/metagame/records/energy_info.h"
#include "game/store/items/time_rechargeable_item_data.h"

namespace karvex::economy {

void EnergyServiceStatus::Sync(const metagame::EnergyStatus& status) {
    _maxEnergy = status.maxEnergy;
    _startTime = status.GetStartDate();
    _rechargeInterval = status.GetRechargeInterval();
    // Maximum, start and interval are set before this, because the update below credits the time
    // since the server's start on top of this count.
    SetEnergy(status.energy);
    UpdateEnergy(0);
}

bool EnergyServiceStatus::UpdateEnergy(int incrementBy) {
    const DateTime now = core::TrustedClock::UtcNow();
    const int recharged = RechargedBy(now);
    // Widened so that a large grant is capped below instead of overflowing.
    std::int64_t value = std::int64_t{recharged} + std::max(incrementBy, 0);
    if (value >= _maxEnergy) {
        value = _maxEnergy;
        _startTime = now;
    } else {
        // Moves the start by whole intervals only, which keeps a partly recharged unit: at 3 of 10
        // with a 300-second interval, 700 seconds give 5 units, move the start by 600 and leave
        // 100 towards the next.
        _startTime += core::KarvexUtils::Multiply(_rechargeInterval, recharged - _energy);
    }

    const bool isApplied = incrementBy >= 0 || value + incrementBy >= 0;
    // The spend comes after the cap, so one made from a full count starts a whole interval.
    if (isApplied) value += std::min(incrementBy, 0);
    SetEnergy(static_cast<int>(value));
    UpdateRemainingTime(now);
    return isApplied;
}

int EnergyServiceStatus::RechargedBy(DateTime now) const {
    // A server that sends no interval would divide by zero: such an energy only changes by grants and spends.
    if (_rechargeInterval <= TimeSpan::Zero()) return _energy;
    // The server's start may lie a moment ahead of our clock, which must not cost a unit.
    const double elapsed = std::max(0.0, std::floor((now - _startTime).TotalSeconds()));
    return SaturatingCast<int>(std::min<double>(_energy + elapsed / _rechargeInterval.TotalSeconds(), _maxEnergy));
}

void EnergyServiceStatus::SetEnergy(int energy) {
    // The count is stored before the signal, so a listener that reads it back sees the new value.
    const int before = std::exchange(_energy, energy);
    if (before != energy) _energyChanged(before, energy);
}

void EnergyServiceStatus::UpdateRemainingTime(DateTime now) {
    const TimeSpan remaining = IsFull() ? TimeSpan::Zero() : _startTime + _rechargeInterval - now;
    // Whole seconds are compared, so going from 199.8 to 199.2 seconds left raises no event.
    if (std::trunc(remaining.TotalSeconds()) == std::trunc(_rechargeRemainingTimeSpan.TotalSeconds())) return;
    _rechargeRemainingTimeSpan = remaining;
    _energyRechargeTimeChanged(remaining);
}

EnergyItemStatus::EnergyItemStatus(store::TimeRechargeableItemData& item, bool statusIsLocal)
    : _item(&item), _statusIsLocal(statusIsLocal) {
    item.AmountChanged.Subscribe(this, [this](int before, int after) { _energyChanged(before, after); });
    item.OnRechargeTimeChanged.Subscribe(this, [this](TimeSpan left) { _energyRechargeTimeChanged(left); });
}

void EnergyItemStatus::Dispose() {
    // The owner may have ended its item first, as a restart ends the profile before the services.
    if (!_item) return;
    _item->AmountChanged.UnsubscribeAll(this);
    _item->OnRechargeTimeChanged.UnsubscribeAll(this);
}

int EnergyItemStatus::Energy() const {
    return _item->Amount();
}

int EnergyItemStatus::MaxEnergy() const {
    return _item->MaxQuantity();
}

bool EnergyItemStatus::SubtractEnergy(int amount) {
    if (Energy() < amount) return false;
    _item->SetAmount(Energy() - amount);
    return true;
}

void EnergyItemStatus::AddEnergy(int amount) {
    // A sum below zero leaves the item untouched: adding -5 to 3 gives -2, which is dropped.
    if (const int sum = WrappingAdd(Energy(), amount); sum >= 0) _item->SetAmount(sum);
}

void EnergyItemStatus::Refill() {
    _item->Refill();
}

void EnergyItemStatus::Sync(const metagame::EnergyStatus& status) {
    if (_statusIsLocal) return;
    _item->SyncDateFromServer(status.energy, status.startDate, status.maxEnergy, status.GetRechargeInterval());
}

}  // namespace karvex::economy
