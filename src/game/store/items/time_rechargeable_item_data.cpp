/*
 * Holds an amount that gains one unit per interval, tracking time as the moment the next unit
 * falls due rather than as a running countdown. CheckRecharge turns elapsed time into units, while
 * SyncDateFromServer and OnAmountChanged re-aim that moment when the amount changes. Interval and
 * maximum are the server's once it has sent usable ones, otherwise the authored ones.
 */
#include "game/store/items/time_rechargeable_item_data.h"

#include <algorithm>
#include <cmath>

#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "game/store/items/temporary_item_data.h"

namespace karvex::store {
namespace {

using core::TrustedClock;

}  // namespace

KARVEX_ASSET(TimeRechargeableItemData);

void TimeRechargeableItemData::Describe(Fields& fields) {
    GenericItemData::Describe(fields);
    fields("timePerItem", _timePerItem);
    fields("subscriptionsToBoost", _subscriptionsToBoost);
}

TimeSpan TimeRechargeableItemData::TimePerItem() const {
    return _syncedTimePerItem != TimeSpan() ? _syncedTimePerItem : TimeSpan(_timePerItem);
}

std::int64_t TimeRechargeableItemData::LongMaxQuantity() const {
    if (_syncedMaxQuantity > 0) return _syncedMaxQuantity;
    std::int64_t maximum = DefaultLongMaxQuantity();
    // The highest limit counts, not the sum: a default of 5 with active subscriptions of 8 and 10
    // gives 10.
    for (const Ref<TemporaryItemData>& subscription : _subscriptionsToBoost) {
        if (subscription->IsSubscriber()) maximum = std::max<std::int64_t>(maximum, subscription->MaxEnergy());
    }
    return maximum;
}

DateTime TimeRechargeableItemData::NextRechargeDate() const {
    return IsMaxedOut() ? TrustedClock::UtcNow() : _nextRechargeDate;
}

DateTime TimeRechargeableItemData::FullRechargeDate() const {
    // The first missing unit arrives at the next due date, so only the others cost a whole
    // interval: at 2 of 5, two intervals are added.
    const int missingAfterNext = std::max(0, MaxQuantity() - 1 - Amount());
    return NextRechargeDate() + core::KarvexUtils::Multiply(TimePerItem(), missingAfterNext);
}

void TimeRechargeableItemData::CheckRecharge() {
    if (!TrustedClock::Get().Validated() || IsMaxedOut()) return;
    const DateTime now = TrustedClock::UtcNow();
    const TimeSpan interval = TimePerItem();
    // Pulls in a due date more than one interval ahead, as after the clock steps back or the
    // interval shrinks.
    _nextRechargeDate = std::min(_nextRechargeDate, now + interval);

    if (std::abs((now - _lastNotificationDate).TotalSeconds()) >= 1) {
        _lastNotificationDate = now;
        OnRechargeTimeChanged(_nextRechargeDate - now);
    }
    int amount = Amount();
    // Time away is paid out in one pass: with 10-minute intervals and a due date 25 minutes past,
    // three units are granted and the next is due in 5 minutes. A zero interval never moves the
    // date, so the loop fills up to the maximum.
    for (const int maximum = MaxQuantity(); amount < maximum && now >= _nextRechargeDate; ++amount) {
        _nextRechargeDate += interval;
    }
    SetAmount(amount);
}

void TimeRechargeableItemData::SyncDateFromServer(int sentAmount, std::int64_t unixStartDate) {
    // The amount goes first because OnAmountChanged may set a due date of its own, which the
    // server's must then replace.
    SetAmount(std::min(sentAmount, MaxQuantity()));
    _nextRechargeDate =
        IsMaxedOut() ? TrustedClock::UtcNow() : DateTime::FromUnixSeconds(unixStartDate) + TimePerItem();
}

void TimeRechargeableItemData::SyncDateFromServer(int amountValue, std::int64_t unixStartDate,
                                                  std::int64_t maxAmountValue, TimeSpan timePerItemValue) {
    _syncedTimePerItem = timePerItemValue;
    _syncedMaxQuantity = maxAmountValue;
    SyncDateFromServer(amountValue, unixStartDate);
}

void TimeRechargeableItemData::OnAmountChanged(int oldAmount, int newAmount) {
    // Rewards can lift it above the maximum, where no unit is due and the due time is left as it was: falling from
    // there past the maximum starts the timer too, or that old due time would grant every unit since at once.
    if (oldAmount >= MaxQuantity() && newAmount < MaxQuantity()) {
        _nextRechargeDate = TrustedClock::UtcNow() + TimePerItem();
    }
    GenericItemData::OnAmountChanged(oldAmount, newAmount);
}

void TimeRechargeableItemData::SaveTo(core::SaveObject& save, const core::SaveDocument&) {
    save.Set(SaveTag::NextRecharge, core::SaveUtils::SaveDateTime(NextRechargeDate().ToUniversalTime()));
}

void TimeRechargeableItemData::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    GenericItemData::Load(value, document);
    _nextRechargeDate = core::SaveUtils::LoadDateTime(value.AsObject()[SaveTag::NextRecharge], TrustedClock::UtcNow());
}

}  // namespace karvex::store
