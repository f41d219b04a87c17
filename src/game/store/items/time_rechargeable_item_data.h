#pragma once

#include <cstdint>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "framework/core/items/item_data.h"
#include "framework/core/utils/time_utils.h"

namespace karvex::store {

class TemporaryItemData;

/// An energy: it gains one unit every interval of the trusted clock, up to its maximum.
class TimeRechargeableItemData : public core::GenericItemData {
public:
    void Describe(Fields& fields) override;

    TimeSpan TimePerItem() const;
    /// The server's, or else the authored one as raised by subscriptions.
    std::int64_t LongMaxQuantity() const override;
    std::int64_t DefaultLongMaxQuantity() const { return GenericItemData::LongMaxQuantity(); }
    /// Now, while it is full.
    DateTime NextRechargeDate() const;
    void SetNextRechargeDate(DateTime date) { _nextRechargeDate = date; }
    DateTime FullRechargeDate() const;

    void Refill() { SetAmount(MaxQuantity()); }
    /// Its owner calls this once a frame.
    void CheckRecharge();
    /// `unixStartDate` is when the current interval began.
    void SyncDateFromServer(int sentAmount, std::int64_t unixStartDate);
    /// Also takes the server's maximum and interval, which hold until the next start.
    void SyncDateFromServer(int amountValue, std::int64_t unixStartDate, std::int64_t maxAmountValue,
                            TimeSpan timePerItemValue);

    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    /// The keys of its save object.
    KARVEX_ENUM(SaveTag, NextRecharge);

    void OnAmountChanged(int oldAmount, int newAmount) override;
    void SaveTo(core::SaveObject& save, const core::SaveDocument& document) override;

    core::KarvexUtils::TimeSpanWrapper _timePerItem;
    std::vector<Ref<TemporaryItemData>> _subscriptionsToBoost;

public:
    /// The time left to the next unit, at most once a second.
    Signal<TimeSpan> OnRechargeTimeChanged;

private:
    DateTime _nextRechargeDate = DateTime::UnixEpoch();
    DateTime _lastNotificationDate;
    TimeSpan _syncedTimePerItem;
    std::int64_t _syncedMaxQuantity = 0;
};

}  // namespace karvex::store
